/*
 * Paints the editor in two parts: a static layer of background, wooden side panels, title, tempo
 * box and section panels, cached in an image when drawing is unscaled, and the changing parts
 * drawn over it on every paint, namely the tempo text, selected-drum title, control captions, gate
 * display and die. The static layer depends on the sections and component bounds that resized
 * records, which is why resized clears the cache.
 */
#include "editor/VantrelAudioProcessorEditor.h"

#include "editor/ControlLabel.h"
#include "editor/Palette.h"

#include <cmath>

namespace
{
const juce::Colour captionGrey { 0xff8a8c91 };
const juce::Colour displayOutline { 0xff333333 };

constexpr int woodWidth = 24;
constexpr int grainLines = 24;
// Each wooden panel draws its grain from its own fixed seed, so every paint draws the same grain.
constexpr juce::int64 leftGrainSeed = 0x5eed1e47;
constexpr juce::int64 rightGrainSeed = 0x5eed7a9b;

juce::Font boldFont (float height)
{
    return juce::Font (height, juce::Font::bold);
}

// Fills a 24 px strip with a brown gradient, then strokes 24 grain lines, each at a random offset
// across the strip, with alpha from 0.35 to 0.65 and width from 0.6 to 1.6; every third line is
// light.
void drawWoodPanel (juce::Graphics& g, int u, int height, juce::int64 seed)
{
    const float x = (float) u;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a2a16), x, 0.0f,
                                             juce::Colour (0xff5c3319), x + (float) woodWidth, 0.0f, false));
    g.fillRect (u, 0, woodWidth, height);

    juce::Random random (seed);
    for (int j = 0; j < grainLines; ++j)
    {
        const float r1 = random.nextFloat(), r2 = random.nextFloat(), r3 = random.nextFloat();
        const float base = x + (float) woodWidth * r1;
        g.setColour (juce::Colour (j % 3 == 0 ? 0xff8a5230 : 0xff35190b).withAlpha (0.35f + 0.3f * r2));

        juce::Path grain;
        grain.startNewSubPath (base, 0.0f);
        // A point every 40 px down with a 2.2 px sine sway, phase-shifted by the line index so the
        // lines do not run in step; the last point may stop up to 39 px short of the bottom.
        for (int y = 0; y <= height; y += 40)
            grain.lineTo (base + 2.2f * std::sin (0.013f * (float) y + (float) j), (float) y);
        g.strokePath (grain, juce::PathStrokeType (0.6f + r3));
    }
}

// Draws a faint full reverb tail and, when the gate is on, a bright envelope cut off at the gate
// time, with the time written at the top right.
void drawGateDisplay (juce::Graphics& g, juce::Rectangle<float> r, float gateValue)
{
    g.setColour (juce::Colour (0xff050c08));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (displayOutline);
    g.drawRoundedRectangle (r, 3.0f, 1.5f);

    // Values of 0.995 and above count as no gate, and the bright line then follows the whole tail.
    const bool gateOn = gateValue < 0.995f;
    // The gate's 0..1 value maps exponentially to 50..1000 ms: 0 gives 50, 0.5 gives about 224, 1
    // gives 1000.
    const float ms = 50.0f * std::pow (20.0f, gateValue);
    const float x0 = r.getX() + 8.0f, yb = r.getBottom() - 8.0f, yt = r.getY() + 12.0f, w = r.getWidth() - 16.0f;

    juce::Path tail;
    tail.startNewSubPath (x0, yb);
    tail.lineTo (x0 + 4.0f, yt);
    tail.quadraticTo (x0 + 0.35f * w, yt + 0.6f * (yb - yt), x0 + w, yb - 2.0f);
    g.setColour (juce::Colour (0x407cff8a));
    g.strokePath (tail, juce::PathStrokeType (1.2f));

    auto envelope = tail;
    if (gateOn)
    {
        // The cut-off moves across w - 10 px in proportion to ms over one second; e.g. 500 ms puts
        // it halfway along.
        const float gateX = x0 + 4.0f + (w - 10.0f) * juce::jmin (ms / 1000.0f, 1.0f);
        envelope.clear();
        envelope.startNewSubPath (x0, yb);
        envelope.lineTo (x0 + 4.0f, yt);
        envelope.lineTo (gateX, yt + 6.0f);
        envelope.lineTo (gateX + 3.0f, yb);
        envelope.lineTo (x0 + w, yb);
    }
    g.setColour (juce::Colour (0xff8dffa0));
    g.strokePath (envelope, juce::PathStrokeType (2.0f));

    g.setColour (juce::Colour (0xff6fbf80));
    g.setFont (boldFont (9.0f));
    g.drawText (gateOn ? "GATE " + juce::String (juce::roundToInt (ms)) + " ms" : juce::String ("NO GATE"),
                juce::Rectangle<float> (r.getX() + 6.0f, r.getY() + 2.0f, juce::jmax (r.getWidth() - 12.0f, 0.0f), 12.0f),
                juce::Justification::right, true);
}

// A die showing five.
void drawDie (juce::Graphics& g, juce::Rectangle<float> d)
{
    g.setColour (Palette::black.withAlpha (0.5f));
    g.fillRoundedRectangle (d.translated (0.0f, 3.0f), 9.0f);
    g.setGradientFill (juce::ColourGradient (Palette::white, d.getX(), d.getY(),
                                             juce::Colour (0xffd0d0d0), d.getX(), d.getBottom(), false));
    g.fillRoundedRectangle (d, 9.0f);

    const float pip = 0.17f * d.getWidth();
    g.setColour (Palette::red);
    // Corner and centre positions as fractions of the die's size, each pip 17% of its width.
    const float pips[][2] { { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.5f, 0.5f }, { 0.25f, 0.75f }, { 0.75f, 0.75f } };
    for (const auto& p : pips)
        g.fillEllipse (d.getX() + p[0] * d.getWidth() - pip / 2.0f, d.getY() + p[1] * d.getHeight() - pip / 2.0f, pip, pip);
}

// A label on the 12 px line above a control.
void drawLabelAbove (juce::Graphics& g, const juce::Component& control, const juce::String& text, int width)
{
    g.drawText (text, juce::Rectangle<float> ((float) control.getX(), (float) control.getY() - 13.0f, (float) width, 12.0f),
                juce::Justification::left, true);
}
} // namespace

juce::Rectangle<int> VantrelAudioProcessorEditor::tempoDisplayArea() const
{
    // 104 by 42 px, 140 px in from the right edge, so it follows the window's width and is not
    // laid out by resized.
    return { getWidth() - 140, 14, 104, 42 };
}

juce::String VantrelAudioProcessorEditor::tempoDisplayText (double beatsPerMinute)
{
    // One decimal place, e.g. 120 becomes "120.0"; showDisplays compares this text to decide
    // whether to repaint.
    return juce::String (beatsPerMinute, 1);
}

void VantrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The static layer is drawn once and copied on every later paint: its wood grain alone costs more
    // than the rest of the window. The copy is the very pixels of a direct drawing only while one
    // layer pixel is one device pixel; a scaled window (HiDPI) draws the layer directly and stays crisp.
    const bool unscaled = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
    // An empty window draws directly rather than caching a zero-size image.
    if (unscaled && ! getLocalBounds().isEmpty())
    {
        // Invalid after resized resets it, so the layer is rebuilt at the new size with the new
        // sections.
        if (! staticLayer.isValid())
        {
            // Cleared to transparent (the true argument) before the layer is drawn into it.
            staticLayer = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
            juce::Graphics layer (staticLayer);
            paintStaticLayer (layer);
        }
        g.drawImageAt (staticLayer, 0, 0);
    }
    else
    {
        paintStaticLayer (g);
    }

    // The tempo's text lies inside its display, apart from everything the static layer draws later.
    g.setColour (Palette::display);
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 19.0f, juce::Font::plain));
    // Trimming 16 px puts the number below the HOST TEMPO caption that the static layer draws in
    // the box's top.
    g.drawText (tempoDisplayText (audioProcessor.hostTempo.load()), tempoDisplayArea().toFloat().withTrimmedTop (16.0f),
                juce::Justification::centred, true);

    // The drum the section's controls are bound to, which follows a new selection on the next tick.
    const int titleDrum = clampDrumIndex (sampleSectionDrum);
    g.setColour (instrumentColour (titleDrum));
    g.setFont (boldFont (12.0f));
    g.drawText (juce::String ("-  ") + drumDisplayNames[titleDrum] + "   (click a drum name to choose another)",
                sampleTitleArea.toFloat(), juce::Justification::left, true);

    const char* sampleKnobLabels[] { "LEVEL", "TUNE", "START", "DECAY" };
    // Captions pair with the four sample knobs by index.
    for (size_t k = 0; k < sampleKnobs.size(); ++k)
        drawControlLabel (g, sampleKnobs[k], sampleKnobLabels[k]);
    for (const auto& knob : knobs)
        drawControlLabel (g, *knob.slider, knob.label);

    g.setColour (captionGrey);
    g.setFont (boldFont (9.5f));
    for (const auto& combo : combos)
        drawLabelAbove (g, *combo.box, combo.label, combo.box->getWidth());
    drawLabelAbove (g, fromKitBox, "FROM", 80);
    drawLabelAbove (g, toKitBox, "TO", 80);
    const auto slider = morphSlider.getBounds().toFloat();
    g.drawText ("KIT A", juce::Rectangle<float> (slider.getX(), slider.getBottom() + 1.0f, 60.0f, 12.0f),
                juce::Justification::left, true);
    g.drawText ("KIT B", juce::Rectangle<float> (slider.getRight() - 60.0f, slider.getBottom() + 1.0f, 60.0f, 12.0f),
                juce::Justification::right, true);

    if (! gateDisplayArea.isEmpty())
        drawGateDisplay (g, gateDisplayArea.toFloat(), audioProcessor.parameters.getRawParameterValue ("REV_GATE")->load());
    if (! dieArea.isEmpty())
        drawDie (g, dieArea.toFloat());
}

void VantrelAudioProcessorEditor::paintStaticLayer (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    const float w = (float) width, h = (float) height;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff222327), 0.0f, 0.0f, juce::Colour (0xff111214), 0.0f, h, false));
    g.fillAll();

    g.setColour (juce::Colour (0xff9a9ea5));
    // Light and dark 3 px bars along the top and bottom, running between the 24 px wooden panels.
    g.fillRect (24, 0, width - 48, 3);
    g.setColour (juce::Colour (0xff6d7076));
    g.fillRect (24, height - 3, width - 48, 3);

    drawWoodPanel (g, 0, height, leftGrainSeed);
    drawWoodPanel (g, width - woodWidth, height, rightGrainSeed);
    g.setColour (Palette::black.withAlpha (0.45f));
    // 3 px shadows along the inner edges of the two panels: x 21..24 on the left and the first 3
    // px of the right panel.
    g.fillRect (21, 0, 3, height);
    g.fillRect (width - woodWidth, 0, 3, height);

    // The title follows the logo's bounds, so this layer is only right once resized has placed the
    // logo.
    const float x0 = (float) logo.getRight();
    g.setFont (juce::Font (34.0f, juce::Font::bold | juce::Font::italic));
    g.setColour (Palette::grey);
    g.drawText ("VANTREL", juce::Rectangle<float> (x0 + 12.0f, 8.0f, 180.0f, 40.0f), juce::Justification::left, true);
    g.setColour (Palette::orange);
    g.drawText ("52", juce::Rectangle<float> (x0 + 184.0f, 8.0f, 60.0f, 40.0f), juce::Justification::left, true);

    g.setColour (captionGrey);
    g.setFont (boldFont (10.0f));
    g.drawText ("SYNTHWAVE DRUM MODULE  -  11 DRUMS  -  SAMPLES  -  12 OUTPUTS  -  KIT MORPH",
                juce::Rectangle<float> (x0 + 14.0f, 46.0f, 460.0f, 14.0f), juce::Justification::left, true);
    drawLabelAbove (g, kitBox, "KIT", 200);

    const auto tempoBox = tempoDisplayArea().toFloat();
    g.setColour (juce::Colour (0xff0b0705));
    g.fillRoundedRectangle (tempoBox, 3.0f);
    g.setColour (displayOutline);
    g.drawRoundedRectangle (tempoBox, 3.0f, 2.0f);
    g.setColour (juce::Colour (0xffa6411f));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Regular", 9.0f));
    g.drawText ("HOST TEMPO", juce::Rectangle<float> (w - 140.0f, 17.0f, 104.0f, 16.0f), juce::Justification::centred, true);

    g.setColour (juce::Colour (0xff3a3c41));
    // A 2 px rule at y 68, at the foot of the 70 px header.
    g.fillRect (36, 68, width - 72, 2);

    for (const auto& section : sections)
    {
        const auto b = section.bounds.toFloat();
        g.setColour (Palette::box);
        g.fillRoundedRectangle (b, 3.0f);
        g.setColour (Palette::outline);
        // Inset by half a pixel so the 1 px outline lands on whole pixels instead of blurring
        // across two.
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (b.getWidth() - 1.0f, 0.0f),
                                juce::jmax (b.getHeight() - 1.0f, 0.0f), 3.0f, 1.0f);
        g.setColour (section.colour);
        // A 4 px bar of the section's colour across the panel's top edge.
        g.fillRect (section.bounds.withHeight (4));
        g.setColour (Palette::text);
        g.setFont (boldFont (12.0f));
        g.drawText (section.title, juce::Rectangle<float> (b.getX() + 10.0f, b.getY() + 7.0f, b.getWidth() - 20.0f, 16.0f),
                    juce::Justification::left, true);
    }
}
