#pragma once

#include <juce_core/juce_core.h>

// Runs the project's command-line VST3 host on the built bundle and reads its JSON report.
struct HostRun
{
    int exitCode = -1;
    juce::String output;   // stdout: the JSON report
    juce::String errors;   // stderr, with a note when a signal killed the host
    juce::var json;
};

HostRun runHost (const juce::StringArray& arguments);   // arguments after the executable; "BUNDLE" is replaced
juce::File builtBundle();

// Finds the entry of the report's "parameters" list whose name matches.
juce::var findParameterByName (const juce::var& report, const juce::String& name);

// True when a parameter's shown text equals the expected text, numbers compared to 1 part in 10^4
// (the plug-in prints floats at full precision: "3.5000000").
bool textMatches (const juce::String& shown, const juce::String& expected);
