#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "support/LinuxOnly.h"

#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>

// Two plug-in instances sharing one library, each on a thread of its own: the writers keep no state
// outside their own library object, so threads meet on the disk exactly as two processes do.

namespace
{
// A processor whose kit, saved, is the same text every time for the same version.
std::unique_ptr<VantrelAudioProcessor> makeProcessorOfVersion (int version)
{
    auto processor = std::make_unique<VantrelAudioProcessor>();
    juce::Random random (version);
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    return processor;
}
} // namespace

TEST (LibraryWriteRace, AReaderAlwaysFindsOneWholeVersionOfAKitTwoWritersSave)
{
    constexpr int savesPerWriter = 100;
    const std::unique_ptr<VantrelAudioProcessor> writers[] = { makeProcessorOfVersion (1), makeProcessorOfVersion (2) };

    juce::String versions[2];
    for (int i : { 1, 0 })
    {
        const juce::File saved (writers[i]->kitLibrary.saveKit ("Race", "Live"));
        ASSERT_TRUE (saved.existsAsFile());
        versions[i] = readBytes (saved);
    }
    ASSERT_NE (versions[0], versions[1]);
    const auto kitFile = KitLibrary::getKitFile ("Live", "Race");
    const KitValues versionValues[] = { readParamElements (*juce::parseXML (versions[0])),
                                        readParamElements (*juce::parseXML (versions[1])) };

    std::atomic<int> writersRunning { 2 };
    int failedSaves[2] = {};
    std::vector<std::thread> threads;
    for (int i : { 0, 1 })
        threads.emplace_back ([&, i]
        {
            for (int n = 0; n < savesPerWriter; ++n)
                if (writers[i]->kitLibrary.saveKit ("Race", "Live") != kitFile.getFullPathName())
                    ++failedSaves[i];
            --writersRunning;
        });

    // The library's own reader, as a kit load in a third instance would read the file.
    int reads = 0, unreadable = 0, neither = 0;
    while (writersRunning > 0)
    {
        ++reads;
        if (const auto root = readLibraryFile (kitFile); root == nullptr)
            ++unreadable;
        else if (const auto values = readParamElements (*root); values != versionValues[0] && values != versionValues[1])
            ++neither;
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_GT (reads, 0);
    EXPECT_EQ (unreadable, 0) << "of " << reads << " reads";
    EXPECT_EQ (neither, 0) << "of " << reads << " reads";
    EXPECT_EQ (failedSaves[0] + failedSaves[1], 0);
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Live/Race.v52kit" }));   // no temporary left
}

TEST (LibraryWriteRace, TwoImportersOfOneFileWriteAWholeFileForEveryImportTheyReport)
{
    constexpr int importsPerWriter = 60;
    const std::unique_ptr<VantrelAudioProcessor> writers[] = { makeProcessorOfVersion (1), makeProcessorOfVersion (2) };
    const auto original = juce::File (writers[0]->kitLibrary.saveKit ("Twin", "Live"));
    const auto outside = currentTestHome().getChildFile ("Downloads/Twin.v52kit");
    outside.getParentDirectory().createDirectory();
    ASSERT_TRUE (original.moveFileTo (outside));
    const auto originalValues = readParamElements (*juce::XmlDocument::parse (outside));

    ImportResult results[2];
    std::vector<std::thread> threads;
    for (int i : { 0, 1 })
        threads.emplace_back ([&, i]
        {
            for (int n = 0; n < importsPerWriter; ++n)
            {
                const auto result = writers[i]->kitLibrary.importFile (outside);
                results[i].imported += result.imported;
                results[i].notWritten += result.notWritten;
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (results[0].imported + results[1].imported, 2 * importsPerWriter);
    EXPECT_EQ (results[0].notWritten + results[1].notWritten, 0);

    const auto files = KitLibrary::getKitsFolder().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    EXPECT_EQ (files.size(), 2 * importsPerWriter);
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        ASSERT_TRUE (file.hasFileExtension (".v52kit"));
        const auto root = juce::XmlDocument::parse (file);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("name"), file.getFileNameWithoutExtension());
        EXPECT_EQ (readParamElements (*root), originalValues);
    }
}

TEST (LibraryWriteRace, TwoInstancesTrashingKitsOfOneNameKeepEveryOne)
{
    VANTREL_LINUX_ONLY ("the freedesktop.org trash");
    constexpr int kitsPerWriter = 30;
    std::vector<juce::File> kits[2];
    std::set<juce::String> texts;
    for (int i : { 0, 1 })
        for (int n = 0; n < kitsPerWriter; ++n)
        {
            kits[i].push_back (writeKit ("Pack " + juce::String (i) + "-" + juce::String (n) + "/Funk.v52kit",
                                         "<PARAM id=\"KICK_TUNE\" value=\"" + juce::String (i * kitsPerWriter + n) + ".0\"/>"));
            texts.insert (kits[i].back().loadFileAsString());
        }
    const std::unique_ptr<VantrelAudioProcessor> writers[] = { makeProcessorOfVersion (1), makeProcessorOfVersion (2) };

    std::atomic<int> failedDeletions { 0 };
    std::vector<std::thread> threads;
    for (int i : { 0, 1 })
        threads.emplace_back ([&, i]
        {
            auto& library = writers[i]->kitLibrary;
            for (const auto& kit : kits[i])
            {
                library.rescanKits();
                if (! library.deleteKit (library.indexOfKitFile (kit)))
                    ++failedDeletions;
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failedDeletions, 0);
    const auto trash = currentTestHome().getChildFile (".local/share/Trash");
    std::set<juce::String> trashedTexts;
    for (const auto& file : trash.getChildFile ("files").findChildFiles (juce::File::findFiles, false))
        trashedTexts.insert (file.loadFileAsString());
    EXPECT_EQ (trashedTexts.size(), texts.size());
    EXPECT_TRUE (trashedTexts == texts);
    EXPECT_EQ (trash.getChildFile ("info").findChildFiles (juce::File::findFiles, false, "*.trashinfo").size(), 2 * kitsPerWriter);
    EXPECT_EQ (trash.getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 2 * kitsPerWriter);   // no temporary left
}
