#include "editor/VantrelAudioProcessorEditor.h"

#include "editor/Palette.h"

namespace
{
// A hit lights its pad at full strength; each later tick dims it by this much until it is dark.
constexpr float flashFadePerTick = 0.12f;
// Start positions closer than this look the same.
constexpr float startMarkerTolerance = 0.0005f;

float rawValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    const auto* value = parameters.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : 0.0f;
}

int sampleModeOf (juce::AudioProcessorValueTreeState& parameters, int drum)
{
    return (int) rawValue (parameters, makeParamId (drum, "SMODE"));
}

void setEnabledIfChanged (juce::Component* component, bool enabled)
{
    if (component != nullptr && component->isEnabled() != enabled)
        component->setEnabled (enabled);
}
} // namespace

void VantrelAudioProcessorEditor::showHits()
{
    for (size_t drum = 0; drum < strips.size(); ++drum)
    {
        auto& pad = strips[drum]->pad;
        const auto hits = audioProcessor.triggerCounts[drum].load();

        // Any number of hits since the last tick gives one flash.
        if (hits != lastTriggerCounts[drum])
        {
            lastTriggerCounts[drum] = hits;
            pad.flash = 1.0f;
            pad.repaint();
        }
        else if (pad.flash > 0.0f)
        {
            pad.flash = juce::jmax (0.0f, pad.flash - flashFadePerTick);
            pad.repaint();
        }
    }
}

void VantrelAudioProcessorEditor::showSampleModes()
{
    for (auto& strip : strips)
        strip->updateSampleMode();
}

void VantrelAudioProcessorEditor::showSampleSection()
{
    auto& parameters = audioProcessor.parameters;
    const int drum = clampDrumIndex (audioProcessor.selectedDrum.load());

    // The sample-slot lock is taken only when a sample changed: the audio thread plays a hit without
    // its sample when it finds the lock taken.
    if (drum != sampleSectionDrum)
    {
        selectInstrument (drum);
    }
    else if (const auto changes = audioProcessor.sampleChangeCount.load(); changes != shownSampleChangeCount)
    {
        shownSampleChangeCount = changes;
        sampleView.setSample (audioProcessor.getDrumSample (drum));
    }

    const auto start = rawValue (parameters, makeParamId (drum, "SSTART"));
    if (std::abs (start - sampleView.startPosition) > startMarkerTolerance)
    {
        sampleView.startPosition = start;
        sampleView.repaint();
    }

    const bool hasSample = sampleView.sample != nullptr;
    const bool active = sampleModeOf (parameters, drum) > 0;
    if (active != sampleView.sampleActive)
    {
        sampleView.sampleActive = active;
        sampleView.repaint();
    }

    setEnabledIfChanged (&clearSampleButton, hasSample);
    for (auto& knob : sampleKnobs)
        setEnabledIfChanged (&knob, hasSample && active);
}

void VantrelAudioProcessorEditor::showSelectedDrum()
{
    const int drum = clampDrumIndex (audioProcessor.selectedDrum.load());
    if (drum == highlightedDrum)
        return;

    highlightedDrum = drum;
    for (size_t i = 0; i < strips.size(); ++i)
    {
        auto& strip = *strips[i];
        if (strip.selected != ((int) i == drum))
        {
            strip.selected = (int) i == drum;
            strip.repaint();
        }
    }
    rollSoundButton.setButtonText (juce::String ("ROLL ") + drumDisplayNames[drum]);
}

void VantrelAudioProcessorEditor::showDependentControls()
{
    auto& parameters = audioProcessor.parameters;
    const bool synced = rawValue (parameters, "DLY_SYNC") > 0.5f;
    setEnabledIfChanged (findControl ("DLY_DIV"), synced);
    setEnabledIfChanged (findControl ("DLY_MS"), ! synced);
    setEnabledIfChanged (&morphSlider, rawValue (parameters, "MORPH_ON") > 0.5f);
    setEnabledIfChanged (&undoButton, ! audioProcessor.diceUndoStack.empty());
}

void VantrelAudioProcessorEditor::showDisplays()
{
    // Neither value can be watched, so both are compared with what was last shown: a display that
    // shows the same repaints nothing, and an idle window draws nothing at all.
    const auto tempo = tempoDisplayText (audioProcessor.hostTempo.load());
    if (tempo != shownTempoText)
    {
        shownTempoText = tempo;
        repaint (tempoDisplayArea());
    }

    const auto gate = rawValue (audioProcessor.parameters, "REV_GATE");
    if (gate != shownGateValue)
    {
        shownGateValue = gate;
        repaint (gateDisplayArea);
    }
}
