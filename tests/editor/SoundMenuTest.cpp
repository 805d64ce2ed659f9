/*
 * Tests buildSoundMenu and the editor's soundMenuItemChosen without a display. The menu lists a
 * drum's saved sounds under a heading, numbered from 1, then a separator and a file item whose id
 * must exceed the sound count. Choosing a sound's id loads it into the drum and marks the kit
 * edited, while other ids change nothing.
 */
#include "EditorTestSupport.h"
#include "editor/SoundMenu.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>

// Each strip's sound menu as data, and its items chosen by id, with no display.

namespace
{
// A flat copy of the fields of a PopupMenu item that the tests compare.
struct MenuItem
{
    juce::String text;
    int id;
    bool enabled;
    bool heading;
    bool separator;
};

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.text, item.itemID, item.isEnabled, item.isSectionHeader, item.isSeparator });
    }
    return items;
}

// The files lie under a folder that is never read; the menu is built from names and count alone.
std::vector<SoundEntry> soundsNamed (std::initializer_list<const char*> names)
{
    std::vector<SoundEntry> sounds;
    for (const auto* name : names)
        sounds.push_back ({ name, juce::File ("/nowhere").getChildFile (name) });
    return sounds;
}
} // namespace

TEST (SoundMenu, ADrumWithoutSoundsOffersOnlyTheFile)
{
    const auto items = itemsOf (buildSoundMenu (lowTom, {}));
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "MY LOW TOM SOUNDS");
    EXPECT_TRUE (items[0].heading);
    // The placeholder carries id -1 and is disabled, so it cannot be picked.
    EXPECT_EQ (items[1].text, "(no saved sound yet: use SAVE)");
    EXPECT_EQ (items[1].id, -1);
    EXPECT_FALSE (items[1].enabled);
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].text, "Load from file...");
    EXPECT_EQ (items[3].id, 1000);
    EXPECT_TRUE (items[3].enabled);
}

TEST (SoundMenu, SoundsAreNumberedFromOneAndNeverShareTheFileItemsId)
{
    const auto items = itemsOf (buildSoundMenu (closedHat, soundsNamed ({ "A", "b", "c" })));
    ASSERT_EQ (items.size(), 6u);
    EXPECT_EQ (items[0].text, "MY CL HAT SOUNDS");
    for (int k = 1; k <= 3; ++k)
    {
        EXPECT_EQ (items[(size_t) k].id, k);
        EXPECT_TRUE (items[(size_t) k].enabled);
    }
    EXPECT_EQ (items[1].text, "A");
    EXPECT_TRUE (items[4].separator);
    EXPECT_EQ (items[5].id, 1000);

    // Counts at and around 1000 check that the file item's id moves above the sound ids instead of
    // staying at 1000, the value it has in a short list.
    for (const int count : { 999, 1000, 1500 })
    {
        std::vector<SoundEntry> many ((size_t) count, SoundEntry { "s", juce::File ("/nowhere/s") });
        const auto all = itemsOf (buildSoundMenu (kick, many));
        const auto fileItem = all.back();
        EXPECT_EQ (fileItem.text, "Load from file...");
        EXPECT_GT (fileItem.id, count) << count << " sounds";
        EXPECT_EQ (SoundMenuItem::loadFromFile (count), fileItem.id);
    }
}

TEST (SoundMenu, ChoosingASavedSoundLoadsItIntoTheDrumAndMarksTheKitEdited)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    setPlain (processor, "MTOM_TUNE", 5.0f);
    setPlain (processor, "MTOM_DECAY", 0.9f);
    ASSERT_TRUE (processor.kitLibrary.saveSound (midTom, "Deep").isNotEmpty());
    ASSERT_TRUE (processor.kitLibrary.saveSound (midTom, "Another").isNotEmpty());
    setPlain (processor, "MTOM_TUNE", -3.0f);
    setPlain (processor, "MTOM_DECAY", 0.2f);

    // The second listed entry is Deep, so id 2 must load it; this order is what the id chosen
    // below relies on.
    const auto sounds = processor.kitLibrary.listSounds (midTom);
    ASSERT_EQ (sounds.size(), 2u);
    ASSERT_EQ (sounds[1].name, "Deep");

    // Dismissed, the placeholder's id and ids no item has do nothing.
    for (const int result : { 0, -1, 3, 999, 1001 })
    {
        fixture.editor->soundMenuItemChosen (result, midTom, sounds);
        EXPECT_EQ (plainValue (processor, "MTOM_TUNE"), -3.0f) << result;
        EXPECT_EQ (processor.currentKitName, "NEON 808") << result;
    }

    // Deep was saved with tune 5 and decay 0.9; loading it restores both and leaves the kit as
    // edited, with index -1.
    fixture.editor->soundMenuItemChosen (2, midTom, sounds);
    EXPECT_NEAR (plainValue (processor, "MTOM_TUNE"), 5.0f, 1.0e-4);
    EXPECT_NEAR (plainValue (processor, "MTOM_DECAY"), 0.9f, 1.0e-4);
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_EQ (processor.currentKitName, "(edited)");
}

TEST (SoundMenu, TheStripsButtonsReachTheEditor)
{
    EditorFixture fixture;
    // Checks only that each strip's save and load callbacks are set.
    for (auto& strip : fixture.editor->strips)
    {
        EXPECT_TRUE (strip->onSaveSound != nullptr);
        EXPECT_TRUE (strip->onLoadSound != nullptr);
    }
}
