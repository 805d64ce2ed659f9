#include "CommandTable.h"

#include <juce_events/juce_events.h>
#include <iostream>

namespace
{
[[maybe_unused]] juce::String argumentText (const char* text) { return juce::String::fromUTF8 (text); }
[[maybe_unused]] juce::String argumentText (const wchar_t* text) { return juce::String (text); }
} // namespace

#if JUCE_WINDOWS
// main() would get its arguments in the ANSI code page, which cannot hold every file name: wmain
// gets them whole (linked with -municode).
int wmain (int argc, wchar_t* argv[])
#else
int main (int argc, char* argv[])
#endif
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argumentText (argv[i]));

    HostArguments parsed;
    juce::String error;
    if (! parseHostArguments (args, parsed, error))
    {
        std::cerr << "vantrel-host: " << error.toStdString() << "\n" << hostUsage().toStdString();
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    return findHostCommand (parsed.command)->run (parsed);
}
