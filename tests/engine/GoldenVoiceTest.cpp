/*
 * Renders each drum model once with fixed controls and velocity 0.9, reduces the audio to RMS,
 * peak and early mean magnitude, and compares these with the stored CSV within a relative
 * tolerance. With VANTREL_UPDATE_GOLDEN=1 the same renders rewrite the file and the test is
 * skipped, so writing and checking share renderModel and keyFor. Lines are matched by drum prefix
 * and model name, and the final count fails if the file holds rows for models that are not
 * checked.
 */
#include "engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

// A short reference render of every drum model, kept as figures in tests/data/golden-voices.csv, so
// that a change of sound is always a conscious one. After an intended change, regenerate the file
// with VANTREL_UPDATE_GOLDEN=1 and review its diff.

namespace
{
constexpr double goldenRate = 48000.0;
// 12000 samples is a quarter of a second at 48 kHz.
constexpr int goldenLength = 12000;
constexpr double relativeTolerance = 1.0e-4;

struct Figures
{
    double rms = 0, peak = 0, early = 0;   // early: mean magnitude of the first 480 samples
};

Figures renderModel (int drum, int model)
{
    VoiceEngine engine (goldenRate);
    engine.setDrum (drum, { { "TUNE", 0.0f }, { "DECAY", 0.5f }, { "P3", 0.5f }, { "P4", 0.5f },
                            { "MODEL", (float) model }, { "SMODE", 0.0f } });
    engine.hit (drum, 0.9f);
    const auto audio = engine.render (drum, goldenLength);

    Figures figures;
    for (size_t i = 0; i < audio.size(); ++i)
    {
        figures.rms += (double) audio[i] * audio[i];
        figures.peak = std::max (figures.peak, (double) std::abs (audio[i]));
        // The first 480 samples are 10 ms at 48 kHz; dividing each term by 480 builds the mean as
        // it goes.
        if (i < 480)
            figures.early += std::abs (audio[i]) / 480.0;
    }
    figures.rms = std::sqrt (figures.rms / (double) audio.size());
    return figures;
}

juce::String keyFor (int drum, int model)
{
    return juce::String (drumIdPrefixes[drum]) + "," + getModelNames (drum)[model];
}

// The tolerance is relative to the recorded value but never tighter than 1e-4 * 1e-3 = 1e-7
// absolute, so figures near zero are not held to exact equality.
bool near (double actual, double expected)
{
    return std::abs (actual - expected) <= relativeTolerance * std::max (1.0e-3, std::abs (expected));
}
} // namespace

TEST (GoldenVoices, EveryModelSoundsAsRecorded)
{
    const auto goldenFile = juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("golden-voices.csv");
    juce::StringArray lines;

    if (juce::SystemStats::getEnvironmentVariable ("VANTREL_UPDATE_GOLDEN", {}) == "1")
    {
        lines.add ("drum,model,rms,peak,early");
        for (int drum = 0; drum < numDrums; ++drum)
            for (int model = 0; model < getModelNames (drum).size(); ++model)
            {
                const auto f = renderModel (drum, model);
                lines.add (keyFor (drum, model) + "," + juce::String (f.rms, 9) + "," + juce::String (f.peak, 9) + ","
                           + juce::String (f.early, 9));
            }
        goldenFile.replaceWithText (lines.joinIntoString ("\n") + "\n");
        GTEST_SKIP() << "rewrote " << goldenFile.getFullPathName();
    }

    lines.addLines (goldenFile.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_GT (lines.size(), 1) << "missing " << goldenFile.getFullPathName();

    int checked = 0;
    for (int drum = 0; drum < numDrums; ++drum)
        for (int model = 0; model < getModelNames (drum).size(); ++model)
        {
            const auto key = keyFor (drum, model);
            juce::StringArray fields;
            for (const auto& line : lines)
                if (line.startsWith (key + ","))
                    fields.addTokens (line, ",", {});
            // A missing line leaves fields empty, and two lines with the same key would give 10
            // fields, so both cases fail here.
            ASSERT_EQ (fields.size(), 5) << key << " has no golden figures";

            const auto f = renderModel (drum, model);
            EXPECT_TRUE (near (f.rms, fields[2].getDoubleValue())) << key << " rms " << f.rms << " recorded " << fields[2];
            EXPECT_TRUE (near (f.peak, fields[3].getDoubleValue())) << key << " peak " << f.peak << " recorded " << fields[3];
            EXPECT_TRUE (near (f.early, fields[4].getDoubleValue())) << key << " early " << f.early << " recorded " << fields[4];
            ++checked;
        }
    // Every line after the header must have matched exactly one model.
    EXPECT_EQ (checked, lines.size() - 1);
}
