#include "kits/KitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// What JUCE's VST3 client does with the host's program parameter: it loads only a program that
// differs from the current one.
void hostPicksProgram (VantrelAudioProcessor& processor, int program)
{
    if (program != processor.getCurrentProgram())
        processor.setCurrentProgram (program);
}

// What it does after a state restore: reads the current program and sets its parameter to it.
void hostFollowsRestore (VantrelAudioProcessor& processor)
{
    hostPicksProgram (processor, processor.getCurrentProgram());
}

void restoreState (VantrelAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace

TEST (HostPrograms, TheFactoryKitsAreTheProgramList)
{
    writeKit ("Mine/Groove.v52kit", {});
    VantrelAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 12);
    EXPECT_EQ (processor.getProgramName (0), "NEON 808");
    EXPECT_EQ (processor.getProgramName (3), "OUTRUN DMX");

    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.currentKitName, "RETRO ARCADE");
    EXPECT_EQ (processor.getCurrentProgram(), 5);
}

TEST (HostPrograms, AnyProgramLoadsOnceNoFactoryKitIsCurrent)
{
    writeKit ("Mine/Groove.v52kit", {});
    VantrelAudioProcessor processor;
    processor.parameters.getParameter ("KICK_TUNE")->setValueNotifyingHost (1.0f);

    processor.currentKitIndex = -1;   // as a dice roll leaves it
    hostPicksProgram (processor, 0);
    EXPECT_EQ (processor.currentKitIndex, 0);
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), -2.0f);

    processor.loadKit (12);
    hostPicksProgram (processor, 0);
    EXPECT_EQ (processor.currentKitIndex, 0);
}

TEST (HostPrograms, ARestoreNeverLoadsAKit)
{
    VantrelAudioProcessor processor;
    processor.loadKit (7);
    processor.parameters.getParameter ("KICK_TUNE")->setValueNotifyingHost (1.0f);
    processor.currentKitIndex = -1;
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    VantrelAudioProcessor restored;
    restoreState (restored, state);
    restored.currentKitIndex = -1;   // as the restore finds the kit by its stored name
    hostFollowsRestore (restored);
    EXPECT_EQ (restored.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (plainValue (restored, "KICK_TUNE"), 12.0f);
    EXPECT_EQ (restored.currentKitIndex, -1);

    // After the next kit load, no factory kit being current again reads as no program at all.
    restored.loadKit (2);
    restored.currentKitIndex = -1;
    hostPicksProgram (restored, 0);
    EXPECT_EQ (restored.currentKitIndex, 0);
}
