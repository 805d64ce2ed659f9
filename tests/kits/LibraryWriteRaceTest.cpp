#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "support/LinuxOnly.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <mutex>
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

// Two writers saving one kit over and over while a reader reads it, as a kit load in a third instance
// would. Where the system refuses to replace a file that is open (Wine), a reader that never pauses can
// keep a save waiting past its bound, and on a loaded machine that save fails: it reports so and leaves
// the kit as it was. What holds at any load is that a reader finds one whole version, and that a save
// lands or says it failed with the kit left whole; SavesGoThroughWhileAReaderLeavesGaps shows that the
// saves do land when the reader pauses.
struct KitSaveRace
{
    explicit KitSaveRace (int savesPerWriter) : saves (savesPerWriter) {}

    struct Outcome
    {
        int landed = 0, failed = 0, brokenAfterFailure = 0, reads = 0, unreadable = 0, neither = 0;
        juce::StringArray unexpectedResults;
    };

    // Runs both writers while the reader reads, resting after each read for restFactor times as long as
    // the read took (0: never resting).
    Outcome run (double restFactor)
    {
        const std::unique_ptr<VantrelAudioProcessor> writers[] = { makeProcessorOfVersion (1), makeProcessorOfVersion (2) };
        juce::String versions[2];
        for (int i : { 1, 0 })
        {
            const juce::File saved (writers[i]->kitLibrary.saveKit ("Race", "Live"));
            EXPECT_TRUE (saved.existsAsFile());
            versions[i] = readBytes (saved);
        }
        EXPECT_NE (versions[0], versions[1]);
        for (int i : { 0, 1 })
            if (const auto root = juce::parseXML (versions[i]))
                versionValues[i] = readParamElements (*root);

        Outcome outcome;
        std::mutex resultsLock;
        std::atomic<int> writersRunning { 2 };
        std::vector<std::thread> threads;
        for (int i : { 0, 1 })
            threads.emplace_back ([&, i]
            {
                for (int n = 0; n < saves; ++n)
                {
                    const auto result = writers[i]->kitLibrary.saveKit ("Race", "Live");
                    const bool wholeAfterFailure = result.isNotEmpty() || readKit() == Read::oneVersion;
                    const std::lock_guard<std::mutex> lock (resultsLock);
                    if (result == kitFile.getFullPathName())
                        ++outcome.landed;
                    else if (result.isEmpty())
                    {
                        ++outcome.failed;
                        outcome.brokenAfterFailure += wholeAfterFailure ? 0 : 1;
                    }
                    else
                        outcome.unexpectedResults.add (result);
                }
                --writersRunning;
            });

        // At least one read, however soon both writers finish.
        do
        {
            const auto started = juce::Time::getMillisecondCounterHiRes();
            ++outcome.reads;
            switch (readKit())
            {
                case Read::unreadable: ++outcome.unreadable; break;
                case Read::neither: ++outcome.neither; break;
                case Read::oneVersion: break;
            }
            if (restFactor > 0.0)
                std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (
                    restFactor * (juce::Time::getMillisecondCounterHiRes() - started)));
        }
        while (writersRunning > 0);
        for (auto& thread : threads)
            thread.join();
        return outcome;
    }

    enum class Read { oneVersion, unreadable, neither };

    Read readKit() const
    {
        const auto root = readLibraryFile (kitFile);
        if (root == nullptr)
            return Read::unreadable;
        const auto values = readParamElements (*root);
        return values == versionValues[0] || values == versionValues[1] ? Read::oneVersion : Read::neither;
    }

    const int saves;
    const juce::File kitFile = KitLibrary::getKitFile ("Live", "Race");
    KitValues versionValues[2];
};

void expectWholeKitAndNoTemporary (const KitSaveRace& race, const KitSaveRace::Outcome& outcome)
{
    EXPECT_GT (outcome.reads, 0);
    EXPECT_EQ (outcome.unreadable, 0) << "of " << outcome.reads << " reads";
    EXPECT_EQ (outcome.neither, 0) << "of " << outcome.reads << " reads";
    EXPECT_EQ (outcome.brokenAfterFailure, 0) << "of " << outcome.failed << " failed saves";
    EXPECT_EQ (outcome.unexpectedResults, juce::StringArray());
    EXPECT_EQ (outcome.landed + outcome.failed, 2 * race.saves);
    EXPECT_EQ (race.readKit(), KitSaveRace::Read::oneVersion);
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Live/Race.v52kit" }));   // no temporary left
}
} // namespace

TEST (LibraryWriteRace, AReaderAlwaysFindsOneWholeVersionOfAKitTwoWritersSave)
{
    KitSaveRace race (100);
    const auto outcome = race.run (0.0);
    expectWholeKitAndNoTemporary (race, outcome);
#if ! JUCE_WINDOWS
    EXPECT_EQ (outcome.failed, 0) << "a rename is never refused for a reader here";
#endif
}

TEST (LibraryWriteRace, SavesGoThroughWhileAReaderLeavesGaps)
{
    // The reader rests four times as long as each read takes, which scales with the machine's load.
    KitSaveRace race (30);
    const auto outcome = race.run (4.0);
    expectWholeKitAndNoTemporary (race, outcome);
    EXPECT_EQ (outcome.failed, 0);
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
