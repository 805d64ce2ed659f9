#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryFileWriter.h"
#include "kits/LibraryMessages.h"

#include <gtest/gtest.h>
#include <map>

#if JUCE_LINUX
 #include <csignal>
 #include <sys/resource.h>

namespace
{
// While it lives, no file that this process writes grows beyond the given size: a write across the
// limit writes what fits and reports the rest as unwritten, as on a nearly full disk. SIGXFSZ is
// ignored, so that the write says so instead of the signal ending the process.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previousLimit);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { std::min (bytes, previousLimit.rlim_max), previousLimit.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previousLimit {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace
#endif

TEST (LibraryFileWriter, AShortWriteFailsAndLeavesEveryFileAsItWas)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "A file size limit (setrlimit) stands in for a nearly full disk only on Linux.";
#else
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    processor.setDrumSample (kick, makeStoredSample ("kick.wav", 1));
    setPlain (processor, "KICK_SMODE", 1.0f);
    const auto kit = juce::File (library.saveKit ("Groove", "Live"));
    const auto sound = juce::File (library.saveSound (kick, "Boom"));
    const auto pack = currentTestHome().getChildFile ("Shared/Live.v52pack");
    pack.getParentDirectory().createDirectory();
    ASSERT_EQ (library.exportPack ("Live", pack), pack);
    const auto outsideKit = currentTestHome().getChildFile ("Shared/Groove.v52kit");
    ASSERT_TRUE (kit.copyFileTo (outsideKit));

    // Each file is larger than the limit, yet small enough for JUCE's output buffer (16 KB), which
    // takes it whole and writes it only on the flush.
    constexpr rlim_t limit = 1024;
    std::map<juce::File, juce::MemoryBlock> before;
    for (const auto& file : { kit, sound, pack })
    {
        file.loadFileAsData (before[file]);
        ASSERT_GT (before[file].getSize(), limit) << file.getFileName();
        ASSERT_LT (before[file].getSize(), 16384u) << file.getFileName();
    }
    const auto filesBefore = listFilesBelow (currentTestHome());
    moveEveryParameter (processor);   // so that a write that went through would change each file
    setPlain (processor, "KICK_SMODE", 1.0f);

    ImportResult imported;
    {
        const ScopedFileSizeLimit fileSizeLimit (limit);
        EXPECT_EQ (library.saveKit ("Groove", "Live"), "");
        EXPECT_EQ (library.saveSound (kick, "Boom"), "");
        EXPECT_EQ (library.exportPack ("Live", pack), juce::File());
        imported = library.importFile (outsideKit);
    }

    EXPECT_EQ (describeImport (imported), "1 item could not be written to the VANTREL 52 folder.");
    for (const auto& [file, bytes] : before)
    {
        juce::MemoryBlock now;
        file.loadFileAsData (now);
        EXPECT_EQ (now, bytes) << file.getFileName();
    }
    EXPECT_EQ (listFilesBelow (currentTestHome()), filesBefore);   // no temporary file left, nothing half imported
    EXPECT_EQ (library.userKits.size(), 1u);
#endif
}

TEST (LibraryFileWriter, AKitTooLargeToLoadIsNotSaved)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kit = juce::File (library.saveKit ("Big", "Live"));
    const auto kitText = kit.loadFileAsString();

    // Samples are kept in the text they came in, so eleven from outside can outgrow what a kit may hold.
    auto sample = std::make_shared<SampleData>();
    sample->name = "long.wav";
    sample->encoded = juce::String::repeatedString ("A", (int) (maxKitOrSoundFileBytes / numDrums) + 1);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        processor.setDrumSample (drum, sample);
        setPlain (processor, makeParamId (drum, "SMODE"), 1.0f);
    }

    EXPECT_EQ (library.saveKit ("Big", "Live"), "");
    EXPECT_EQ (kit.loadFileAsString(), kitText);
}
