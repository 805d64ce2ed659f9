/*
 * Checks loadSampleFile, which turns a WAV, AIFF or FLAC file into a mono SampleData (name,
 * samples, rate and an encoded stored form) and fills a message for the user. Helpers write real
 * files through JUCE's writers, or hand-built byte images whose headers claim sizes, counts or
 * chunks that the bytes do not hold; the table test then checks each file's message, whether a
 * sample comes back, how many frames are kept and that the stored form decodes to the same length
 * and rate. Other tests check channel averaging, the fade on cut files, silence for non-finite
 * values, a save and reopen through the processor's state, naming, and that the import stays
 * within a small stack and reads little of a huge file. load primes the message, so an expected
 * empty message proves the import cleared it.
 */
#include "processor/SampleFileImport.h"
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/TestHome.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace
{
// The three user messages are compared as exact strings; a successful import without a cut expects
// an empty message.
const juce::String unreadable = "This file could not be read. Use a WAV, AIFF or FLAC file.";
const juce::String empty = "This file is empty.";
const juce::String cut = "The file is longer than 3 seconds: only the first 3 seconds are used.";

// One step of 16-bit audio, used as the tolerance where a 16-bit file is read back.
constexpr float oneStep = 1.0f / 32768.0f;

using Channels = std::vector<std::vector<float>>;

// A sine peaking at 0.8, advancing 0.05 radians per frame; a nonzero phase makes a second channel
// differ from the first.
std::vector<float> wave (int numFrames, float phase = 0.0f)
{
    std::vector<float> values ((std::size_t) numFrames);
    for (int i = 0; i < numFrames; ++i)
        values[(std::size_t) i] = 0.8f * std::sin (0.05f * (float) i + phase);
    return values;
}

// Every channel is written with the length of channel 0. The writer is destroyed when this
// returns, so the file holds its finished header only after the call.
juce::File writeAudio (const juce::String& fileName, juce::AudioFormat&& format, double rate, int bits,
                       const Channels& channels)
{
    auto file = currentTestHome().getChildFile (fileName);
    file.deleteFile(); // an output stream would append to it
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, (unsigned) channels.size(), bits, {}, 0));
    EXPECT_NE (writer, nullptr) << fileName;
    // The writer created above owns the stream, so the unique_ptr must give it up or the stream
    // would be deleted twice.
    stream.release();

    std::vector<const float*> pointers;
    for (const auto& channel : channels)
        pointers.push_back (channel.data());
    EXPECT_TRUE (writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels[0].size()));
    return file;
}

juce::File writeBytes (const juce::String& fileName, const juce::MemoryBlock& bytes)
{
    auto file = currentTestHome().getChildFile (fileName);
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}

// A named pipe: opening it for reading waits until something writes to it. Windows has no pipes in the
// file system, so there the row checks a file that is not there.
juce::File namedPipe (const juce::String& fileName)
{
    auto file = currentTestHome().getChildFile (fileName);
#if ! JUCE_WINDOWS
    // Mode 0600 lets only the owner read and write the pipe; the call fails if a file of that name
    // already exists.
    EXPECT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
#endif
    return file;
}

// A PCM WAV whose header says what the test wants, true or not.
juce::MemoryBlock wavBytes (int channels, int rate, int bits, juce::uint32 declaredDataBytes, int actualDataBytes,
                            const juce::MemoryBlock& trailingChunks = {})
{
    // Bytes per frame, e.g. 1 channel of 16 bits gives 2, and 65535 channels of 16 bits gives
    // 131070.
    const auto frameBytes = channels * bits / 8;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts the bytes really written: 36 covers "WAVE" (4), the fmt chunk (8 + 16)
    // and the data chunk header (8), plus the audio and any trailing chunks.
    out.writeInt (36 + actualDataBytes + (int) trailingChunks.getSize());
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt ((int) ((juce::uint32) rate * (juce::uint32) frameBytes)); // the field wraps, as in any writer
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    // The declared size may disagree with the bytes written, e.g. 0xfffffff0 declared over 16 real
    // bytes.
    out.writeInt ((int) declaredDataBytes);
    // Audio bytes are a constant nonzero filler; only their count matters to these tests.
    out.writeRepeatedByte (0x11, (std::size_t) actualDataBytes);
    out << trailingChunks;
    return out.getMemoryBlock();
}

// The format chunk of mono 16-bit PCM at 44100 Hz.
void writeMonoPcmFormatChunk (juce::MemoryOutputStream& out)
{
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (44100);
    out.writeInt (88200);
    out.writeShort (2);
    out.writeShort (16);
}

// A WAV of 100 mono 16-bit frames at 44100 Hz between other chunks.
juce::MemoryBlock wavAround (const juce::MemoryBlock& chunksBefore, const juce::MemoryBlock& chunksAfter)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // 4 + 24 + 208 is "WAVE", the fmt chunk (8 + 16) and the data chunk (8 + 200), to which the
    // extra chunks' sizes are added.
    out.writeInt (4 + 24 + 208 + (int) (chunksBefore.getSize() + chunksAfter.getSize()));
    out.write ("WAVE", 4);
    out << chunksBefore;
    writeMonoPcmFormatChunk (out);
    out.write ("data", 4);
    out.writeInt (200);
    out.writeRepeatedByte (0x11, 200);
    out << chunksAfter;
    return out.getMemoryBlock();
}

// An RF64 WAV of 100 mono 16-bit frames at 44100 Hz, its sizes kept in the ds64 chunk (which may claim
// another size of the audio data).
juce::MemoryBlock rf64Bytes (const juce::MemoryBlock& trailingChunks, juce::int64 claimedDataBytes = 200)
{
    juce::MemoryOutputStream out;
    out.write ("RF64", 4);
    // In RF64 the 32-bit sizes are set to all ones and the real sizes live in the ds64 chunk.
    out.writeInt (-1);
    out.write ("WAVEds64", 8);
    out.writeInt (28);
    // The 64-bit RIFF size: "WAVE" (4), the ds64 chunk (8 + 28), fmt (24) and data (208), plus
    // trailing chunks.
    out.writeInt64 (4 + 36 + 24 + 208 + (juce::int64) trailingChunks.getSize());
    out.writeInt64 (claimedDataBytes);
    // The sample count (100 frames), then a table length of 0, so the ds64 body is 8 + 8 + 8 + 4 =
    // 28 bytes.
    out.writeInt64 (100);
    out.writeInt (0);
    writeMonoPcmFormatChunk (out);
    out.write ("data", 4);
    out.writeInt (-1);
    out.writeRepeatedByte (0x11, 200);
    out << trailingChunks;
    return out.getMemoryBlock();
}

// A chunk whose declared size need not match the body that follows it.
juce::MemoryBlock chunk (const char* type, juce::uint32 declaredSize, const char* body)
{
    juce::MemoryOutputStream out;
    out.write (type, 4);
    out.writeInt ((int) declaredSize);
    // The body is written without its terminator and without padding, so a declared size larger
    // than the body makes a reader run on into whatever follows.
    out.write (body, std::strlen (body));
    return out.getMemoryBlock();
}

// A FLAC file whose STREAMINFO block (the first, as JUCE's writer puts it) gives the frame count
// asked for; 0 leaves the length open.
juce::File flacClaiming (juce::uint64 claimedFrames, int rate, const Channels& channels)
{
    const auto file = writeAudio ("a.flac", juce::FlacAudioFormat(), rate, 16, channels);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // After "fLaC" and the block header, STREAMINFO's total-sample count is 36 bits: the low
    // nibble of byte 21 holds its top 4 bits and bytes 22 to 25 hold the low 32 bits, big-endian;
    // the high nibble of byte 21 is left as written.
    data[21] = (juce::uint8) ((data[21] & 0xf0) | ((claimedFrames >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        data[22 + i] = (juce::uint8) (claimedFrames >> (8 * (3 - i)));
    return writeBytes ("a.flac", bytes);
}

// An AIFF whose COMM chunk gives what the test wants, followed by 200 bytes of sound data.
juce::MemoryBlock aiffBytes (juce::uint16 channels, juce::uint32 frames, juce::uint16 bits)
{
    const juce::uint8 rate44100[] = { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // The FORM size: "AIFF" (4), COMM (8 + 18) and SSND (8 + 8 + 200).
    out.writeIntBigEndian (4 + 26 + 216);
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) frames);
    out.writeShortBigEndian ((short) bits);
    out.write (rate44100, sizeof (rate44100));
    out.write ("SSND", 4);
    out.writeIntBigEndian (208);
    // SSND's offset and block size are both 0, so the 200 bytes that follow are the sound data.
    out.writeIntBigEndian (0);
    out.writeIntBigEndian (0);
    out.writeRepeatedByte (0x11, 200);
    return out.getMemoryBlock();
}

// An AIFF with a COMM chunk only: 100 frames of one channel at 44100 Hz, with no bits per sample.
juce::MemoryBlock aiffWithoutFrameSize()
{
    const juce::uint8 rate44100[] = { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // 30 is "AIFF" plus the COMM chunk (8 + 18); no sound data chunk follows.
    out.writeIntBigEndian (30);
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian (1);
    out.writeIntBigEndian (100);
    out.writeShortBigEndian (0);
    out.write (rate44100, sizeof (rate44100));
    return out.getMemoryBlock();
}

// A mono 16-bit AIFF of 100 frames at 44100 Hz with one more chunk after its sound data.
juce::MemoryBlock aiffWithChunk (const char* type, const char* body, int bodySize)
{
    juce::MemoryOutputStream out;
    // The base file's FORM size does not yet count the chunk appended below, which is why it is
    // rewritten at the end.
    out << aiffBytes (1, 100, 16);
    out.write (type, 4);
    out.writeIntBigEndian (bodySize);
    out.write (body, (size_t) bodySize);

    // The FORM chunk's size covers the added chunk too.
    auto bytes = out.getMemoryBlock();
    juce::MemoryOutputStream formSize;
    // The FORM size is the whole file minus its 8-byte type and size field, written over bytes 4
    // to 7.
    formSize.writeIntBigEndian ((int) bytes.getSize() - 8);
    bytes.copyFrom (formSize.getData(), 4, 4);
    return bytes;
}

// What the stored form gives back for these values: what an imported sample plays.
std::vector<float> storedForm (const std::vector<float>& values, double rate = 44100.0)
{
    // The round trip through encodeSampleAsFlac and decodeStoredSample gives the exact values an
    // imported sample ends with; a failed decode returns an empty vector, so a comparison fails
    // instead of dereferencing null.
    const auto sample = decodeStoredSample ({}, encodeSampleAsFlac (values, rate));
    return sample != nullptr ? sample->samples : std::vector<float> {};
}

struct ImportCase
{
    const char* label;
    std::function<juce::File()> makeFile;
    juce::String message;
    // When framesKept is nonnegative, the row also expects the sample named "a" and a stored form
    // that decodes.
    int framesKept; // -1 when no sample may come back
};

std::shared_ptr<const SampleData> load (const juce::File& file, juce::String& message)
{
    // A non-empty starting value, so a case that expects an empty message shows that the import
    // wrote the message rather than leaving it alone.
    message = "left over from an earlier call";
    return loadSampleFile (file, message);
}

struct ImportResult
{
    std::shared_ptr<const SampleData> sample;
    juce::String message;
};

// Imports on a thread with a 1 MB stack, what a Windows host gives its message thread.
ImportResult importOnSmallStack (const juce::File& file)
{
    class ImportThread final : public juce::Thread
    {
    public:
        // 1 << 20 is the 1 MB stack size.
        explicit ImportThread (const juce::File& fileToImport) : juce::Thread ("sample import", 1 << 20), file (fileToImport) {}
        void run() override { result.sample = loadSampleFile (file, result.message); }

        const juce::File file;
        ImportResult result;
    };

    ImportThread thread (file);
    EXPECT_TRUE (thread.startThread());
    // -1 waits without a time limit, so result is read only after run has finished.
    thread.waitForThreadToExit (-1);
    return thread.result;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes));
    return bytes;
}

// A FLAC file with a padding block of the given size after its stream info block, as large as a picture
// may be. The file is sparse: the padding takes no room on the disk.
juce::File flacWithPadding (juce::uint32 paddingBytes, const Channels& channels)
{
    // 42 bytes are "fLaC" (4), the block header (4) and the 34-byte STREAMINFO body.
    constexpr int streamInfoEnd = 42;
    const auto bytes = bytesOf (writeAudio ("a.flac", juce::FlacAudioFormat(), 8000, 16, channels));
    // The top bit of byte 4 is STREAMINFO's last-block flag; it must be clear so that a block
    // inserted after it still leaves the following blocks in the chain.
    EXPECT_EQ (static_cast<const juce::uint8*> (bytes.getData())[4] & 0x80, 0) << "more blocks follow the stream info";

    auto file = currentTestHome().getChildFile ("a.flac");
    file.deleteFile();
    juce::FileOutputStream out (file);
    out.write (bytes.getData(), streamInfoEnd);
    out.writeByte (1); // a padding block, not the last
    // The block length is a 24-bit big-endian field written in three bytes, so 0xffffff is the
    // largest it can hold.
    for (int shift = 16; shift >= 0; shift -= 8)
        out.writeByte ((char) (paddingBytes >> shift));
    // Seeking past the padding leaves a hole that the file system fills with zeros, so the rest of
    // the stream lands after the claimed padding.
    out.setPosition (streamInfoEnd + 4 + paddingBytes);
    out.write (static_cast<const char*> (bytes.getData()) + streamInfoEnd, bytes.getSize() - streamInfoEnd);
    return file;
}

// The bytes with the container's size field (after its four-letter type) set.
juce::MemoryBlock withContainerSize (juce::MemoryBlock bytes, juce::uint32 size, bool bigEndian)
{
    auto* field = static_cast<char*> (bytes.getData()) + 4;
    // RIFF sizes are little-endian and AIFF's FORM sizes big-endian, hence the flag.
    const auto value = bigEndian ? juce::ByteOrder::swapIfLittleEndian (size) : juce::ByteOrder::swapIfBigEndian (size);
    std::memcpy (field, &value, 4);
    return bytes;
}

// The bytes followed by zeros up to a gigabyte: a sparse file, which takes no room on the disk.
juce::File sparseGigabyte (const juce::String& fileName, const juce::MemoryBlock& start)
{
    auto file = writeBytes (fileName, start);
    juce::FileOutputStream out (file);
    // Writing one byte at (1 << 30) - 1 makes the file exactly 1 GiB long.
    EXPECT_TRUE (out.setPosition ((1 << 30) - 1));
    out.writeByte (0);
    return file;
}

// What this process has read from files so far, where the system counts it (Linux).
std::optional<juce::int64> bytesReadByProcess()
{
#if JUCE_LINUX
    // On Linux, rchar counts the bytes this process has read; other platforms return nothing and
    // the caller skips that check.
    std::ifstream io ("/proc/self/io");
    std::string key;
    juce::int64 value = 0;
    // Reads key and value pairs until the rchar line; if it is never found, the result is empty.
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
#endif
    return {};
}
} // namespace

TEST (SampleFileImport, EachKindOfFileGetsItsResultAndMessage)
{
    const auto mono = [] (int frames) { return Channels { wave (frames) }; };
    const auto stereo = [] (int frames) { return Channels { wave (frames), wave (frames, 1.0f) }; };

    // Across these rows a rate below 8000 Hz gives the empty message, while rates from 8000 up to
    // 1048575 Hz import and 1048576 Hz is unreadable. At 8000 Hz, 3 seconds is 24000 frames, so
    // longer files keep 24000 with the cut message, and a FLAC claiming a frame count keeps the
    // smaller of its claim and what it holds.
    const ImportCase cases[] = {
        { "mono WAV", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 44100, 16, mono (1000)); }, "", 1000 },
        { "stereo WAV", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 48000, 24, stereo (1500)); }, "", 1500 },
        { "mono AIFF", [&] { return writeAudio ("a.aif", juce::AiffAudioFormat(), 44100, 16, mono (700)); }, "", 700 },
        { "stereo AIFF", [&] { return writeAudio ("a.aiff", juce::AiffAudioFormat(), 96000, 24, stereo (900)); }, "", 900 },
        { "mono FLAC", [&] { return writeAudio ("a.flac", juce::FlacAudioFormat(), 44100, 16, mono (5000)); }, "", 5000 },
        { "stereo FLAC", [&] { return writeAudio ("a.flac", juce::FlacAudioFormat(), 22050, 24, stereo (800)); }, "", 800 },
        { "WAV at 8000 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 8000, 16, mono (400)); }, "", 400 },
        { "WAV at 7999 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 7999, 16, mono (400)); }, empty, -1 },
        { "FLAC at 7999 Hz", [&] { return writeAudio ("a.flac", juce::FlacAudioFormat(), 7999, 16, mono (400)); }, empty, -1 },
        { "WAV at 655350 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 655350, 16, mono (400)); }, "", 400 },
        { "WAV at 655351 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 655351, 16, mono (400)); }, "", 400 },
        { "WAV at 768000 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 768000, 16, mono (400)); }, "", 400 },
        { "WAV at 1048575 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 1048575, 16, mono (400)); }, "", 400 },
        { "WAV at 1048576 Hz", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 1048576, 16, mono (400)); }, unreadable, -1 },
        { "exactly 3 s", [&] { return writeAudio ("a.wav", juce::WavAudioFormat(), 8000, 16, stereo (24000)); }, "", 24000 },
        { "3 s and one frame", [&] { return writeAudio ("a.aif", juce::AiffAudioFormat(), 8000, 16, stereo (24001)); }, cut, 24000 },
        { "ten seconds of FLAC", [&] { return writeAudio ("a.flac", juce::FlacAudioFormat(), 8000, 16, mono (80000)); }, cut, 24000 },
        { "ten seconds of FLAC of open length", [&] { return flacClaiming (0, 8000, stereo (80000)); }, cut, 24000 },
        { "a second of FLAC of open length", [&] { return flacClaiming (0, 8000, mono (8000)); }, "", 8000 },
        { "FLAC claiming less than it holds", [&] { return flacClaiming (500, 8000, mono (8000)); }, "", 500 },
        { "FLAC claiming a day, holding a second", [&] { return flacClaiming (691200000, 8000, mono (8000)); }, "", 8000 },
        { "FLAC claiming two seconds, holding one", [&] { return flacClaiming (16000, 8000, mono (8000)); }, "", 8000 },
        { "FLAC with the largest metadata block", [&] { return flacWithPadding (0xffffff, mono (5000)); }, "", 5000 },
        { "FLAC of open length without frames", [&] { return flacClaiming (0, 8000, mono (0)); }, empty, -1 },
        { "WAV followed by a tag outside its RIFF",
          [&] { auto bytes = wavBytes (1, 44100, 16, 200, 200);
                // Seven bytes after the end of the RIFF, outside the size its header gives; the
                // import still keeps the 100 frames.
                bytes.append ("TAG\xff\xff\xff\xff", 7);
                return writeBytes ("a.wav", bytes); }, "", 100 },
        { "WAV without frames", [&] { return writeBytes ("a.wav", wavBytes (1, 44100, 16, 0, 0)); }, empty, -1 },
        { "text named .wav", [&] { return writeBytes ("a.wav", juce::MemoryBlock ("just some notes\n", 16)); }, unreadable, -1 },
        { "WAV named .ogg", [&] { return writeAudio ("a.ogg", juce::WavAudioFormat(), 44100, 16, mono (100)); }, unreadable, -1 },
        { "missing file", [&] { return currentTestHome().getChildFile ("missing.wav"); }, unreadable, -1 },
        { "pipe named .wav, with no writer", [&] { return namedPipe ("pipe.wav"); }, unreadable, -1 },
        { "empty file", [&] { auto file = currentTestHome().getChildFile ("a.wav"); file.create(); return file; }, unreadable, -1 },
        { "60-byte header claiming gigabytes", [&] { return writeBytes ("a.wav", wavBytes (1, 44100, 16, 0xfffffff0u, 16)); }, unreadable, -1 },
        { "header claiming 65535 channels", [&] { return writeBytes ("a.wav", wavBytes (65535, 44100, 16, 0xfffffff0u, 16)); }, unreadable, -1 },
        { "sampler chunk after the audio claiming 4 GB",
          [&] { return writeBytes ("a.wav", wavBytes (1, 44100, 16, 200, 200, chunk ("smpl", 0xfffffff0u, ""))); }, "", 100 },
        { "sampler chunk before the audio claiming 4 GB",
          [&] { return writeBytes ("a.wav", wavAround (chunk ("smpl", 0xfffffff0u, ""), {})); }, unreadable, -1 },
        { "RF64 WAV", [&] { return writeBytes ("a.wav", rf64Bytes ({})); }, "", 100 },
        { "RF64 WAV with a sampler chunk claiming 4 GB",
          [&] { return writeBytes ("a.wav", rf64Bytes (chunk ("smpl", 0xfffffff0u, ""))); }, "", 100 },
        { "RF64 WAV whose size chunk claims the largest audio data",
          [&] { return writeBytes ("a.wav", rf64Bytes ({}, std::numeric_limits<juce::int64>::max())); }, unreadable, -1 },
        { "RF64 WAV whose size chunk claims almost the largest audio data",
          [&] { return writeBytes ("a.wav", rf64Bytes ({}, std::numeric_limits<juce::int64>::max() - 9)); }, unreadable, -1 },
        { "list chunk running past the end",
          [&] { return writeBytes ("a.wav", wavBytes (1, 44100, 16, 200, 200, chunk ("LIST", 4000, "adtl"))); }, "", 100 },
        { "WAV with more chunks before its audio than any real file",
          [&] { juce::MemoryOutputStream junk;
                // 5000 empty JUNK chunks of 8 bytes each come before the format chunk; the row
                // expects such a file to be refused as unreadable.
                for (int i = 0; i < 5000; ++i)
                    junk << chunk ("JUNK", 0, "");
                return writeBytes ("a.wav", wavAround (junk.getMemoryBlock(), {})); }, unreadable, -1 },
        { "AIFF without a frame size", [&] { return writeBytes ("a.aif", aiffWithoutFrameSize()); }, unreadable, -1 },
        { "AIFF with a marker chunk counting 65535 markers in 8 bytes",
          [&] { return writeBytes ("a.aif", aiffWithChunk ("MARK", "\xff\xff\0\0\0\0\0\0", 8)); }, "", 100 },
        { "AIFF with a comment chunk counting 2 comments in 10 bytes",
          [&] { return writeBytes ("a.aif", aiffWithChunk ("COMT", "\0\x02\0\0\0\0\0\0\0\0", 10)); }, "", 100 },
        { "AIFF with a marker chunk holding its one marker",
          [&] { return writeBytes ("a.aif", aiffWithChunk ("MARK", "\0\x01\0\x01\0\0\0\0\0\0", 10)); }, "", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each row builds its file fresh and it is deleted straight after loading, so rows reusing
        // a name such as "a.wav" start clean and a failed assertion leaves nothing behind.
        const auto file = c.makeFile();
        juce::String message;
        const auto sample = load (file, message);
        file.deleteFile();

        EXPECT_EQ (message, c.message);
        if (c.framesKept < 0)
        {
            EXPECT_EQ (sample, nullptr);
            continue;
        }

        ASSERT_NE (sample, nullptr);
        EXPECT_EQ ((int) sample->samples.size(), c.framesKept);
        EXPECT_EQ (sample->name, "a");

        // The stored form must decode to the same length and rate as the sample it came from.
        const auto restored = decodeStoredSample (sample->name, sample->encoded);
        ASSERT_NE (restored, nullptr) << "the stored form decodes";
        EXPECT_EQ (restored->samples.size(), sample->samples.size());
        EXPECT_EQ (restored->sampleRate, sample->sampleRate);
    }
}

TEST (SampleFileImport, MixesChannelsToTheirAverage)
{
    const auto left = wave (600);
    const auto right = wave (600, 2.0f);
    juce::String message;

    // 32-bit float files hold the values exactly, so the average is compared exactly, built as two
    // halves added and passed through the stored form.
    const auto stereo = load (writeAudio ("s.wav", juce::WavAudioFormat(), 44100, 32, { left, right }), message);
    ASSERT_NE (stereo, nullptr);
    std::vector<float> average (left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        average[i] = left[i] / 2.0f + right[i] / 2.0f;
    EXPECT_EQ (stereo->samples, storedForm (average));

    const auto mono = load (writeAudio ("m.wav", juce::WavAudioFormat(), 44100, 32, { left }), message);
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (mono->samples, storedForm (left));

    const auto stored = load (writeAudio ("f.flac", juce::FlacAudioFormat(), 44100, 16, { left, right }), message);
    ASSERT_NE (stored, nullptr);
    // The 16-bit FLAC rounds once in the file and once in the stored form, hence two steps of
    // tolerance.
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR (stored->samples[i], left[i] / 2.0f + right[i] / 2.0f, 2.0f * oneStep) << i; // the file's steps, then the stored form's
}

TEST (SampleFileImport, CutFileFadesOverItsLastTwentyMilliseconds)
{
    // 24001 frames at 8000 Hz are 3 seconds and one frame; dropping the last value gives exactly 3
    // seconds.
    const std::vector<float> level (24001, 0.5f);
    juce::String message;

    const auto whole = load (writeAudio ("whole.wav", juce::WavAudioFormat(), 8000, 32,
                                         { std::vector<float> (level.begin(), level.end() - 1) }), message);
    ASSERT_NE (whole, nullptr);
    // What the stored form makes of 0.5, used for frames the fade must leave untouched.
    const auto half = storedForm ({ 0.5f })[0];
    EXPECT_EQ (whole->samples.back(), half) << "a file of exactly 3 seconds is not faded";

    const auto faded = load (writeAudio ("long.wav", juce::WavAudioFormat(), 8000, 32, { level }), message);
    ASSERT_NE (faded, nullptr);
    EXPECT_EQ (message, cut);

    const auto& s = faded->samples;
    const auto n = s.size();
    const auto fadeFrames = 160u; // 20 ms at 8000 Hz
    ASSERT_EQ (n, 24000u);
    // The fade falls by 1/160 a frame: frame n - 160 gets 159/160 of the level, frame n - 2 gets
    // 1/160, and the last frame gets 0.
    const auto fadeEnds = storedForm ({ 0.5f * (159.0f / 160.0f), 0.5f * (1.0f / 160.0f) });
    EXPECT_EQ (s[n - 1], 0.0f);
    EXPECT_EQ (s[n - 2], fadeEnds[1]);
    EXPECT_EQ (s[n - fadeFrames], fadeEnds[0]);
    // The frame just before the fade keeps its full level.
    EXPECT_EQ (s[n - fadeFrames - 1], half);
}

TEST (SampleFileImport, NonFiniteValuesBecomeSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const std::vector<float> left { 0.5f, nan, inf, -inf, 0.25f };
    const std::vector<float> right { 0.5f, 0.5f, -inf, 0.1f, std::numeric_limits<float>::max() };
    juce::String message;

    const auto mono = load (writeAudio ("nan.wav", juce::WavAudioFormat(), 44100, 32, { left }), message);
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (message, "");
    EXPECT_EQ (mono->samples, storedForm ({ 0.5f, 0.0f, 0.0f, 0.0f, 0.25f }));

    const auto stereo = load (writeAudio ("nan2.wav", juce::WavAudioFormat(), 44100, 32, { left, right }), message);
    ASSERT_NE (stereo, nullptr);
    // Frame by frame, each non-finite value counts as 0 before averaging: NaN with 0.5 gives 0.25,
    // infinity with minus infinity gives 0, and minus infinity with 0.1 gives 0.05.
    const auto expected = storedForm ({ 0.25f, 0.0f, 0.05f });
    EXPECT_EQ (stereo->samples[1], expected[0]);
    EXPECT_EQ (stereo->samples[2], expected[1]);
    EXPECT_EQ (stereo->samples[3], expected[2]);
    // The last frame averages 0.25 with the largest float, which must also come out finite.
    for (auto value : stereo->samples)
        EXPECT_TRUE (std::isfinite (value));
}

// A float file may hold values beyond full scale; the drum must sound the same before and after the
// project is saved and reopened.
TEST (SampleFileImport, ASampleSoundsAsTheRestoredProjectWillPlayIt)
{
    // The wave peaks at 0.8, so dividing by 0.8 makes it peak at gain; a gain of 2 is about +6
    // dBFS.
    const auto scaled = [] (float gain)
    {
        auto values = wave (2000);
        for (auto& value : values)
            value = value / 0.8f * gain;
        return values;
    };
    const std::pair<const char*, std::vector<float>> files[] = {
        { "peaks at +6 dBFS", scaled (2.0f) },
        { "peaks near the float limit", scaled (3.0e38f) },
        { "within full scale", scaled (0.7f) },
    };

    for (const auto& [label, values] : files)
    {
        SCOPED_TRACE (label);
        juce::String message;
        const auto imported = load (writeAudio ("loud.wav", juce::WavAudioFormat(), 44100, 32, { values }), message);
        ASSERT_NE (imported, nullptr);
        EXPECT_EQ (message, "");

        VantrelAudioProcessor project;
        // The sample goes into drum 0; getStateInformation on one processor and
        // setStateInformation on a fresh one stand for saving and reopening the project.
        project.setDrumSample (0, imported);
        juce::MemoryBlock state;
        project.getStateInformation (state);
        VantrelAudioProcessor reopened;
        reopened.setStateInformation (state.getData(), (int) state.getSize());

        const auto restored = reopened.getDrumSample (0);
        ASSERT_NE (restored, nullptr);
        EXPECT_EQ (restored->samples, imported->samples);
        EXPECT_EQ (restored->sampleRate, imported->sampleRate);

        // Whatever the file's peak, the imported peak must end within (0.69, 1]: the 0.7 file
        // stays near 0.7 and louder ones come no higher than full scale.
        const auto peak = juce::FloatVectorOperations::findMaximum (imported->samples.data(), (int) imported->samples.size());
        EXPECT_LE (peak, 1.0f);
        EXPECT_GT (peak, 0.69f);
    }
}

TEST (SampleFileImport, NameIsTheFileNameWithoutItsLastExtension)
{
    juce::String message;
    // Only the last extension is removed, so "Kick.dry.wav" keeps "Kick.dry".
    for (const auto& [fileName, name] : { std::pair { "Kick 01.wav", "Kick 01" }, std::pair { "Kick.dry.wav", "Kick.dry" } })
    {
        const auto sample = load (writeAudio (fileName, juce::WavAudioFormat(), 44100, 16, { wave (100) }), message);
        ASSERT_NE (sample, nullptr);
        EXPECT_EQ (sample->name, name);
    }
}

// JUCE's WAV reader parses iXML and axml chunks with a recursive XML parser, which a deep nesting drove
// off the stack; the import never shows it a metadata chunk.
TEST (SampleFileImport, MetadataChunksAreNeverParsed)
{
    // 30000 nested opening tags make a chunk of 90000 bytes, whose size is the declared size.
    const auto nesting = juce::String::repeatedString ("<a>", 30000);
    const auto deepXml = [&] (const char* type) { return chunk (type, (juce::uint32) nesting.length(), nesting.toRawUTF8()); };
    const std::pair<const char*, juce::MemoryBlock> files[] = {
        { "iXML before the audio", wavAround (deepXml ("iXML"), {}) },
        { "axml after the audio", wavAround ({}, deepXml ("axml")) },
        { "iXML after the audio of an RF64", rf64Bytes (deepXml ("iXML")) },
    };

    for (const auto& [label, bytes] : files)
    {
        SCOPED_TRACE (label);
        // Importing on the 1 MB thread means deep recursion over any of these chunks would
        // overflow the stack instead of passing unnoticed.
        const auto result = importOnSmallStack (writeBytes ("deep.wav", bytes));
        EXPECT_EQ (result.message, "");
        ASSERT_NE (result.sample, nullptr);
        EXPECT_EQ (result.sample->samples.size(), 100u);
    }
}

TEST (SampleFileImport, AiffHeaderThatMakesNoSenseIsUnreadableNotEmpty)
{
    // A header with zero frames gives the empty message, while impossible bit depths, channel
    // counts or frame counts give the unreadable message; none of them yields a sample.
    const struct
    {
        const char* label;
        juce::uint16 channels;
        juce::uint32 frames;
        juce::uint16 bits;
        juce::String message;
    } cases[] = {
        { "no frames", 1, 0, 16, empty },
        { "0 bits", 1, 100, 0, unreadable },
        { "7 bits", 1, 100, 7, unreadable },
        { "-1 channels", 0xffff, 100, 16, unreadable },
        { "0xFFFFFFFF frames", 1, 0xffffffff, 16, unreadable },
    };

    for (const auto& c : cases)
    {
        juce::String message;
        EXPECT_EQ (load (writeBytes ("a.aif", aiffBytes (c.channels, c.frames, c.bits)), message), nullptr) << c.label;
        EXPECT_EQ (message, c.message) << c.label;
    }
}

// A file of a gigabyte, most of it zeros where the header points past the audio: the import reads no
// more than its first 3 seconds take, or what it needs to refuse the file.
TEST (SampleFileImport, ReadingStopsOnceThreeSecondsAreDecidedWhateverTheFileSize)
{
    // One second of audio at 8000 Hz, so 8000 frames is the whole sound, below the 3-second limit.
    const auto second = [] { return Channels { wave (8000) }; };
    // Cut to 36 bytes, the image keeps only the RIFF header and the fmt chunk, with no data chunk
    // before the zeros.
    const auto wavHeaderOnly = [] { auto bytes = wavBytes (1, 8000, 16, 0, 0); bytes.setSize (36); return bytes; };
    const struct
    {
        const char* label;
        const char* fileName;
        std::function<juce::MemoryBlock()> start;
        juce::String message;
        int framesKept;
    } cases[] = {
        { "FLAC of open length", "a.flac", [&] { return bytesOf (flacClaiming (0, 8000, second())); }, "", 8000 },
        { "FLAC claiming a day", "a.flac", [&] { return bytesOf (flacClaiming (691200000, 8000, second())); }, "", 8000 },
        { "WAV whose RIFF takes in the zeros", "a.wav",
          [&] { return withContainerSize (bytesOf (writeAudio ("a.wav", juce::WavAudioFormat(), 8000, 16, second())), 0xfffffff0u, false); }, "", 8000 },
        { "AIFF whose FORM takes in the zeros", "a.aif",
          [&] { return withContainerSize (bytesOf (writeAudio ("a.aif", juce::AiffAudioFormat(), 8000, 16, second())), 0x7ffffff0u, true); }, "", 8000 },
        { "WAV of zeros after its format", "a.wav", [&] { return withContainerSize (wavHeaderOnly(), 0xfffffff0u, false); }, unreadable, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The case's bytes come first and zeros fill the file up to 1 GiB.
        const auto file = sparseGigabyte (c.fileName, c.start());
        const auto readBefore = bytesReadByProcess();
        juce::String message;
        const auto sample = load (file, message);
        const auto readAfter = bytesReadByProcess();
        file.deleteFile();

        EXPECT_EQ (message, c.message);
        EXPECT_EQ (sample != nullptr ? (int) sample->samples.size() : -1, c.framesKept);
        // The byte count is only checked where the system reports it.
        if (readBefore && readAfter)
        {
            // 8 << 20 is 8 MiB, far below the gigabyte that reading the whole file would take.
            EXPECT_LT (*readAfter - *readBefore, 8 << 20) << "bytes read";
        }
    }
}
