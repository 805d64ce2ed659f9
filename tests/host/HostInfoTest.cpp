/*
 * Checks what the host's info command reports about the plug-in bundle: its identity, its twelve
 * output buses, its parameter order with defaults and fresh values, and parameter ids that --set
 * accepts. It also checks that bad arguments end with an error status below 128. infoReport runs
 * the host once and keeps the result in a function-local static, so every test reading it shares
 * one run. The id test goes further: it sets three parameters by the ids shown and reads the
 * values back from a state run.
 */
#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// The first caller starts the host and later calls reuse its JSON; if that run fails,
// IdentifiesThePlugin reports that no JSON came back.
const juce::var& infoReport()
{
    static const HostRun run = runHost ({ "info", "BUNDLE" });
    return run.json;
}

// The first, last and a few inner parameters of the plug-in's own 247, by position, id and name, with
// their defaults and their values in a fresh instance, which holds the factory kit "NEON 808".
struct ExpectedParameter
{
    // The position in the report's parameters array, not a parameter id.
    int index;
    const char* id;
    const char* name;
    const char* defaultText;
    // Differs from defaultText where the fresh kit sets another value, as KICK_TUNE does with -2.0
    // against 0.0.
    const char* freshText;
};

// Index 246 is the last of the plug-in's own parameters, in line with the count of 247.
constexpr ExpectedParameter expectedParameters[] = {
    { 0, "KICK_TUNE", "KICK Tune (st)", "0.0", "-2.0" },
    { 5, "KICK_CUTOFF", "KICK Cutoff (Hz)", "20000.0", "20000.0" },
    { 13, "KICK_OUT", "KICK Output", "MAIN", "MAIN" },
    { 14, "KICK_MODEL", "KICK Model", "808", "808" },
    { 19, "KICK_SDECAY", "KICK Sample Decay", "1.0", "1.0" },
    { 20, "SNARE_TUNE", "SNARE Tune (st)", "0.0", "0.0" },
    { 62, "LTOM_P3", "LOW TOM bend", "0.5", "0.3" },
    { 220, "REV_SIZE", "Reverb Size", "0.65", "0.65" },
    { 226, "DLY_DIV", "Delay Sync Time", "1/8 dotted", "1/8 dotted" },
    { 227, "DLY_MS", "Delay Time (ms)", "375.0", "375.0" },
    { 246, "HUM_TIME", "Humanize Timing", "0.0", "0.0" },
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
        // Bus 0 is "Main" and bus n is "Out n+1", so bus 1 shows "Out 2" and bus 11 shows "Out
        // 12"; only Main is enabled.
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
    // Ties the name "Humanize Timing" to the last own slot, so a parameter added or moved anywhere
    // before it fails here.
    EXPECT_EQ (findParameterByName (report, "Humanize Timing")["index"], juce::var (246));

    for (const auto& expected : expectedParameters)
    {
        const auto& entry = parameters[expected.index];
        EXPECT_EQ (entry["id"].toString(), juce::String (expected.id)) << expected.name;
        EXPECT_EQ (entry["name"].toString(), expected.name);
        EXPECT_TRUE (textMatches (entry["defaultText"].toString(), expected.defaultText)) << expected.name;
        EXPECT_TRUE (textMatches (entry["valueText"].toString(), expected.freshText)) << expected.name;
    }
}

// Every one of the plug-in's own parameters shows the id that --set takes for it; JUCE's own have none.
TEST (HostInfo, EachOwnParameterShowsTheIdSetTakes)
{
    const auto& parameters = infoReport()["parameters"];
    ASSERT_GT (parameters.size(), 247);
    std::set<juce::String> ids;
    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto id = parameters[index]["id"].toString();
        // For the first 247 entries, set::insert returns false on a repeat, which catches a
        // duplicate id as well as an empty one.
        if (index < 247)
            EXPECT_TRUE (id.isNotEmpty() && ids.insert (id).second) << "parameter " << index << ": \"" << id << "\"";
        else
            EXPECT_TRUE (id.isEmpty()) << parameters[index]["name"].toString();
    }

    // Set through the ids the report shows, each value lands on the parameter beside its id.
    const std::pair<int, const char*> settings[] = { { 62, "0.25" }, { 226, "1/4" }, { 246, "0.5" } };
    // Each --set pair is built from the id the report shows, and the result is read back at the
    // same index from this run's JSON.
    juce::StringArray arguments { "state", "BUNDLE", "--save", currentTestHome().getChildFile ("set-by-id.state").getFullPathName() };
    for (const auto& [index, text] : settings)
        arguments.addArray ({ "--set", parameters[index]["id"].toString() + "=" + text });
    const auto run = runHost (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.errors;
    for (const auto& [index, text] : settings)
        EXPECT_TRUE (textMatches (run.json["parameters"][index]["valueText"].toString(), text))
            << parameters[index]["id"].toString() << " shows " << run.json["parameters"][index]["valueText"].toString();
}

TEST (HostInfo, BadInputGivesAClearError)
{
    // An empty folder whose name ends in .vst3; it also serves as --out in the render cases, so
    // only the bad option or number is wrong there.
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
        { "setting without a value", { "editor", "BUNDLE", "--then-set", "MORPH_ON" } },
    };
    for (const auto& [label, arguments] : cases)
    {
        const auto run = runHost (arguments);
        // Success on bad input fails the first check, and a status of 128 or more is read as a
        // crash.
        EXPECT_GT (run.exitCode, 0) << label;
        EXPECT_LT (run.exitCode, 128) << label << ": the host crashed";
    }
    tempFolder.deleteRecursively();
}
