#pragma once

#include "engine/PendingTrigger.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

struct HumanizeAmounts
{
    float velocity = 0.0f;   // HUM_VEL
    float timing = 0.0f;     // HUM_TIME
};

// Turns a block's MIDI into drum hits at their exact samples and carries late hits into later blocks.
// Its lists are reserved up front, so collecting and scheduling never allocate on the audio thread;
// hits beyond the reserved capacity are dropped.
class HitScheduler
{
public:
    static constexpr size_t capacity = 4096;

    HitScheduler();

    void dropPending() noexcept { pending.clear(); }
    const std::vector<PendingTrigger>& getPending() const noexcept { return pending; }

    // Gathers the carried hits and the block's mapped note-ons, humanized, in ascending offset order;
    // hits on the same sample keep their MIDI order.
    void collect (const juce::MidiBuffer& midi, HumanizeAmounts humanize, double sampleRate, juce::Random& random);

    // Renders up to each hit, starts it, renders the rest; hits past the block wait for the next one.
    template <typename RenderFn, typename StartFn>
    void schedule (int numSamples, RenderFn&& render, StartFn&& start)
    {
        int from = 0;
        for (const auto& hit : blockHits)
        {
            if (hit.sampleOffset >= numSamples)
            {
                addPending ({ hit.drum, hit.velocity, hit.sampleOffset - numSamples });
                continue;
            }
            render (from, hit.sampleOffset - from);
            from = juce::jmax (from, hit.sampleOffset);
            start (hit);
        }
        render (from, numSamples - from);
    }

private:
    void addHit (const PendingTrigger& hit) noexcept;
    void addPending (const PendingTrigger& hit) noexcept;

    std::vector<PendingTrigger> pending;
    std::vector<PendingTrigger> blockHits;
};
