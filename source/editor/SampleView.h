#pragma once

#include "processor/SampleData.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

// One column of a waveform overview: the lowest and highest value of its run of frames, divided by
// the overview's peak. min is never above 0 and max never below 0.
struct OverviewColumn
{
    float min = 0.0f;
    float max = 0.0f;
};

// The sample's waveform as 360 columns that together cover every frame, each at least one; empty
// for a sample without frames. The loudest column reaches 1 (or -1), but a quiet sample is scaled
// up at most 100 times.
std::vector<OverviewColumn> makeWaveformOverview (const std::vector<float>& samples);

// The caption of a shown sample: its name, three blanks and its length in seconds with two
// decimals, e.g. "Kick 01   0.45 s".
juce::String sampleCaption (const SampleData& sample);

// The waveform display of the SAMPLE section: the overview of the sample it is given, a marker
// where playback starts, the sample's name and length, and a hint when there is no sample. The
// bars are dimmed while the sample is not heard. The editor gives it the sample and writes
// startPosition and sampleActive (and repaints it); the view only keeps and draws them.
class SampleView : public juce::Component
{
public:
    // Keeps the sample (an empty pointer empties the view) and rebuilds the overview once, so that
    // painting costs the same however long the sample is.
    void setSample (std::shared_ptr<const SampleData> newSample);

    void paint (juce::Graphics& g) override;

    std::shared_ptr<const SampleData> sample;
    std::vector<OverviewColumn> overview;
    float startPosition = 0.0f;   // the drum's SSTART, 0..1
    bool sampleActive = true;     // the drum's sample mode is not "Synth"
};
