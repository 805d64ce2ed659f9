/*
 * Wraps a processor so tests can start voices and render the drum bus without processBlock. Each
 * render clears drumBus and calls renderVoices in blocks of 256, returning one drum's channel.
 * renderWithHitAt instead places a hit at a sample offset inside a single block, so timing within
 * a block can be checked. setParameter and setDrum set parameters by plain value before or between
 * hits.
 */
#pragma once

#include "processor/VantrelAudioProcessor.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Drives the processor's voice engine directly: hits through startVoice, audio through renderVoices.
class VoiceEngine
{
public:
    explicit VoiceEngine (double sampleRate = 48000.0)
    {
        // Both parameters are set to zero before prepareToPlay, so preparing happens with them
        // already at zero.
        setParameter ("HUM_PITCH", 0.0f);
        setParameter ("HUM_TONE", 0.0f);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // The plain value is mapped through the parameter's own range to the normalised 0 to 1
        // value that setValueNotifyingHost takes.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void setDrum (int drum, std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [suffix, value] : values)
            setParameter (makeParamId (drum, suffix), value);
    }

    void hit (int drum, float velocity = 1.0f) { processor.startVoice ({ drum, velocity, 0 }); }

    // Renders numSamples and returns drum's channel of them.
    std::vector<float> render (int drum, int numSamples)
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            // drumBus is cleared before each block, so each block's samples come only from
            // renderVoices for that block.
            processor.drumBus.clear();
            processor.renderVoices (0, n);
            const auto* channel = processor.drumBus.getReadPointer (drum);
            out.insert (out.end(), channel, channel + n);
        }
        return out;
    }

    // Renders one block of n samples with a hit of drum at sample offset, returning the drum's channel.
    std::vector<float> renderWithHitAt (int drum, int offset, int n)
    {
        processor.drumBus.clear();
        // drumBus is not cleared between the two calls, so both halves land in one block. For
        // example, offset 100 and n 256 render samples 0 to 99, start the hit at 100 and render
        // samples 100 to 255.
        processor.renderVoices (0, offset);
        processor.startVoice ({ drum, 1.0f, offset });
        processor.renderVoices (offset, n - offset);
        const auto* channel = processor.drumBus.getReadPointer (drum);
        return { channel, channel + n };
    }

    DrumVoice& voice (int index) { return processor.voices[(size_t) index]; }

    static constexpr int blockSize = 256;
    VantrelAudioProcessor processor;
};
