#include "kits/FormerKitNames.h"
#include "processor/formats/FileNameBytes.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

// Paths as JUCE hands them over on Linux: bytes kept as they are, UTF-8 or not. Every name is read
// within the path's end (the sanitizer build checks), and folders and files are named byte for byte.

namespace
{
juce::File fileAt (const std::string& path)
{
    return juce::File (juce::String (juce::CharPointer_UTF8 (path.c_str())));
}

} // namespace

TEST (FileNameBytes, NamesFoldersAndExtensionsComeFromThePathsBytes)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows paths are UTF-16";
#endif
    const struct
    {
        std::string folder, name;
        juce::String carriedName, stem;
    } cases[] = {
        { "/tmp/Kits/pack", "bad\xff\xfe.v52kit", utf8 ("bad\xc3\xbf\xc3\xbe.v52kit"), utf8 ("bad\xc3\xbf\xc3\xbe") },
        { "/tmp/Kits/Caf\xe9", "Cr\xe8me.V52KIT", utf8 ("Cr\xc3\xa8me.V52KIT"), utf8 ("Cr\xc3\xa8me") },
        { "/tmp/Kits/bad\xff\xfe", "x.y.v52kit", "x.y.v52kit", "x.y" },
        { "/tmp/a.b", "plain", "plain", "plain" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = fileAt (c.folder + "/" + c.name);
        EXPECT_EQ (carriedFileName (file), c.carriedName);
        EXPECT_EQ (carriedFileStem (file), c.stem);
        EXPECT_EQ (hasExtensionInBytes (file, ".v52kit"), c.name != "plain");
        EXPECT_FALSE (hasExtensionInBytes (file, ".v52sound"));

        // The folder names its files byte for byte, whether or not it ends in "/." (a path not UTF-8).
        const auto folderPath = folderOf (file).getFullPathName().toStdString();
        EXPECT_TRUE (folderPath == c.folder || folderPath == c.folder + "/.") << folderPath;
        EXPECT_EQ (folderOf (file).getChildFile (".v52-1.partial").getFullPathName().toStdString(), c.folder + "/.v52-1.partial");

        const auto packFile = withExtensionInBytes (file, ".v52pack").getFullPathName().toStdString();
        const auto name = c.name.substr (0, c.name.find_last_of ('.') == std::string::npos ? c.name.size() : c.name.find_last_of ('.'));
        EXPECT_EQ (packFile, c.folder + "/" + name + ".v52pack");
    }
}

// Earlier versions listed such kits under the name JUCE's getFileNameWithoutExtension cut from the
// path's bytes; a state they saved holds that name, with U+FFFD for what XML cannot carry.
TEST (FormerKitNames, AreTheNamesEarlierVersionsListedNeverReadPastThePath)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows paths are UTF-16";
#endif
    const std::pair<std::string, juce::String> cases[] = {
        { "/k/B\xe4sse/Cr\xe8me.v52kit", utf8 ("\xef\xbf\xbdme.v52") },
        { "/k/B\xe4sse/N\xfc.v52kit", "2k" },
        { "/k/Cr\xe8me.v52kit", utf8 ("Cr\xef\xbf\xbdme.v") },
        { "/k/Cr\xc3\xa8me.v52kit", "" },   // UTF-8: listed as it always was
        { "/k/\xf0/a", "" },                // JUCE's steps would run past the end
    };
    for (const auto& [path, former] : cases)
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (formerKitFileStem (fileAt (path)), former);
    }
}
