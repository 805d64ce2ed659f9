#include "kits/LibraryFileReader.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
juce::File writeFile (const juce::String& text)
{
    const auto file = currentTestHome().getChildFile ("file.xml");
    file.replaceWithText (text);
    return file;
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<A>", depth) + juce::String::repeatedString ("</A>", depth);
}
} // namespace

TEST (LibraryFileReader, ReadsWhatTheParserCanTakeAndRefusesTheRest)
{
    const std::pair<juce::String, bool> cases[] = {
        { "<?xml version=\"1.0\"?>\n<!-- <a><b><c> --><K a=\"x/>y\" b='<>'><P/><![CDATA[<a><b>]]><P></P></K>", true },
        { nested (32), true },
        { nested (33), false },
        { "<A>" + juce::String::repeatedString ("<B/>", 1000) + "</A>", true },
        { "<!DOCTYPE K><K/>", false },
        { "<K a=\"unclosed/>", false },
        { "", false },
    };
    for (const auto& [text, readable] : cases)
        EXPECT_EQ (readLibraryFile (writeFile (text)) != nullptr, readable) << text.substring (0, 80);
}

TEST (LibraryFileReader, TheDrumOfASoundFile)
{
    const std::pair<const char*, int> cases[] = {
        { "<VANTREL52_SOUND instrument=\"3\"/>", 3 },
        { "<vantrel52_sound instrument=\"10\"/>", 10 },
        { "<VANTREL52_SOUND instrument=\"11\"/>", -1 },
        { "<VANTREL52_SOUND instrument=\"-1\"/>", -1 },
        { "<VANTREL52_SOUND name=\"x\"/>", -1 },
        { "<VANTREL52_KIT instrument=\"3\"/>", -1 },
        { "not XML", -1 },
    };
    for (const auto& [text, drum] : cases)
        EXPECT_EQ (readSoundFileDrum (writeFile (text)), drum) << text;
}
