#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <vector>

// Sends `input` (the same on both sides) through a stereo effect in blocks; returns the left output.
// process (block, count) runs the effect on the first count samples of the block.
template <typename ProcessFn>
std::vector<float> renderInBlocks (const std::vector<float>& input, int blockSize, ProcessFn&& process)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> block (2, blockSize);
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto count = (int) std::min ((size_t) blockSize, input.size() - start);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input.data() + start, count);
        process (block, count);
        std::copy (block.getReadPointer (0), block.getReadPointer (0) + count, output.begin() + (std::ptrdiff_t) start);
    }
    return output;
}
