/*
 * Loads and clears the selected drum's sample from the editor. loadSampleClicked fixes the drum
 * when the chooser opens and passes it through the asynchronous callback to sampleFileChosen.
 * sampleFileChosen hands a decoded sample to the processor and, if that drum played the synth
 * only, switches its SMODE to synth plus sample. Clearing removes the sample and sets the mode
 * back to synth.
 */
#include "editor/ChooserStartFolder.h"
#include "editor/EditorDialogs.h"
#include "editor/Palette.h"
#include "editor/VantrelAudioProcessorEditor.h"
#include "processor/SampleFileImport.h"

namespace
{
// Mode values in the SMODE parameter's plain units; setSampleMode converts them to 0..1 before
// setting them and notifying the host.
constexpr float synthMode = 0.0f;
constexpr float synthPlusSampleMode = 1.0f;

void setSampleMode (VantrelAudioProcessor& processor, int drum, float mode)
{
    if (auto* parameter = processor.parameters.getParameter (makeParamId (drum, "SMODE")))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (mode));
}

bool playsSynthOnly (VantrelAudioProcessor& processor, int drum)
{
    const auto* parameter = processor.parameters.getParameter (makeParamId (drum, "SMODE"));
    // The normalised value is read, so synth only is taken as a value below 0.01, the lowest
    // choice; a missing parameter counts as not synth only.
    return parameter != nullptr && parameter->getValue() < 0.01f;
}
} // namespace

void VantrelAudioProcessorEditor::loadSampleClicked()
{
    // The sample goes to the drum selected now, whichever drum is selected when the file is chosen.
    const int drum = clampDrumIndex (audioProcessor.selectedDrum.load());
    fileChooser = std::make_unique<juce::FileChooser> (
        juce::String ("Choose a sample for the ") + drumDisplayNames[drum],
        chooserStartFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)),
        "*.wav;*.aif;*.aiff;*.flac", useNativeFileChoosers);

    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, drum] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->sampleFileChosen (chooser.getResult(), drum);
                              });
}

void VantrelAudioProcessorEditor::sampleFileChosen (const juce::File& chosenFile, int drum)
{
    // A cancelled chooser gives an empty File, and a file deleted since it was chosen is skipped
    // too.
    if (chosenFile == juce::File() || ! chosenFile.existsAsFile())
        return;

    juce::String message;
    if (auto sample = loadSampleFile (chosenFile, message))
    {
        audioProcessor.setDrumSample (drum, std::move (sample));
        // A mode the user already chose, other than synth only, is left as it is.
        if (playsSynthOnly (audioProcessor, drum))
            setSampleMode (audioProcessor, drum, synthPlusSampleMode);
    }

    // A refusal's reason, or a notice such as the cut to 3 seconds.
    if (message.isNotEmpty())
        showMessage (*this, "Sample", message);
}

void VantrelAudioProcessorEditor::clearSampleClicked()
{
    const int drum = clampDrumIndex (audioProcessor.selectedDrum.load());
    audioProcessor.setDrumSample (drum, nullptr);
    setSampleMode (audioProcessor, drum, synthMode);
}
