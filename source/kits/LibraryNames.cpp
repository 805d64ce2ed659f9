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

// Characters Windows refuses in a file name (the controls), or that make a name read otherwise than it
// is stored (the bidirectional embeddings, overrides and isolates).
bool isUnfitForAFileName (juce::juce_wchar c)
{
    return (c >= 0x01 && c <= 0x1f) || c == 0x7f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// What juce::File::createLegalFileName removes. That rule itself is not used, since its cut at 128
// characters may leave more bytes than a file name holds.
constexpr const char* charactersJuceRemoves = "\"#@,;:<>*^|?\\/";

juce::String withoutUnfitCharacters (const juce::String& name)
{
    juce::String kept;
    for (auto c : name.removeCharacters (charactersJuceRemoves))
        if (! isUnfitForAFileName (c))
            kept += c;
    return kept;
}
} // namespace

juce::String cutToUtf8Bytes (const juce::String& text, int maxBytes)
{
    int bytes = 0;
    auto end = text.getCharPointer();
    for (auto next = end; ! next.isEmpty();)
    {
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (next.getAndAdvance());
        if (bytes > maxBytes)
            return juce::String (text.getCharPointer(), end);
        end = next;
    }
    return text;
}

juce::String toLibraryName (const juce::String& name)
{
    return cutToUtf8Bytes (name.trim().substring (0, maxLibraryNameCharacters), maxLibraryNameBytes).trimEnd();
}

juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback)
{
    auto legal = withoutUnfitCharacters (toLibraryName (name))
                     .trimCharactersAtStart ("~")
                     .trimCharactersAtEnd (". ");

    if (legal.isEmpty())
        return fallback;

    const auto base = legal.upToFirstOccurrenceOf (".", false, false);
    if (isWindowsDeviceName (base))
        legal = base + "_" + legal.substring (base.length());

    return legal;
}

FreeFileNames::FreeFileNames (IsTaken isTakenToUse)
    : isTaken (std::move (isTakenToUse))
{
}

FreeFileNames::Search FreeFileNames::startSearch (const juce::String& stem)
{
    // JUCE's numbering (juce::File::getNonexistentSibling): a name ending in ")" is numbered in
    // brackets, counting on from a number already standing there.
    Search search { stem };
    if (stem.trim().endsWithChar (')'))
    {
        search.inBrackets = true;
        const auto open = stem.lastIndexOfChar ('('), close = stem.lastIndexOfChar (')');
        if (open > 0 && close > open && stem.substring (open + 1, close).containsOnly ("0123456789"))
        {
            search.lastNumber = stem.substring (open + 1, close).getIntValue();
            search.prefix = stem.substring (0, open);
        }
    }
    return search;
}

juce::String FreeFileNames::numberedStem (const Search& search)
{
    const juce::String number (search.lastNumber);
    if (search.inBrackets)
        return cutToUtf8Bytes (search.prefix, maxLibraryNameBytes - (int) number.length() - 2) + "(" + number + ")";

    // Room for the "_" is kept either way, since the cut may end the prefix in a digit.
    const auto prefix = cutToUtf8Bytes (search.prefix, maxLibraryNameBytes - (int) number.length() - 1);
    return prefix + (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()) ? "_" : "") + number;
}

juce::File FreeFileNames::next (const juce::File& wanted)
{
    auto [entry, isNewSearch] = searches.try_emplace (wanted.getFullPathName(), Search {});
    auto& search = entry->second;
    if (isNewSearch)
    {
        search = startSearch (wanted.getFileNameWithoutExtension());
        if (! isTaken (wanted))
            return wanted;
    }

    for (;;)
    {
        ++search.lastNumber;
        const auto candidate = wanted.getSiblingFile (numberedStem (search) + wanted.getFileExtension());
        if (! isTaken (candidate))
            return candidate;
    }
}
