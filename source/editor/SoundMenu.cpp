/*
 * Builds and handles a drum's LOAD menu of saved sounds, and the loading of a sound file.
 * showSoundMenu lists the drum's sounds, shows the menu at the mouse and moves that list into the
 * callback. soundMenuItemChosen therefore resolves ids against the sounds as they were shown. A
 * listed sound and a chosen file both load through kitLibrary.loadSound. On success, the kit is
 * marked as edited: currentKitIndex becomes -1 and the name "(edited)".
 */
#include "editor/SoundMenu.h"

#include "editor/ChooserStartFolder.h"
#include "editor/EditorDialogs.h"
#include "editor/Palette.h"
#include "editor/VantrelAudioProcessorEditor.h"
#include "kits/LibraryFileReader.h"

namespace
{
constexpr int usualLoadFromFileId = 1000;
const char* const loadSoundTitle = "Load Sound";
const char* const editedKitName = "(edited)";
} // namespace

int SoundMenuItem::loadFromFile (int numSounds)
{
    // Five sounds give 1000; 1000 sounds give 1001, one past the last sound's id.
    return juce::jmax (usualLoadFromFileId, numSounds + 1);
}

juce::PopupMenu buildSoundMenu (int drum, const std::vector<SoundEntry>& sounds)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (juce::String ("MY ") + drumDisplayNames[clampDrumIndex (drum)] + " SOUNDS");

    // Ids start at 1, since a dismissed menu returns 0.
    int id = 1;
    for (const auto& sound : sounds)
        menu.addItem (id++, sound.name);
    if (sounds.empty())
        menu.addItem (SoundMenuItem::noSavedSound, "(no saved sound yet: use SAVE)", false);

    menu.addSeparator();
    menu.addItem (SoundMenuItem::loadFromFile ((int) sounds.size()), "Load from file...");
    return menu;
}

juce::String soundMadeForOtherDrumMessage (int madeForDrum)
{
    return juce::String ("This sound was made for the ") + drumDisplayNames[clampDrumIndex (madeForDrum)]
           + ". It was loaded anyway: it may sound different here.";
}

void VantrelAudioProcessorEditor::loadSoundRequested (int drum)
{
    showSoundMenu (drum);
}

void VantrelAudioProcessorEditor::showSoundMenu (int drum)
{
    drum = clampDrumIndex (drum);
    auto sounds = audioProcessor.kitLibrary.listSounds (drum);
    auto menu = buildSoundMenu (drum, sounds);

    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (this).withMousePosition(),
                        [editor, drum, sounds = std::move (sounds)] (int result)
                        {
                            if (editor != nullptr)
                                editor->soundMenuItemChosen (result, drum, sounds);
                        });
}

void VantrelAudioProcessorEditor::soundMenuItemChosen (int result, int drum, const std::vector<SoundEntry>& soundsWhenOpened)
{
    const auto numSounds = (int) soundsWhenOpened.size();
    // Recomputed from the same count the menu was built with, so the id matches even with 1000
    // sounds or more.
    if (result == SoundMenuItem::loadFromFile (numSounds))
    {
        showSoundFileChooser (drum);
        return;
    }
    // Rejects 0 from a dismissed menu, the placeholder's -1 and anything past the list; result k
    // picks index k - 1.
    if (result < 1 || result > numSounds)
        return;

    // A sound whose file vanished or broke since the menu opened changes nothing, the kit included.
    if (! audioProcessor.kitLibrary.loadSound (drum, soundsWhenOpened[(size_t) result - 1].file))
    {
        showMessage (*this, loadSoundTitle, notASoundMessage);
        return;
    }
    audioProcessor.currentKitIndex = -1;
    audioProcessor.currentKitName = editedKitName;
}

void VantrelAudioProcessorEditor::showSoundFileChooser (int drum)
{
    // The folder of every drum's sounds, or the nearest folder above it until the first sound is saved.
    const auto dataFolder = KitLibrary::getUserDataFolder();
    // An empty data folder stays empty rather than becoming a relative "Sounds" child, and
    // chooserStartFolder picks the start from there.
    const auto soundsFolder = dataFolder == juce::File() ? juce::File() : dataFolder.getChildFile ("Sounds");
    fileChooser = std::make_unique<juce::FileChooser> ("Load a sound", chooserStartFolder (soundsFolder), "*.v52sound",
                                                       useNativeFileChoosers);

    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, drum] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->soundFileChosen (chooser.getResult(), drum);
                              });
}

void VantrelAudioProcessorEditor::soundFileChosen (const juce::File& chosenFile, int drum)
{
    if (chosenFile == juce::File() || ! chosenFile.existsAsFile())
        return;

    // The file is outside input: it is read only through the library's bounded reader.
    const int madeFor = readSoundFileDrum (chosenFile);
    // A negative drum from the reader means the file is no sound. The load is then not tried, and
    // the kit keeps its name and index.
    if (madeFor < 0 || ! audioProcessor.kitLibrary.loadSound (drum, chosenFile))
    {
        showMessage (*this, loadSoundTitle, notASoundMessage);
        return;
    }

    audioProcessor.currentKitIndex = -1;
    audioProcessor.currentKitName = editedKitName;
    // The sound is still loaded into the drum asked for. The notice only names the drum it was
    // made for, such as a SNARE sound loaded into another drum.
    if (madeFor != drum)
        showMessage (*this, loadSoundTitle, soundMadeForOtherDrumMessage (madeFor));
}
