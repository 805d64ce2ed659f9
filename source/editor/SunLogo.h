#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The logo at the top left of the window: a striped sunset sun behind two crossed drumsticks.
class SunLogo : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
};
