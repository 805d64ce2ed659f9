/*
 * Loads and prepares the plug-in unless only the host is wanted, then lets the message loop run
 * idle as a DAW's does for the requested seconds. Afterwards it times releasing and destroying the
 * instance and prints a JSON report of both durations.
 */
#include "HostCommands.h"
#include "HostedPlugin.h"

int runIdle (const HostArguments& args)
{
    juce::String error;
    HostedPlugin plugin;
    if (! args.hostOnly)
    {
        // Passing false leaves the output buses as the plug-in sets them.
        plugin = loadConfiguredPlugin (args, false, error);
        if (plugin.instance == nullptr)
            return fail (error);
        plugin.instance->prepareToPlay (args.sampleRate, args.blockSize);
    }

    // The host's message loop runs as a DAW's does while nothing happens: one timer ends it.
    const auto seconds = args.seconds >= 0.0 ? args.seconds : 1.0;
    // A negative seconds value means one second, and the delay is rounded to whole milliseconds
    // but never below 1: 0.0004 s still waits 1 ms.
    juce::Timer::callAfterDelay (juce::jmax (1, juce::roundToInt (seconds * 1000.0)),
                                 [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();

    // The timing covers releaseResources and the destructor; in host-only mode there is no
    // instance, so only an empty reset is timed.
    const auto unloadStart = juce::Time::getMillisecondCounterHiRes();
    if (plugin.instance != nullptr)
        plugin.instance->releaseResources();
    plugin.instance.reset();
    const auto unloadSeconds = (juce::Time::getMillisecondCounterHiRes() - unloadStart) / 1000.0;

    auto* report = new juce::DynamicObject();
    report->setProperty ("pluginLoaded", ! args.hostOnly);
    report->setProperty ("seconds", seconds);
    report->setProperty ("unloadSeconds", unloadSeconds);
    printJson (juce::var (report));
    return 0;
}
