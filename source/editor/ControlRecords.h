#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// The editor's records of its bound controls. Each owns its control and the attachment that binds
// it to a parameter; the attachment is declared after the control, so it goes first. A record is
// moved into its list, never copied.

// A knob with the label painted under it.
struct LabelledKnob
{
    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::String label;
};

// A combo box with the label painted above it.
struct LabelledCombo
{
    std::unique_ptr<juce::ComboBox> box;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    juce::String label;
};

// A toggle whose text is on the button.
struct BoundToggle
{
    std::unique_ptr<juce::ToggleButton> button;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
};

// A titled panel of the window, recorded by the layout and drawn under the controls.
struct SectionBox
{
    juce::String title;
    juce::Colour colour;
    juce::Rectangle<int> bounds;
};
