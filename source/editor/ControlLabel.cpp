/*
 * Paints a bound control's caption in a bold 9.5 px face, in a light grey whose alpha drops to 102
 * of 255 (40%) while the control is disabled.
 */
#include "editor/ControlLabel.h"

void drawControlLabel (juce::Graphics& g, const juce::Component& control, const juce::String& text)
{
    g.setColour (juce::Colour (0xffd8d6d0).withAlpha ((juce::uint8) (control.isEnabled() ? 255 : 102)));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 9.5f));
    g.drawText (text,
                juce::Rectangle<float> ((float) control.getX() - 12.0f, (float) control.getBottom(),
                                        (float) control.getWidth() + 24.0f, 12.0f),
                juce::Justification::centred, true);
}
