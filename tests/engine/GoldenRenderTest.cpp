#include "engine/ReferenceRender.h"
#include "engine/VoiceTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The optimised engine must sound as the engine first built: every drum model's voice and the
// standard one-minute pattern through the whole chain are rendered twice, by the engine and by the
// reference path (tests/engine/ReferenceRender.cpp, the first build's plain code kept here), and
// compared sample by sample. A render of the pattern is some 23 MB of audio, too much to keep in the
// repository; the reference path reproduces it exactly in a few seconds instead. What the two paths
// share (the recipes and the hit scheduling) is pinned by stored figures: golden-voices.csv per
// model and golden-pattern.csv per second of the pattern.
//
// Tolerances, for every render: no sample differs from the reference by 1e-3 (-60 dBFS) or more, and
// the RMS of the difference is at least 80 dB below the RMS of the reference.

namespace
{
constexpr double largestDifference = 1.0e-3;
constexpr double differenceBelowReferenceDb = 80.0;
constexpr double rate = 48000.0;

struct Comparison
{
    double largest = 0.0, differenceSquares = 0.0, referenceSquares = 0.0;

    void add (float actual, float expected)
    {
        const double difference = (double) actual - (double) expected;
        largest = std::max (largest, std::abs (difference));
        differenceSquares += difference * difference;
        referenceSquares += (double) expected * expected;
    }

    // How far the difference lies below the reference, in dB (large when they are equal).
    double belowReferenceDb() const
    {
        if (differenceSquares == 0.0)
            return 400.0;
        return 10.0 * std::log10 (referenceSquares / differenceSquares);
    }

    bool withinTolerance() const
    {
        return largest < largestDifference && belowReferenceDb() >= differenceBelowReferenceDb;
    }
};

std::ostream& operator<< (std::ostream& out, const Comparison& c)
{
    return out << "largest difference " << c.largest << ", difference " << c.belowReferenceDb()
               << " dB below the reference";
}

struct VoiceControls
{
    float tune, decay, p3, p4, velocity;
};

// The golden figures' setting and one at the long, bright, detuned end of every control.
constexpr VoiceControls voiceControls[] = { { 0.0f, 0.5f, 0.5f, 0.5f, 0.9f }, { 7.0f, 1.0f, 1.0f, 0.0f, 0.6f } };
} // namespace

TEST (GoldenRender, EveryDrumModelSoundsAsTheReference)
{
    const int longestVoice = (int) (4.6 * rate);

    for (int drum = 0; drum < numDrums; ++drum)
        for (int model = 0; model < getModelNames (drum).size(); ++model)
            for (const auto& controls : voiceControls)
            {
                VoiceEngine engine (rate);
                engine.setDrum (drum, { { "TUNE", controls.tune }, { "DECAY", controls.decay }, { "P3", controls.p3 },
                                        { "P4", controls.p4 }, { "MODEL", (float) model }, { "SMODE", 0.0f } });
                engine.hit (drum, controls.velocity);
                DrumVoice referenceVoice = engine.voice (2 * drum);

                // The reference first: it tells how long the voice lasts.
                std::vector<float> expected ((size_t) longestVoice, 0.0f);
                reference::addVoiceTo (referenceVoice, expected.data(), longestVoice);
                const int length = std::min (longestVoice, referenceVoice.age + VoiceEngine::blockSize);
                const auto rendered = engine.render (drum, length);

                Comparison comparison;
                for (size_t i = 0; i < (size_t) length; ++i)
                    comparison.add (rendered[i], expected[i]);
                EXPECT_TRUE (comparison.withinTolerance())
                    << drumIdPrefixes[drum] << " " << getModelNames (drum)[model] << " at DECAY " << controls.decay
                    << ": " << comparison;
                EXPECT_FALSE (engine.voice (2 * drum).active) << "the voice outlives the reference";
            }
}

namespace
{
// The standard benchmark's settings: factory kit 0, every drum sending to both effects, the whole
// master chain on, humanize off.
void setBenchmarkMix (ProcessorHarness& harness)
{
    harness.processor->setCurrentProgram (0);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        harness.set (makeParamId (drum, "REV"), 0.3f);
        harness.set (makeParamId (drum, "DLY"), 0.2f);
    }
    for (auto [id, value] : { std::pair { "DRIVE", 0.3f }, { "PUNCH", 0.4f }, { "TAPE", 0.3f }, { "GRIT", 0.1f },
                              { "EQ_LOW", 3.0f }, { "EQ_MID", -2.0f }, { "EQ_HIGH", 2.0f }, { "REV_RETURN", 0.5f },
                              { "DLY_RETURN", 0.5f } })
        harness.set (id, value);
}

// The pattern's note-ons as sample positions at the given rate, the way vantrel-host places them.
std::vector<std::pair<juce::int64, juce::MidiMessage>> loadPattern()
{
    juce::FileInputStream stream (juce::File (VANTREL_BENCH_MIDI));
    juce::MidiFile file;
    if (! stream.openedOk() || ! file.readFrom (stream))
        return {};
    file.convertTimestampTicksToSeconds();

    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;
    for (int track = 0; track < file.getNumTracks(); ++track)
        for (auto* event : *file.getTrack (track))
            if (event->message.isNoteOnOrOff())
                events.emplace_back (std::llround (event->message.getTimeStamp() * rate), event->message);
    std::stable_sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    return events;
}

struct SecondFigures
{
    double rms[2] {}, peak[2] {};
};
} // namespace

TEST (GoldenRender, ThePatternThroughTheWholeChainSoundsAsTheReference)
{
    constexpr int blockSize = 512;
    const auto pattern = loadPattern();
    ASSERT_GT (pattern.size(), 1000u);

    ProcessorHarness harness (rate, blockSize);
    setBenchmarkMix (harness);
    reference::Chain chain (*harness.processor, rate, blockSize);

    const auto length = (juce::int64) (61.0 * rate);
    juce::AudioBuffer<float> engineBlock (2, blockSize), referenceBlock (2, blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;
    Comparison comparison;
    std::vector<SecondFigures> seconds ((size_t) (length / (juce::int64) rate));

    for (juce::int64 start = 0; start < length; start += blockSize)
    {
        const int n = (int) std::min ((juce::int64) blockSize, length - start);
        midi.clear();
        for (; nextEvent < pattern.size() && pattern[nextEvent].first < start + n; ++nextEvent)
            midi.addEvent (pattern[nextEvent].second, (int) (pattern[nextEvent].first - start));

        engineBlock.setSize (2, n, false, false, true);
        referenceBlock.setSize (2, n, false, false, true);
        auto midiCopy = midi;
        harness.processor->processBlock (engineBlock, midiCopy);
        chain.process (referenceBlock, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float expected = referenceBlock.getSample (c, i);
                comparison.add (engineBlock.getSample (c, i), expected);
                auto& second = seconds[std::min (seconds.size() - 1, (size_t) ((start + i) / (juce::int64) rate))];
                second.rms[c] += (double) expected * expected / rate;
                second.peak[c] = std::max (second.peak[c], (double) std::abs (expected));
            }
    }
    EXPECT_TRUE (comparison.withinTolerance()) << comparison;
    ASSERT_GT (comparison.referenceSquares, 0.0);
    std::cout << "pattern: " << comparison << std::endl;

    // The reference itself must still be the recorded sound.
    const auto goldenFile = juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("golden-pattern.csv");
    if (juce::SystemStats::getEnvironmentVariable ("VANTREL_UPDATE_GOLDEN", {}) == "1")
    {
        juce::StringArray lines { "second,rmsLeft,rmsRight,peakLeft,peakRight" };
        for (size_t s = 0; s < seconds.size(); ++s)
            lines.add (juce::String ((int) s) + "," + juce::String (std::sqrt (seconds[s].rms[0]), 7) + ","
                       + juce::String (std::sqrt (seconds[s].rms[1]), 7) + "," + juce::String (seconds[s].peak[0], 7)
                       + "," + juce::String (seconds[s].peak[1], 7));
        goldenFile.replaceWithText (lines.joinIntoString ("\n") + "\n");
        GTEST_SKIP() << "rewrote " << goldenFile.getFullPathName();
    }

    juce::StringArray lines;
    lines.addLines (goldenFile.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), (int) seconds.size() + 1) << "missing or stale " << goldenFile.getFullPathName();

    // Per second, a peak moves by no more than the largest sample difference, and the RMS values of
    // the seconds move together by no more than the RMS of the difference (Minkowski).
    double rmsShiftSquares = 0.0;
    const double overallRms = std::sqrt (comparison.referenceSquares / (double) (2 * length));
    for (size_t s = 0; s < seconds.size(); ++s)
    {
        juce::StringArray fields;
        fields.addTokens (lines[(int) s + 1], ",", {});
        for (int c = 0; c < 2; ++c)
        {
            const double rms = std::sqrt (seconds[s].rms[c]);
            rmsShiftSquares += juce::square (rms - fields[1 + c].getDoubleValue()) / (double) (2 * seconds.size());
            EXPECT_NEAR (seconds[s].peak[c], fields[3 + c].getDoubleValue(), largestDifference) << "second " << s;
        }
    }
    EXPECT_LE (std::sqrt (rmsShiftSquares), overallRms * std::pow (10.0, -differenceBelowReferenceDb / 20.0));
}
