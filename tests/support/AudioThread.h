#pragma once

#include "processor/VantrelAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

// processBlock on a thread of its own, as a host's audio thread: three random notes a block, every output
// channel checked for non-finite samples.
class AudioThread
{
public:
    AudioThread (VantrelAudioProcessor& processorToRun, int samplesPerBlock)
        : processor (processorToRun), blockSize (samplesPerBlock), thread ([this] { run(); })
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
    const int blockSize;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread;
};
