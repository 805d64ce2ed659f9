// The cost of restoring a state block (setStateInformation), for the largest state the plug-in writes
// (eleven samples of noise as long as a stored sample may be, at the highest rate a FLAC stream states)
// and for a crafted block just under the bounds a restore accepts (the same samples, then unknown
// elements up to the attribute bound, each with 64 attributes, as large as a restore takes them), also
// with one byte that is not UTF-8.
// "peak_MB" is the most memory the process held during one restore above what it held before it (Linux:
// VmHWM, reset through /proc/self/clear_refs); "block_MB" the block's size; "ms_per_MB" the CPU time of
// one restore per megabyte of the block, and "peak_per_input" the peak over the block's size, as
// vantrel-xml-bench reports them.

#include "processor/PluginStateReading.h"
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"

#include "PeakMemory.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

namespace
{
constexpr double megabyte = 1024.0 * 1024.0;

// The plug-in's encoding of noise as long as a stored sample may be, at the highest rate a stream states.
juce::String noiseAtTheHighestRate()
{
    std::vector<float> noise ((size_t) maxStoredSampleFrames);
    juce::Random random (52);
    for (auto& value : noise)
        value = random.nextFloat() * 2.0f - 1.0f;

    return encodeSampleAsFlac (noise, maxStoredSampleRate);
}

juce::MemoryBlock largestOwnState()
{
    const auto text = noiseAtTheHighestRate();

    VantrelAudioProcessor processor;
    for (int drum = 0; drum < numDrums; ++drum)
        processor.setDrumSample (drum, decodeStoredSample ("noise " + juce::String (drum), text));
    if (const auto sample = processor.getDrumSample (0); sample == nullptr || sample->encoded != text)
        return {};

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

juce::MemoryBlock craftedBlockUnderTheBounds (const juce::MemoryBlock& ownState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (ownState.getData(), (int) ownState.getSize());
    if (xml == nullptr)
        return {};

    const auto ownText = xml->toString (juce::XmlElement::TextFormat().singleLine());
    constexpr int attributesPerElement = 64;
    constexpr int ownAttributes = 4 + 247 * 2 + numDrums * 3;   // the root's, the parameters', the samples'
    const auto junkElements = juce::jmin (stateXmlLimits.maxElements - 1 - xml->getNumChildElements(),
                                          (stateXmlLimits.maxAttributes - ownAttributes) / attributesPerElement);
    // A restore leaves room for the largest state the plug-in writes beside what it keeps unknown; the
    // parameters take less than the rest of the 64 kB.
    const auto room = maxStateBlockBytes - largestOwnStateBytes - 65536;
    const auto perElement = room / junkElements;
    const auto valueBytes = (int) (perElement / attributesPerElement) - 12;

    juce::MemoryOutputStream text;
    text << ownText.upToLastOccurrenceOf ("</PARAMS>", false, false);
    const auto value = juce::String::repeatedString ("j", valueBytes);
    for (int element = 0; element < junkElements; ++element)
    {
        text << "<JUNK";
        for (int attribute = 0; attribute < attributesPerElement; ++attribute)
            text << " a" << attribute << "=\"" << value << "\"";
        text << "/>";
    }
    text << "</PARAMS>";

    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) text.getDataSize());
    block.write (text.getData(), text.getDataSize());
    block.writeByte (0);
    return block.getMemoryBlock();
}

void restore (benchmark::State& state, const juce::MemoryBlock& block)
{
    VantrelAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    if (processor.getDrumSample (numDrums - 1) == nullptr)
        state.SkipWithError ("the block was not restored");

    double peakMegabytes = 0.0, seconds = 0.0;
    for (auto _ : state)
    {
        resetPeakMemory();
        const auto before = statusKilobytes ("VmRSS:");
        const auto start = std::clock();
        processor.setStateInformation (block.getData(), (int) block.getSize());
        seconds = (double) (std::clock() - start) / CLOCKS_PER_SEC;
        peakMegabytes = std::max (peakMegabytes, (double) (statusKilobytes ("VmHWM:") - before) / 1024.0);
    }
    const auto blockMegabytes = (double) block.getSize() / megabyte;
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["block_MB"] = blockMegabytes;
    state.counters["ms_per_MB"] = seconds * 1000.0 / blockMegabytes;
    state.counters["peak_per_input"] = peakMegabytes / blockMegabytes;
}

const juce::MemoryBlock& ownState()
{
    static const auto block = largestOwnState();
    return block;
}

void largestOwnStateRestore (benchmark::State& state) { restore (state, ownState()); }

void craftedBlockRestore (benchmark::State& state)
{
    static const auto block = craftedBlockUnderTheBounds (ownState());
    restore (state, block);
}

// The same block with one byte that is not UTF-8, so that its text is read as Windows-1252.
void craftedWindows1252BlockRestore (benchmark::State& state)
{
    static const auto block = []
    {
        auto crafted = craftedBlockUnderTheBounds (ownState());
        static_cast<char*> (crafted.getData())[crafted.getSize() - 20] = (char) 0xe9;
        return crafted;
    }();
    restore (state, block);
}
} // namespace

BENCHMARK (largestOwnStateRestore)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (craftedBlockRestore)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (craftedWindows1252BlockRestore)->Unit (benchmark::kMillisecond)->Iterations (5);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
