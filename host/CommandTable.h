#pragma once

#include "HostArguments.h"

// vantrel-host's commands in one table, read by the command line's check, the dispatch and the usage
// text alike, so that none of them can leave a command out.
struct HostCommand
{
    const char* name;
    const char* synopsis;   // what follows "vantrel-host NAME BUNDLE"; a new line per "\n"
    int (*run) (const HostArguments&);
};

// nullptr when no command has this name.
const HostCommand* findHostCommand (const juce::String& name);

// Every command's synopsis, as printed for a missing or bad command line.
juce::String hostUsage();
