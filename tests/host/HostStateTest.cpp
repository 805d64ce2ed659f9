#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST (HostState, SavedStateComesBackInAFreshInstance)
{
    const auto stateFile = currentTestHome().getChildFile ("state.bin");
    const auto saved = runHost ({ "state", "BUNDLE", "--save", stateFile.getFullPathName(),
                                  "--set", "KICK_TUNE=3.5", "--set", "SNARE_MODEL=DMX", "--set", "HTOM_CUTOFF=800",
                                  "--set", "DLY_DIV=1/4", "--set", "DLY_PING=0", "--set", "OHAT_MUTE=1",
                                  "--set", "VOLUME=-6", "--set", "HUM_TIME=0.25" });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    ASSERT_TRUE (stateFile.existsAsFile());

    const auto restored = runHost ({ "state", "BUNDLE", "--load", stateFile.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;

    const std::pair<const char*, const char*> edited[] = {
        { "KICK Tune (st)", "3.5" }, { "SNARE Model", "DMX" }, { "HI TOM Cutoff (Hz)", "800" },
        { "Delay Sync Time", "1/4" }, { "Delay Ping-Pong", "Off" }, { "OP HAT Mute", "On" },
        { "Volume (dB)", "-6.0" }, { "Humanize Timing", "0.25" },
    };
    for (const auto& [name, text] : edited)
    {
        const auto shown = findParameterByName (restored.json, name)["valueText"].toString();
        EXPECT_TRUE (textMatches (shown, text)) << name << " shows " << shown;
    }

    const auto& before = *saved.json["parameters"].getArray();
    const auto& after = *restored.json["parameters"].getArray();
    ASSERT_EQ (before.size(), after.size());
    for (int i = 0; i < 247; ++i)
        EXPECT_NEAR ((double) before[i]["value"], (double) after[i]["value"], 1.0e-6) << before[i]["name"].toString();
}
