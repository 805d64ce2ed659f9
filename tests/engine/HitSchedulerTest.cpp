/*
 * Tests the General MIDI note map and HitScheduler. collect turns a MIDI buffer's note-ons into
 * pending hits, and schedule then splits the block into render calls with a trigger callback at
 * each hit's sample. runBlock drives collect and then schedule, and checks that the render calls
 * cover the block contiguously from 0 and that each hit fires exactly where rendering has reached.
 * Hits beyond a block stay pending with their offset reduced by that block's length. The tests
 * also cover velocity, channels, ordering, humanize bounds and the capacity limit.
 */
#include "engine/HitScheduler.h"
#include "engine/MidiNoteMap.h"
#include "processor/DrumVocabulary.h"

#include <gtest/gtest.h>

namespace
{
struct Event
{
    int kind;   // 0 note-on, 1 note-off, 2 controller
    int channel, note, velocity, position;
};

juce::MidiBuffer makeMidi (std::initializer_list<Event> events)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
    {
        // For a controller, the note field carries the controller number and velocity carries its
        // value.
        const auto message = e.kind == 0 ? juce::MidiMessage::noteOn (e.channel, e.note, (juce::uint8) e.velocity)
                           : e.kind == 1 ? juce::MidiMessage::noteOff (e.channel, e.note)
                                         : juce::MidiMessage::controllerEvent (e.channel, e.note, e.velocity);
        midi.addEvent (message, e.position);
    }
    return midi;
}

// Runs one block and returns the hits started in it, with the render calls checked for continuity.
std::vector<PendingTrigger> runBlock (HitScheduler& scheduler, const juce::MidiBuffer& midi, int numSamples,
                                      HumanizeAmounts humanize = {}, juce::Random random = juce::Random (1))
{
    scheduler.collect (midi, humanize, 48000.0, random);
    std::vector<PendingTrigger> started;
    int rendered = 0;
    scheduler.schedule (numSamples,
                        [&] (int from, int count)
                        {
                            if (count > 0)
                            {
                                // Render ranges must follow one another with no gap or overlap;
                                // zero-length calls are allowed and skipped.
                                EXPECT_EQ (from, rendered);
                                rendered += count;
                            }
                        },
                        [&] (const PendingTrigger& hit)
                        {
                            // A hit fires only once everything before its sample has been
                            // rendered.
                            EXPECT_EQ (hit.sampleOffset, rendered);
                            started.push_back (hit);
                        });
    EXPECT_EQ (rendered, numSamples);
    return started;
}
} // namespace

TEST (MidiNoteMap, GeneralMidiDrumNotes)
{
    const std::pair<int, int> cases[] = {
        { 34, -1 }, { 35, kick }, { 36, kick }, { 37, rim }, { 38, snare }, { 39, clap }, { 40, snare },
        { 41, lowTom }, { 42, closedHat }, { 43, lowTom }, { 44, closedHat }, { 45, midTom }, { 46, openHat },
        { 47, midTom }, { 48, highTom }, { 49, crash }, { 50, highTom }, { 51, crash }, { 52, crash },
        { 53, -1 }, { 54, tambourine }, { 55, crash }, { 56, -1 }, { 57, crash }, { 58, -1 }, { 59, crash },
        { 60, -1 }, { 0, -1 }, { 127, -1 },
    };
    for (const auto& [note, drum] : cases)
        EXPECT_EQ (drumForNote (note), drum) << "note " << note;

    // One pad note per drum, in drum index order, and each must map back to its own drum.
    const int padNotes[numDrums] = { 36, 38, 39, 41, 45, 48, 37, 42, 46, 49, 54 };
    for (int drum = 0; drum < numDrums; ++drum)
        EXPECT_EQ (drumForNote (padNotes[drum]), drum);
}

TEST (HitScheduler, OnlyMappedNoteOnsStartHitsAndDrawNothingElse)
{
    HitScheduler scheduler;
    juce::Random random (7), reference (7);
    // A velocity-0 note-on, a note-off, a controller and the unmapped notes 53, 56, 58, 34 and 60
    // must all start nothing.
    const auto midi = makeMidi ({ { 0, 1, 36, 0, 0 }, { 1, 10, 38, 0, 1 }, { 2, 1, 7, 100, 2 }, { 0, 1, 53, 100, 3 },
                                  { 0, 1, 56, 100, 4 }, { 0, 1, 58, 100, 5 }, { 0, 1, 34, 100, 6 }, { 0, 1, 60, 100, 7 } });
    EXPECT_TRUE (runBlock (scheduler, midi, 64, { 1.0f, 1.0f }, random).empty());
    EXPECT_EQ (random.nextInt(), reference.nextInt());

    // Velocity scales as value / 127, so 1 gives 1/127 and 127 gives 1.0; channel 10 maps the same
    // as channel 1.
    const auto started = runBlock (scheduler, makeMidi ({ { 0, 1, 38, 1, 5 }, { 0, 10, 38, 127, 9 } }), 64);
    ASSERT_EQ (started.size(), 2u);
    EXPECT_EQ (started[0].drum, snare);
    EXPECT_EQ (started[1].drum, snare);
    EXPECT_FLOAT_EQ (started[0].velocity, 1.0f / 127.0f);
    EXPECT_FLOAT_EQ (started[1].velocity, 1.0f);
}

TEST (HitScheduler, HitsOnTheSameSampleKeepTheirMidiOrder)
{
    HitScheduler scheduler;
    const auto started = runBlock (scheduler, makeMidi ({ { 0, 1, 46, 100, 20 }, { 0, 1, 42, 100, 20 },
                                                          { 0, 1, 36, 100, 3 }, { 0, 1, 46, 90, 20 } }), 64);
    // The kick at sample 3 comes first, and the three hits at sample 20 keep their buffer order.
    ASSERT_EQ (started.size(), 4u);
    EXPECT_EQ (started[0].drum, kick);
    EXPECT_EQ (started[1].drum, openHat);
    EXPECT_EQ (started[2].drum, closedHat);
    EXPECT_EQ (started[3].drum, openHat);
}

TEST (HitScheduler, HumanizeKeepsVelocityAndDelayInBounds)
{
    HitScheduler scheduler;
    juce::Random random (3);
    float lowest = 1.0f, highest = 0.0f;
    int longestDelay = 0;
    for (int block = 0; block < 400; ++block)
    {
        for (const auto& hit : runBlock (scheduler, makeMidi ({ { 0, 1, 36, 1, 0 }, { 0, 1, 36, 127, 0 } }), 1024,
                                         { 1.0f, 1.0f }, random))
        {
            lowest = juce::jmin (lowest, hit.velocity);
            highest = juce::jmax (highest, hit.velocity);
            longestDelay = juce::jmax (longestDelay, hit.sampleOffset);
        }
        // runBlock takes its generator by value, so this draw advances the caller's generator and
        // each block humanizes with a different sequence.
        random.nextInt();
    }
    // Over 400 blocks with full humanize, velocities 1 and 127 must reach, but never pass, the
    // limits of 0.05 and 1.0.
    EXPECT_FLOAT_EQ (lowest, 0.05f);
    EXPECT_FLOAT_EQ (highest, 1.0f);
    // Full humanize delays a hit at offset 0 by at most 959 samples, just under 20 ms at 48 kHz.
    EXPECT_LE (longestDelay, 959);
    EXPECT_GT (longestDelay, 800);
}

TEST (HitScheduler, LateHitsStartInALaterBlockAtTheRightSample)
{
    HitScheduler scheduler;
    scheduler.collect (makeMidi ({ { 0, 1, 36, 100, 150 } }), {}, 48000.0, *std::make_unique<juce::Random> (1));
    // A block of 0 samples carries every hit with its offset unchanged.
    scheduler.schedule (0, [] (int, int) {}, [] (const PendingTrigger&) { FAIL(); });
    ASSERT_EQ (scheduler.getPending().size(), 1u);
    EXPECT_EQ (scheduler.getPending()[0].sampleOffset, 150);

    // Two 64-sample blocks bring the offset from 150 down to 22, so the third block starts the hit
    // there.
    EXPECT_TRUE (runBlock (scheduler, {}, 64).empty());
    EXPECT_TRUE (runBlock (scheduler, {}, 64).empty());
    const auto started = runBlock (scheduler, {}, 64);
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0].sampleOffset, 150 - 128);

    scheduler.collect (makeMidi ({ { 0, 1, 36, 100, 100 } }), {}, 48000.0, *std::make_unique<juce::Random> (1));
    // Dropping right after collect leaves the collected hit in place: the hit at 100 is still
    // pending after a 64-sample schedule. Only the second dropPending clears it, so the 256-sample
    // block starts nothing.
    scheduler.dropPending();
    scheduler.schedule (64, [] (int, int) {}, [] (const PendingTrigger&) {});
    EXPECT_EQ (scheduler.getPending().size(), 1u);
    scheduler.dropPending();
    EXPECT_TRUE (runBlock (scheduler, {}, 256).empty());
}

TEST (HitScheduler, AFloodOfNotesIsBoundedNotFatal)
{
    HitScheduler scheduler;
    juce::MidiBuffer midi;
    // Three times capacity of note-ons, several on each sample, overflow the scheduler; exactly
    // capacity of them start and nothing fails.
    for (int i = 0; i < 3 * (int) HitScheduler::capacity; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), i % 512);
    EXPECT_EQ (runBlock (scheduler, midi, 512).size(), HitScheduler::capacity);
}
