#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantrelAudioProcessor;

// One drum's column of the window. For now it only holds its place in the layout: its controls,
// pad and drawing come with the strip itself.
class InstrumentStrip : public juce::Component
{
public:
    InstrumentStrip (VantrelAudioProcessor& processor, int drum, juce::Colour drumColour)
        : audioProcessor (processor), drumIndex (drum), colour (drumColour)
    {
    }

    VantrelAudioProcessor& audioProcessor;
    const int drumIndex;
    const juce::Colour colour;
};
