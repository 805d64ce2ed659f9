/*
 * Builds the plugin editor: the kit controls, one InstrumentStrip per drum, the master effect,
 * morph, dice and humanize controls, the sample section and one button per factory kit. Master
 * controls come from tables of label, parameter id, kind and colour. addKnob, addToggle and
 * addComboBox turn each row into an attached control and index it by parameter id for findControl.
 * The sample section's box and knobs follow one drum at a time, rebound by selectInstrument. The
 * destructor stops the timer and dismisses open dialogs before it drops the look-and-feel.
 */
#include "editor/VantrelAudioProcessorEditor.h"

#include "editor/KnobDefault.h"
#include "editor/Palette.h"

namespace
{
enum class ControlKind { knob, toggle, combo };

// One row of a control table; for a combo row the colour is unused, since addComboBox takes none.
struct MasterControl
{
    const char* label;
    const char* parameterId;
    ControlKind kind;
    juce::Colour colour;
};

// The master controls before the KIT MORPH slider, in the order they are made.
std::vector<MasterControl> effectControls()
{
    using K = ControlKind;
    return { { "SIZE", "REV_SIZE", K::knob, Palette::pink },
             { "GATE", "REV_GATE", K::knob, Palette::pink },
             { "PRE-DLY", "REV_PREDELAY", K::knob, Palette::pink },
             { "TONE", "REV_TONE", K::knob, Palette::pink },
             { "RETURN", "REV_RETURN", K::knob, Palette::grey },
             { "SYNC", "DLY_SYNC", K::toggle, Palette::yellow },
             { "PING-PONG", "DLY_PING", K::toggle, Palette::teal },
             { "SYNC TIME", "DLY_DIV", K::combo, {} },
             { "TIME MS", "DLY_MS", K::knob, Palette::teal },
             { "FEEDBACK", "DLY_FB", K::knob, Palette::teal },
             { "TONE", "DLY_TONE", K::knob, Palette::teal },
             { "RETURN", "DLY_RETURN", K::knob, Palette::grey },
             { "LOW", "EQ_LOW", K::knob, Palette::yellow },
             { "MID", "EQ_MID", K::knob, Palette::yellow },
             { "HIGH", "EQ_HIGH", K::knob, Palette::yellow },
             { "DRIVE", "DRIVE", K::knob, Palette::orange },
             { "PUNCH", "PUNCH", K::knob, Palette::orange },
             { "TAPE", "TAPE", K::knob, Palette::orange },
             { "GRIT", "GRIT", K::knob, Palette::orange },
             { "VOLUME", "VOLUME", K::knob, Palette::grey },
             { "ON", "MORPH_ON", K::toggle, Palette::pink } };
}

// The DICE and HUMANIZE knobs, made after the dice buttons.
std::vector<MasterControl> diceAndHumanizeKnobs()
{
    using K = ControlKind;
    return { { "WILDNESS", "DICE_WILD", K::knob, Palette::yellow },
             { "VELOCITY", "HUM_VEL", K::knob, Palette::teal },
             { "PITCH", "HUM_PITCH", K::knob, Palette::teal },
             { "TONE", "HUM_TONE", K::knob, Palette::teal },
             { "TIMING", "HUM_TIME", K::knob, Palette::teal } };
}

// Knob k of sampleKnobs is attached to makeParamId (drum, sampleKnobSuffixes[k]), so the order
// here is the knobs' order.
constexpr const char* sampleKnobSuffixes[] { "SLEVEL", "STUNE", "SSTART", "SDECAY" };

void showValuePopup (juce::Slider& slider, juce::Component& parent)
{
    // Shows the value while dragging and on hover, drawn inside parent, and hides the hover popup
    // after 2000 ms.
    slider.setPopupDisplayEnabled (true, true, &parent, 2000);
}
} // namespace

VantrelAudioProcessorEditor::VantrelAudioProcessorEditor (VantrelAudioProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow),
      audioProcessor (processorToShow)
{
    // The destructor sets this back to nullptr before look is destroyed, so no component is left
    // pointing at it.
    setLookAndFeel (&look);
    addAndMakeVisible (logo);

    kitBox.setColour (juce::ComboBox::textColourId, Palette::display);
    addAndMakeVisible (kitBox);

    saveKitButton.setTooltip ("Save the whole kit (.v52kit)");
    menuButton.setTooltip ("Import, export, delete kits, sounds and packs");
    for (auto* button : { &prevKitButton, &nextKitButton, &saveKitButton, &menuButton })
        addAndMakeVisible (button);

    for (int drum = 0; drum < numDrums; ++drum)
    {
        // Strip k is drum k, coloured by instrumentColour (k).
        strips.push_back (std::make_unique<InstrumentStrip> (audioProcessor, drum, instrumentColour (drum)));
        strips.back()->showValuePopupsIn (*this);
        addAndMakeVisible (*strips.back());
    }

    // Sends each table row to the add function for its kind; knobs and toggles get the row's
    // colour.
    auto addControls = [this] (const std::vector<MasterControl>& controls)
    {
        for (const auto& control : controls)
        {
            switch (control.kind)
            {
                case ControlKind::knob:   addKnob (control.parameterId, control.label, control.colour); break;
                case ControlKind::toggle: addToggle (control.parameterId, control.label, control.colour); break;
                case ControlKind::combo:  addComboBox (control.parameterId, control.label); break;
            }
        }
    };
    addControls (effectControls());

    morphSlider.setColour (juce::Slider::rotarySliderFillColourId, Palette::purple);
    showValuePopup (morphSlider, *this);
    morphSlider.setTooltip ("Blends every setting from the FROM kit to the TO kit");
    addAndMakeVisible (morphSlider);
    // MORPH_AMT is attached here, not through addKnob, so this code gives it no entry in
    // controlsById.
    morphAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.parameters, "MORPH_AMT", morphSlider);

    addAndMakeVisible (fromKitBox);
    addAndMakeVisible (toKitBox);

    rollSoundButton.setTooltip ("Invents a new sound for the selected instrument (click an instrument name to select it)");
    rollKitButton.setTooltip ("Invents a whole new kit");
    undoButton.setTooltip ("Goes back to the sound before the last roll");
    for (auto* button : { &rollSoundButton, &rollKitButton, &undoButton })
        addAndMakeVisible (button);

    addControls (diceAndHumanizeKnobs());

    addAndMakeVisible (loadSampleButton);
    addAndMakeVisible (clearSampleButton);
    // Item ids start at 1, as a ComboBoxAttachment maps choice index 0 to id 1.
    sampleModeBox.addItemList (getSampleModeNames(), 1);
    sampleModeBox.setTooltip ("Synth: the synthesised drum.  Synth + Sample: both together.  Sample only: just your sample");
    addAndMakeVisible (sampleModeBox);
    addAndMakeVisible (sampleView);
    loadSampleButton.setTooltip ("Load a WAV, AIFF or FLAC file (3 seconds at most). You can also drop a file on a drum.");
    clearSampleButton.setTooltip ("Remove the sample of this drum");

    for (auto& knob : sampleKnobs)
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::teal);
        showValuePopup (knob, *this);
        addAndMakeVisible (knob);
    }

    // Binds the sample section to the processor's selected drum, clamped to a valid index.
    selectInstrument (audioProcessor.selectedDrum.load());

    for (int kit = 0; kit < audioProcessor.getNumPrograms(); ++kit)
    {
        auto button = std::make_unique<juce::TextButton> (audioProcessor.getKitName (kit));
        button->setColour (juce::TextButton::buttonColourId, kitButtonColour (kit));
        button->setColour (juce::TextButton::buttonOnColourId, kitButtonColour (kit).brighter (0.35f));
        button->setTooltip (audioProcessor.getKitGroup (kit));
        // kit is captured by value, so each button passes its own index.
        button->onClick = [this, kit] { factoryKitClicked (kit); };
        addAndMakeVisible (*button);
        kitButtons.push_back (std::move (button));
    }

    kitBox.onChange = [this] { kitBoxChanged(); };
    prevKitButton.onClick = [this] { previousKitClicked(); };
    nextKitButton.onClick = [this] { nextKitClicked(); };
    saveKitButton.onClick = [this] { saveKitClicked(); };
    menuButton.onClick = [this] { menuClicked(); };
    fromKitBox.onChange = [this] { fromKitChosen(); };
    toKitBox.onChange = [this] { toKitChosen(); };
    refreshKitLists();
    connectSoundAndSampleActions();

    setSize (designWidth, designHeight);

    // One tick by hand brings the view in line with the processor at once; after that the timer
    // ticks about 30 times a second.
    timerCallback();
    startTimer (33);
}

VantrelAudioProcessorEditor::~VantrelAudioProcessorEditor()
{
    // The timer stops first, so no tick runs during destruction. Dismissed dialogs get result 0,
    // which the save-sound callback ignores.
    stopTimer();
    dialogs.dismissAll();
    setLookAndFeel (nullptr);
}

juce::Slider* VantrelAudioProcessorEditor::addKnob (const juce::String& parameterId, const juce::String& label,
                                                     juce::Colour colour)
{
    LabelledKnob knob;
    // Knobs show no text box; the value popup set below takes its place.
    knob.slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.slider->setColour (juce::Slider::rotarySliderFillColourId, colour);
    showValuePopup (*knob.slider, *this);
    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.parameters, parameterId, *knob.slider);
    setDefaultAndTooltip (*knob.slider, audioProcessor.parameters, parameterId);
    knob.label = label;

    auto* slider = knob.slider.get();
    addAndMakeVisible (slider);
    // A second control with the same id replaces the first in the map, while both stay in their
    // vectors.
    controlsById[parameterId] = slider;
    knobs.push_back (std::move (knob));
    return slider;
}

juce::ToggleButton* VantrelAudioProcessorEditor::addToggle (const juce::String& parameterId, const juce::String& label,
                                                            juce::Colour colour)
{
    BoundToggle toggle;
    toggle.button = std::make_unique<juce::ToggleButton> (label);
    toggle.button->setColour (juce::ToggleButton::tickColourId, colour);
    // The tooltip is the parameter's name, cut to 64 characters.
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterId))
        toggle.button->setTooltip (parameter->getName (64));
    toggle.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        audioProcessor.parameters, parameterId, *toggle.button);

    auto* button = toggle.button.get();
    addAndMakeVisible (button);
    controlsById[parameterId] = button;
    toggles.push_back (std::move (toggle));
    return button;
}

juce::ComboBox* VantrelAudioProcessorEditor::addComboBox (const juce::String& parameterId, const juce::String& label)
{
    LabelledCombo combo;
    combo.box = std::make_unique<juce::ComboBox>();
    // Only a choice parameter fills the items; for any other kind the box stays empty.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.parameters.getParameter (parameterId)))
        combo.box->addItemList (choice->choices, 1);
    combo.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        audioProcessor.parameters, parameterId, *combo.box);
    combo.label = label;

    auto* box = combo.box.get();
    addAndMakeVisible (box);
    controlsById[parameterId] = box;
    combos.push_back (std::move (combo));
    return box;
}

juce::Component* VantrelAudioProcessorEditor::findControl (const juce::String& parameterId) const
{
    const auto entry = controlsById.find (parameterId);
    // Returns nullptr for any id that no add function entered.
    return entry != controlsById.end() ? entry->second : nullptr;
}

void VantrelAudioProcessorEditor::selectInstrument (int drum)
{
    drum = clampDrumIndex (drum);
    auto& parameters = audioProcessor.parameters;

    // The old attachments go before the new ones are made, so the box and knobs are never bound to
    // two drums' parameters at once.
    sampleModeAttachment.reset();
    for (auto& attachment : sampleKnobAttachments)
        attachment.reset();

    sampleModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, makeParamId (drum, "SMODE"), sampleModeBox);
    for (size_t k = 0; k < sampleKnobs.size(); ++k)
    {
        const auto parameterId = makeParamId (drum, sampleKnobSuffixes[k]);
        sampleKnobAttachments[k] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, parameterId, sampleKnobs[k]);
        // Each drum's parameters give the knob its own default and tooltip.
        setDefaultAndTooltip (sampleKnobs[k], parameters, parameterId);
    }

    // The count is read before the sample, so a change in between is shown again on the next tick.
    sampleSectionDrum = drum;
    shownSampleChangeCount = audioProcessor.sampleChangeCount.load();
    // A null sample makes the view show its hint.
    sampleView.setSample (audioProcessor.getDrumSample (drum));
    repaint (sampleTitleArea);
}
