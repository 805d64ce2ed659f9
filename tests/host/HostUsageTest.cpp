#include "support/HostRunner.h"

#include <gtest/gtest.h>

namespace
{
// The synopsis of vantrel-host's commands in the README, the lines of its first sh block after the heading.
juce::String readmeSynopsis()
{
    return juce::File (VANTREL_README_PATH).loadFileAsString()
        .fromFirstOccurrenceOf ("### vantrel-host\n", false, false)
        .fromFirstOccurrenceOf ("```sh\n", false, false)
        .upToFirstOccurrenceOf ("```", false, false)
        .trimEnd();
}

// The usage text the host prints for a bad command line (stdout and stderr together: only the
// usage is printed), without its heading and its indent.
juce::String printedUsage (const juce::StringArray& arguments, int& exitCode)
{
    juce::ChildProcess process;
    juce::StringArray command { VANTREL_HOST_PATH };
    command.addArray (arguments);
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};
    juce::StringArray lines;
    lines.addLines (process.readAllProcessOutput().fromFirstOccurrenceOf ("usage:", false, false));
    lines.removeEmptyStrings();
    for (auto& line : lines)
        line = line.substring (2);
    exitCode = process.waitForProcessToFinish (30000) ? (int) process.getExitCode() : -1;
    return lines.joinIntoString ("\n");
}
} // namespace

// A missing or unknown command prints every command the host runs, as the README documents them.
TEST (HostUsage, ListsEveryCommandAsTheReadmeDoes)
{
    const auto synopsis = readmeSynopsis();
    ASSERT_TRUE (synopsis.startsWith ("vantrel-host info BUNDLE")) << synopsis;

    const std::pair<const char*, juce::StringArray> cases[] = {
        { "no command", {} },
        { "a command alone", { "render" } },
        { "unknown command", { "play", "bundle.vst3" } },
    };
    for (const auto& [label, arguments] : cases)
    {
        int exitCode = 0;
        EXPECT_EQ (printedUsage (arguments, exitCode), synopsis) << label;
        EXPECT_EQ (exitCode, 2) << label;
    }
}
