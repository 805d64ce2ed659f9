#include "support/HostRunner.h"

#include <gtest/gtest.h>

namespace
{
const juce::var& infoReport()
{
    static const HostRun run = runHost ({ "info", "BUNDLE" });
    return run.json;
}

// The first, last and a few inner parameters of the plug-in's own 247, by position and name, with
// their defaults and their values in a fresh instance, which holds the factory kit "NEON 808".
struct ExpectedParameter
{
    int index;
    const char* name;
    const char* defaultText;
    const char* freshText;
};

constexpr ExpectedParameter expectedParameters[] = {
    { 0, "KICK Tune (st)", "0.0", "-2.0" },
    { 5, "KICK Cutoff (Hz)", "20000.0", "20000.0" },
    { 13, "KICK Output", "MAIN", "MAIN" },
    { 14, "KICK Model", "808", "808" },
    { 19, "KICK Sample Decay", "1.0", "1.0" },
    { 20, "SNARE Tune (st)", "0.0", "0.0" },
    { 62, "LOW TOM bend", "0.5", "0.3" },
    { 220, "Reverb Size", "0.65", "0.65" },
    { 226, "Delay Sync Time", "1/8 dotted", "1/8 dotted" },
    { 227, "Delay Time (ms)", "375.0", "375.0" },
    { 246, "Humanize Timing", "0.0", "0.0" },
};
} // namespace

TEST (HostInfo, IdentifiesThePlugin)
{
    const auto& report = infoReport();
    ASSERT_TRUE (report.isObject()) << "vantrel-host info gave no JSON";
    EXPECT_EQ (report["name"].toString(), "VANTREL 52");
    EXPECT_EQ (report["vendor"].toString(), "Tilvo");
    EXPECT_EQ (report["version"].toString(), "1.1.0");
    EXPECT_EQ (report["category"].toString(), "Instrument|Drum");
    EXPECT_TRUE ((bool) report["acceptsMidi"]);
    EXPECT_FALSE ((bool) report["producesMidi"]);
}

TEST (HostInfo, TwelveStereoOutputsAndNoInput)
{
    const auto& report = infoReport();
    EXPECT_EQ (report["inputBuses"].size(), 0);
    ASSERT_EQ (report["outputBuses"].size(), 12);
    for (int bus = 0; bus < 12; ++bus)
    {
        const auto& entry = report["outputBuses"][bus];
        EXPECT_EQ (entry["name"].toString(), bus == 0 ? "Main" : "Out " + juce::String (bus + 1));
        EXPECT_EQ ((int) entry["channels"], 2);
        EXPECT_EQ ((bool) entry["enabled"], bus == 0);
    }
}

TEST (HostInfo, ParametersInOrderWithTheirDefaults)
{
    const auto& report = infoReport();
    const auto& parameters = report["parameters"];
    // JUCE's client adds its own bypass, program and MIDI-controller parameters after ours.
    ASSERT_GE (parameters.size(), 247);
    EXPECT_EQ (findParameterByName (report, "Humanize Timing")["index"], juce::var (246));

    for (const auto& expected : expectedParameters)
    {
        const auto& entry = parameters[expected.index];
        EXPECT_EQ (entry["name"].toString(), expected.name);
        EXPECT_TRUE (textMatches (entry["defaultText"].toString(), expected.defaultText)) << expected.name;
        EXPECT_TRUE (textMatches (entry["valueText"].toString(), expected.freshText)) << expected.name;
    }
}

TEST (HostInfo, BadInputGivesAClearError)
{
    const auto tempFolder = juce::File::createTempFile ("not-a-bundle.vst3");
    tempFolder.createDirectory();

    const std::pair<const char*, juce::StringArray> cases[] = {
        { "missing bundle", { "info", "/nonexistent/Nothing.vst3" } },
        { "not a VST3", { "info", tempFolder.getFullPathName() } },
        { "a text file", { "info", VANTREL_HOST_PATH } },
        { "unknown command", { "play", "BUNDLE" } },
        { "unknown option", { "render", "BUNDLE", "--out", tempFolder.getFullPathName(), "--loud" } },
        { "bad number", { "render", "BUNDLE", "--out", tempFolder.getFullPathName(), "--rate", "fast" } },
        { "unknown parameter", { "state", "BUNDLE", "--save", "/tmp/x", "--set", "NOPE=1" } },
    };
    for (const auto& [label, arguments] : cases)
    {
        const auto run = runHost (arguments);
        EXPECT_GT (run.exitCode, 0) << label;
        EXPECT_LT (run.exitCode, 128) << label << ": the host crashed";
    }
    tempFolder.deleteRecursively();
}
