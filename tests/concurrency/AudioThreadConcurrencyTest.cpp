#include "kits/KitTestSupport.h"
#include "support/ParameterAccess.h"
#include "processor/StoredSampleCodec.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <thread>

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

class AudioThread
{
public:
    explicit AudioThread (VantrelAudioProcessor& processorToRun)
        : processor (processorToRun), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    // Returns once the audio thread has finished at least one block that began after this call.
    void waitForFreshBlock() const
    {
        const auto target = blocks.load() + 2;
        while (blocks.load() < target)
            std::this_thread::yield();
    }

    int getBlockCount() const { return blocks.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;
        juce::Random random (52);

        while (! stop)
        {
            midi.clear();
            for (int event = 0; event < 3; ++event)
            {
                const auto note = 35 + random.nextInt (25);
                const auto velocity = (juce::uint8) (1 + random.nextInt (127));
                midi.addEvent (juce::MidiMessage::noteOn (10, note, velocity), random.nextInt (blockSize));
            }

            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;
            ++blocks;
        }
    }

    VantrelAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread;
};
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

    AudioThread audio (processor);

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
