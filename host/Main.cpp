#include "HostCommands.h"

#include <juce_events/juce_events.h>
#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    HostArguments parsed;
    juce::String error;
    if (! parseHostArguments (args, parsed, error))
    {
        std::cerr << "vantrel-host: " << error.toStdString() << "\n" << hostUsage;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (parsed.command == "info")
        return runInfo (parsed);
    if (parsed.command == "render")
        return runRender (parsed);
    if (parsed.command == "soak")
        return runSoak (parsed);
    if (parsed.command == "editor")
        return runEditor (parsed);
    return runState (parsed);
}
