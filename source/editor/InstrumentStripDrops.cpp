#include "editor/InstrumentStrip.h"

#include "editor/VantrelAudioProcessorEditor.h"
#include "processor/SampleFileImport.h"

namespace
{
bool hasSampleFileExtension (const juce::String& path)
{
    const auto extension = juce::File (path).getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff" || extension == ".flac";
}
} // namespace

bool InstrumentStrip::isInterestedInFileDrag (const juce::StringArray& files)
{
    return std::any_of (files.begin(), files.end(), hasSampleFileExtension);
}

void InstrumentStrip::fileDragEnter (const juce::StringArray&, int, int)
{
    // JUCE refuses the drop on a strip behind an open dialog without telling it the drag has gone,
    // so such a strip shows no highlight that nothing would take away.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return;

    fileDragOver = true;
    repaint();
}

void InstrumentStrip::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    repaint();
}

void InstrumentStrip::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragOver = false;

    for (const auto& path : files)
    {
        if (! isInterestedInFileDrag (juce::StringArray (path)))
            continue;

        juce::String message;
        if (auto sample = loadSampleFile (juce::File (path), message))
        {
            audioProcessor.setDrumSample (drumIndex, std::move (sample));
            audioProcessor.selectedDrum.store (drumIndex);

            auto* mode = audioProcessor.parameters.getParameter (makeParamId (drumIndex, "SMODE"));
            if (mode != nullptr && mode->getValue() < 0.01f)
                mode->setValueNotifyingHost (mode->convertTo0to1 (mode->getNormalisableRange().snapToLegalValue (1.0f)));

            if (message.isNotEmpty())
                showDropMessage (message, juce::MessageBoxIconType::InfoIcon);
        }
        else
        {
            showDropMessage (message, juce::MessageBoxIconType::WarningIcon);
        }
        break;
    }

    repaint();
}

void InstrumentStrip::showDropMessage (const juce::String& message, juce::MessageBoxIconType icon)
{
    // The window keeps the box, so that it closes with the window rather than outlive it.
    auto* editor = findParentComponentOfClass<VantrelAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    auto* box = new juce::AlertWindow ("VANTREL 52", message, icon, editor);
    box->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    box->enterModalState (true, nullptr, true);
    editor->dialogs.keep (*box);
}
