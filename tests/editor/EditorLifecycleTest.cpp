#include "EditorTestSupport.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <atomic>
#include <cmath>
#include <thread>

// Under AddressSanitizer the heap's figures say nothing; its leak check at exit does the work.
#if defined (__SANITIZE_ADDRESS__)
 #define VANTREL_HEAP_IS_SANITIZED 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define VANTREL_HEAP_IS_SANITIZED 1
 #endif
#endif
#ifndef VANTREL_HEAP_IS_SANITIZED
 #define VANTREL_HEAP_IS_SANITIZED 0
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// processBlock on a thread of its own, as a host's audio thread, with a kick on every block.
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

    bool allFinite() const { return finite.load(); }
    int blocksRendered() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! stop)
        {
            buffer.clear();
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 0);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;
            ++blocks;
        }
    }

    VantrelAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

void openSnapshotAndClose (VantrelAudioProcessor& processor)
{
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        const auto image = snapshotOf (*editor);
        ASSERT_EQ (image.getWidth(), 1440);
    }
    dispatchPendingMessages();
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

float peakOfKick (VantrelAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 127), 0);
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
    }
    return peak;
}
} // namespace

TEST (EditorLifecycle, HundredEditorsWhileTheProcessorRendersLeaveNothingBehind)
{
    VantrelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    {
        AudioThread audio (processor);

        // The first windows fill JUCE's caches (fonts, glyphs, strings) up to their bounds; the
        // hundred after them must add nothing.
        for (int i = 0; i < (VANTREL_HEAP_IS_SANITIZED ? 0 : 50); ++i)
            openSnapshotAndClose (processor);
        [[maybe_unused]] const auto heapBefore = heapInUse();

        for (int i = 0; i < 100; ++i)
        {
            openSnapshotAndClose (processor);
            EXPECT_EQ (processor.getActiveEditor(), nullptr);
        }

#if ! VANTREL_HEAP_IS_SANITIZED
        // A window takes over 100 kB: one lost window, or a kilobyte lost by every window, would show.
        const auto growth = (long long) heapInUse() - (long long) heapBefore;
        EXPECT_LT (growth, 64 * 1024) << "heap grew by " << growth << " bytes";
#endif
        EXPECT_GT (audio.blocksRendered(), 0);
        EXPECT_TRUE (audio.allFinite());
    }

    // A control left listening to its parameter would be called here after its window went.
    processor.parameters.getParameter ("REV_SIZE")->setValueNotifyingHost (0.1f);
    EXPECT_GT (peakOfKick (processor), 0.01f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
}
