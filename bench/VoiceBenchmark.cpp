// The cost of one drum voice per model: "per_sample" is the time per rendered sample, over the
// first half second of a hit (less when the voice ends sooner) at 48 kHz, every control at its middle.

#include "engine/DrumVoice.h"
#include "processor/DrumVocabulary.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int samplesPerHit = 24000;

void renderOneVoice (benchmark::State& state, int drum, int model)
{
    const juce::ScopedNoDenormals noDenormals;
    DrumVoice voice;
    voice.prepare (sampleRate);
    std::array<float, blockSize> block {};
    const VoiceParams params { 0.0f, 0.5f, 0.5f, 0.5f, model };

    std::uint32_t seed = 1;
    double rendered = 0.0;
    for (auto _ : state)
    {
        voice.triggerVoice (drum, params, {}, 1.0f, 1.0f, 0.0f, seed++);
        for (int done = 0; done < samplesPerHit && voice.active; done += blockSize)
        {
            voice.addTo (block.data(), blockSize);
            benchmark::DoNotOptimize (block.data());
        }
        rendered += voice.age;
    }

    state.counters["per_sample"] = benchmark::Counter (rendered, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

int main (int argc, char** argv)
{
    for (int drum = 0; drum < numDrums; ++drum)
    {
        const auto& models = getModelNames (drum);
        for (int model = 0; model < models.size(); ++model)
        {
            const auto name = juce::String (drumIdPrefixes[drum]) + "/" + models[model];
            benchmark::RegisterBenchmark (name.toRawUTF8(), renderOneVoice, drum, model);
        }
    }

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
