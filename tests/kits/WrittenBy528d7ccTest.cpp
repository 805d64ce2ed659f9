#include "kits/KitTestSupport.h"
#include "kits/LibraryFileTestSupport.h"
#include "processor/StoredSampleCodec.h"
#include "support/LinuxOnly.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Files that the build 528d7cc wrote (tests/data/written-by-528d7cc, README there) for a user whose
// kits and sample came from Latin-1 file names: each loads with every value it holds.

namespace
{
juce::File fixture (const char* name)
{
    return juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("written-by-528d7cc").getChildFile (name);
}


// The fixture read by JUCE's own XML parser, which takes every character reference as it stands.
std::unique_ptr<juce::XmlElement> readWithJuce (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    if (file.hasFileExtension (".bin"))
        return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    return juce::parseXML (bytes.toString());
}

void expectParamValues (VantrelAudioProcessor& processor, const juce::XmlElement& root, const juce::String& prefix = {})
{
    int checked = 0;
    for (auto* param : root.getChildWithTagNameIterator ("PARAM"))
        if (processor.parameters.getParameter (prefix + param->getStringAttribute ("id")) != nullptr)
        {
            EXPECT_FLOAT_EQ (plainValue (processor, prefix + param->getStringAttribute ("id")),
                             (float) param->getDoubleAttribute ("value")) << param->getStringAttribute ("id");
            ++checked;
        }
    EXPECT_GT (checked, 0);
}

void expectStoredSample (const std::shared_ptr<const SampleData>& sample, const juce::XmlElement& element)
{
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, utf8 ("B\xef\xbf\xbdsse.w"));   // as 528d7cc named it, with U+FFFD for U+0004
    const auto stored = decodeStoredSample ({}, element.getStringAttribute ("data"));
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (sample->samples, stored->samples);
    EXPECT_EQ (sample->sampleRate, stored->sampleRate);
}

// The user's kits, named in Latin-1 as when the state was saved: Bässe/Crème and Bässe/Nü.
void putLatin1Kits()
{
    const auto pack = KitLibrary::getKitsFolder().getFullPathName().toStdString() + "/B\xe4sse";
    KitLibrary::getKitsFolder().createDirectory();
    std::error_code ignored;
    std::filesystem::create_directory (pack, ignored);
    for (const auto* name : { "/Cr\xe8me.v52kit", "/N\xfc.v52kit" })
        ASSERT_TRUE (fixture ("kit.v52kit").copyFileTo (juce::File (juce::String (juce::CharPointer_UTF8 ((pack + name).c_str())))));
}

} // namespace

TEST (WrittenBy528d7cc, TheStateRestoresWithEveryValueAndFindsItsKits)
{
    VANTREL_LINUX_ONLY ("file names of any bytes");
    putLatin1Kits();
    const auto expected = readWithJuce (fixture ("state.bin"));
    ASSERT_NE (expected, nullptr);

    juce::MemoryBlock state;
    fixture ("state.bin").loadFileAsData (state);
    VantrelAudioProcessor processor;
    const int creme = indexOfKitFileEndingIn (processor, "/B\xe4sse/Cr\xe8me.v52kit");
    const int nu = indexOfKitFileEndingIn (processor, "/B\xe4sse/N\xfc.v52kit");
    ASSERT_GE (creme, 0);
    ASSERT_GE (nu, 0);
    EXPECT_EQ (processor.getKitName (creme), utf8 ("Cr\xc3\xa8me"));

    processor.setStateInformation (state.getData(), (int) state.getSize());
    expectParamValues (processor, *expected);
    expectStoredSample (processor.getDrumSample (0), *expected->getChildByName ("SAMPLE"));

    // The kits as 528d7cc named them: U+0008 "me.v52" for Crème, "2k" for Nü.
    EXPECT_EQ (processor.currentKitName, utf8 ("\xef\xbf\xbdme.v52"));
    EXPECT_EQ (processor.currentKitIndex, creme);
    EXPECT_EQ (processor.morphA, creme);
    EXPECT_EQ (processor.morphB, nu);
}

TEST (WrittenBy528d7cc, ItsKitSoundAndPackFilesLoad)
{
    const auto kitXml = readWithJuce (fixture ("kit.v52kit"));
    const auto soundXml = readWithJuce (fixture ("sound.v52sound"));
    ASSERT_NE (kitXml, nullptr);
    ASSERT_NE (soundXml, nullptr);

    VantrelAudioProcessor processor;
    KitLibrary::getKitsFolder().createDirectory();
    ASSERT_TRUE (fixture ("kit.v52kit").copyFileTo (KitLibrary::getKitsFolder().getChildFile ("Old.v52kit")));
    processor.kitLibrary.rescanKits();
    const int kit = processor.findKitByName ("Old");
    ASSERT_GE (kit, 0);
    ASSERT_TRUE (processor.loadKit (kit));
    expectParamValues (processor, *kitXml);
    expectStoredSample (processor.getDrumSample (0), *kitXml->getChildByName ("SAMPLE"));

    processor.setDrumSample (0, nullptr);
    ASSERT_TRUE (processor.kitLibrary.loadSound (2, fixture ("sound.v52sound")));
    expectParamValues (processor, *soundXml, "CLAP_");
    expectStoredSample (processor.getDrumSample (2), *soundXml->getChildByName ("SAMPLE"));

    // The pack holds both kits, Crème and Nü as 528d7cc named them.
    const auto imported = processor.kitLibrary.importFile (fixture ("pack.v52pack"));
    EXPECT_EQ (imported.imported, 2);
    EXPECT_EQ (imported.damaged, 0);
    EXPECT_EQ (processor.kitLibrary.userKits.size(), 3u);
    for (int index = processor.getNumPrograms(); index < processor.getNumKits(); ++index)
        EXPECT_TRUE (processor.loadKit (index)) << processor.getKitName (index);
}
