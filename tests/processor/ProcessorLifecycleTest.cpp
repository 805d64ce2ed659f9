/*
 * Checks the processor as the host sees it: its name, tail length, MIDI flags and twelve stereo
 * output buses, which bus layouts it accepts, how prepareToPlay sizes the drum and send buffers
 * and the effect lines for each rate, and that the per-drum parameter reads follow the parameter
 * tree. makeLayout and mainPlusBus build the BusesLayout values the layout test feeds to
 * isBusesLayoutSupported. Each test builds its own processor, so no state carries from one test to
 * the next.
 */
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Outputs are added before inputs, each in the order given, so the first output set becomes bus 0;
// with no inputs given, the layout has no input bus at all.
juce::AudioProcessor::BusesLayout makeLayout (std::initializer_list<Set> outputs, std::initializer_list<Set> inputs = {})
{
    juce::AudioProcessor::BusesLayout layout;
    for (auto set : outputs)
        layout.outputBuses.add (set);
    for (auto set : inputs)
        layout.inputBuses.add (set);
    return layout;
}

// Always gives twelve output buses: stereo main, then buses 1 to 11 disabled except busIndex,
// which gets set; an index outside 1 to 11, such as -1, leaves every extra bus disabled.
juce::AudioProcessor::BusesLayout mainPlusBus (int busIndex, Set set)
{
    auto layout = makeLayout ({ Set::stereo() });
    for (int bus = 1; bus < 12; ++bus)
        layout.outputBuses.add (bus == busIndex ? set : Set::disabled());
    return layout;
}
} // namespace

TEST (ProcessorLifecycle, ReportsItselfToTheHost)
{
    VantrelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "VANTREL 52");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);

    // An assertion rather than an expectation, because the loop below dereferences getBus for
    // indices 0 to 11.
    ASSERT_EQ (processor.getBusCount (false), 12);
    EXPECT_EQ (processor.getBusCount (true), 0);
    for (int bus = 0; bus < 12; ++bus)
    {
        auto* output = processor.getBus (false, bus);
        // Names count from one with the main bus included, so bus index 1 is expected as "Out 2"
        // and bus 11 as "Out 12".
        EXPECT_EQ (output->getName(), bus == 0 ? "Main" : "Out " + juce::String (bus + 1));
        EXPECT_EQ (output->isEnabled(), bus == 0);
        EXPECT_EQ (output->getDefaultLayout(), Set::stereo());
    }
}

TEST (ProcessorLifecycle, AcceptsOnlyStereoOutputsWithoutInputs)
{
    VantrelAudioProcessor processor;
    // Each row pairs a label with a layout and the expected answer; the label is streamed into the
    // failure message to tell the rows apart.
    const std::pair<const char*, std::pair<juce::AudioProcessor::BusesLayout, bool>> cases[] = {
        { "main stereo, rest off", { mainPlusBus (-1, Set::disabled()), true } },
        { "bus 5 stereo",          { mainPlusBus (4, Set::stereo()), true } },
        { "main alone",            { makeLayout ({ Set::stereo() }), true } },
        { "main mono",             { makeLayout ({ Set::mono() }), false } },
        { "bus 3 mono",            { mainPlusBus (2, Set::mono()), false } },
        { "an input bus",          { makeLayout ({ Set::stereo() }, { Set::stereo() }), false } },
        { "a disabled input bus",  { makeLayout ({ Set::stereo() }, { Set::disabled() }), false } },
        { "no output bus",         { makeLayout ({}), false } },
    };
    for (const auto& [label, testCase] : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (testCase.first), testCase.second) << label;
}

TEST (ProcessorLifecycle, PrepareSizesTheBuffers)
{
    VantrelAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.drumBus.getNumChannels(), 11);
    EXPECT_EQ (processor.drumBus.getNumSamples(), 512);
    EXPECT_EQ (processor.reverbSend.getNumChannels(), 2);
    EXPECT_EQ (processor.delaySend.getNumSamples(), 512);
    // These lengths are checked exactly at 44100 Hz; the second prepare expects different ones at
    // 48000 Hz, which shows they are recomputed from the new rate rather than kept.
    EXPECT_EQ (processor.gatedReverb.getPreDelayLength(), 4855);
    EXPECT_EQ (processor.stereoDelay.getLineLength(), 180813);
    EXPECT_DOUBLE_EQ (processor.currentSampleRate, 44100.0);

    // A hit humanized past the end of its block waits for a later one; a new prepare drops it.
    processor.parameters.getParameter ("HUM_TIME")->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> block (2, 64);
    // A hit need not be pushed late on every try, so the note is sent up to 50 times and the loop
    // stops as soon as one is pending. At offset 63 it sits on the last frame of the 64-frame
    // block, so any forward push lands past the end.
    for (int attempt = 0; attempt < 50 && processor.hitScheduler.getPending().empty(); ++attempt)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 63);
        processor.processBlock (block, midi);
    }
    ASSERT_FALSE (processor.hitScheduler.getPending().empty());

    // Both rate and block size change here, so every check below must reflect the new values
    // rather than the first prepare's.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (processor.hitScheduler.getPending().empty());
    EXPECT_EQ (processor.drumBus.getNumSamples(), 256);
    EXPECT_EQ (processor.gatedReverb.getPreDelayLength(), 5284);
    EXPECT_EQ (processor.stereoDelay.getLineLength(), 196803);
    EXPECT_DOUBLE_EQ (processor.currentSampleRate, 48000.0);
}

TEST (ProcessorLifecycle, DrumParameterPointersFollowTheParameters)
{
    VantrelAudioProcessor processor;
    processor.parameters.getParameter ("HTOM_CUTOFF")->setValueNotifyingHost (0.0f);
    // A normalized value of 0 is the bottom of the cutoff range, which the drum's read gives back
    // as 20 straight after the change.
    EXPECT_FLOAT_EQ (processor.drumParams[highTom].get (cutoffParam), 20.0f);
    EXPECT_FLOAT_EQ (processor.drumParams[kick].get (levelParam), 0.85f);   // as "NEON 808" sets it
    EXPECT_FLOAT_EQ (processor.drumParams[tambourine].get (sampleDecayParam), 1.0f);
}
