/*
 * Each slot swap holds sampleLock only around the shared_ptr copy or move, and each store counts
 * itself in sampleChangeCount after the lock is released.
 */
#include "processor/VantrelAudioProcessor.h"

namespace
{
// The unsigned cast turns a negative index into a huge value, so one comparison rejects both ends;
// -1 fails like numDrums.
bool isDrumIndex (int drum) noexcept { return (unsigned) drum < (unsigned) numDrums; }
}

std::shared_ptr<const SampleData> VantrelAudioProcessor::getDrumSample (int drum)
{
    if (! isDrumIndex (drum))
        return {};

    const juce::SpinLock::ScopedLockType lock (sampleLock);
    return drumSamples[(size_t) drum];
}

void VantrelAudioProcessor::setDrumSample (int drum, std::shared_ptr<const SampleData> sample)
{
    if (! isDrumIndex (drum))
        return;

    {
        const juce::SpinLock::ScopedLockType lock (sampleLock);
        drumSamples[(size_t) drum] = std::move (sample);
    }
    ++sampleChangeCount;
}
