#include "kits/FolderListing.h"
#include "support/LinuxOnly.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
void writeFileAt (const std::string& path)
{
    if (auto* file = std::fopen (path.c_str(), "w"))
    {
        std::fputs ("<a/>", file);
        std::fclose (file);
    }
}

juce::StringArray namesOf (const std::vector<ListedFile>& listed, const juce::File& below)
{
    juce::StringArray names;
    for (const auto& [file, folder] : listed)
        names.add (file.getRelativePathFrom (below) + " in " + folder.getRelativePathFrom (below));
    names.sort (false);
    return names;
}
} // namespace

// JUCE's listing writes past the String it makes for a name whose bytes it reads as fewer than they
// are (the overlong C0 80): such a folder is left out, the rest is listed, each file with its folder.
TEST (FolderListing, AFolderJuceCannotListIsLeftOutAndTheRestIsListed)
{
    VANTREL_LINUX_ONLY ("file names of any bytes");
    const auto root = currentTestHome().getChildFile ("Kits");
    const auto top = root.getFullPathName().toStdString();
    std::error_code ignored;
    for (const auto* folder : { "", "/Pack", "/Caf\xe9", "/Odd", "/Pack/Deeper" })
        std::filesystem::create_directory (top + folder, ignored);
    const auto overlong = top + "/Odd/overlong\xc0\x80\xc0\x80\xc0\x80\xc0\x80\xc0\x80.v52kit";
    for (const auto* file : { "/a.v52kit", "/b.txt", "/Pack/c.V52KIT", "/Caf\xe9/d.v52kit", "/Pack/Deeper/e.v52kit", "/Odd/f.v52kit" })
        writeFileAt (top + file);
    writeFileAt (overlong);
    std::filesystem::create_directory_symlink (top + "/Pack", top + "/Pack/Deeper/loop", ignored);

    EXPECT_TRUE (isListedSafelyByJuce (root));
    EXPECT_FALSE (isListedSafelyByJuce (root.getChildFile ("Odd")));

    const auto all = namesOf (listFilesWithExtension (root, ".v52kit", true), root);
    EXPECT_EQ (all.size(), 4);
    EXPECT_TRUE (all.contains ("a.v52kit in ."));
    EXPECT_TRUE (all.contains ("Pack/c.V52KIT in Pack"));
    EXPECT_TRUE (all.contains ("Pack/Deeper/e.v52kit in Pack/Deeper"));
    EXPECT_EQ (namesOf (listFilesWithExtension (root, ".v52kit", false), root), juce::StringArray ("a.v52kit in ."));

    // The test home is removed through JUCE's listing.
    std::remove (overlong.c_str());
}
