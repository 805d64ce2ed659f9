/*
 * Checks VantrelAudioProcessor's drum sample slots through setDrumSample, getDrumSample and the
 * atomic sampleChangeCount. Each test builds a fresh processor and reads the count before acting,
 * so every expectation is a difference from that start. In range, every store adds one to the
 * count, including a repeat of the same pointer and a null. Out of range, a store changes no slot
 * and no count. A slot lets go of the sample it replaces, while other holders keep that sample
 * alive.
 */
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// Builds a two-frame sample for these tests, which check only its name and pointer identity;
// separate calls give separate pointers even with the same name.
std::shared_ptr<const SampleData> makeSample (const char* name)
{
    auto sample = std::make_shared<SampleData>();
    sample->samples = { 0.5f, -0.5f };
    sample->name = name;
    return sample;
}
} // namespace

TEST (SampleSlots, EveryReplacementOfAValidSlotCountsOnce)
{
    VantrelAudioProcessor processor;
    const auto kick = makeSample ("kick");
    const auto start = processor.sampleChangeCount.load();

    processor.setDrumSample (0, kick);
    EXPECT_EQ (processor.getDrumSample (0), kick);
    EXPECT_EQ (processor.sampleChangeCount.load(), start + 1);

    processor.setDrumSample (0, kick);
    EXPECT_EQ (processor.sampleChangeCount.load(), start + 2) << "storing the same pointer again still counts";

    processor.setDrumSample (10, makeSample ("tambourine"));
    EXPECT_EQ (processor.getDrumSample (10)->name, "tambourine");
    EXPECT_EQ (processor.getDrumSample (0), kick) << "other slots keep their samples";

    processor.setDrumSample (0, nullptr);
    EXPECT_EQ (processor.getDrumSample (0), nullptr);
    EXPECT_EQ (processor.sampleChangeCount.load(), start + 4) << "clearing counts as a change";
}

TEST (SampleSlots, OutOfRangeDrumsChangeNothing)
{
    VantrelAudioProcessor processor;
    for (int drum = 0; drum < numDrums; ++drum)
        processor.setDrumSample (drum, makeSample ("held"));

    const auto countBefore = processor.sampleChangeCount.load();
    const auto replacement = makeSample ("stray");

    // Tries below zero, one past the highest slot used above (10 is stored there, 11 is not), and
    // the most negative int; each must read back as null and leave every slot and the count alone.
    for (int drum : { -1, 11, std::numeric_limits<int>::min() })
    {
        processor.setDrumSample (drum, replacement);
        EXPECT_EQ (processor.getDrumSample (drum), nullptr) << drum;
    }

    EXPECT_EQ (processor.sampleChangeCount.load(), countBefore);
    EXPECT_EQ (replacement.use_count(), 1) << "the stray sample was stored nowhere";
    for (int drum = 0; drum < numDrums; ++drum)
        EXPECT_EQ (processor.getDrumSample (drum)->name, "held") << drum;
}

TEST (SampleSlots, ReplacedSampleLivesOnWhileSomeoneHoldsIt)
{
    VantrelAudioProcessor processor;
    processor.setDrumSample (4, makeSample ("first"));

    const auto playing = processor.getDrumSample (4);
    processor.setDrumSample (4, makeSample ("second"));

    EXPECT_EQ (playing->name, "first");
    // The check on playing->name above can pass because this handle alone now keeps the first
    // sample alive after the slot moved on to the second.
    EXPECT_EQ (playing.use_count(), 1) << "the slot let go of the replaced sample";
    EXPECT_EQ (processor.getDrumSample (4)->name, "second");
}
