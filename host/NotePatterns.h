#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// MIDI to play: a standard MIDI file or one of the built-in patterns, as note events timed in seconds.
struct TimedMidi
{
    juce::MidiMessageSequence events;   // timestamps in seconds
    double lengthSeconds = 0.0;
};

bool loadMidiFile (const juce::File& file, TimedMidi& result, juce::String& error);
bool makePattern (const juce::String& name, double tempo, TimedMidi& result, juce::String& error);
juce::StringArray getPatternNames();
