/*
 * Builds one drum's column of controls and binds each one to that drum's parameter, whose id
 * makeParamId forms from the drum index and a suffix. The constructor adds the nine knobs through
 * addKnob, then LEVEL, M and S, the three filter buttons, MODEL, OUT, SAVE, LOAD and the pad, and
 * each attachment keeps its control and its parameter in step both ways. The filter buttons work
 * differently: a click goes through filterButtonClicked to FTYPE, and only filterTypeChanged,
 * called back by that parameter's attachment, lights a button. A press in the header selects the
 * drum, and updateSampleMode repaints when SMODE changes.
 */
#include "editor/InstrumentStrip.h"

#include "editor/KnobDefault.h"
#include "editor/Palette.h"
#include "processor/VantrelAudioProcessor.h"

namespace
{
// mouseDown treats a press less than this many pixels from the top as a click on the header.
constexpr int headerHeight = 24;
// LEVEL goes back to this value on reset; it is set here, while the knobs get their defaults from
// setDefaultAndTooltip.
constexpr double levelDefault = 0.8;
const juce::Colour muteTick { 0xffff4a36 };

// The index is the filter type: filterButtonClicked sends it and filterTypeChanged compares
// against it. Both arrays hold one entry for each of the three buttons.
const char* const filterButtonTexts[] { "LP", "HP", "BP" };
const char* const filterButtonTooltips[] { "Low-pass: darker", "High-pass: thinner", "Band-pass: nasal" };

// The bubble shows while the slider is dragged and while it is hovered, inside parent, with a 2000
// ms hover timeout.
void showValuePopup (juce::Slider& slider, juce::Component& parent)
{
    slider.setPopupDisplayEnabled (true, true, &parent, 2000);
}
} // namespace

// The drum index is clamped both for the pad's note and for drumIndex, so both name the same drum.
InstrumentStrip::InstrumentStrip (VantrelAudioProcessor& processor, int drum, juce::Colour drumColour)
    : pad (processor.keyboardState, padNoteNumbers[clampDrumIndex (drum)], drumColour),
      audioProcessor (processor),
      drumIndex (clampDrumIndex (drum)),
      colour (drumColour)
{
    auto& parameters = audioProcessor.parameters;

    // The order matters because resized reaches knobs by position: 0-1 are the first row, 2-3 the
    // second, 4-5 the FILTER box and 6-8 the MIX box.
    addKnob ("TUNE", "TUNE", colour, false);
    addKnob ("DECAY", "DECAY", colour, false);
    // P3 and P4 take their labels from per-drum name tables, indexed by the clamped drumIndex.
    addKnob ("P3", p3DisplayNames[drumIndex], colour, false);
    addKnob ("P4", p4DisplayNames[drumIndex], colour, false);
    addKnob ("CUTOFF", "CUTOFF", colour, false);
    addKnob ("RESO", "RESO", colour, false);
    addKnob ("PAN", "PAN", Palette::grey, true);
    addKnob ("REV", "REV", Palette::pink, true);
    addKnob ("DLY", "DLY", Palette::teal, true);

    levelSlider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    showValuePopup (levelSlider, *this);
    // A double-click, or a click with Alt held, sets LEVEL back to levelDefault.
    levelSlider.setDoubleClickReturnValue (true, levelDefault, juce::ModifierKeys::altModifier);
    levelSlider.setTooltip ("Level (double-click: default)");
    addAndMakeVisible (levelSlider);
    levelAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, makeParamId (drumIndex, "LEVEL"), levelSlider);

    // M and S toggle on a click because each stands for a two-state parameter that its
    // ButtonAttachment keeps in step.
    muteButton.setClickingTogglesState (true);
    soloButton.setClickingTogglesState (true);
    muteButton.setColour (juce::ToggleButton::tickColourId, muteTick);
    soloButton.setColour (juce::ToggleButton::tickColourId, Palette::yellow);
    muteButton.setTooltip ("Mute");
    soloButton.setTooltip ("Solo");
    addAndMakeVisible (muteButton);
    addAndMakeVisible (soloButton);
    muteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, makeParamId (drumIndex, "MUTE"), muteButton);
    soloAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, makeParamId (drumIndex, "SOLO"), soloButton);

    // A click does not toggle a filter button: the attachment ignores a value that does not change,
    // so the lit button, clicked again, would go dark with nothing to light it again.
    for (int i = 0; i < 3; ++i)
    {
        auto& button = filterButtons[i];
        button.setButtonText (filterButtonTexts[i]);
        button.setClickingTogglesState (false);
        button.setColour (juce::ToggleButton::tickColourId, colour);
        button.setTooltip (filterButtonTooltips[i]);
        // Each lambda captures its own button index by value and sends it as the filter type it
        // asks for.
        button.onClick = [this, i] { filterButtonClicked (i); };
        addAndMakeVisible (button);
    }

    // Without an FTYPE parameter no attachment is made, so the buttons stay dark and
    // filterButtonClicked does nothing.
    if (auto* filterType = parameters.getParameter (makeParamId (drumIndex, "FTYPE")))
    {
        filterTypeAttachment = std::make_unique<juce::ParameterAttachment> (
            *filterType, [this] (float value) { filterTypeChanged (value); }, nullptr);
        // This lights the current filter type's button at once, without waiting for the
        // parameter's first change.
        filterTypeAttachment->sendInitialUpdate();
    }

    // The items are added before the attachment exists, so it can select the current choice at
    // once. Item ids start at 1, since a combo box keeps id 0 for no selection.
    modelBox.addItemList (getModelNames (drumIndex), 1);
    modelBox.setTooltip ("Synthesis model: the character of this drum (808, Linn, DMX, Simmons, 909, acoustic...)");
    addAndMakeVisible (modelBox);
    modelAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, makeParamId (drumIndex, "MODEL"), modelBox);

    const auto outputId = makeParamId (drumIndex, "OUT");
    // The OUT items are the parameter's own choices. When the parameter is not a choice parameter,
    // the box stays empty but is still attached.
    if (auto* output = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (outputId)))
        outputBox.addItemList (output->choices, 1);
    outputBox.setTooltip ("Output: MAIN, or a separate output (a child track in Mixcraft)");
    addAndMakeVisible (outputBox);
    outputAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, outputId, outputBox);

    saveSoundButton.setTooltip ("Save this sound (.v52sound) to reuse it in other kits");
    loadSoundButton.setTooltip ("Load one of your saved sounds");
    // The strip passes only its drum index to the owner's handler, and with no handler set the
    // button does nothing.
    saveSoundButton.onClick = [this] { if (onSaveSound) onSaveSound (drumIndex); };
    loadSoundButton.onClick = [this] { if (onLoadSound) onLoadSound (drumIndex); };

    addAndMakeVisible (saveSoundButton);
    addAndMakeVisible (loadSoundButton);
    addAndMakeVisible (pad);
}

InstrumentStrip::~InstrumentStrip() = default;

// The slider sits behind a unique_ptr, so moving the LabelledKnob into knobs keeps the address
// that the attachment and the component tree hold.
void InstrumentStrip::addKnob (const char* suffix, const juce::String& label, juce::Colour fillColour, bool small)
{
    LabelledKnob knob;
    knob.slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.slider->setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    showValuePopup (*knob.slider, *this);

    const auto parameterId = makeParamId (drumIndex, suffix);
    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.parameters, parameterId, *knob.slider);
    setDefaultAndTooltip (*knob.slider, audioProcessor.parameters, parameterId);
    knob.slider->setName (small ? "small" : "");
    knob.label = label;

    addAndMakeVisible (*knob.slider);
    knobs.push_back (std::move (knob));
}

// Each bubble goes to the new parent. Until this is called, the bubbles belong to the strip, as
// set in the constructor and in addKnob.
void InstrumentStrip::showValuePopupsIn (juce::Component& parent)
{
    for (auto& knob : knobs)
        showValuePopup (*knob.slider, parent);
    showValuePopup (levelSlider, parent);
}

void InstrumentStrip::filterButtonClicked (int filterType)
{
    // This sets FTYPE as one complete gesture. The new value comes back through filterTypeChanged,
    // and that call lights the button; clicking the lit one again changes nothing.
    if (filterTypeAttachment != nullptr)
        filterTypeAttachment->setValueAsCompleteGesture ((float) filterType);
}

void InstrumentStrip::filterTypeChanged (float filterType)
{
    // The value is rounded so that one that is just off a whole number still lights a button; for
    // example, 1.0001 lights HP. The other buttons go dark without a notification.
    for (int i = 0; i < 3; ++i)
        filterButtons[i].setToggleState (i == juce::roundToInt (filterType), juce::dontSendNotification);
}

void InstrumentStrip::mouseDown (const juce::MouseEvent& e)
{
    if (e.y < headerHeight)
        audioProcessor.selectedDrum.store (drumIndex);
}

void InstrumentStrip::updateSampleMode()
{
    // SMODE is read raw and truncated to an int. Because sampleMode starts at -1, a first read of
    // 0 or more repaints.
    const auto mode = (int) audioProcessor.parameters.getRawParameterValue (makeParamId (drumIndex, "SMODE"))->load();
    if (mode != sampleMode)
    {
        sampleMode = mode;
        repaint();
    }
}
