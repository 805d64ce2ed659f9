#pragma once

#include "processor/SampleData.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// The waveform display of the SAMPLE section. For now it keeps the sample it is given; the
// waveform overview and its drawing come with the view itself.
class SampleView : public juce::Component
{
public:
    void setSample (std::shared_ptr<const SampleData> newSample)
    {
        sample = std::move (newSample);
        repaint();
    }

    std::shared_ptr<const SampleData> sample;
    float startPosition = 0.0f;
    bool sampleActive = true;
};
