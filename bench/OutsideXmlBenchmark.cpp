// The cost of reading XML from outside at its worst: for a state block (restored by the plug-in) and a
// pack file (read by the library, the largest file it reads), each kind of text that costs a reader
// most, at the largest size the kind admits:
// - references: values of "&lt;" runs and plain text, on as many attributes as the caps admit (read);
// - names: every attribute name a new one (refused at the cap of distinct names);
// - tiny elements: "<a/>" over and over (refused at the cap of elements);
// - tiny attributes: elements of 64 empty attributes over and over (refused at the cap of attributes),
//   and as many as the cap admits (read);
// - one tag: a single tag of ever new attributes (refused at the cap of attributes on an element);
// - nesting: "<a>" over and over (refused at the cap of nesting);
// - long value: one value of "&amp;" filling the text (refused at the cap of a value, once read whole);
// - long names: distinct attribute names of 200 kB each with a common prefix (refused at the cap of a
//   name's length);
// - Windows-1252: values of bytes 0x80, each three bytes in UTF-8 (refused at the cap of what decoding
//   adds);
// - UTF-16 CJK: values of CJK characters, each three bytes in UTF-8 (refused at the same cap).
// A state block is restored through setStateInformation, a pack imported into a library in a temporary
// home, end to end. The largest state the plug-in writes, with its samples, is vantrel-state-bench's.
// "ms_per_MB" is the CPU time per megabyte of input (the machines this runs on are shared);
// "peak_per_input" the most memory the process held during one reading above what it held before
// (Linux: VmHWM, reset through /proc/self/clear_refs), over the input's size; "read" whether the text
// was taken.

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"
#include "processor/PluginStateReading.h"
#include "processor/VantrelAudioProcessor.h"

#include "PeakMemory.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace
{
constexpr double megabyte = 1024.0 * 1024.0;

std::string references (const std::string& tag, std::size_t bytes, const OutsideXmlLimits& limits)
{
    // Room is left for the attributes the plug-in adds to a state.
    const auto elements = (std::size_t) (limits.maxAttributes - 1024) / 64;
    const auto valueBytes = juce::jmin ((std::size_t) limits.maxValueBytes / 2, bytes / (elements * 64));
    const auto piece = "&lt;" + std::string (96, 'x');
    std::string value;
    do
        value += piece;
    while (value.size() + piece.size() <= valueBytes);

    std::string text = "<" + tag + ">";
    text.reserve (bytes + 16);
    for (std::size_t e = 0; e < elements; ++e)
    {
        text += "<e";
        for (int a = 0; a < 64; ++a)
            text += " a" + std::to_string (a) + "=\"" + value + "\"";
        text += "/>";
    }
    return text + "</" + tag + ">";
}

std::string names (const std::string& tag, std::size_t bytes)
{
    std::string text = "<" + tag + ">";
    text.reserve (bytes + 1024);
    for (std::size_t name = 0; text.size() + 64 * 16 < bytes;)
    {
        text += "<e";
        for (int a = 0; a < 64; ++a)
            text += " n" + std::to_string (name++) + "=\"\"";
        text += "/>";
    }
    return text + "</" + tag + ">";
}

std::string tinyElements (const std::string& tag, std::size_t bytes)
{
    std::string text = "<" + tag + ">";
    text.reserve (bytes + 16);
    while (text.size() < bytes)
        text += "<a/>";
    return text + "</" + tag + ">";
}

std::string tinyAttributes (const std::string& tag, std::size_t bytes)
{
    std::string element = "<e";
    for (int a = 0; a < 64; ++a)
        element += " a" + std::to_string (a) + "=\"\"";
    element += "/>";

    std::string text = "<" + tag + ">";
    text.reserve (bytes + element.size() + 16);
    while (text.size() + element.size() < bytes)
        text += element;
    return text + "</" + tag + ">";
}

std::string oneTag (const std::string& tag, std::size_t bytes)
{
    std::string text = "<" + tag;
    text.reserve (bytes + 32);
    for (std::size_t name = 0; text.size() < bytes; ++name)
        text += " n" + std::to_string (name) + "=\"\"";
    return text + "/>";
}

std::string nesting (const std::string& tag, std::size_t bytes)
{
    std::string text = "<" + tag + ">";
    text.reserve (bytes + 16);
    while (text.size() < bytes)
        text += "<a>";
    return text;
}

std::string longValue (const std::string& tag, std::size_t bytes)
{
    std::string text = "<" + tag + " a=\"";
    text.reserve (bytes + 16);
    while (text.size() < bytes)
        text += "&amp;";
    return text + "\"/>";
}

std::string longNames (const std::string& tag, std::size_t bytes)
{
    const std::string prefix (200 * 1024, 'n');
    std::string text = "<" + tag + ">";
    text.reserve (bytes + prefix.size() + 1024);
    for (std::size_t name = 0; text.size() + prefix.size() + 64 < bytes; ++name)
        text += "<e " + prefix + std::to_string (name) + "=\"\"/>";
    return text + "</" + tag + ">";
}

// Four elements of 64 attributes, each value "piece" repeated to fill the bytes evenly: expat holds a
// tag's values whole, decoded, before it hands the tag on.
std::string valuesOf (const std::string& tag, std::size_t bytes, const std::string& piece)
{
    const auto valueBytes = (bytes - 4 * 64 * 32) / 4 / 64 / piece.size() * piece.size();
    std::string value;
    while (value.size() < valueBytes)
        value += piece;

    std::string text = "<" + tag + ">";
    text.reserve (bytes + 16);
    for (int element = 0; element < 4; ++element)
    {
        text += "<e";
        for (int a = 0; a < 64; ++a)
            text += " a" + std::to_string (a) + "=\"" + value + "\"";
        text += "/>";
    }
    return text + "</" + tag + ">";
}

std::string windows1252HighBytes (const std::string& tag, std::size_t bytes) { return valuesOf (tag, bytes, "\x80"); }

std::string utf16Cjk (const std::string& tag, std::size_t bytes)
{
    // Written as UTF-8 (three bytes a character), then turned to UTF-16 (two).
    const auto utf8 = valuesOf (tag, bytes / 2 * 3, "\xe6\xbc\xa2");
    const auto text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    std::string utf16 = "\xff\xfe";
    utf16.reserve (bytes + 16);
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
    {
        utf16 += (char) (*unit & 0xff);
        utf16 += (char) (*unit >> 8);
    }
    return utf16;
}

const std::pair<const char*, std::function<std::string (const std::string&, std::size_t, const OutsideXmlLimits&)>> worstCases[] = {
    { "references", references },
    { "names", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return names (tag, bytes); } },
    { "tiny_elements", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return tinyElements (tag, bytes); } },
    { "tiny_attributes", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return tinyAttributes (tag, bytes); } },
    { "tiny_attributes_at_cap", [] (const std::string& tag, std::size_t, const OutsideXmlLimits& limits) { return tinyAttributes (tag, (std::size_t) limits.maxAttributes / 64 * 390); } },
    { "one_tag", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return oneTag (tag, bytes); } },
    { "nesting", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return nesting (tag, bytes); } },
    { "long_value", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return longValue (tag, bytes); } },
    { "long_names", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return longNames (tag, bytes); } },
    { "windows1252_high_bytes", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return windows1252HighBytes (tag, bytes); } },
    { "utf16_cjk", [] (const std::string& tag, std::size_t bytes, const OutsideXmlLimits&) { return utf16Cjk (tag, bytes); } },
};

// Times one reading, and its peak memory above what the process held before.
void measure (benchmark::State& state, std::size_t inputBytes, const std::function<bool()>& read)
{
    double peak = 0.0, seconds = 0.0;
    bool wasRead = false;
    for (auto _ : state)
    {
        resetPeakMemory();
        const auto before = statusKilobytes ("VmRSS:");
        const auto start = std::clock();
        wasRead = read();
        seconds = (double) (std::clock() - start) / CLOCKS_PER_SEC;
        peak = std::max (peak, (double) (statusKilobytes ("VmHWM:") - before) * 1024.0);
        state.SetIterationTime (seconds);
    }
    state.counters["MB"] = (double) inputBytes / megabyte;
    state.counters["ms_per_MB"] = seconds * 1000.0 / ((double) inputBytes / megabyte);
    state.counters["peak_per_input"] = peak / (double) inputBytes;
    state.counters["read"] = wasRead ? 1.0 : 0.0;
}

void stateBlock (benchmark::State& state, int worstCase)
{
    // A restored state leaves room for the largest one the plug-in writes: a larger one is refused.
    const auto text = worstCases[worstCase].second ("PARAMS", (std::size_t) (maxStateBlockBytes - largestOwnStateBytes - parameterAndNameBytes), stateXmlLimits);
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    const auto block = out.getMemoryBlock();

    // Restored when the tree holds what the text brought.
    VantrelAudioProcessor processor;
    const auto fresh = processor.parameters.copyState();
    measure (state, block.getSize(), [&]
    {
        processor.parameters.replaceState (fresh.createCopy());
        processor.setStateInformation (block.getData(), (int) block.getSize());
        return processor.parameters.state.getNumChildren() > fresh.getNumChildren();
    });
}

void packFile (benchmark::State& state, int worstCase)
{
    // The library lives in the Documents folder of a home of its own.
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    const auto file = home.getFile().getChildFile ("worst.v52pack");
    {
        const auto text = worstCases[worstCase].second (packRootTag, (std::size_t) maxPackFileBytes - 64, packXmlLimits);
        file.replaceWithData (text.data(), text.size());
    }

    // Read when the library's reader takes the text; the import then finds no kit in it.
    const auto read = readLibraryFile (file, maxPackFileBytes) != nullptr;
    VantrelAudioProcessor processor;
    measure (state, (std::size_t) file.getSize(), [&]
    {
        processor.kitLibrary.importFile (file);
        return read;
    });
    home.getFile().deleteRecursively();
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    for (int i = 0; i < (int) std::size (worstCases); ++i)
    {
        const auto name = std::string (worstCases[i].first);
        benchmark::RegisterBenchmark (("state/" + name).c_str(), stateBlock, i)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
        benchmark::RegisterBenchmark (("pack/" + name).c_str(), packFile, i)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
    }
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
