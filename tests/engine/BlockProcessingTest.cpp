/*
 * Renders the processor through the test harness and checks behaviour over whole blocks. The tests
 * cover routing of each drum to its own output bus, exact silence from events that start no drum,
 * output independent of block size, and hits that land on their exact sample. They also cover
 * level, pan and velocity laws, mute and solo, the tempo fallback, finite output from hostile
 * samples, unprepared or oversized blocks, and no allocation once running. Most tests build a
 * fresh harness per case so no voice or effect state carries over; bus b occupies channels 2b and
 * 2b + 1.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "engine/MidiNoteMap.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr int rate = 48000;

float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1)
{
    if (length < 0)
        length = buffer.getNumSamples() - start;
    return buffer.getMagnitude (channel, start, length);
}

// Compares bit for bit with memcmp, so equal values with different bits, such as 0 and -0, count
// as different.
bool buffersIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// Every drum on its own output bus: drum d on bus d + 1 ("Out d+2").
void routeEachDrumToItsBus (ProcessorHarness& harness)
{
    for (int drum = 0; drum < numDrums; ++drum)
        harness.set (makeParamId (drum, "OUT"), (float) (drum + 1));
}

// Reports only a tempo; every other position field is left unset.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (double bpmIn) : bpm (bpmIn) {}
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
    double bpm;
};
} // namespace

TEST (BlockProcessing, EachMappedNoteSoundsOnlyOnItsDrumsBus)
{
    for (int note = 35; note <= 59; ++note)
    {
        const int drum = drumForNote (note);
        if (drum < 0)
            continue;
        // Each mapped note is rendered alone at sample 100 in a fresh harness; every other
        // channel, main bus included, must stay exactly zero.
        ProcessorHarness harness (rate, 512, true);
        setNeutralMix (harness);
        routeEachDrumToItsBus (harness);
        const auto out = harness.render (rate / 2, { { 100, note } });

        for (int bus = 0; bus < 12; ++bus)
            for (int side = 0; side < 2; ++side)
            {
                const float peak = peakOf (out, 2 * bus + side);
                if (bus == drum + 1)
                    EXPECT_GT (peak, 0.01f) << "note " << note << " bus " << bus;
                else
                    EXPECT_EQ (peak, 0.0f) << "note " << note << " bus " << bus;
            }
    }
}

TEST (BlockProcessing, EventsThatAreNotMappedNoteOnsGiveExactSilence)
{
    ProcessorHarness harness (rate, 512);
    // Full returns and full sends would carry any sound that leaked into the reverb.
    for (auto* id : { "REV_RETURN", "DLY_RETURN" })
        harness.set (id, 1.0f);
    for (int drum = 0; drum < numDrums; ++drum)
        harness.set (makeParamId (drum, "REV"), 1.0f);

    std::vector<juce::MidiMessage> events;
    int at = 0;
    // A velocity-zero note-on, a note-off, a controller, a pitch bend and note-ons on numbers the
    // test treats as unmapped, stamped 300 samples apart from 300 to 2700.
    for (auto message : { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0), juce::MidiMessage::noteOff (10, 38),
                          juce::MidiMessage::controllerEvent (1, 7, 100), juce::MidiMessage::pitchWheel (1, 100),
                          juce::MidiMessage::noteOn (10, 53, (juce::uint8) 100), juce::MidiMessage::noteOn (10, 56, (juce::uint8) 100),
                          juce::MidiMessage::noteOn (10, 58, (juce::uint8) 100), juce::MidiMessage::noteOn (10, 34, (juce::uint8) 100),
                          juce::MidiMessage::noteOn (10, 60, (juce::uint8) 100) })
        events.push_back (message.withTimeStamp (at += 300));

    const auto out = harness.render (rate, {}, events);
    EXPECT_EQ (peakOf (out, 0), 0.0f);
    EXPECT_EQ (peakOf (out, 1), 0.0f);
}

TEST (BlockProcessing, BlockSizeDoesNotChangeTheOutput)
{
    std::vector<NoteAt> pattern;
    // 40 hits 1789 samples apart from sample 97, the last at 69868, inside the two seconds
    // rendered; notes cycle through 35 to 59 and velocities through 40 to 127.
    for (int i = 0; i < 40; ++i)
        pattern.push_back ({ 97 + i * 1789, 35 + (i * 7) % 25, 40 + (i * 13) % 88 });

    auto renderWith = [&] (int blockSize)
    {
        ProcessorHarness harness (rate, blockSize);
        for (int drum = 0; drum < numDrums; ++drum)
        {
            harness.set (makeParamId (drum, "REV"), 0.5f);
            harness.set (makeParamId (drum, "DLY"), 0.4f);
            harness.set (makeParamId (drum, "FTYPE"), (float) (drum % 3));
            harness.set (makeParamId (drum, "CUTOFF"), 3000.0f);
        }
        for (auto [id, value] : { std::pair { "DRIVE", 0.5f }, { "PUNCH", 0.6f }, { "TAPE", 0.4f }, { "GRIT", 0.3f },
                                  { "EQ_LOW", 4.0f }, { "EQ_HIGH", -3.0f } })
            harness.set (id, value);
        return harness.render (2 * rate, pattern);
    };

    const auto reference = renderWith (512);
    EXPECT_GT (peakOf (reference, 0), 0.05f);
    // Blocks of 32 and 1000 split the same events at other points than 512 does, yet the output
    // must match bit for bit.
    EXPECT_TRUE (buffersIdentical (reference, renderWith (32)));
    EXPECT_TRUE (buffersIdentical (reference, renderWith (1000)));
}

TEST (BlockProcessing, AHitLandsAtItsExactSample)
{
    auto renderHitAt = [] (int sample)
    {
        ProcessorHarness harness (rate, 512, true);
        setNeutralMix (harness);
        routeEachDrumToItsBus (harness);
        return harness.render (rate, { { sample, 38 } });
    };
    const auto atZero = renderHitAt (0);
    const auto late = renderHitAt (777);
    const int snareLeft = 2 * (snare + 1);

    // There must be nothing before sample 777 and sound within 8 samples of it, and from there the
    // output must be an exact copy of the hit rendered at 0, shifted by 777.
    EXPECT_EQ (peakOf (late, snareLeft, 0, 777), 0.0f);
    EXPECT_GT (peakOf (late, snareLeft, 777, 8), 0.0f);
    for (int i = 0; i < rate - 777; ++i)
        ASSERT_EQ (late.getSample (snareLeft, i + 777), atZero.getSample (snareLeft, i)) << "sample " << i;
}

TEST (BlockProcessing, LevelPanAndVelocityFollowTheirRules)
{
    auto kickOnBus = [] (float level, float pan, int velocity)
    {
        ProcessorHarness harness (rate, 512, true);
        setNeutralMix (harness);
        routeEachDrumToItsBus (harness);
        harness.set ("KICK_LEVEL", level);
        harness.set ("KICK_PAN", pan);
        const auto out = harness.render (rate / 4, { { 0, 36, velocity } });
        return std::pair { peakOf (out, 2), peakOf (out, 3) };
    };

    const auto unity = kickOnBus (0.8f, 0.0f, 127);
    // At centre pan and level 0.8 the two sides match; every case below is measured against this
    // unity pair.
    EXPECT_FLOAT_EQ (unity.first, unity.second);

    struct Case
    {
        float level, pan;
        float expectedLeft, expectedRight;   // relative to unity
    };
    // Halving the level to 0.4 quarters the peak, so gain follows the square of the level. A full
    // pan silences the far side, and pan 0.5 halves the left while the right keeps unity.
    for (const auto& c : { Case { 0.4f, 0.0f, 0.25f, 0.25f }, Case { 0.8f, -1.0f, 1.0f, 0.0f },
                           Case { 0.8f, 1.0f, 0.0f, 1.0f }, Case { 0.8f, 0.5f, 0.5f, 1.0f },
                           Case { 0.0f, 0.0f, 0.0f, 0.0f } })
    {
        const auto [left, right] = kickOnBus (c.level, c.pan, 127);
        EXPECT_NEAR (left, c.expectedLeft * unity.first, 1.0e-4f * unity.first) << c.level << " " << c.pan;
        EXPECT_NEAR (right, c.expectedRight * unity.second, 1.0e-4f * unity.second) << c.level << " " << c.pan;
        if (c.expectedRight == 0.0f)
        {
            // A hard-panned side must be exactly silent, not only within the tolerance.
            EXPECT_EQ (right, 0.0f);
        }
    }

    // Velocity 40 must drop the peak below 0.6 of the full-velocity peak.
    EXPECT_LT (kickOnBus (0.8f, 0.0f, 40).first, 0.6f * unity.first);
}

TEST (BlockProcessing, MuteAndSoloSilenceDrumsAndTheirSends)
{
    ProcessorHarness harness (rate, 512, true);
    setNeutralMix (harness);
    routeEachDrumToItsBus (harness);
    harness.set ("REV_RETURN", 1.0f);
    for (int drum = 0; drum < numDrums; ++drum)
        harness.set (makeParamId (drum, "REV"), 1.0f);
    // Snare and clap are soloed and clap is also muted: kick and closed hat are silenced by the
    // solo, and clap by its mute.
    harness.set ("SNARE_SOLO", 1.0f);
    harness.set ("CLAP_SOLO", 1.0f);
    harness.set ("CLAP_MUTE", 1.0f);

    const auto out = harness.render (rate / 2, { { 0, 36 }, { 0, 38 }, { 0, 39 }, { 0, 42 } });
    EXPECT_GT (peakOf (out, 2 * (snare + 1)), 0.01f);
    for (int drum : { kick, clap, closedHat })
        EXPECT_EQ (peakOf (out, 2 * (drum + 1)), 0.0f) << drumIdPrefixes[drum];

    // Only the soloed snare feeds the reverb that returns on the main output: the same hits with the
    // other drums muted give the same main output (the hits keep their serials, so their noise).
    ProcessorHarness muted (rate, 512, true);
    setNeutralMix (muted);
    routeEachDrumToItsBus (muted);
    muted.set ("REV_RETURN", 1.0f);
    muted.set ("SNARE_REV", 1.0f);
    for (auto* id : { "KICK_MUTE", "CLAP_MUTE", "CHAT_MUTE" })
        muted.set (id, 1.0f);
    // Here only the snare sends to the reverb, so an identical main output shows that the full
    // sends of the muted and unsoloed drums reached nothing.
    const auto reference = muted.render (rate / 2, { { 0, 36 }, { 0, 38 }, { 0, 39 }, { 0, 42 } });
    EXPECT_GT (peakOf (reference, 0), 0.0f);
    for (int i = 0; i < rate / 2; ++i)
        ASSERT_EQ (out.getSample (0, i), reference.getSample (0, i)) << "sample " << i;
}

TEST (BlockProcessing, ADrumOnADisabledBusPlaysOnMain)
{
    ProcessorHarness harness (rate, 512);
    setNeutralMix (harness);
    // This harness has only the main pair, as the channel count shows, so bus 3 does not exist and
    // the rim must fall back to main.
    harness.set ("RIM_OUT", 3.0f);
    const auto out = harness.render (rate / 4, { { 0, 37 } });
    ASSERT_EQ (out.getNumChannels(), 2);
    EXPECT_GT (peakOf (out, 0), 0.01f);
}

TEST (BlockProcessing, TempoComesFromTheHostOrIs120)
{
    ProcessorHarness harness (rate, 256);
    harness.render (256);
    // With no play head set, the tempo is 120.
    EXPECT_EQ (harness.processor->hostTempo.load(), 120.0);

    for (auto [reported, expected] : { std::pair { 93.0, 93.0 }, { std::numeric_limits<double>::quiet_NaN(), 120.0 },
                                       { std::numeric_limits<double>::infinity(), 120.0 } })
    {
        FixedTempoPlayHead playHead (reported);
        // The play head lives in the loop body, so it is removed before it goes out of scope. 93
        // passes through, NaN and infinity fall back to 120, and the output stays finite.
        harness.processor->setPlayHead (&playHead);
        const auto out = harness.render (256, { { 0, 36 } });
        EXPECT_EQ (harness.processor->hostTempo.load(), expected);
        EXPECT_TRUE (std::isfinite (peakOf (out, 0)));
        harness.processor->setPlayHead (nullptr);
    }
}

// A sample that never passed the import or the stored form (which hold values to full scale) must not
// break the mix: nothing that is not a finite number reaches any output bus.
TEST (BlockProcessing, NoBusCarriesANonFiniteValue)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const std::pair<const char*, std::vector<float>> samples[] = {
        { "values near the float limit", { 3.0e38f, -3.0e38f, 3.0e38f, 2.9e38f, -3.0e38f, 3.0e38f } },
        { "infinities", { 0.5f, inf, -inf, inf, 0.5f, 0.1f } },
        { "NaN", { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.3f, 0.1f, 0.1f } },
    };

    for (const auto& [label, values] : samples)
    {
        SCOPED_TRACE (label);
        auto sample = std::make_shared<SampleData>();
        // The six values repeat over 2000 frames, and the sample goes straight to the processor
        // without any import.
        for (int i = 0; i < 2000; ++i)
            sample->samples.push_back (values[(size_t) i % values.size()]);

        ProcessorHarness harness (rate, 512, true);
        // The kick plays this sample with reverb and delay sends on bus 1, which the snare, with a
        // filter type set, shares; a second kick at sample 3000 retriggers the sample.
        harness.set ("KICK_SMODE", 2.0f);
        harness.set ("KICK_SLEVEL", 1.0f);
        harness.set ("KICK_LEVEL", 1.0f);
        harness.set ("KICK_OUT", 1.0f);
        harness.set ("KICK_REV", 0.5f);
        harness.set ("KICK_DLY", 0.5f);
        harness.set ("SNARE_OUT", 1.0f);
        harness.set ("SNARE_FTYPE", 2.0f);
        harness.processor->setDrumSample (0, sample);
        const auto out = harness.render (rate / 4, { { 10, 36 }, { 10, 38 }, { 3000, 36 } });

        int nonFinite = 0;
        for (int channel = 0; channel < out.getNumChannels(); ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
                nonFinite += std::isfinite (out.getSample (channel, i)) ? 0 : 1;
        EXPECT_EQ (nonFinite, 0);
        // Channel 2 is bus 1's left side, so the snare must still be heard next to the bad kick.
        EXPECT_GT (peakOf (out, 2), 0.01f) << "the snare still plays on Out 2";
    }
}

TEST (BlockProcessing, UnpreparedOrOversizedBlocksStillPlay)
{
    VantrelAudioProcessor unprepared;
    juce::AudioBuffer<float> buffer (2, 700);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 5);
    // processBlock with no prepareToPlay must still sound the note at sample 5, and it leaves the
    // MIDI buffer empty.
    unprepared.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 700), 0.0f);
    EXPECT_TRUE (midi.isEmpty());

    ProcessorHarness harness (rate, 64);
    // The harness is prepared for blocks of 64 but fed blocks of 4096: the hit at 3000 must still
    // land there, with silence before it.
    harness.blockSize = 4096;
    const auto out = harness.render (8192, { { 3000, 38 } });
    EXPECT_GT (peakOf (out, 0, 3000), 0.01f);
    EXPECT_EQ (peakOf (out, 0, 0, 3000), 0.0f);
}

TEST (BlockProcessing, SteadyStateAllocatesNothing)
{
    ProcessorHarness harness (rate, 512);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        harness.set (makeParamId (drum, "REV"), 0.6f);
        harness.set (makeParamId (drum, "DLY"), 0.5f);
        harness.set (makeParamId (drum, "FTYPE"), (float) (drum % 3));
        harness.set (makeParamId (drum, "CUTOFF"), 2000.0f);
    }
    for (auto* id : { "DRIVE", "PUNCH", "TAPE", "GRIT", "HUM_VEL", "HUM_TIME", "HUM_PITCH", "HUM_TONE" })
        harness.set (id, 0.5f);

    std::vector<NoteAt> dense;
    for (int i = 0; i < 2 * rate; i += 97)
        dense.push_back ({ i, 35 + (i / 97) % 25 });
    // Only the first half second is rendered; hits every 97 samples cycle through all 25 notes
    // within 2425 samples.
    harness.render (rate / 2, dense);   // warm-up: every voice has sounded once

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // Reserving event space before the counter starts, and clearing without freeing, keeps the
    // MIDI buffer's own growth out of the count.
    midi.ensureSize (4096);
    const ScopedAllocationCount counter;
    for (int b = 0; b < 200; ++b)
    {
        midi.clear();
        // Nine note-ons per block, at 0, 61 and so on up to 488; both EQ gains change every block,
        // so parameter changes are processed under the counter too.
        for (int i = 0; i < 512; i += 61)
            midi.addEvent (juce::MidiMessage::noteOn (10, 35 + (b + i) % 25, (juce::uint8) 100), i);
        harness.processor->parameters.getParameter ("EQ_LOW")->setValue ((float) (b % 50) / 50.0f);
        harness.processor->parameters.getParameter ("EQ_HIGH")->setValue ((float) (b % 30) / 30.0f);
        harness.processor->processBlock (block, midi);
    }
    EXPECT_EQ (counter.getCount(), 0);
}
