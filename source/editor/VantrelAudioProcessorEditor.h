#pragma once

#include "editor/ControlRecords.h"
#include "editor/InstrumentStrip.h"
#include "editor/OwnedDialogs.h"
#include "editor/SampleView.h"
#include "editor/SunLogo.h"
#include "editor/VantrelLook.h"
#include "processor/VantrelAudioProcessor.h"

#include <array>
#include <functional>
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

    // What paint draws beneath everything that can change: the background, the wooden side panels,
    // the title, the frame of the tempo display and the section panels. Drawn once into staticLayer.
    void paintStaticLayer (juce::Graphics& g);
    // The header's tempo display, (W - 140, 14, 104, 42), and the text it shows for a tempo.
    juce::Rectangle<int> tempoDisplayArea() const;
    static juce::String tempoDisplayText (double beatsPerMinute);

    // The timer's steps that follow the drums: pad flashes, sample badges, the SAMPLE section with
    // its enabled controls, the selected strip, and the controls enabled by DLY_SYNC, MORPH_ON and
    // the undo stack. None writes a parameter.
    void showHits();
    void showSampleModes();
    void showSampleSection();
    void showSelectedDrum();
    void showDependentControls();
    // Repaints the tempo and the gate display when the host tempo or REV_GATE changed what they show.
    void showDisplays();

    // Sets the strips' SAVE and LOAD hooks and the SAMPLE and DICE buttons' actions.
    void connectSoundAndSampleActions();

    // A strip's sounds: SAVE opens the Save Sound dialog, LOAD the drum's sound menu.
    void saveSoundRequested (int drum);
    void loadSoundRequested (int drum);
    void showSoundMenu (int drum);
    void soundMenuItemChosen (int result, int drum, const std::vector<SoundEntry>& soundsWhenOpened);
    void showSoundFileChooser (int drum);
    void soundFileChosen (const juce::File& chosenFile, int drum);
    void showSaveSoundDialog (int drum);
    void saveSoundDialogFinished (int drum, const juce::String& typedName);
    void saveSoundAction (int drum, const juce::String& soundName);

    // The SAMPLE and DICE buttons.
    void loadSampleClicked();
    void sampleFileChosen (const juce::File& chosenFile, int drum);
    void clearSampleClicked();
    void rollSoundClicked();
    void rollKitClicked();
    void undoClicked();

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
    juce::String shownTempoText;
    float shownGateValue = -1.0f;
    // paintStaticLayer's pixels at the window's size and scale 1; emptied by resized.
    juce::Image staticLayer;

    // Every dialog the window opens is kept here, so the destructor can close it.
    OwnedDialogs dialogs;

    // The kit browser: the kit box with "<" and ">", FROM and TO, the factory-kit buttons.
    void refreshKitLists();
    void fillKitBox (juce::ComboBox& box);
    void stepKit (int delta);
    void kitBoxChanged();
    void previousKitClicked();
    void nextKitClicked();
    void fromKitChosen();
    void toKitChosen();
    void factoryKitClicked (int kit);
    // The timer's kit work: refills the lists when the number of user kits changed, shows the morph
    // kits in FROM and TO, and the current kit in the kit box and on the factory-kit buttons when it
    // changed.
    void showCurrentKit();
    void showMorphKits();

    // The kit menu and the kit dialogs.
    void saveKitClicked();
    void menuClicked();
    void showKitMenu();
    void kitMenuItemChosen (int result, const juce::StringArray& packNamesWhenOpened);
    void showSaveKitDialog();
    void saveKitDialogFinished (const juce::String& typedName, const juce::String& typedPack);
    void saveKitAction (const juce::String& kitName, const juce::String& packName);
    void confirmDeleteCurrentKit();
    void kitDeleteConfirmed (const juce::File& kitFile);
    void openUserDataFolder();
    void showImportChooser();
    void importFileChosen (const juce::File& chosenFile);
    void showExportChooser (const juce::String& packName);
    void exportFileChosen (const juce::File& chosenFile, const juce::String& packName);
    // The file of the current kit while it is a user kit, else juce::File().
    juce::File currentUserKitFile() const;

    // File choosers use the system's dialog where it has one; false gives JUCE's own dialog everywhere
    // (tests drive that one, whatever dialog programs the machine has).
    bool useNativeFileChoosers = true;
    // Shows a folder in the system's file browser.
    std::function<void (const juce::File&)> openFolder = [] (const juce::File& folder) { folder.startAsProcess(); };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessorEditor)
};
