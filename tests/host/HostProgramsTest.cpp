/*
 * Drives the host's info and state commands to check the plug-in's program list and that choosing
 * a program loads its kit. A state is saved with --program, and in one test --set as well; a
 * second run loads it, and the parameter texts it prints are compared by name with the expected
 * kit. The saved file under currentTestHome() is the only link between the two runs.
 */
#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST (HostPrograms, TheTwelveFactoryKitsInOrder)
{
    const auto run = runHost ({ "info", "BUNDLE" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Listed in program order, so an index in this list is the number that --program takes.
    const juce::StringArray expected { "NEON 808", "LINN DRIVE", "SIMMONS NIGHT", "OUTRUN DMX", "MIDNIGHT TAPE",
                                       "RETRO ARCADE", "GRID RUNNER", "CHROME 909", "POP 84", "MTV GLOSS",
                                       "COLD WAVE", "BLACK SIGNAL" };
    juce::StringArray programs;
    for (const auto& name : *run.json["programs"].getArray())
        programs.add (name.toString());
    EXPECT_EQ (programs, expected);
    EXPECT_EQ ((int) run.json["currentProgram"], 0);
}

// The kit that the program loaded inside the plug-in is read back from the state it saves.
TEST (HostPrograms, ChoosingProgramThreeLoadsOutrunDmx)
{
    const auto stateFile = currentTestHome().getChildFile ("state.bin").getFullPathName();
    const auto chosen = runHost ({ "state", "BUNDLE", "--save", stateFile, "--program", "3" });
    ASSERT_EQ (chosen.exitCode, 0) << chosen.output;
    EXPECT_EQ ((int) chosen.json["currentProgram"], 3);

    // Values come from what the plug-in saved and restored, not from what the first run printed.
    const auto restored = runHost ({ "state", "BUNDLE", "--load", stateFile });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    const std::pair<const char*, const char*> outrunDmx[] = {
        { "KICK Model", "Linn" }, { "SNARE Model", "DMX" }, { "TAMB Model", "Jingle" }, { "KICK Tune (st)", "-2.0" },
        { "SNARE Decay", "0.6" }, { "EQ Low (dB)", "2.0" }, { "Tape", "0.3" }, { "Volume (dB)", "0.7" },
        { "Delay Time (ms)", "375.0" },
    };
    for (const auto& [name, text] : outrunDmx)
    {
        const auto shown = findParameterByName (restored.json, name)["valueText"].toString();
        EXPECT_TRUE (textMatches (shown, text)) << name << " shows " << shown;
    }
}

// A setting given with a program edits the chosen kit: what the host prints is what the plug-in saves.
TEST (HostPrograms, SettingsApplyOnTopOfTheChosenProgram)
{
    const auto stateFile = currentTestHome().getChildFile ("state.bin").getFullPathName();
    // KICK_TUNE 3.5 replaces the -2.0 that program 3's kit gives it, while the kit's other values
    // stay.
    const auto chosen = runHost ({ "state", "BUNDLE", "--program", "3", "--set", "KICK_TUNE=3.5", "--save", stateFile });
    ASSERT_EQ (chosen.exitCode, 0) << chosen.output;
    EXPECT_TRUE (textMatches (findParameterByName (chosen.json, "KICK Tune (st)")["valueText"].toString(), "3.5"));

    const auto restored = runHost ({ "state", "BUNDLE", "--load", stateFile });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    const std::pair<const char*, const char*> expected[] = {
        { "KICK Tune (st)", "3.5" }, { "SNARE Model", "DMX" }, { "Delay Time (ms)", "375.0" },
    };
    for (const auto& [name, text] : expected)
    {
        const auto shown = findParameterByName (restored.json, name)["valueText"].toString();
        EXPECT_TRUE (textMatches (shown, text)) << name << " shows " << shown;
    }

    const auto& printed = *chosen.json["parameters"].getArray();
    const auto& saved = *restored.json["parameters"].getArray();
    ASSERT_EQ (printed.size(), saved.size());
    // Normalised values of the plug-in's own 247 parameters must agree within 1e-6; JUCE's added
    // parameters after them are not compared.
    for (int i = 0; i < 247; ++i)
        EXPECT_NEAR ((double) printed[i]["value"], (double) saved[i]["value"], 1.0e-6) << printed[i]["name"].toString();
}
