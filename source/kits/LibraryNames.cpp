#include "kits/LibraryNames.h"

#include "processor/formats/CarriedText.h"
#include "processor/formats/FileNameBytes.h"
#include "processor/formats/OutsideText.h"

#include <cstring>

namespace
{
// Characters Windows refuses in a file name (the controls), or that make a name read otherwise than it
// is stored (the bidirectional embeddings, overrides and isolates).
bool isUnfitForAFileName (juce::juce_wchar c)
{
    return (c >= 0x01 && c <= 0x1f) || c == 0x7f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

juce::String withoutUnfitCharacters (const juce::String& name)
{
    juce::String kept;
    for (auto c : name)
        if (! isUnfitForAFileName (c))
            kept += c;
    return kept;
}

int fileNameUnitsOfCharacter (juce::juce_wchar c)
{
#if JUCE_WINDOWS
    return (int) juce::CharPointer_UTF16::getBytesRequiredFor (c) / 2;
#else
    return (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
#endif
}

// The text cut where the next character would take its units past maxUnits.
template <typename UnitsOf>
juce::String cutToUnits (const juce::String& text, int maxUnits, UnitsOf unitsOf)
{
    int units = 0;
    auto end = text.getCharPointer();
    for (auto next = end; ! next.isEmpty();)
    {
        units += unitsOf (next.getAndAdvance());
        if (units > maxUnits)
            return juce::String (text.getCharPointer(), end);
        end = next;
    }
    return text;
}

const juce::StringArray& windowsDeviceNames()
{
    static const auto names = []
    {
        juce::StringArray list { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
        for (auto digit : juce::String::fromUTF8 ("123456789\xc2\xb9\xc2\xb2\xc2\xb3"))
            for (auto port : { "COM", "LPT" })
                list.add (port + juce::String::charToString (digit));
        return list;
    }();
    return names;
}
} // namespace

juce::String cutToUtf8Bytes (const juce::String& text, int maxBytes)
{
    return cutToUnits (text, maxBytes, [] (juce::juce_wchar c) { return (int) juce::CharPointer_UTF8::getBytesRequiredFor (c); });
}

juce::String cutToFileNameUnits (const juce::String& text, int maxUnits)
{
    return cutToUnits (text, maxUnits, fileNameUnitsOfCharacter);
}

juce::String toLibraryName (const juce::String& name)
{
    return cutToFileNameUnits (withCharactersXmlCarries (name).trim().substring (0, maxLibraryNameCharacters), maxLibraryNameUnits).trimEnd();
}

bool isWindowsDeviceName (const juce::String& fileName)
{
    return windowsDeviceNames().contains (fileName.upToFirstOccurrenceOf (".", false, false).trimCharactersAtEnd (" "), true);
}

juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback)
{
    // JUCE's name first, as the files saved before are named; cut further only where it does not fit.
    // A name of valid UTF-8 loses its unfit characters, as names always did; other bytes are read in
    // the one form of names first, so that no step walks past their end.
    const auto* bytes = name.toRawUTF8();
    const auto text = isValidUtf8 (bytes, std::strlen (bytes)) ? name : withCharactersXmlCarries (name);
    const auto juceName = withCharactersXmlCarries (juce::File::createLegalFileName (withoutUnfitCharacters (text.trim())))
                              .trimCharactersAtStart ("~");
    auto legal = cutToFileNameUnits (juceName, maxLibraryNameUnits).trimCharactersAtEnd (". ");
    if (legal.isEmpty())
        return fallback;

    if (isWindowsDeviceName (legal))
    {
        const auto base = legal.upToFirstOccurrenceOf (".", false, false);
        legal = base + "_" + legal.substring (base.length());
    }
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
        if (open > 0 && close > open)
        {
            // JUCE counted in an int, which overflows past 2147483647; a number too long to count on in
            // 64 bits is part of the name.
            const auto digits = stem.substring (open + 1, close);
            if (digits.containsOnly ("0123456789") && digits.trimCharactersAtStart ("0").length() <= maxCountedDigits)
            {
                search.lastNumber = digits.getLargeIntValue();
                search.prefix = stem.substring (0, open);
            }
        }
    }
    return search;
}

juce::String FreeFileNames::numberedStem (const Search& search)
{
    const juce::String number (search.lastNumber);
    if (search.inBrackets)
        return cutToFileNameUnits (search.prefix, maxLibraryNameUnits - (int) number.length() - 2) + "(" + number + ")";

    // Room for the "_" is kept either way, since the cut may end the prefix in a digit.
    const auto prefix = cutToFileNameUnits (search.prefix, maxLibraryNameUnits - (int) number.length() - 1);
    return prefix + (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()) ? "_" : "") + number;
}

juce::File FreeFileNames::next (const juce::File& wanted)
{
    auto [entry, isNewSearch] = searches.try_emplace (wanted.getFullPathName(), Search {});
    auto& search = entry->second;
    const auto wantedName = carriedFileName (wanted);
    const auto extension = wantedName.substring (carriedFileStem (wanted).length());
    if (isNewSearch)
    {
        search = startSearch (carriedFileStem (wanted));
        if (! isTaken (wanted))
            return wanted;
    }

    for (;;)
    {
        ++search.lastNumber;
        const auto candidate = folderOf (wanted).getChildFile (numberedStem (search) + extension);
        if (! isWindowsDeviceName (carriedFileName (candidate)) && ! isTaken (candidate))
            return candidate;
    }
}
