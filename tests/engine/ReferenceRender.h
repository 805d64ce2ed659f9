#pragma once

#include "processor/VantrelAudioProcessor.h"
#include "engine/HitScheduler.h"

#include <array>

// The engine's sound as first built: plain sample-by-sample code in double precision, one cosine per
// partial and one tanh per stage and sample, kept here as the reference that the optimised engine is
// held to. It shares only the hit set-up (the recipes, which decide what a hit is made of) and the
// hit scheduling with the engine; everything that turns a hit into audio is its own.
namespace reference
{
// One voice, rendered from the state its hit set up.
void addVoiceTo (DrumVoice& voice, float* destination, int numSamples);

// The whole chain of processBlock for the main stereo output: hits, voices, drum filters, level, pan,
// mute and solo, sends, gated reverb, delay, returns and master chain. It reads every parameter from
// the given processor, whose sound it reproduces. Not covered: output buses, humanize and samples.
class Chain
{
public:
    Chain (VantrelAudioProcessor& parameterSource, double sampleRate, int maxBlockSize);
    ~Chain();

    // Renders channels 0 and 1 of main, which must hold at least two channels.
    void process (juce::AudioBuffer<float>& main, const juce::MidiBuffer& midi, double tempo = 120.0);

    // The first build of the two effects and the master chain, on the same sends and buffers.
    struct Effects;

private:
    void startVoice (const PendingTrigger& hit);
    void renderVoices (int start, int count);
    void mixDrums (juce::AudioBuffer<float>& main, int numSamples);
    float master (const char* id) const;

    VantrelAudioProcessor& source;
    double sampleRate;
    std::array<DrumVoice, numDrums * 2> voices;
    std::array<int, numDrums> nextVoice {};
    std::uint32_t triggerSerial = 1;
    std::array<juce::dsp::StateVariableTPTFilter<float>, numDrums> drumFilters;
    HitScheduler scheduler;
    juce::Random unusedRandom;
    juce::AudioBuffer<float> drumBus, reverbSend, delaySend;
    std::unique_ptr<Effects> effects;
};
} // namespace reference
