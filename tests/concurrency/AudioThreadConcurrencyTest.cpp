#include "kits/KitTestSupport.h"
#include "support/AudioThread.h"
#include "support/ParameterAccess.h"
#include "processor/StoredSampleCodec.h"

#include <gtest/gtest.h>

// processBlock runs on a thread of its own, as under a host, while this thread, the message thread,
// does all that the editor and the host do there. The ThreadSanitizer build runs this test to find
// data races between the two; every build checks that the audio stays finite meanwhile.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int rounds = 60;

std::shared_ptr<const SampleData> decodedSample (const juce::String& name, float frequency)
{
    std::vector<float> tone (4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.8f * std::sin (frequency * (float) i) * (1.0f - (float) i / (float) tone.size());
    return decodeStoredSample (name, encodeSampleAsFlac (tone, sampleRate));
}

// A user kit that gives every drum a sample and plays it.
juce::File writeSampledKit()
{
    juce::String elements;
    for (int drum = 0; drum < numDrums; ++drum)
    {
        elements << "<PARAM id=\"" << makeParamId (drum, "SMODE") << "\" value=\"" << (drum % 2 + 1) << "\"/>";
        elements << "<SAMPLE instrument=\"" << drum << "\" name=\"s" << drum << "\" data=\""
                 << decodedSample ("s", 0.01f * (float) (drum + 1))->encoded << "\"/>";
    }
    return writeKit ("Threads/Sampled.v52kit", elements);
}
} // namespace

TEST (AudioThreadConcurrency, TheMessageThreadChangesEverythingWhileAudioPlays)
{
    const auto sampledKit = writeSampledKit();
    VantrelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    const auto userKit = processor.findKitByFile (sampledKit);
    ASSERT_GE (userKit, 0);
    const auto spareSample = decodedSample ("spare", 0.03f);
    juce::Random random (7);

    AudioThread audio (processor, blockSize);

    for (int round = 0; round < rounds; ++round)
    {
        processor.loadKit (round % 3 == 0 ? userKit : round % processor.getNumKits());
        audio.waitForFreshBlock();

        const int drum = round % numDrums;
        processor.setDrumSample (drum, round % 2 == 0 ? spareSample : nullptr);
        setPlain (processor, makeParamId (drum, "SMODE"), 2.0f);
        processor.keyboardState.noteOn (10, 36 + drum, 1.0f);
        audio.waitForFreshBlock();

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        processor.setCurrentProgram (round % 12);
        audio.waitForFreshBlock();

        processor.diceSound (drum);
        processor.diceKit();
        processor.undoDice();
        audio.waitForFreshBlock();

        setPlain (processor, "MORPH_ON", round % 4 == 0 ? 0.0f : 1.0f);
        setPlain (processor, "MORPH_AMT", random.nextFloat());
        setPlain (processor, "HUM_TIME", random.nextFloat());
        processor.timerCallback();
        audio.waitForFreshBlock();
    }

    EXPECT_GE (audio.getBlockCount(), rounds * 10);
    EXPECT_TRUE (audio.allFinite());
}
