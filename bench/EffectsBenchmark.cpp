// The cost of the send effects and the master chain: "per_sample" is the time per stereo sample at
// 48 kHz, on steady noise at -12 dBFS (so nothing falls asleep), with the render benchmark's master
// settings, in 512- and 64-sample blocks.

#include "engine/GatedReverb.h"
#include "engine/MasterChain.h"
#include "engine/StereoDelay.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blocksPerIteration = 64;

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

template <typename ProcessFn>
void runBlocks (benchmark::State& state, ProcessFn&& process)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto blockSize = (int) state.range (0);
    const auto input = noise (blockSize * blocksPerIteration);
    juce::AudioBuffer<float> block (2, blockSize);
    double samples = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, b * blockSize, blockSize);
            process (block, blockSize);
            benchmark::DoNotOptimize (block.getWritePointer (0));
        }
        samples += blockSize * blocksPerIteration;
    }
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void masterChain (benchmark::State& state)
{
    MasterChain chain;
    chain.prepare (sampleRate);
    const MasterChainSettings settings { 3.0f, -2.0f, 2.0f, 0.3f, 0.4f, 0.1f, 0.3f, 0.0f };
    runBlocks (state, [&] (juce::AudioBuffer<float>& block, int count) { chain.process (block, count, settings); });
}

void gatedReverb (benchmark::State& state)
{
    GatedReverb reverb;
    reverb.prepare (sampleRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block, int count) { reverb.process (block, count, {}); });
}

void stereoDelay (benchmark::State& state)
{
    StereoDelay delay;
    delay.prepare (sampleRate);
    runBlocks (state, [&] (juce::AudioBuffer<float>& block, int count) { delay.process (block, count, {}, 120.0); });
}
} // namespace

BENCHMARK (masterChain)->Arg (512)->Arg (64);
BENCHMARK (gatedReverb)->Arg (512)->Arg (64);
BENCHMARK (stereoDelay)->Arg (512)->Arg (64);
BENCHMARK_MAIN();
