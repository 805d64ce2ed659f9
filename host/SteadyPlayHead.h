#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A transport that plays from zero; the thread that calls processBlock moves it on and may change its
// tempo between blocks.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    SteadyPlayHead (double tempoIn, double rateIn) : tempo (tempoIn), rate (rateIn) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / rate);
        info.setPpqPosition ((double) samplePosition / rate * tempo / 60.0);
        return info;
    }

    juce::int64 samplePosition = 0;
    double tempo;

private:
    double rate;
};
