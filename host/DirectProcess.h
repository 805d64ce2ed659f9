#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Calls the plug-in's VST3 process() itself, past JUCE's hosting layer, which on every call hands over
// the change flags of each of the plug-in's VST3 parameters (2,300-odd with JUCE's MIDI-controller
// parameters) and would otherwise be timed as part of the plug-in's cost. Only notes travel this way:
// a block with other MIDI, and the first block, which hands over settings made before it, go through
// JUCE's processBlock, which gives the same audio.
class DirectProcess
{
public:
    // Null when the instance is not a VST3 plug-in with an audio processor.
    static std::unique_ptr<DirectProcess> create (juce::AudioPluginInstance& instance);
    ~DirectProcess();

    // True when this block's MIDI can travel as VST3 note events.
    static bool carries (const juce::MidiBuffer& midi);

    // Renders buffer's frames into its channels (the instance's bus order) with the notes of midi, at
    // the position the play head reports.
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::AudioPlayHead& playHead);

private:
    struct Impl;
    explicit DirectProcess (std::unique_ptr<Impl>);
    std::unique_ptr<Impl> impl;
};
