#include "support/HostRunner.h"

juce::File builtBundle() { return juce::File (VANTREL_BUNDLE_PATH); }

HostRun runHost (const juce::StringArray& arguments)
{
    juce::StringArray command { VANTREL_HOST_PATH };
    for (auto argument : arguments)
        command.add (argument == "BUNDLE" ? builtBundle().getFullPathName() : argument);

    HostRun run;
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return run;

    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    run.exitCode = (int) process.getExitCode();
    run.json = juce::JSON::parse (run.output);
    return run;
}

juce::var findParameterByName (const juce::var& report, const juce::String& name)
{
    if (auto* list = report["parameters"].getArray())
        for (const auto& entry : *list)
            if (entry["name"].toString() == name)
                return entry;
    return {};
}

bool textMatches (const juce::String& shown, const juce::String& expected)
{
    const bool numeric = expected.containsOnly ("0123456789.-") && expected.containsAnyOf ("0123456789");
    if (! numeric)
        return shown == expected;
    const double a = shown.getDoubleValue(), b = expected.getDoubleValue();
    return shown.containsOnly ("0123456789.-") && std::abs (a - b) <= 1.0e-4 * juce::jmax (1.0, std::abs (b));
}
