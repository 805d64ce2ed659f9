/*
 * Builds a prepared processor and drives it block by block as a host would. The constructor can
 * switch every output bus to stereo, prepares at the chosen rate and block size, and zeroes the
 * four HUM_ parameters. render places notes and other MIDI events into each block by sample
 * position and gathers every output channel. setNeutralMix puts the master effects and each drum's
 * send, pan, level, filter and output settings at fixed values.
 */
#include "support/ProcessorHarness.h"

ProcessorHarness::ProcessorHarness (double rate, int block, bool enableAllBuses)
    : processor (std::make_unique<VantrelAudioProcessor>()), sampleRate (rate), blockSize (block)
{
    if (enableAllBuses)
    {
        // The layout changes before the rate details and prepareToPlay, so preparation sees the
        // final channel count that render later sizes its buffers from.
        auto layout = processor->getBusesLayout();
        for (auto& set : layout.outputBuses)
            set = juce::AudioChannelSet::stereo();
        processor->setBusesLayout (layout);
    }
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    for (auto* id : { "HUM_VEL", "HUM_TIME", "HUM_PITCH", "HUM_TONE" })
        set (id, 0.0f);
}

void ProcessorHarness::set (const juce::String& id, float plainValue)
{
    auto* parameter = processor->parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

float ProcessorHarness::get (const juce::String& id)
{
    return processor->parameters.getRawParameterValue (id)->load();
}

juce::AudioBuffer<float> ProcessorHarness::render (int numSamples, const std::vector<NoteAt>& notes,
                                                   const std::vector<juce::MidiMessage>& otherEvents)
{
    const int channels = processor->getTotalNumOutputChannels();
    juce::AudioBuffer<float> output (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 give one block of 512 and one
        // of 488.
        const int length = juce::jmin (blockSize, numSamples - start);
        midi.clear();
        // A note goes into the block holding its sample, at an offset from that block's start:
        // sample 700 with blocks of 512 lands at 188 in the second block.
        for (const auto& note : notes)
            if (note.sample >= start && note.sample < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (note.channel, note.note, (juce::uint8) note.velocity),
                               note.sample - start);
        for (const auto& event : otherEvents)
        {
            // The timestamp of each other event is read as an absolute sample index, truncated to
            // int, and placed the same way as the notes.
            const auto at = (int) event.getTimeStamp();
            if (at >= start && at < start + length)
                midi.addEvent (event, at - start);
        }

        // With avoidReallocating set, shrinking to the short last block reuses the existing
        // storage instead of allocating anew.
        block.setSize (channels, length, false, false, true);
        processor->processBlock (block, midi);
        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, start, block, c, 0, length);
    }
    return output;
}

void setNeutralMix (ProcessorHarness& harness)
{
    for (auto* id : { "REV_RETURN", "DLY_RETURN", "EQ_LOW", "EQ_MID", "EQ_HIGH", "DRIVE", "PUNCH", "TAPE", "GRIT",
                      "VOLUME" })
        harness.set (id, 0.0f);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        harness.set (makeParamId (drum, "REV"), 0.0f);
        harness.set (makeParamId (drum, "DLY"), 0.0f);
        harness.set (makeParamId (drum, "PAN"), 0.0f);
        harness.set (makeParamId (drum, "LEVEL"), 0.8f);
        harness.set (makeParamId (drum, "FTYPE"), 0.0f);
        harness.set (makeParamId (drum, "CUTOFF"), 20000.0f);
        harness.set (makeParamId (drum, "OUT"), 0.0f);
    }
}
