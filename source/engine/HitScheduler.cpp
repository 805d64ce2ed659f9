/*
 * Builds each block's list of drum hits, sorted by sample offset: hits carried over in pending go
 * in first, then each MIDI note-on that maps to a drum, with optional random velocity and timing
 * changes. Both lists are capped at capacity.
 */
#include "engine/HitScheduler.h"
#include "engine/MidiNoteMap.h"

namespace
{
constexpr float velocitySpread = 0.35f;
constexpr float lowestHumanVelocity = 0.05f;
constexpr double longestTimingDelaySeconds = 0.02;

// Insertion into a sorted list after every equal offset: stable and allocation-free.
void insertSorted (std::vector<PendingTrigger>& list, const PendingTrigger& hit) noexcept
{
    // upper_bound places a hit after every equal offset, so same-offset hits keep arrival order
    // and carried-over hits precede new ones.
    auto position = std::upper_bound (list.begin(), list.end(), hit, compareTriggerOffset);
    list.insert (position, hit);
}
} // namespace

HitScheduler::HitScheduler()
{
    pending.reserve (capacity);
    blockHits.reserve (capacity);
}

void HitScheduler::addHit (const PendingTrigger& hit) noexcept
{
    // When the list is full the hit is dropped.
    if (blockHits.size() < capacity)
        insertSorted (blockHits, hit);
}

void HitScheduler::addPending (const PendingTrigger& hit) noexcept
{
    if (pending.size() < capacity)
        pending.push_back (hit);
}

void HitScheduler::collect (const juce::MidiBuffer& midi, HumanizeAmounts humanize, double sampleRate,
                            juce::Random& random)
{
    blockHits.clear();
    for (const auto& hit : pending)
        addHit (hit);
    pending.clear();

    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        // Velocity 0 is skipped, as MIDI treats it as a note-off.
        if (metadata.numBytes < 3 || (data[0] & 0xf0) != 0x90 || data[2] == 0)
            continue;

        const int drum = drumForNote (data[1]);
        if (drum < 0)
            continue;

        float velocity = (float) data[2] / 127.0f;
        if (humanize.velocity > 0.0f)
        {
            const float r = random.nextFloat();
            // With humanize.velocity 1, r = 0 gives a factor of 0.65 and r = 1 gives 1.35.
            velocity *= 1.0f + (2.0f * r - 1.0f) * velocitySpread * humanize.velocity;
            velocity = juce::jlimit (lowestHumanVelocity, 1.0f, velocity);
        }

        int sampleOffset = metadata.samplePosition;
        if (humanize.timing > 0.0f)
        {
            const float r = random.nextFloat();
            // Timing only ever delays: at 48 kHz with timing 1, up to 960 samples.
            sampleOffset += (int) (r * humanize.timing * longestTimingDelaySeconds * sampleRate);
        }

        addHit ({ drum, velocity, juce::jmax (0, sampleOffset) });
    }
}
