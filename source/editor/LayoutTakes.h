#pragma once

#include <juce_graphics/juce_graphics.h>

// Pieces taken off an area for the layout. Each takes at most what is left and never a negative
// amount: juce::Rectangle's removeFrom... would give a piece of negative size for a negative amount
// and enlarge the rest.
inline juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromLeft (juce::jlimit (0, area.getWidth(), amount));
}

inline juce::Rectangle<int> takeRight (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromRight (juce::jlimit (0, area.getWidth(), amount));
}

inline juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromTop (juce::jlimit (0, area.getHeight(), amount));
}
