#pragma once

#include "HostArguments.h"

// Each command prints its JSON report to stdout and returns the process exit code.
int runInfo (const HostArguments& args);
int runRender (const HostArguments& args);
int runState (const HostArguments& args);
int runSoak (const HostArguments& args);
int runEditor (const HostArguments& args);   // needs an X display
int runIdle (const HostArguments& args);

// Prints a message to stderr and returns the exit code for a failed command.
int fail (const juce::String& message);

void printJson (const juce::var& value);

// CPU time spent so far by the calling thread.
double threadCpuSeconds();
