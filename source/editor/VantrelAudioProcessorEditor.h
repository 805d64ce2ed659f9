#pragma once

#include "editor/ControlRecords.h"
#include "editor/InstrumentStrip.h"
#include "editor/OwnedDialogs.h"
#include "editor/SampleView.h"
#include "editor/SunLogo.h"
#include "editor/VantrelLook.h"
#include "processor/VantrelAudioProcessor.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

// The plug-in's window, fixed at 1440 x 1000: the header with the logo and the kit controls, the
// eleven drum strips, and the sections GATED REVERB, DELAY, MASTER, SAMPLE, KIT MORPH, DICE, HUMANIZE
// and KITS. Its controls are bound to the processor's parameters through attachments; it polls the
// processor from a 33 ms timer.
//
// The members are public: the window's components and its tests reach the controls directly. The
// look-and-feel is declared before every component so that it outlives them, and every attachment
// after the control it binds so that it goes first.
class VantrelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    static constexpr int designWidth = 1440;
    static constexpr int designHeight = 1000;

    explicit VantrelAudioProcessorEditor (VantrelAudioProcessor& processor);
    ~VantrelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The master controls' makers: each binds its control to the parameter, records it in its list
    // and in controlsById, and shows it.
    juce::Slider* addKnob (const juce::String& parameterId, const juce::String& label, juce::Colour colour);
    juce::ToggleButton* addToggle (const juce::String& parameterId, const juce::String& label, juce::Colour colour);
    juce::ComboBox* addComboBox (const juce::String& parameterId, const juce::String& label);

    // Binds the SAMPLE section to drum 0..10.
    void selectInstrument (int drum);

    // The control made for a parameter by the makers above, or nullptr.
    juce::Component* findControl (const juce::String& parameterId) const;

    VantrelAudioProcessor& audioProcessor;
    VantrelLook look;
    juce::TooltipWindow tooltipWindow { this, 600 };
    SunLogo logo;

    juce::ComboBox kitBox;
    juce::TextButton prevKitButton { "<" };
    juce::TextButton nextKitButton { ">" };
    juce::TextButton saveKitButton { "SAVE" };
    juce::TextButton menuButton { "MENU" };
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::String lastPackName { "My Kits" };
    std::size_t shownUserKitCount = 0;
    int shownKitIndex = -2;
    juce::String shownKitName;

    std::vector<std::unique_ptr<InstrumentStrip>> strips;
    std::array<int, numDrums> lastTriggerCounts {};
    int highlightedDrum = -1;

    std::vector<LabelledKnob> knobs;
    std::vector<BoundToggle> toggles;
    std::vector<LabelledCombo> combos;
    std::map<juce::String, juce::Component*> controlsById;

    juce::Slider morphSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> morphAttachment;
    juce::ComboBox fromKitBox;
    juce::ComboBox toKitBox;

    juce::TextButton rollSoundButton { "ROLL SOUND" };
    juce::TextButton rollKitButton { "ROLL KIT" };
    juce::TextButton undoButton { "UNDO" };
    juce::Rectangle<int> dieArea;

    juce::ComboBox sampleModeBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sampleModeAttachment;
    juce::TextButton loadSampleButton { "LOAD SAMPLE" };
    juce::TextButton clearSampleButton { "CLEAR" };
    std::array<juce::Slider, 4> sampleKnobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> sampleKnobAttachments;
    SampleView sampleView;
    juce::Rectangle<int> sampleTitleArea;
    int sampleSectionDrum = -1;
    int shownSampleChangeCount = -1;

    std::vector<std::unique_ptr<juce::TextButton>> kitButtons;
    std::vector<SectionBox> sections;
    juce::Rectangle<int> gateDisplayArea;

    // Every dialog the window opens is kept here, so the destructor can close it.
    OwnedDialogs dialogs;

private:
    // Double-click (and alt-click) returns the knob to the parameter's default; the tooltip names
    // the parameter. Nothing for a parameter that does not exist.
    void setDefaultAndTooltip (juce::Slider& knob, const juce::String& parameterId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessorEditor)
};
