#pragma once

#include "processor/VantrelAudioProcessor.h"

// A parameter's plain value (hertz, semitones, a choice index) by its ID.
inline float plainValue (VantrelAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline void setPlain (VantrelAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Every parameter's normalised value, in the processor's order.
inline std::vector<float> allValues (VantrelAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
