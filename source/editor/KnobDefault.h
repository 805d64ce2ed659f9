#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Double-click (and alt-click) returns the knob to the parameter's default in plain units, and its
// tooltip names the parameter. Nothing for a parameter that does not exist.
void setDefaultAndTooltip (juce::Slider& knob, juce::AudioProcessorValueTreeState& parameters,
                           const juce::String& parameterId);
