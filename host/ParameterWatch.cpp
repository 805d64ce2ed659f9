#include "ParameterWatch.h"

ParameterWatch::ParameterWatch (juce::AudioPluginInstance& instanceToWatch) : instance (instanceToWatch)
{
    for (auto* parameter : instance.getParameters())
    {
        startValues.push_back (parameter->getValue());
        parameter->addListener (this);
    }
}

ParameterWatch::~ParameterWatch()
{
    for (auto* parameter : instance.getParameters())
        parameter->removeListener (this);
}

void ParameterWatch::parameterValueChanged (int parameterIndex, float newValue)
{
    // A host may be told a value again that has not changed; only a new value counts.
    constexpr float smallestChange = 1.0e-5f;
    if (parameterIndex >= 0 && (size_t) parameterIndex < startValues.size()
        && std::abs (newValue - startValues[(size_t) parameterIndex]) > smallestChange)
        changed = true;
}
