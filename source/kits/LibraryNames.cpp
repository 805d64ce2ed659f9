#include "kits/LibraryNames.h"

namespace
{
// Windows opens a device, not a file, for these names, whatever extension follows.
bool isWindowsDeviceName (const juce::String& name)
{
    static const juce::StringArray deviceNames { "CON", "PRN", "AUX", "NUL",
                                                 "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                 "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    return deviceNames.contains (name.trimEnd(), true);
}
} // namespace

juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback)
{
    auto legal = juce::File::createLegalFileName (name.trim()).trimCharactersAtStart ("~").trimCharactersAtEnd (". ");

    if (legal.isEmpty())
        return fallback;

    const auto base = legal.upToFirstOccurrenceOf (".", false, false);
    if (isWindowsDeviceName (base))
        legal = base + "_" + legal.substring (base.length());

    return legal;
}

juce::File firstFreeFileLike (const juce::File& wanted)
{
    return wanted.existsAsFile() ? wanted.getNonexistentSibling (false) : wanted;
}
