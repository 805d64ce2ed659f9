#include "fuzz/FuzzTargets.h"

#include "kits/LibraryFileReader.h"
#include "kits/LibraryNames.h"
#include "processor/formats/JuceStateTrailer.h"
#include "processor/SampleFileImport.h"
#include "processor/StoredSampleCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace
{
// A broken promise of the code under test is a finding, like a crash.
void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

void checkSample (const SampleData& sample, double maxSeconds)
{
    check (! sample.samples.empty(), "a sample holds frames");
    check (std::isfinite (sample.sampleRate) && sample.sampleRate > 0.0, "a sample has a usable rate");
    check ((double) sample.samples.size() <= sample.sampleRate * maxSeconds + 1.0, "a sample stays within its length limit");
    for (auto value : sample.samples)
        check (std::isfinite (value), "every frame of a sample is finite");
    check (sample.encoded.isNotEmpty(), "a sample holds its stored form");
}

void checkParameters (VantrelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "every parameter stays within 0 to 1");
    }
}

// The bytes as the whole content of the file, empty ones included.
juce::File writeInput (const juce::File& file, const std::uint8_t* data, std::size_t size)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream (file).write (data, size);
    return file;
}

juce::File scratchFile (const char* fileName)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fileName);
}

// The part of a host's state block that JUCE's VST3 client hands to the plug-in, as the patched client
// (cmake/juce-vst3-state-trailer.patch) finds it: a block whose private-data trailer findJuceStateTrailer
// finds damaged is refused; from an intact trailer the client reads the bypass flag and passes on what
// lies before the trailer. Without the trailer, the whole block goes on.
std::optional<std::size_t> pluginPartOfHostBlock (const std::uint8_t* data, std::size_t size)
{
    const auto trailer = findJuceStateTrailer (data, size);
    if (trailer == JuceStateTrailer::none)
        return size;
    if (trailer == JuceStateTrailer::damaged)
        return {};

    const auto sizeField = size - std::string_view ("JUCEPrivateData").size() - sizeof (juce::uint64);
    const auto privateSize = (std::size_t) juce::ByteOrder::littleEndianInt64 (data + sizeField);
    if (privateSize > 0)
        readJuceBypassFlag (data + sizeField - privateSize, privateSize);
    return sizeField - privateSize - sizeof (juce::uint64);
}

// The host's state block, then a save and restore of whatever it left.
void fuzzPluginState (VantrelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto pluginPart = pluginPartOfHostBlock (data, size);
    if (! pluginPart)
        return;

    processor.setStateInformation (data, (int) *pluginPart);
    checkParameters (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    checkParameters (processor);
}

// A user kit file, read directly and loaded through the library as a kit of the list.
void fuzzKitFile (VantrelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto kitFile = KitLibrary::getKitsFolder().getChildFile ("Fuzz").getChildFile (juce::String ("x") + kitFileExtension);
    const auto file = writeInput (kitFile, data, size);

    if (const auto root = readLibraryFile (file))
    {
        readParamElements (*root);
        for (const auto& sample : readSampleElements (*root))
            if (sample != nullptr)
                checkSample (*sample, 3.5);
    }

    processor.kitLibrary.rescanKits();
    processor.loadKit (processor.findKitByFile (file));
    checkParameters (processor);
}

// Whether every file below the user data folder lies in Kits or Sounds.
bool libraryHoldsOnlyKitsAndSounds()
{
    const auto folder = KitLibrary::getUserDataFolder();
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        if (! entry.getFile().isAChildOf (KitLibrary::getKitsFolder())
            && ! entry.getFile().isAChildOf (folder.getChildFile ("Sounds")))
            return false;
    return true;
}

// The bytes as a pack, a sound and a kit file chosen for import, and as a sound file loaded onto a drum.
void fuzzLibraryImport (VantrelAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    for (auto* extension : { packFileExtension, soundFileExtension, kitFileExtension })
    {
        const auto result = processor.kitLibrary.importFile (writeInput (scratchFile ("import").withFileExtension (extension), data, size));
        check (result.imported >= 0 && result.damaged >= 0 && result.notWritten >= 0, "import counts are counts");
    }
    check (libraryHoldsOnlyKitsAndSounds(), "an import writes only into Kits and Sounds");

    processor.kitLibrary.loadSound (1, scratchFile ("import").withFileExtension (soundFileExtension));
    checkParameters (processor);

    // Each input starts from an empty library, so runs neither slow down nor depend on earlier ones.
    KitLibrary::getUserDataFolder().deleteRecursively();
    processor.kitLibrary.rescanKits();
}

// The text of a SAMPLE element's data attribute, which the XML reader hands over as UTF-8.
void fuzzStoredSample (VantrelAudioProcessor&, const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto length = (int) strnlen (bytes, juce::jmin (size, (std::size_t) 1 << 30));
    if (! juce::CharPointer_UTF8::isValidString (bytes, length))
        return;
    const auto text = juce::String::fromUTF8 (bytes, length);

    if (const auto sample = decodeStoredSample ("fuzz", text))
    {
        checkSample (*sample, 3.5);
        check (sample->encoded == text, "a decoded sample keeps its text");
    }
}

// The same bytes as a WAV, an AIFF and a FLAC file chosen by the user.
void fuzzSampleFile (VantrelAudioProcessor&, const std::uint8_t* data, std::size_t size)
{
    for (auto* fileName : { "input.wav", "input.aif", "input.flac" })
    {
        juce::String message;
        const auto sample = loadSampleFile (writeInput (scratchFile (fileName), data, size), message);

        if (sample == nullptr)
        {
            check (message.isNotEmpty(), "a failed import says why");
        }
        else
        {
            check (message.isEmpty() || message.startsWith ("The file is longer"),
                   "a good import says nothing or that it was cut");
            checkSample (*sample, 3.0);
        }
    }
}
} // namespace

const std::vector<FuzzTarget>& getFuzzTargets()
{
    static const std::vector<FuzzTarget> targets {
        { "plugin-state", fuzzPluginState },
        { "kit-file", fuzzKitFile },
        { "library-import", fuzzLibraryImport },
        { "stored-sample", fuzzStoredSample },
        { "sample-file", fuzzSampleFile },
    };
    return targets;
}

const FuzzTarget* findFuzzTarget (const juce::String& name)
{
    for (const auto& target : getFuzzTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}
