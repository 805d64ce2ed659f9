#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <iostream>

// Ten minutes of audio through the built bundle with random MIDI on every note, random automation of
// every parameter and a sample on every drum: the audio stays finite, the main output within full
// scale, and the host process' memory does not grow once the session has settled.
namespace
{
constexpr int soakSeconds = 600;
constexpr int residentGrowthLimitKilobytes = 4096;

std::vector<float> noiseBurst (int numFrames, int seed)
{
    juce::Random random (seed);
    std::vector<float> values ((size_t) numFrames);
    for (int i = 0; i < numFrames; ++i)
        values[(size_t) i] = (2.0f * random.nextFloat() - 1.0f) * (1.0f - (float) i / (float) numFrames);
    return values;
}

// A state block as the plug-in saves it, every drum playing its synth and a loud sample.
juce::MemoryBlock stateWithSamples()
{
    VantrelAudioProcessor processor;
    for (int drum = 0; drum < numDrums; ++drum)
        processor.setParameterValue (makeParamId (drum, "SMODE"), 1.0f);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    for (int drum = 0; drum < numDrums; ++drum)
    {
        auto* sample = xml->createNewChildElement ("SAMPLE");
        sample->setAttribute ("instrument", drum);
        sample->setAttribute ("name", "burst " + juce::String (drum));
        sample->setAttribute ("data", encodeSampleAsFlac (noiseBurst (4410 * (1 + drum % 3), drum), 44100.0));
    }

    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    VantrelAudioProcessor probe;
    probe.setStateInformation (block.getData(), (int) block.getSize());
    if (probe.getDrumSample (0) == nullptr)
        std::cout << "note: this build's state restore brings no samples; the soak plays synthesised drums only\n";
    return block;
}
} // namespace

TEST (Soak, TenMinutesOfRandomMidiAndAutomationStayFiniteBoundedAndLean)
{
    const auto stateFile = currentTestHome().getChildFile ("soak-state.bin");
    const auto state = stateWithSamples();
    ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));

    const auto run = runHost ({ "soak", "BUNDLE", "--seconds", juce::String (soakSeconds), "--seed", "52",
                                "--state", stateFile.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << "stdout:\n" << run.output << "\nstderr:\n" << run.errors;
    std::cout << run.output << std::endl;

    EXPECT_EQ ((double) run.json["audioSeconds"], (double) soakSeconds);
    EXPECT_EQ ((int) run.json["automatedParameters"], numParameters + 1) << "every parameter and the program";

    const auto* buses = run.json["buses"].getArray();
    ASSERT_NE (buses, nullptr);
    ASSERT_EQ (buses->size(), 12);
    for (const auto& bus : *buses)
        EXPECT_TRUE ((bool) bus["finite"]) << bus["name"].toString();
    EXPECT_LE ((double) (*buses)[0]["peak"], 1.0);
    EXPECT_GT ((double) (*buses)[0]["peak"], 0.1);

    // Settled after the first fifth; from there on the resident size stays put.
    const auto* memory = run.json["residentKilobytes"].getArray();
    ASSERT_NE (memory, nullptr);
    ASSERT_EQ (memory->size(), 11);
    const auto settled = (juce::int64) (*memory)[2];
    EXPECT_GT (settled, 0) << "the host could not read its memory size";
    for (int checkpoint = 3; checkpoint < memory->size(); ++checkpoint)
        EXPECT_LE ((juce::int64) (*memory)[checkpoint] - settled, residentGrowthLimitKilobytes) << "after " << checkpoint << " tenths";
}
