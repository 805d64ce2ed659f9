#include "editor/VantrelAudioProcessorEditor.h"

// The kit browser. In all three kit boxes the item of kit index i has the id i + 1, so id 0 means
// that no kit is selected.

void VantrelAudioProcessorEditor::refreshKitLists()
{
    audioProcessor.kitLibrary.rescanKits();
    shownUserKitCount = audioProcessor.kitLibrary.userKits.size();

    for (auto* box : { &kitBox, &fromKitBox, &toKitBox })
        fillKitBox (*box);

    fromKitBox.setSelectedId (audioProcessor.morphA + 1, juce::dontSendNotification);
    toKitBox.setSelectedId (audioProcessor.morphB + 1, juce::dontSendNotification);

    // Clearing the kit box took its selection: the next tick shows the current kit again.
    shownKitIndex = -2;
}

void VantrelAudioProcessorEditor::fillKitBox (juce::ComboBox& box)
{
    box.clear (juce::dontSendNotification);

    juce::String lastHeading;
    for (int kit = 0; kit < audioProcessor.getNumKits(); ++kit)
    {
        const auto heading = juce::String (audioProcessor.isFactoryKit (kit) ? "FACTORY - " : "MY KITS - ")
                             + audioProcessor.getKitGroup (kit).toUpperCase();
        if (heading != lastHeading)
        {
            box.addSectionHeading (heading);
            lastHeading = heading;
        }

        // A combo box holds no item without a text; such a kit is still reached with "<" and ">".
        if (const auto name = audioProcessor.getKitName (kit); name.isNotEmpty())
            box.addItem (name, kit + 1);
    }
}

void VantrelAudioProcessorEditor::stepKit (int delta)
{
    const int numKits = audioProcessor.getNumKits();
    if (numKits <= 0)
        return;

    // From kit 0 while no listed kit is current. A kit that does not load (its file vanished or was
    // damaged) is stepped over, so the buttons never stick on it.
    const int start = juce::jmax (audioProcessor.currentKitIndex, 0);
    for (int step = 1; step <= numKits; ++step)
    {
        const int target = ((start + delta * step) % numKits + numKits) % numKits;
        if (audioProcessor.loadKit (target))
            return;
    }
}

void VantrelAudioProcessorEditor::kitBoxChanged()
{
    const int id = kitBox.getSelectedId();
    if (id <= 0)
        return;

    // A kit that does not load leaves the current kit as it was: the next tick shows that one again.
    if (! audioProcessor.loadKit (id - 1))
        shownKitIndex = -2;
}

void VantrelAudioProcessorEditor::previousKitClicked()
{
    stepKit (-1);
}

void VantrelAudioProcessorEditor::nextKitClicked()
{
    stepKit (1);
}

// A pick changes only its own side: the other keeps the kit the morph blends now, whatever its box
// shows, and even when that kit has left the list and its box is empty.
void VantrelAudioProcessorEditor::fromKitChosen()
{
    if (const int id = fromKitBox.getSelectedId(); id > 0)
        audioProcessor.setMorphKitA (id - 1);
}

void VantrelAudioProcessorEditor::toKitChosen()
{
    if (const int id = toKitBox.getSelectedId(); id > 0)
        audioProcessor.setMorphKitB (id - 1);
}

void VantrelAudioProcessorEditor::factoryKitClicked (int kit)
{
    audioProcessor.loadKit (kit);
}

void VantrelAudioProcessorEditor::showCurrentKit()
{
    // The library was rescanned by something that did not refresh the window.
    if (shownUserKitCount != audioProcessor.kitLibrary.userKits.size())
        refreshKitLists();

    showMorphKits();

    const int kit = audioProcessor.currentKitIndex;
    const auto& name = audioProcessor.currentKitName;
    if (kit == shownKitIndex && name == shownKitName)
        return;

    shownKitIndex = kit;
    shownKitName = name;

    // With no kit of the list current the box shows the name with no item selected. That name is the
    // box's text for "nothing selected": juce::ComboBox::setText would select a kit that happens to
    // bear the same name, such as a user kit called "(dice)".
    kitBox.setTextWhenNothingSelected (name);
    kitBox.setSelectedId (kit >= 0 ? kit + 1 : 0, juce::dontSendNotification);

    for (size_t button = 0; button < kitButtons.size(); ++button)
        kitButtons[button]->setToggleState ((int) button == kit, juce::dontSendNotification);

    repaint (0, 0, getWidth(), 70);
}

void VantrelAudioProcessorEditor::showMorphKits()
{
    // A host restore (a preset, an undo) chooses the morph kits behind the boxes' backs. A kit that
    // has left the list shows as an empty box.
    const auto show = [] (juce::ComboBox& box, int kit)
    {
        if (box.getSelectedId() != kit + 1)
            box.setSelectedId (kit + 1, juce::dontSendNotification);
    };
    show (fromKitBox, audioProcessor.morphA);
    show (toKitBox, audioProcessor.morphB);
}
