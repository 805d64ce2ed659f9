// Writes the seed corpus of every fuzz target: small, valid inputs of each kind, from which the fuzzers
// start. Run once by hand, and the result committed: vantrel-fuzz-seeds tests/fuzz/corpus
#include "kits/FactoryKits.h"
#include "support/JuceTrailerLayouts.h"
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
// Builds a sine whose phase advances by `frequency` radians per frame, scaled to 0.7 and faded
// linearly to silence, so every value stays inside ±0.7. For example, with numFrames 4, frame 2
// gets 0.7 · sin(2·frequency) · 0.5.
std::vector<float> wave (int numFrames, float frequency)
{
    std::vector<float> values ((size_t) numFrames);
    for (int i = 0; i < numFrames; ++i)
        values[(size_t) i] = 0.7f * std::sin (frequency * (float) i) * (1.0f - (float) i / (float) numFrames);
    return values;
}

// Encodes numFrames of wave() per channel with the given format, rate and bit depth, and returns
// the finished file's bytes.
juce::MemoryBlock audioFile (juce::AudioFormat&& format, double rate, int bits, int channels, int numFrames)
{
    juce::MemoryBlock bytes;
    {
        // The inner scope ends before the return, so the writer's destructor finishes the file
        // into bytes first.
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, (unsigned) channels, bits, {}, 0));
        jassert (writer != nullptr);
        // The writer now owns the stream and deletes it with itself, so the unique_ptr gives it
        // up.
        stream.release();

        std::vector<std::vector<float>> audio;
        std::vector<const float*> pointers;
        // Channel c uses frequency 0.05·(c+1), so the two channels of a stereo file differ.
        for (int channel = 0; channel < channels; ++channel)
            audio.push_back (wave (numFrames, 0.05f * (float) (channel + 1)));
        for (const auto& channel : audio)
            pointers.push_back (channel.data());
        // One float pointer per channel, the planar layout that writeFromFloatArrays reads.
        writer->writeFromFloatArrays (pointers.data(), channels, numFrames);
    }
    return bytes;
}

// A WAV whose iXML chunk, before its format, nests 30,000 elements: JUCE's reader parses such a chunk
// with a recursive XML parser, which this drives off the stack.
juce::MemoryBlock wavWithDeepIxml()
{
    // A 60-frame mono WAV supplies the fmt and data chunks that follow the iXML chunk.
    const auto wav = audioFile (juce::WavAudioFormat(), 44100.0, 16, 1, 60);
    const auto nesting = juce::String::repeatedString ("<a>", 30000);
    const auto xmlBytes = (int) nesting.getNumBytesAsUTF8();
    const auto* wavBytes = static_cast<const char*> (wav.getData());

    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4), the iXML header (8), xmlBytes,
    // and the plain WAV minus its 12-byte header, which adds up to wav.getSize() + xmlBytes. The
    // 90,000 bytes of nesting are even, so no pad byte is needed.
    out.writeInt ((int) wav.getSize() + xmlBytes);
    out.write ("WAVE", 4);
    out.write ("iXML", 4);
    out.writeInt (xmlBytes);
    out.write (nesting.toRawUTF8(), (size_t) xmlBytes);
    // Skips the plain WAV's RIFF size and WAVE tag, keeping only its chunks.
    out.write (wavBytes + 12, wav.getSize() - 12);
    return out.getMemoryBlock();
}

// Base64 of raw FLAC bytes, so a stored-sample seed can hold a stereo 24-bit file built by
// audioFile.
juce::String storedText (const juce::MemoryBlock& flacBytes)
{
    return juce::Base64::toBase64 (flacBytes.getData(), flacBytes.getSize());
}

// The data attribute holds the encodeSampleAsFlac text of a short wave at 44.1 kHz.
juce::XmlElement* addSample (juce::XmlElement& parent, int drum, const juce::String& name, int numFrames)
{
    auto* element = parent.createNewChildElement ("SAMPLE");
    element->setAttribute ("instrument", drum);
    element->setAttribute ("name", name);
    element->setAttribute ("data", encodeSampleAsFlac (wave (numFrames, 0.1f), 44100.0));
    return element;
}

// A kit file as the library writes one: parameters in ID order, then samples.
juce::String kitFileText (const FactoryKit& kit, int numParams, int numSamples)
{
    juce::XmlElement root ("VANTREL52_KIT");
    root.setAttribute ("name", kit.name);
    root.setAttribute ("pack", "My Kits");
    root.setAttribute ("version", 1);

    // std::map sorts by id, which gives the ID order whatever order kit.values has.
    std::map<juce::String, float> ordered (kit.values.begin(), kit.values.end());
    int count = 0;
    for (const auto& [id, value] : ordered)
    {
        // The comparison happens before the increment: with numParams 6, PARAMs 0 to 5 are written
        // and the seventh pass breaks. A limit of 1000 writes every value of a smaller kit.
        if (count++ == numParams)
            break;
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", (double) value);
    }
    // Samples go on instruments 0, 5, 10 and so on, with 24 frames each.
    for (int drum = 0; drum < numSamples; ++drum)
        addSample (root, drum * 5, "Sample " + juce::String (drum), 24);

    return root.toString();
}

// The host's state block: the parameter tree with the saved kit and morph names, and samples.
juce::MemoryBlock stateBlock (VantrelAudioProcessor& processor, int numSamples, bool allParameters)
{
    // Without allParameters, only the root's properties survive, and one hand-written PARAM
    // follows below.
    auto tree = processor.parameters.copyState();
    if (! allParameters)
        tree.removeAllChildren (nullptr);
    tree.setProperty ("kitName", "NEON 808", nullptr);
    tree.setProperty ("currentKit", 0, nullptr);
    tree.setProperty ("morphA", "NEON 808", nullptr);
    tree.setProperty ("morphB", "COLD WAVE", nullptr);

    auto xml = tree.createXml();
    if (! allParameters)
    {
        auto* param = xml->createNewChildElement ("PARAM");
        param->setAttribute ("id", "KICK_TUNE");
        param->setAttribute ("value", 3.5);
    }
    // Samples go on instruments 0, 7, 14 and so on, with 16 frames each.
    for (int drum = 0; drum < numSamples; ++drum)
        addSample (*xml, drum * 7, "Hit " + juce::String (drum), 16);

    juce::MemoryBlock block;
    // Wraps the XML in JUCE's binary header, the form getXmlFromBinary reads back.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

// Written as plain UTF-8, with no header bytes and line endings unchanged.
void write (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithText (text, false, false, nullptr);
}
} // namespace

// Exits with status 2 on a wrong argument count, before anything is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vantrel-fuzz-seeds CORPUS_FOLDER\n";
        return 2;
    }

    // Declared before the processor, so JUCE is initialised while the processor lives and is shut
    // down after it.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    VantrelAudioProcessor processor;

    const auto state = corpus.getChildFile ("plugin-state");
    // The last three seeds append trailers with differing private data and size arguments, so the
    // fuzzer starts from blocks both with and without a trailer.
    write (state, "one-parameter-two-samples.bin", stateBlock (processor, 2, false));
    write (state, "every-parameter.bin", stateBlock (processor, 0, true));
    write (state, "juce-trailer.bin", withJuceTrailer (stateBlock (processor, 1, false), bypassPrivateData(), 0));
    write (state, "juce-trailer-size-2-40-too-large.bin",
           withJuceTrailer (stateBlock (processor, 1, false), bypassPrivateData(), (juce::int64) 1 << 40));
    write (state, "juce-trailer-int-one-byte-long-then-deep-child.bin",
           withJuceTrailer (stateBlock (processor, 1, false), outOfStepPrivateData (100), 0));

    const auto kits = corpus.getChildFile ("kit-file");
    const auto& factoryKits = getFactoryKits();
    write (kits, "whole.v52kit", kitFileText (factoryKits[3], 1000, 0));
    write (kits, "few-parameters-two-samples.v52kit", kitFileText (factoryKits[7], 6, 2));

    // A pack and a sound as the library itself writes them, made in a library of their own.
    const auto libraryHome = juce::File::createTempFile ("seed-home");
    // HOME points at a throwaway folder while saveKit, exportPack and saveSound write their
    // library files.
    libraryHome.createDirectory();
    setenv ("HOME", libraryHome.getFullPathName().toRawUTF8(), 1);
    processor.setDrumSample (1, decodeStoredSample ("Snare hit", encodeSampleAsFlac (wave (32, 0.3f), 44100.0)));
    processor.kitLibrary.saveKit ("Seed A", "Seeds");
    // Loading kit 5 between the two saves gives Seed B a different set of parameters from Seed A.
    processor.loadKit (5);
    processor.kitLibrary.saveKit ("Seed B", "Seeds");
    processor.kitLibrary.rescanKits();
    const auto imports = corpus.getChildFile ("library-import");
    imports.createDirectory();
    processor.kitLibrary.exportPack ("Seeds", imports.getChildFile ("two-kits.v52pack"));
    // saveSound returns a path, which is wrapped in a File to copy its result into the corpus.
    juce::File (processor.kitLibrary.saveSound (1, "Snare seed")).copyFileTo (imports.getChildFile ("snare.v52sound"));
    // The library goes away once the pack and the sound have been copied.
    libraryHome.deleteRecursively();

    const auto stored = corpus.getChildFile ("stored-sample");
    // The encoder's text as it stands, the same form that fuzzStoredSample decodes.
    write (stored, "mono-16-bit.txt", encodeSampleAsFlac (wave (40, 0.2f), 44100.0));
    write (stored, "stereo-24-bit.txt", storedText (audioFile (juce::FlacAudioFormat(), 48000.0, 24, 2, 30)));

    const auto files = corpus.getChildFile ("sample-file");
    // Each format comes in several rates, bit depths and channel counts; the 32-bit WAV is the one
    // named float.
    write (files, "mono-16-bit.wav", audioFile (juce::WavAudioFormat(), 44100.0, 16, 1, 60));
    write (files, "stereo-24-bit.wav", audioFile (juce::WavAudioFormat(), 48000.0, 24, 2, 40));
    write (files, "mono-float.wav", audioFile (juce::WavAudioFormat(), 22050.0, 32, 1, 30));
    write (files, "mono-16-bit.aif", audioFile (juce::AiffAudioFormat(), 44100.0, 16, 1, 60));
    write (files, "stereo-24-bit.aif", audioFile (juce::AiffAudioFormat(), 96000.0, 24, 2, 40));
    write (files, "mono-16-bit.flac", audioFile (juce::FlacAudioFormat(), 44100.0, 16, 1, 60));
    write (files, "stereo-24-bit.flac", audioFile (juce::FlacAudioFormat(), 48000.0, 24, 2, 40));
    write (files, "deep-ixml.wav", wavWithDeepIxml());
    return 0;
}
