#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

// Every input a fuzzer once broke the plug-in with (regressions/<target>/) and every seed it starts
// from (corpus/<target>/) goes through its entry point again, each on a fresh processor.
TEST (FuzzRegressions, EveryKeptInputRunsCleanly)
{
    const juce::File fuzzFolder (VANTREL_FUZZ_DIR);
    int inputs = 0;

    for (const auto& target : getFuzzTargets())
    {
        for (auto* kind : { "regressions", "corpus" })
        {
            for (const auto& file : fuzzFolder.getChildFile (kind).getChildFile (target.name)
                                        .findChildFiles (juce::File::findFiles, false))
            {
                SCOPED_TRACE (file.getFullPathName().toStdString());
                juce::MemoryBlock bytes;
                ASSERT_TRUE (file.loadFileAsData (bytes));
                VantrelAudioProcessor processor;
                target.run (processor, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
                ++inputs;
            }
        }
    }

    EXPECT_GT (inputs, 0);
}
