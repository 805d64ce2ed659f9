#include "support/HostRunner.h"

juce::File builtBundle() { return juce::File (VANTREL_BUNDLE_PATH); }

namespace
{
#if ! JUCE_WINDOWS
// The host runs under a small shell that sends its stderr to a file of its own, so that stdout holds
// nothing but the JSON report. JUCE reports a child killed by a signal as exit code 0; the shell turns
// that death into the usual 128 + signal and says so in the error text.
constexpr const char* stderrWrapper =
    "errors=$1; shift; \"$@\" 2>\"$errors\"; status=$?; "
    "if [ $status -gt 128 ]; then echo \"killed by signal $((status - 128))\" >>\"$errors\"; fi; "
    "exit $status";

// Only the editor command needs an X display. The plug-in's message thread connects to the X server
// that DISPLAY names, or to :0 when DISPLAY is empty, and Xlib ends the whole process with status 1 when
// that server goes away (an Xvfb of other tests finishing, say). Every other command gets a display
// name that Xlib refuses before connecting anywhere.
juce::StringArray displayEnvironmentFor (const juce::String& command)
{
    if (command == "editor")
        return {};
    return { "env", "DISPLAY=none" };
}
#endif

// On Windows the host runs directly: there is no X display to lose, and its stderr is not kept.
juce::StringArray hostCommand (const juce::StringArray& arguments, const juce::File& errorFile)
{
    juce::StringArray command;
#if JUCE_WINDOWS
    juce::ignoreUnused (errorFile);
#else
    command.addArray ({ "/bin/sh", "-c", stderrWrapper, "sh", errorFile.getFullPathName() });
    command.addArray (displayEnvironmentFor (arguments[0]));
#endif
    command.add (VANTREL_HOST_PATH);
    for (auto argument : arguments)
        command.add (argument == "BUNDLE" ? builtBundle().getFullPathName() : argument);
    return command;
}
} // namespace

HostRun runHost (const juce::StringArray& arguments)
{
    const juce::TemporaryFile errorFile (".stderr");
    HostRun run;
    juce::ChildProcess process;
    if (! process.start (hostCommand (arguments, errorFile.getFile()), juce::ChildProcess::wantStdOut))
        return run;

    run.output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (120000))
    {
        run.errors = "the host closed its output but was still running two minutes later\n";
        return run;
    }
    run.exitCode = (int) process.getExitCode();
    run.errors = errorFile.getFile().loadFileAsString();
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
