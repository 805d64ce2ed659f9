#include "kits/LibraryNames.h"

juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback)
{
    const auto legal = juce::File::createLegalFileName (name.trim()).trimCharactersAtStart ("~");

    if (legal.isEmpty() || legal.containsOnly ("."))
        return fallback;

    return legal;
}

juce::File firstFreeFileLike (const juce::File& wanted)
{
    return wanted.existsAsFile() ? wanted.getNonexistentSibling (false) : wanted;
}
