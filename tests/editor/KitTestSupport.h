#pragma once

#include "editor/VantrelAudioProcessorEditor.h"

#include <string>
#include <vector>

// A user kit file written by the library from the current parameters, behind the editor's back.
juce::File saveUserKit (VantrelAudioProcessor& processor, const juce::String& name, const juce::String& pack = "My Kits");

// The entries of a combo box's list: "# HEADING" for a section heading, "<id> <text>" for an item.
std::vector<std::string> entriesOf (juce::ComboBox& box);

// Counts every parameter write of a processor while it lives.
class ParameterWriteCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWriteCounter (juce::AudioProcessor& processorToWatch);
    ~ParameterWriteCounter() override;

    int writes = 0;

private:
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
};
