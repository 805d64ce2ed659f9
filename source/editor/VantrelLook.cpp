/*
 * Draws the editor's controls with shapes of its own in place of JUCE's defaults. The constructor
 * stores colours, and the drawing methods read them back through findColour, so a component can
 * still override a colour for itself. Two file-local helpers draw the linear sliders, and
 * drawLinearSlider picks one by slider style. A disabled control is drawn at lower alpha or has a
 * dark overlay on its thumb. Combo-box lists open inside the enclosing processor editor.
 */
#include "editor/VantrelLook.h"

#include "editor/Palette.h"

namespace
{
// The top and bottom ends of the vertical gradient on both slider thumbs.
const juce::Colour thumbLight { 0xffeceef1 };
const juce::Colour thumbDark { 0xff8f939a };

// pos is the thumb's x-coordinate in the component, as JUCE passes it in sliderPos. The track is a
// 12 px rounded bar centred on the given area, shading from pink on the left to blue on the right.
// Disabled drawing lowers the track's alpha to 0.35.
void drawHorizontalSlider (juce::Graphics& g, float x, float y, float width, float height, float pos, bool enabled)
{
    const float cy = y + height / 2.0f;
    const float alpha = enabled ? 1.0f : 0.35f;

    g.setGradientFill (juce::ColourGradient (Palette::pink.withAlpha (alpha), x, cy,
                                             Palette::blue.withAlpha (alpha), x + width, cy, false));
    g.fillRoundedRectangle (x, cy - 6.0f, width, 12.0f, 6.0f);
    g.setColour (Palette::black.withAlpha (0.5f));
    g.drawRoundedRectangle (x, cy - 6.0f, width, 12.0f, 6.0f, 1.0f);

    // The 26 x 28 thumb is centred on pos and on the track. With pos 100 and cy 50 it fills (87,
    // 36, 26, 28). Its shadow is drawn first, 2 px lower, so only the shadow's bottom edge shows.
    const float tx = pos - 13.0f, ty = cy - 14.0f;
    g.setColour (Palette::black.withAlpha (0.5f));
    g.fillRoundedRectangle (tx, ty + 2.0f, 26.0f, 28.0f, 4.0f);
    // Both x-coordinates are 0, so the gradient varies only from top to bottom.
    g.setGradientFill (juce::ColourGradient (thumbLight, 0.0f, ty, thumbDark, 0.0f, ty + 28.0f, false));
    g.fillRoundedRectangle (tx, ty, 26.0f, 28.0f, 4.0f);
    g.setColour (juce::Colour (0xff222222));
    g.fillRect (pos - 1.5f, ty + 5.0f, 3.0f, 18.0f);

    // The thumb's colours have no alpha of their own, so a disabled thumb is dimmed by drawing a
    // translucent black overlay on it.
    if (! enabled)
    {
        g.setColour (Palette::black.withAlpha (0.45f));
        g.fillRoundedRectangle (tx, ty, 26.0f, 28.0f, 4.0f);
    }
}

// pos is the thumb's y-coordinate. The thumb's centre line uses the slider's
// rotarySliderFillColourId, so each slider can set its own line colour.
void drawVerticalSlider (juce::Graphics& g, float x, float y, float width, float height, float pos,
                         juce::Colour lineColour, bool enabled)
{
    const float cx = x + width / 2.0f;

    g.setColour (juce::Colour (0xff45474c));
    // Eleven ticks sit at tenths of the height. For y 10 and height 100 they fall at 10, 20 … 110.
    // i = 0, 5 and 10 give long 5 px marks; the rest are 3 px. On each side the ticks align at the
    // outer edge (cx - 11 and cx + 11) and grow toward the slot.
    for (int i = 0; i <= 10; ++i)
    {
        const float ty = (float) i * height / 10.0f + y;
        const bool longMark = i % 5 == 0;
        g.fillRect (cx - 11.0f, ty, longMark ? 5.0f : 3.0f, 1.0f);
        if (longMark)
            g.fillRect (cx + 6.0f, ty, 5.0f, 1.0f);
        else
            g.fillRect (cx + 8.0f, ty, 3.0f, 1.0f);
    }

    // The slot runs 2 px past both ends, so a thumb at either extreme still sits over it.
    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (cx - 2.5f, y - 2.0f, 5.0f, height + 4.0f, 2.5f);

    // The 20 x 14 thumb is centred on (cx, pos), and its 2 px line marks the exact value position.
    const float tx = cx - 10.0f, ty = pos - 7.0f;
    g.setColour (Palette::black.withAlpha (0.5f));
    g.fillRoundedRectangle (tx, ty + 2.0f, 20.0f, 14.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (thumbLight, tx, ty, thumbDark, tx, ty + 14.0f, false));
    g.fillRoundedRectangle (tx, ty, 20.0f, 14.0f, 2.0f);
    g.setColour (lineColour);
    g.fillRect (tx + 3.0f, pos - 1.0f, 14.0f, 2.0f);

    if (! enabled)
    {
        g.setColour (Palette::black.withAlpha (0.5f));
        g.fillRoundedRectangle (tx, ty, 20.0f, 14.0f, 2.0f);
    }
}
} // namespace

// These colours are what findColour returns in the drawing methods below, unless a component sets
// its own.
VantrelLook::VantrelLook()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff0b0806));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff3a3c41));
    setColour (juce::ComboBox::textColourId, Palette::display);
    setColour (juce::ComboBox::arrowColourId, Palette::display.withAlpha (0.7f));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff141517));
    setColour (juce::PopupMenu::textColourId, Palette::text);
    setColour (juce::PopupMenu::headerTextColourId, Palette::orange);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::orange.darker (0.3f));
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff111111));
    setColour (juce::TooltipWindow::textColourId, Palette::white);
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xffb9bcc2));
    setColour (juce::TextButton::buttonOnColourId, Palette::orange);
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff111111));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff111111));
}

void VantrelLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The colour comes from the toggle state, not from the backgroundColour argument. A disabled
    // button is darkened before the highlight brightening is applied.
    auto base = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId);
    if (! button.isEnabled())
        base = base.darker (0.6f);
    if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.1f);

    // Inset by 1 px on each side. jmax keeps the size from going negative on buttons under 2 px.
    // Pressing moves the face and its shadow down by 1 px.
    const float w = (float) juce::jmax (button.getWidth() - 2, 0);
    const float h = (float) juce::jmax (button.getHeight() - 2, 0);
    const float top = shouldDrawButtonAsDown ? 2.0f : 1.0f;

    g.setColour (Palette::black.withAlpha (0.6f));
    g.fillRoundedRectangle (1.0f, top + 2.0f, w, h, 2.0f);
    g.setGradientFill (juce::ColourGradient (base.brighter (0.15f), 0.0f, top, base.darker (0.15f), 0.0f, top + h, false));
    g.fillRoundedRectangle (1.0f, top, w, h, 2.0f);
}

juce::Font VantrelLook::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (11.0f, juce::Font::bold);
}

void VantrelLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The LED sits at the top and the body fills the rest. With height 30, led is 10: the LED is
    // centred at (width / 2, 5), and the body starts at y 11 (12 when pressed) with height 30 - 10
    // - 2 = 18.
    const bool on = button.getToggleState();
    const float width = (float) button.getWidth(), height = (float) button.getHeight();
    const float led = juce::jmin (height, 10.0f);
    const float ledX = width / 2.0f, ledY = led / 2.0f;

    if (on)
    {
        g.setColour (juce::Colour (0x66ff3b2a));
        g.fillEllipse (ledX - 6.0f, ledY - 6.0f, 12.0f, 12.0f);
        g.setColour (juce::Colour (0xffff4a36));
    }
    else
    {
        g.setColour (juce::Colour (0xff3a1210));
    }
    g.fillEllipse (ledX - 3.5f, ledY - 3.5f, 7.0f, 7.0f);

    const float top = led + (shouldDrawButtonAsDown ? 2.0f : 1.0f);
    const float w = juce::jmax (width - 2.0f, 0.0f), h = juce::jmax (height - led - 2.0f, 0.0f);
    // The body colour is read from tickColourId, so each toggle can carry its own colour. It is
    // darkened when off.
    auto body = button.findColour (juce::ToggleButton::tickColourId);
    if (! on)
        body = body.darker (0.45f);
    if (shouldDrawButtonAsHighlighted)
        body = body.brighter (0.12f);

    g.setColour (Palette::black.withAlpha (0.6f));
    g.fillRoundedRectangle (1.0f, top + 2.0f, w, h, 2.0f);
    g.setColour (body);
    g.fillRoundedRectangle (1.0f, top, w, h, 2.0f);
    g.setColour (Palette::white.withAlpha (0.25f));
    // A 1 px light line along the body's top edge.
    g.fillRect (2.0f, top, juce::jmax (w - 2.0f, 0.0f), 1.0f);

    g.setColour (juce::Colour (0xff111111).withAlpha (button.isEnabled() ? 1.0f : 0.4f));
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText (button.getButtonText(), juce::Rectangle<float> (1.0f, top, w, h), juce::Justification::centred, true);
}

void VantrelLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The arrow is centred 12 px from the right edge. positionComboBoxText ends the text at width
    // - 16, where the arrow's left corner begins, so the two never overlap.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
    g.setColour (juce::Colour (0xff3a3c41));
    // The 0.5 offsets put the 1 px outline on pixel centres.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 2.0f, 1.0f);

    const float ax = (float) width - 12.0f, cy = (float) height / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, cy - 2.0f, ax + 4.0f, cy - 2.0f, ax, cy + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (arrow);
}

juce::Font VantrelLook::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f, juce::Font::bold);
}

void VantrelLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (4, 1, juce::jmax (box.getWidth() - 20, 0), juce::jmax (box.getHeight() - 2, 0));
    // Setting the font here keeps the label's text in the same font that getComboBoxFont returns.
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options VantrelLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Walks up from the box's parent to the first AudioProcessorEditor and parents the menu to it.
    // If no editor is found, the base options are returned unchanged.
    const auto options = juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label);
    for (auto* ancestor = box.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (ancestor))
            return options.withParentComponent (editor);
    return options;
}

void VantrelLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only LinearHorizontal gets the horizontal drawing; every other linear style is drawn
    // vertically. The min and max positions are ignored.
    if (style == juce::Slider::LinearHorizontal)
        drawHorizontalSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, slider.isEnabled());
    else
        drawVerticalSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos,
                            slider.findColour (juce::Slider::rotarySliderFillColourId), slider.isEnabled());
}

void VantrelLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // The knob keeps a 2 px margin. For a 60 x 60 area at (0, 0): w = h = 56, the centre is (30,
    // 30), outerRadius is 28 and the body radius r is 22.
    const float w = (float) juce::jmax (width - 4, 0), h = (float) juce::jmax (height - 4, 0);
    const float cx = (float) x + 2.0f + w / 2.0f, cy = (float) y + 2.0f + h / 2.0f;
    const float outerRadius = juce::jmin (w, h) / 2.0f;
    // The angle is interpolated linearly. Because x uses sin and y uses -cos, 0 points straight up
    // and angles increase clockwise.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const float alpha = slider.isEnabled() ? 1.0f : 0.35f;

    g.setColour (juce::Colour (0xff6a6c71).withAlpha (alpha));
    // Eleven ticks run from the start angle to the end angle. i = 0, 5 and 10 are 4 px long; the
    // rest are 2.5 px. All start 0.5 px inside outerRadius.
    for (int i = 0; i <= 10; ++i)
    {
        const float t = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * (float) i / 10.0f;
        const float from = outerRadius - 0.5f, to = outerRadius - (i % 5 == 0 ? 4.5f : 3.0f);
        g.drawLine (cx + from * std::sin (t), cy - from * std::cos (t), cx + to * std::sin (t), cy - to * std::cos (t), 1.0f);
    }

    // The body is 6 px smaller than the tick ring, which leaves a gap. It is clamped to 0 on very
    // small knobs.
    const float r = juce::jmax (outerRadius - 6.0f, 0.0f);
    g.setColour (Palette::black.withAlpha (0.55f));
    g.fillEllipse (cx - r, cy - r + 2.0f, 2.0f * r, 2.0f * r);
    // The radial gradient is centred up and to the left of the middle, so the knob looks lit from
    // above left. The shadow before it is offset 2 px down.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5d5f65), cx - 0.4f * r, cy - 0.6f * r,
                                             juce::Colour (0xff0c0c0e), cx + 0.5f * r, cy + r, true));
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xff1b1c1f));
    g.fillEllipse (cx - 0.68f * r, cy - 0.68f * r, 1.36f * r, 1.36f * r);
    g.setColour (Palette::black);
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);

    juce::Path pointer;
    // The pointer is built pointing straight up from the origin, starting 1 px inside the rim and
    // 0.62 r long. It is then rotated by angle and moved to the centre, matching the tick maths.
    pointer.addRoundedRectangle (-1.6f, 1.0f - r, 3.2f, 0.62f * r, 1.6f);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId).withAlpha (alpha));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
