#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours.
namespace Palette
{
inline const juce::Colour pink { 0xffe0508f };
inline const juce::Colour orange { 0xffec7a22 };
inline const juce::Colour blue { 0xff3a86d8 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour display { 0xffff6a30 };
inline const juce::Colour grey { 0xffd0d3d8 };
inline const juce::Colour text { 0xffe9e7e2 };
inline const juce::Colour purple { 0xff8a5cd6 };
inline const juce::Colour outline { 0xff2e3035 };
inline const juce::Colour teal { 0xff2fbfa8 };
inline const juce::Colour yellow { 0xffefc430 };
inline const juce::Colour red { 0xffd8392c };
inline const juce::Colour box { 0xff1d1e22 };
} // namespace Palette

// The colour of drum 0 to 10; any other index is grey, as the tambourine.
juce::Colour instrumentColour (int drum);

// The colour of the factory-kit button with this index, clamped to the twelve buttons.
juce::Colour kitButtonColour (int index);

// A drum index made safe for the drum tables: clamped to 0..10.
int clampDrumIndex (int drum);
