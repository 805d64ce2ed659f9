/*
 * Checks that chooserStartFolder gives the wanted folder when it exists, else its nearest existing
 * parent. A plain file counts as no folder, and an empty File gives an empty File.
 */
#include "editor/ChooserStartFolder.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST (ChooserStartFolder, IsTheWantedFolderOrTheNearestOfItsParentsThatExists)
{
    const auto home = currentTestHome();
    const auto documents = home.getChildFile ("Documents");
    const auto sounds = documents.getChildFile ("VANTREL 52").getChildFile ("Sounds");
    const auto file = home.getChildFile ("notes.txt");
    ASSERT_TRUE (file.replaceWithText ("not a folder"));

    // Before any folder is made, every wanted path, the plain file included, falls back to home.
    // The empty File maps to itself.
    const std::pair<juce::File, juce::File> cases[] {
        { home, home }, { documents, home }, { sounds, home }, { file, home }, { juce::File(), juce::File() },
    };
    for (const auto& [wanted, expected] : cases)
        EXPECT_EQ (chooserStartFolder (wanted).getFullPathName(), expected.getFullPathName()) << wanted.getFullPathName();

    // Creating the folders one level at a time shows the answer climbing down to the deepest
    // folder that exists.
    ASSERT_TRUE (documents.createDirectory());
    EXPECT_EQ (chooserStartFolder (sounds).getFullPathName(), documents.getFullPathName());
    ASSERT_TRUE (sounds.createDirectory());
    EXPECT_EQ (chooserStartFolder (sounds).getFullPathName(), sounds.getFullPathName());
}
