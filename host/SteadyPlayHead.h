#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

// A transport that plays from zero; the host moves it on and may change its tempo between blocks.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    SteadyPlayHead (double tempoIn, double rateIn) : tempo (tempoIn), rate (rateIn) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto bpm = tempo.load();
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / rate);
        info.setPpqPosition ((double) samplePosition / rate * bpm / 60.0);
        return info;
    }

    juce::int64 samplePosition = 0;
    std::atomic<double> tempo;

private:
    double rate;
};
