#pragma once

#include "processor/VantrelAudioProcessor.h"

// A fresh processor driven like a host drives it: buses, parameters, MIDI at given samples,
// and the rendered output of every enabled bus collected over many blocks.
struct NoteAt
{
    int sample;
    int note;
    int velocity = 100;
    int channel = 10;
};

class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, bool enableAllBuses = false);

    void set (const juce::String& id, float plainValue);
    float get (const juce::String& id);

    // Renders numSamples in blocks of the harness' size; returns every output channel, main first.
    juce::AudioBuffer<float> render (int numSamples, const std::vector<NoteAt>& notes = {},
                                     const std::vector<juce::MidiMessage>& otherEvents = {});

    std::unique_ptr<VantrelAudioProcessor> processor;
    double sampleRate;
    int blockSize;
};

// Every parameter at a neutral, explicit setting: humanize off, effects returns off, flat master.
void setNeutralMix (ProcessorHarness& harness);
