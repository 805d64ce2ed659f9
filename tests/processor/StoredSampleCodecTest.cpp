/*
 * Exercises the codec that stores drum samples as Base64 FLAC text. encodeSampleAsFlac turns mono
 * float frames and a rate into text, and decodeStoredSample turns a name and a text back into a
 * SampleData holding frames, rate, name and the text it keeps. Local helpers build ramps, seeded
 * noise, stereo streams from JUCE's own FLAC writer, and streams whose header claims a different
 * frame count. The tests cover the size bound, agreement with JUCE's 16-bit writer, re-encoding of
 * oversized text, name cutting, round-trip precision, the 3.5-second limit, tampered headers,
 * malformed text and refused rates.
 */
#include "processor/StoredSampleCodec.h"
#include "support/StoredFlacText.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// This is one step of 16-bit audio; the codec writes 16-bit samples, so a round trip may move each
// frame by at most this much.
constexpr float oneStep = 1.0f / 32768.0f;

std::vector<float> ramp (std::size_t numFrames, float from = -0.9f, float to = 0.9f)
{
    std::vector<float> values (numFrames);
    for (std::size_t i = 0; i < numFrames; ++i)
        values[i] = from + (to - from) * (float) i / (float) std::max<std::size_t> (numFrames - 1, 1);
    return values;
}

juce::MemoryBlock fromBase64 (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    // A failed conversion is recorded against the test, but the function still returns whatever
    // bytes were written.
    EXPECT_TRUE (juce::Base64::convertFromBase64 (bytes, text));
    return bytes.getMemoryBlock();
}

juce::String toBase64 (const juce::MemoryBlock& bytes) { return juce::Base64::toBase64 (bytes.getData(), bytes.getSize()); }

// Rewrites the frame count in the STREAMINFO block, which JUCE's writer puts first in the stream.
juce::String withClaimedFrames (const juce::String& encoded, juce::uint64 frames)
{
    auto bytes = fromBase64 (encoded);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // In FLAC's STREAMINFO, after the four-byte marker, the block header and the block and frame
    // sizes, the 36-bit total frame count starts in the low four bits of byte 21 and fills bytes
    // 22 to 25. The mask keeps the high four bits, which belong to the bits-per-sample field. A
    // claim of 0xfffffffff sets that nibble and all four bytes to ones.
    data[21] = (juce::uint8) ((data[21] & 0xf0) | ((frames >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        data[22 + i] = (juce::uint8) (frames >> (8 * (3 - i)));
    return toBase64 (bytes);
}

juce::String encodeStereoFlac (const std::vector<float>& left, const std::vector<float>& right, double rate)
{
    juce::MemoryBlock bytes;
    {
        // Once created, the writer owns the stream, which is why it is released below. The inner
        // scope destroys the writer, so the FLAC stream is finished in bytes before they are
        // turned into Base64.
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        stream.release();
        const float* const channels[] = { left.data(), right.data() };
        EXPECT_TRUE (writer->writeFromFloatArrays (channels, 2, (int) left.size()));
    }
    return toBase64 (bytes);
}
} // namespace

namespace
{
std::vector<float> noise (std::size_t numFrames)
{
    // The generator is seeded with the length, so noise (n) gives the same values on every call;
    // the values fall in [-0.9, 0.9).
    juce::Random random (numFrames);
    std::vector<float> values (numFrames);
    for (auto& value : values)
        value = random.nextFloat() * 1.8f - 0.9f;
    return values;
}
} // namespace

TEST (StoredSampleCodec, OwnTextStaysWithinTheBoundOfItsFrames)
{
    // The lengths lie around 4096 frames. The rates run up to 1048575, the largest rate a FLAC
    // stream's 20-bit field can state, and include an uneven 96001.
    for (const std::size_t frames : { 1, 4095, 4097, 100000 })
        for (const double rate : { 8000.0, 96001.0, 655350.0, 1048575.0 })
        {
            const auto text = encodeSampleAsFlac (noise (frames), rate);
            ASSERT_TRUE (text.isNotEmpty()) << rate;
            EXPECT_LE ((juce::int64) text.getNumBytesAsUTF8(), maxEncodedSampleTextBytes ((juce::int64) frames)) << frames << " at " << rate;
        }
}

// Where JUCE's FLAC writer takes the rate, the text is the very one it writes at 16 bits, so that texts
// and results made by earlier versions stay as they are.
TEST (StoredSampleCodec, TextIsTheOneOfJucesWriterWhereThatTakesTheRate)
{
    const std::pair<const char*, std::vector<float>> sounds[] = {
        { "noise", noise (100000) },
        { "ramp", ramp (4097) },
        { "beyond full scale", ramp (3000, -1.5f, 1.5f) },
        { "silence", std::vector<float> (5000) },
        { "one frame", { 0.25f } },
        { "no frames", {} },
    };

    // Fractional, common and extreme rates are each paired with noisy, clipping, silent, one-frame
    // and empty audio; the comparison is of exact text, not decoded sound.
    for (const double rate : { 8000.0, 44100.0, 44100.7, 48000.0, 65535.0, 96000.0, 655350.0 })
        for (const auto& [label, audio] : sounds)
            EXPECT_TRUE (encodeSampleAsFlac (audio, rate) == storedFlacText (audio, rate, 16)) << label << " at " << rate;
}

// A text beyond what the plug-in's own encoding of its frames needs is stored as that encoding, and the
// sample plays what that encoding gives back; any other text is kept byte for byte.
TEST (StoredSampleCodec, TextFarBeyondTheOwnEncodingIsEncodedAgain)
{
    const auto audio = noise (100000);
    // The third field says whether decodeStoredSample keeps the text as given; false means it
    // stored its own encoding instead.
    const std::tuple<const char*, juce::String, bool> cases[] = {
        { "own encoding", encodeSampleAsFlac (audio, 48000.0), true },
        { "small padding block", storedTextWithPadding (audio, 48000.0, 4096), true },
        { "24-bit ramp", storedFlacText (ramp (100000), 48000.0, 24), true },
        { "16 MiB padding block", storedTextWithPadding (audio, 48000.0, (1u << 24) - 1), false },
        { "24-bit noise", storedFlacText (audio, 48000.0, 24), false },
    };

    for (const auto& [label, text, kept] : cases)
    {
        SCOPED_TRACE (label);
        const auto sample = decodeStoredSample ("hat", text);
        ASSERT_NE (sample, nullptr);
        EXPECT_EQ (sample->name, "hat");
        EXPECT_EQ (sample->sampleRate, 48000.0);
        EXPECT_EQ (sample->encoded == text, kept);
        EXPECT_LE ((juce::int64) sample->encoded.getNumBytesAsUTF8(), maxEncodedSampleTextBytes ((juce::int64) audio.size()));

        // Decoding the kept text again must give the same text and frames, so a sample that is
        // saved and reloaded plays the same.
        const auto again = decodeStoredSample ("hat", sample->encoded);
        ASSERT_NE (again, nullptr);
        EXPECT_EQ (again->encoded, sample->encoded);
        EXPECT_EQ (again->samples, sample->samples) << "plays as it comes back";
    }
}

TEST (StoredSampleCodec, ANameLongerThanAFileNameIsCut)
{
    const auto text = encodeSampleAsFlac (ramp (300), 44100.0);
    // A name of exactly maxStoredSampleNameCharacters multi-byte characters is kept whole, so the
    // limit counts characters, not UTF-8 bytes; one character more is cut back to that length.
    const auto fileName = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\xa5\x81"), maxStoredSampleNameCharacters);
    EXPECT_EQ (decodeStoredSample (fileName, text)->name, fileName);
    EXPECT_EQ (decodeStoredSample (fileName + "x", text)->name, fileName);
}

TEST (StoredSampleCodec, RoundTripKeepsEveryFrameWithinOneStep)
{
    auto values = ramp (5000);
    // Full scale, then values beyond it, which come back clamped to ±1, as the jlimit in the check
    // shows.
    values[10] = 1.0f;
    values[11] = -1.0f;
    values[12] = 1.7f;
    values[13] = -3.0f;

    const auto text = encodeSampleAsFlac (values, 44100.0);
    ASSERT_TRUE (text.isNotEmpty());
    EXPECT_FALSE (text.containsAnyOf (" \r\n\t"));

    const auto sample = decodeStoredSample ("snare", text);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, "snare");
    EXPECT_EQ (sample->sampleRate, 44100.0);
    ASSERT_EQ (sample->samples.size(), values.size());

    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (sample->samples[i], juce::jlimit (-1.0f, 1.0f, values[i]), oneStep) << i;
}

TEST (StoredSampleCodec, DecodedSampleKeepsItsTextByteForByte)
{
    const auto text = encodeSampleAsFlac (ramp (300), 48000.0);
    const auto sample = decodeStoredSample ("clap", text);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->encoded.toStdString(), text.toStdString());
    EXPECT_EQ (sample->sampleRate, 48000.0);
}

TEST (StoredSampleCodec, AcceptsUpToThreeAndAHalfSecondsAtTheStreamRate)
{
    // That is 154350 frames at 44100 Hz, and 28000 at 8000 Hz below; one frame more is refused in
    // both cases.
    const auto limit = (std::size_t) (44100.0 * 3.5);
    EXPECT_NE (decodeStoredSample ("at limit", encodeSampleAsFlac (ramp (limit), 44100.0)), nullptr);
    EXPECT_EQ (decodeStoredSample ("one more", encodeSampleAsFlac (ramp (limit + 1), 44100.0)), nullptr);

    const auto limitAt8000 = (std::size_t) (8000.0 * 3.5);
    EXPECT_NE (decodeStoredSample ("at limit", encodeSampleAsFlac (ramp (limitAt8000), 8000.0)), nullptr);
    EXPECT_EQ (decodeStoredSample ("one more", encodeSampleAsFlac (ramp (limitAt8000 + 1), 8000.0)), nullptr);
}

TEST (StoredSampleCodec, HeaderCannotTalkTheDecoderPastTheLimit)
{
    const auto shortText = encodeSampleAsFlac (ramp (1000), 44100.0);
    const auto longText = encodeSampleAsFlac (ramp (200000), 44100.0);

    // A header claiming the largest 36-bit count over 1000 real frames gives no sample at all,
    // rather than a read toward that claim.
    EXPECT_EQ (decodeStoredSample ("huge claim", withClaimedFrames (shortText, 0xfffffffffull)), nullptr);
    // A claimed count of 0 marks the length as unknown, so the real frames decide, and 200000
    // frames exceed the 154350-frame limit.
    EXPECT_EQ (decodeStoredSample ("unknown length, too long", withClaimedFrames (longText, 0)), nullptr);

    const auto unknownLength = decodeStoredSample ("unknown length", withClaimedFrames (shortText, 0));
    ASSERT_NE (unknownLength, nullptr);
    EXPECT_EQ (unknownLength->samples.size(), 1000u);

    const auto shortClaim = decodeStoredSample ("short claim", withClaimedFrames (shortText, 600));
    ASSERT_NE (shortClaim, nullptr);
    EXPECT_EQ (shortClaim->samples.size(), 600u) << "reads what the header announces, as JUCE's reader does";
}

TEST (StoredSampleCodec, MalformedTextGivesNoSample)
{
    juce::String text;
    // Lengths are tried until the Base64 ends in padding, so dropping the last character below
    // removes an = and leaves malformed text.
    for (std::size_t frames = 100; ! text.endsWith ("="); ++frames)
        text = encodeSampleAsFlac (ramp (frames), 44100.0);
    ASSERT_NE (decodeStoredSample ("valid", text), nullptr);

    const auto middle = text.length() / 2;
    // Whitespace or a minus inside the text is refused rather than skipped, and a valid FLAC
    // stream with no frames gives no sample either.
    const std::pair<const char*, juce::String> cases[] = {
        { "empty", {} },
        { "line break", text.substring (0, middle) + "\n" + text.substring (middle) },
        { "blank", text.substring (0, middle) + " " + text.substring (middle) },
        { "minus", text.substring (0, middle) + "-" + text.substring (middle) },
        { "final = left off", text.dropLastCharacters (1) },
        { "= too early", "A=AA" + text },
        { "Base64 but not FLAC", toBase64 (juce::MemoryBlock (400, true)) },
        { "FLAC without frames", encodeSampleAsFlac ({}, 44100.0) },
    };

    for (const auto& [label, bad] : cases)
        EXPECT_EQ (decodeStoredSample ("bad", bad), nullptr) << label;
}

TEST (StoredSampleCodec, StereoStreamGivesItsFirstChannel)
{
    const auto left = ramp (2000, -0.5f, 0.5f);
    const auto right = ramp (2000, 0.8f, -0.8f);
    // Only the left channel comes back; the right channel runs the other way, so a mix or the
    // wrong channel would fail the checks.
    const auto sample = decodeStoredSample ("stereo", encodeStereoFlac (left, right, 96000.0));

    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->sampleRate, 96000.0);
    ASSERT_EQ (sample->samples.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR (sample->samples[i], left[i], oneStep) << i;
}

TEST (StoredSampleCodec, RateTheWriterRefusesGivesNoText)
{
    // Zero, negative and NaN rates, and rates beyond what the 20-bit field holds, give empty text
    // instead of a stream.
    EXPECT_TRUE (encodeSampleAsFlac (ramp (100), 0.0).isEmpty());
    EXPECT_TRUE (encodeSampleAsFlac (ramp (100), -44100.0).isEmpty());
    EXPECT_TRUE (encodeSampleAsFlac (ramp (100), std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE (encodeSampleAsFlac (ramp (100), 1048576.0).isEmpty()) << "more than a stream can state";
    EXPECT_TRUE (encodeSampleAsFlac (ramp (100), 2.0e6).isEmpty());
}
