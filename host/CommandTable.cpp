/*
 * Keeps the host's commands in one array, read in its declared order both to look a command up by
 * name and to build the usage text.
 */
#include "CommandTable.h"
#include "HostCommands.h"

namespace
{
// The order here is the order in which the usage text lists the commands.
const HostCommand commands[] = {
    { "info", "", runInfo },
    { "render",
      "--out DIR [--rate HZ] [--block N] [--seconds S] [--tempo BPM]\n"
      "[--midi FILE.mid | --pattern beat|each-drum] [--program N]\n"
      "[--set NAME=VALUE ...] [--enable-buses] [--state FILE] [--through-juce]",
      runRender },
    { "state", "[--load FILE] [--save FILE] [--program N] [--set NAME=VALUE ...]", runState },
    { "soak",
      "[--seconds S] [--seed N] [--rate HZ] [--block N] [--tempo BPM]\n"
      "[--program N] [--set NAME=VALUE ...] [--state FILE]",
      runSoak },
    { "editor",
      "[--screenshot FILE.png] [--seconds S] [--program N] [--set NAME=VALUE ...]\n"
      "[--state FILE] [--hide-for S] [--remove-other-after S]\n"
      "[--then-set NAME=VALUE ...]",
      runEditor },
    { "idle", "[--seconds S] [--host-only] [--program N] [--set NAME=VALUE ...] [--state FILE]", runIdle },
};
} // namespace

// A linear search using JUCE's case-sensitive comparison; the first entry with the name wins.
const HostCommand* findHostCommand (const juce::String& name)
{
    for (const auto& command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

juce::String hostUsage()
{
    juce::String usage ("usage:\n");
    for (const auto& command : commands)
    {
        // Lines after the first start under BUNDLE.
        const juce::String start = juce::String ("vantrel-host ") + command.name + " ";
        // For render, start is "vantrel-host render ", 20 characters, so each later line gets two
        // spaces plus 20 more and begins in the column where BUNDLE was printed.
        const auto indent = juce::String::repeatedString (" ", start.length());
        auto lines = juce::StringArray::fromLines (command.synopsis);
        usage << "  " << start << "BUNDLE";
        for (int i = 0; i < lines.size(); ++i)
            usage << (i == 0 ? " " : "\n  " + indent) << lines[i];
        usage << "\n";
    }
    return usage;
}
