/*
 * Tests the sample view in its parts. makeWaveformOverview reduces a sample to 360 min/max columns
 * scaled to its peak. The view paints those columns as bars, grey before the start marker and teal
 * after it, and dims them while the sample is not heard. With no sample it paints a hint, and with
 * an empty sample it paints a caption. Pixel checks read colours from snapshots of the component
 * at fixed sizes.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
// Builds sample data from raw values; the default name and rate are the ones the caption checks
// below expect.
std::shared_ptr<const SampleData> sampleOf (std::vector<float> values, const juce::String& name = "Kick 01",
                                            double rate = 44100.0)
{
    auto sample = std::make_shared<SampleData>();
    sample->samples = std::move (values);
    sample->sampleRate = rate;
    sample->name = name;
    return sample;
}

// 720 frames alternating between full scale up and down: every column spans -1 to 1.
std::vector<float> squareWave()
{
    std::vector<float> values (720);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i % 2 == 0 ? 1.0f : -1.0f;
    return values;
}

// Colours the tests expect in snapshots: background wherever nothing is painted, and the grey of
// bars before the start marker.
const juce::Colour background (0xff141416);
const juce::Colour beforeStart (0xff5a5d63);

// Counts pixels that differ in any way from the colour; a region with text or bars gives a large
// count, an empty one gives 0.
int pixelsOtherThan (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) != colour ? 1 : 0;
    return count;
}
} // namespace

TEST (SampleView, OverviewHas360ColumnsScaledToThePeak)
{
    struct Case
    {
        const char* label;
        std::vector<float> values;
        std::function<void (const std::vector<OverviewColumn>&)> check;
    };

    // ramp runs from 0.01 to 1.00; halfSine is non-zero only in its first 3600 frames; mixed is
    // silent except at two frames; quiet is 0.005 throughout.
    std::vector<float> ramp (100), halfSine (7200, 0.0f), mixed (1000, 0.0f), quiet (500, 0.005f);
    for (size_t j = 0; j < ramp.size(); ++j)
        ramp[j] = (float) (j + 1) / 100.0f;
    for (size_t j = 0; j < halfSine.size() / 2; ++j)
        halfSine[j] = 0.5f * std::sin (0.7f * (float) j);
    mixed[10] = -0.5f;
    mixed[900] = 0.25f;

    const Case cases[] {
        { "100 frames: one frame per column, neighbours repeating frames", ramp, [] (const auto& columns)
          {
              for (size_t i = 0; i < columns.size(); ++i)
                  EXPECT_FLOAT_EQ (columns[i].max, (float) ((i * 100) / 360 + 1) / 100.0f) << i;
          } },
        { "a sine over the first half", halfSine, [] (const auto& columns)
          {
              for (size_t i = 0; i < 180; ++i)
                  EXPECT_TRUE (columns[i].max > 0.8f && columns[i].min < -0.8f) << i;
              for (size_t i = 180; i < 360; ++i)
                  EXPECT_TRUE (columns[i].max == 0.0f && columns[i].min == 0.0f) << i;
          } },
        { "values between -0.5 and 0.25 are scaled by 0.5", mixed, [] (const auto& columns)
          {
              // The largest magnitude is 0.5, so every value doubles. Frame 10 falls in column 3
              // (10*360/1000 = 3.6) as -1, and frame 900 in column 324 as 0.5.
              EXPECT_FLOAT_EQ (columns[3].min, -1.0f);
              EXPECT_FLOAT_EQ (columns[324].max, 0.5f);
          } },
        { "silence stays flat", std::vector<float> (300, 0.0f), [] (const auto& columns)
          {
              for (const auto& column : columns)
                  EXPECT_TRUE (column.min == 0.0f && column.max == 0.0f);
          } },
        { "a quiet sample is scaled up 100 times at most", quiet, [] (const auto& columns)
          {
              // 0.005 raised by the cap of 100 reaches only 0.5. The column's min stays 0 even
              // though every value in it is positive.
              EXPECT_FLOAT_EQ (columns[0].max, 0.5f);
              EXPECT_FLOAT_EQ (columns[0].min, 0.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto columns = makeWaveformOverview (c.values);
        ASSERT_EQ (columns.size(), 360u);
        c.check (columns);
    }
    // An empty sample gives no columns at all, not 360 flat ones.
    EXPECT_TRUE (makeWaveformOverview ({}).empty());
}

TEST (SampleView, BarsAreGreyBeforeTheStartMarkerTealAfterItAndDimmedWhileTheSampleIsNotHeard)
{
    // 720 px wide, each column 2 px with a 1.5 px bar: column i covers pixel 2i whole.
    SampleView view;
    // At 720 px each column gets 2 px, so column i starts at pixel 2i: pixel 358 lies in column
    // 179 and pixel 362 in column 181.
    view.setSize (720, 54);
    view.setSample (sampleOf (squareWave()));
    ASSERT_EQ (view.overview.size(), 360u);

    // At this start position the marker is expected at pixel 360, between the two probed columns.
    view.startPosition = 1.0f;   // the marker stands in the middle
    auto image = snapshotOf (view);
    EXPECT_EQ (image.getPixelAt (358, 27), beforeStart) << "column 179";
    EXPECT_EQ (image.getPixelAt (362, 27), Palette::teal) << "column 181";
    EXPECT_EQ (image.getPixelAt (360, 27), Palette::text) << "the marker";
    EXPECT_EQ (image.getPixelAt (362, 5), Palette::teal) << "bars reach from 4 px below the top";
    EXPECT_EQ (image.getPixelAt (362, 51), background) << "to 4 px above the bottom";

    view.sampleActive = false;
    image = snapshotOf (view);
    // Dimmed bars are compared with their colour at 45% alpha over the background; a distance of
    // up to 6 allows for rounding in the blend.
    EXPECT_LE (colourDistance (image.getPixelAt (358, 27), background.overlaidWith (beforeStart.withAlpha (0.45f))), 6);
    EXPECT_LE (colourDistance (image.getPixelAt (362, 27), background.overlaidWith (Palette::teal.withAlpha (0.45f))), 6);
    EXPECT_EQ (image.getPixelAt (360, 27), Palette::text) << "the marker keeps its strength";

    view.startPosition = 0.0f;
    view.sampleActive = true;
    // With the start at 0, even column 1 (pixel 2) counts as after the marker.
    EXPECT_EQ (snapshotOf (view).getPixelAt (2, 27), Palette::teal) << "every column plays from the start";
}

TEST (SampleView, WithoutASampleShowsTheHintAndAnEmptySampleItsCaption)
{
    SampleView view;
    view.setSize (440, 54);
    const auto hint = snapshotOf (view);
    // Pixel (200, 50) lies below the hint text, so it must stay background.
    EXPECT_EQ (hint.getPixelAt (200, 50), background);
    EXPECT_GT (pixelsOtherThan (hint.getClippedImage ({ 12, 4, 416, 46 }), background), 300) << "the two-line hint";

    view.setSample (sampleOf ({}, "Nothing"));
    EXPECT_TRUE (view.overview.empty());
    const auto empty = snapshotOf (view);
    EXPECT_EQ (empty.getPixelAt (0, 27), Palette::text) << "the marker at the start";
    // An empty sample still draws the marker at x 0 and its caption, but the middle region holds
    // neither bars nor the hint.
    EXPECT_EQ (pixelsOtherThan (empty.getClippedImage ({ 100, 20, 300, 30 }), background), 0) << "no bars, no hint";
    EXPECT_GT (pixelsOtherThan (empty.getClippedImage ({ 6, 3, 80, 12 }), background), 20) << "the caption";

    // 19845 frames at 44100 Hz last 0.45 s. A rate of 0 must still produce a readable "0.00 s".
    EXPECT_EQ (sampleCaption (*sampleOf (std::vector<float> (19845), "Kick 01")), "Kick 01   0.45 s");
    EXPECT_EQ (sampleCaption (*sampleOf (std::vector<float> (100), "Odd", 0.0)), "Odd   0.00 s");

    // Passing nullptr clears both the sample and its overview.
    view.setSample (nullptr);
    EXPECT_EQ (view.sample, nullptr);
    EXPECT_TRUE (view.overview.empty());
}
