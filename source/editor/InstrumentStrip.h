#pragma once

#include "editor/ControlRecords.h"
#include "editor/DrumPad.h"

#include <functional>
#include <memory>
#include <vector>

class VantrelAudioProcessor;

// One drum's column of the window: its name header (a click selects the drum), a badge while it
// plays a sample, MODEL, the knobs TUNE, DECAY and the two shape controls, the FILTER and MIX boxes,
// LEVEL with M and S, OUT, SAVE and LOAD, and the drum's pad. Every control is bound to the drum's
// parameter. An audio file dropped on the strip becomes the drum's sample.
//
// The members are public: the editor's timer and the window's tests reach them directly. Every
// attachment is declared after the control it binds, so it goes first.
class InstrumentStrip : public juce::Component,
                        public juce::FileDragAndDropTarget
{
public:
    // A drum index outside 0..10 is taken as the nearest drum.
    InstrumentStrip (VantrelAudioProcessor& processor, int drum, juce::Colour drumColour);
    ~InstrumentStrip() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Shows the value bubbles of the knobs and LEVEL in the given component, so that a bubble wider
    // than its place in the strip is not cut at the strip's edge. Until then they show in the strip.
    void showValuePopupsIn (juce::Component& parent);

    // Reads the drum's sample mode and repaints the strip when it changed (the badge shows it).
    void updateSampleMode();

    // The header: the drum's name, centred in nameArea in nameFont, and the sample badge.
    static juce::Font nameFont();
    juce::Rectangle<float> nameArea() const;
    juce::Rectangle<float> badgeArea() const;

    std::function<void (int)> onSaveSound;
    std::function<void (int)> onLoadSound;

    // Built from the constructor's arguments: it is declared before the members that hold them.
    DrumPad pad;

    VantrelAudioProcessor& audioProcessor;
    const int drumIndex;
    const juce::Colour colour;
    bool selected = false;

    std::vector<LabelledKnob> knobs;   // TUNE, DECAY, P3, P4, CUTOFF, RESO, PAN, REV, DLY

    juce::Slider levelSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> levelAttachment;

    juce::ToggleButton muteButton { "M" };
    juce::ToggleButton soloButton { "S" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> soloAttachment;

    // Index = filter type: LP, HP, BP. Lit only by the filter type, never by a click itself.
    juce::ToggleButton filterButtons[3];
    std::unique_ptr<juce::ParameterAttachment> filterTypeAttachment;

    juce::ComboBox outputBox;
    juce::ComboBox modelBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> outputAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modelAttachment;

    int sampleMode = -1;   // the drum's SMODE as last drawn; -1 before the first read
    bool fileDragOver = false;

    juce::TextButton saveSoundButton { "SAVE" };
    juce::TextButton loadSoundButton { "LOAD" };

    juce::Rectangle<int> filterArea;
    juce::Rectangle<int> mixArea;

private:
    void addKnob (const char* suffix, const juce::String& label, juce::Colour fillColour, bool small);
    void filterButtonClicked (int filterType);
    void filterTypeChanged (float filterType);
    void showDropMessage (const juce::String& message, juce::MessageBoxIconType icon);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentStrip)
};
