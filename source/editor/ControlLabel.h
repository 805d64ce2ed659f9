#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a control's label on a 12 px line directly under it, 12 px wider than the control on
// each side, dimmed while the control is disabled.
void drawControlLabel (juce::Graphics& g, const juce::Component& control, const juce::String& text);
