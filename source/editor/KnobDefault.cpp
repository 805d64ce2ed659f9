/*
 * Gives a knob its parameter's default for double-click reset and a tooltip with the parameter's
 * name. The normalised default is clamped to 0..1, converted to plain units and snapped to a legal
 * value.
 */
#include "editor/KnobDefault.h"

void setDefaultAndTooltip (juce::Slider& knob, juce::AudioProcessorValueTreeState& parameters,
                           const juce::String& parameterId)
{
    auto* parameter = parameters.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const auto defaultValue = parameter->getNormalisableRange().snapToLegalValue (
        parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));
    knob.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    knob.setTooltip (parameter->getName (64) + " (double-click: default)");
}
