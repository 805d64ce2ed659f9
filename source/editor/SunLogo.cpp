/*
 * Paints the logo: a gradient sun clipped to its circle with dark bands across its lower half, and
 * two crossed sticks drawn over it.
 */
#include "editor/SunLogo.h"

#include "editor/Palette.h"

namespace
{
const juce::Colour sunTop { 0xffffd166 };
const juce::Colour sunMiddle { 0xffff8a3d };
const juce::Colour bandColour { 0xff16171a };
const juce::Colour stickOutline { 0xff5c3319 };
const juce::Colour stickLight { 0xfff3d9a8 };
const juce::Colour stickDark { 0xffb9864a };

// The horizontal bands across the sun: offset below the centre and thickness, both in radii.
constexpr float bands[][2] { { 0.18f, 0.06f }, { 0.40f, 0.08f }, { 0.64f, 0.11f } };
constexpr float stickAngle = 0.66f;
} // namespace

void SunLogo::paint (juce::Graphics& g)
{
    // A 3 px margin on each side. The radius follows only the width, 0.4 of it, so a view taller
    // than it is wide leaves room above and below the sun.
    const float w = (float) juce::jmax (0, getWidth() - 6);
    const float h = (float) juce::jmax (0, getHeight() - 6);
    const float cx = 3.0f + w / 2.0f, cy = 3.0f + h / 2.0f;
    const float radius = 0.4f * w;

    // The circle clip keeps the bands inside the sun; restoreState lifts it before the sticks,
    // which reach past the sun.
    g.saveState();
    juce::Path sunOutline;
    sunOutline.addEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    g.reduceClipRegion (sunOutline);

    g.setGradientFill (juce::ColourGradient (sunTop, cx, cy - radius, Palette::pink, cx, cy + radius, false));
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    g.setGradientFill (juce::ColourGradient (sunTop, cx, cy - radius, sunMiddle, cx, cy, false));
    // A second gradient, from sunTop to sunMiddle at the centre, fills only the top half over the
    // first one.
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, radius);

    g.setColour (bandColour);
    for (const auto& band : bands)
        g.fillRect (cx - radius, cy + band[0] * radius, 2.0f * radius, band[1] * radius);
    g.restoreState();

    const float stickWidth = 0.065f * w, stickLength = 0.98f * h;
    juce::Path stick;
    // The stick is built around the origin, so the rotation turns it about its own middle before
    // translated moves it to the sun's centre. The ellipse widens one end into a tip.
    stick.addRoundedRectangle (-stickWidth / 2.0f, -stickLength / 2.0f, stickWidth, stickLength, stickWidth / 2.0f);
    stick.addEllipse (-0.75f * stickWidth, -stickLength / 2.0f - 0.4f * stickWidth, 1.5f * stickWidth, 1.9f * stickWidth);

    // The same path rotated by +0.66 and -0.66 radians makes the crossed pair; each is outlined
    // first and then filled over its outline.
    for (const float angle : { stickAngle, -stickAngle })
    {
        const auto transform = juce::AffineTransform::rotation (angle).translated (cx, cy);
        g.setColour (stickOutline);
        g.strokePath (stick, juce::PathStrokeType (1.6f), transform);
        // The gradient runs across a stick's width in screen coordinates, centred on the sun.
        g.setGradientFill (juce::ColourGradient (stickLight, cx - stickWidth, cy, stickDark, cx + stickWidth, cy, false));
        g.fillPath (stick, transform);
    }
}
