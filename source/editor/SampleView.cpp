/*
 * Draws a drum's sample as a waveform overview with a start marker and a caption. setSample stores
 * the shared sample, builds the column overview once and repaints. paint only reads that overview
 * together with startPosition and sampleActive, which the owner sets. With no sample, a hint is
 * drawn instead.
 */
#include "editor/SampleView.h"

#include "editor/Palette.h"

#include <algorithm>

namespace
{
constexpr std::uint64_t overviewColumns = 360;
constexpr float smallestPeak = 0.01f;
constexpr float dimmedAlpha = 0.45f;

const juce::Colour background { 0xff141416 };
const juce::Colour hintGrey { 0xff8a8d93 };
const juce::Colour beforeStart { 0xff5a5d63 };

const char* const noSampleHint = "No sample for this drum. Click LOAD SAMPLE, or drop a WAV, AIFF or FLAC file on the drum.";
} // namespace

std::vector<OverviewColumn> makeWaveformOverview (const std::vector<float>& samples)
{
    std::vector<OverviewColumn> columns;
    const std::uint64_t n = samples.size();
    if (n == 0)
        return columns;

    columns.reserve ((size_t) overviewColumns);
    for (std::uint64_t i = 0; i < overviewColumns; ++i)
    {
        // 64-bit products keep i * n from overflowing on long samples. Each column covers frames
        // first to end - 1 and at least one frame: with n = 1000, column 0 takes frames 0 and 1,
        // and column 1 takes frames 2 to 4. With fewer frames than columns, one frame fills
        // several columns.
        const auto first = (i * n) / overviewColumns;
        const auto end = std::min (n, std::max (first + 1, ((i + 1) * n) / overviewColumns));
        OverviewColumn column;
        for (auto j = first; j < end; ++j)
        {
            column.min = std::min (samples[(size_t) j], column.min);
            column.max = std::max (samples[(size_t) j], column.max);
        }
        columns.push_back (column);
    }

    // The overview is normalised by the largest absolute value, but by no less than 0.01.
    // Near-silence is then not stretched to full height, and silence never divides by zero. A peak
    // of 0.5 doubles every column.
    auto peak = smallestPeak;
    for (const auto& column : columns)
        peak = std::max ({ peak, -column.min, column.max });

    for (auto& column : columns)
    {
        column.min /= peak;
        column.max /= peak;
    }
    return columns;
}

juce::String sampleCaption (const SampleData& sample)
{
    // A zero or negative rate gives 0 s rather than dividing by it; 96000 frames at 48000 Hz read
    // "2.00 s".
    const auto seconds = sample.sampleRate > 0.0 ? (double) sample.samples.size() / sample.sampleRate : 0.0;
    return sample.name + "   " + juce::String (seconds, 2) + " s";
}

void SampleView::setSample (std::shared_ptr<const SampleData> newSample)
{
    sample = std::move (newSample);
    overview = sample != nullptr ? makeWaveformOverview (sample->samples) : std::vector<OverviewColumn> {};
    repaint();
}

void SampleView::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (background);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 4.0f);

    if (sample == nullptr)
    {
        g.setColour (hintGrey);
        g.setFont (juce::Font (11.0f));
        // jmax keeps the hint's box from a negative size in a very small view.
        g.drawFittedText (noSampleHint, juce::Rectangle<int> (12, 4, juce::jmax (getWidth() - 24, 0), juce::jmax (getHeight() - 8, 0)),
                          juce::Justification::centred, 2);
        return;
    }

    // The drum starts its sample at SSTART x half the sample's length, so the marker reaches the middle at most.
    const auto markerX = startPosition * 0.5f * width;

    // A sample without frames has no columns: no bars, but the marker and the caption.
    if (! overview.empty())
    {
        const auto columnWidth = width / (float) overview.size();
        const auto barWidth = juce::jmax (columnWidth - 0.5f, 1.0f);
        const auto mid = height / 2.0f;
        const auto scale = height / 2.0f - 4.0f;
        const auto alpha = sampleActive ? 1.0f : dimmedAlpha;

        for (size_t i = 0; i < overview.size(); ++i)
        {
            const auto x = (float) i * columnWidth;
            const auto& column = overview[i];
            // Bars left of the marker, before the sample's start, are drawn darker. When
            // sampleActive is false, every bar is dimmed to 45 % alpha.
            g.setColour ((markerX > x ? beforeStart : Palette::teal).withAlpha (alpha));
            // A bar reaches up from the middle to max and down to min. It is at least 1.5 px high,
            // so silent columns still show.
            g.fillRect (x, mid - column.max * scale, barWidth, juce::jmax ((column.max - column.min) * scale, 1.5f));
        }
    }

    g.setColour (Palette::text);
    g.fillRect (markerX, 2.0f, 1.5f, juce::jmax (height - 4.0f, 0.0f));

    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText (sampleCaption (*sample),
                juce::Rectangle<float> (6.0f, 3.0f, juce::jmax (width - 12.0f, 0.0f), juce::jmax (height - 6.0f, 0.0f)),
                juce::Justification::topLeft, true);
}
