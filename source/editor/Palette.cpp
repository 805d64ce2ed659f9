/*
 * Maps drum and kit-button indexes to palette colours, with related drums sharing one, such as the
 * three toms.
 */
#include "editor/Palette.h"

#include "processor/DrumVocabulary.h"

juce::Colour instrumentColour (int drum)
{
    switch (drum)
    {
        case kick:       return Palette::red;
        case snare:      return Palette::orange;
        case clap:       return Palette::pink;
        case lowTom:
        case midTom:
        case highTom:    return Palette::purple;
        case rim:        return Palette::teal;
        case closedHat:
        case openHat:    return Palette::yellow;
        case crash:      return Palette::blue;
        default:         return Palette::grey;
    }
}

juce::Colour kitButtonColour (int index)
{
    const juce::Colour colours[] { Palette::pink, Palette::orange, Palette::purple, Palette::red,
                                   Palette::yellow, Palette::teal, Palette::blue, Palette::grey,
                                   Palette::yellow, Palette::orange, Palette::blue, Palette::purple };
    // The index is clamped, so a negative index gives the first colour and any index past the end
    // gives the last: 20 gives colours[11].
    return colours[juce::jlimit (0, (int) std::size (colours) - 1, index)];
}

int clampDrumIndex (int drum)
{
    return juce::jlimit (0, numDrums - 1, drum);
}
