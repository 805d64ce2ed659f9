#pragma once

// One drum hit waiting to start.
struct PendingTrigger
{
    int drum = 0;             // 0 to 10
    float velocity = 0.0f;    // 0 to 1, humanize applied
    int sampleOffset = 0;     // from the first sample of the block being processed
};

inline bool compareTriggerOffset (const PendingTrigger& a, const PendingTrigger& b) noexcept
{
    return a.sampleOffset < b.sampleOffset;
}
