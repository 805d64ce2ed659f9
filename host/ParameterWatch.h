#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// Sees a parameter of a hosted plug-in move away from the value it had when the watch began. Once the
// host has set what it meant to, such a move is the plug-in's own, as when its timers run.
class ParameterWatch : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatch (juce::AudioPluginInstance& instanceToWatch);
    ~ParameterWatch() override;

    bool sawChange() const { return changed; }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    juce::AudioPluginInstance& instance;
    std::vector<float> startValues;
    std::atomic<bool> changed { false };
};
