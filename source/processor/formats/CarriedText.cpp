/*
 * Puts outside text into a form XML 1.0 can carry: valid UTF-8 is kept, other bytes are read as
 * Windows-1252, and each character XML cannot carry becomes U+FFFD. withCharactersXmlCarries
 * returns text already in that form unchanged, and otherwise reads its raw bytes again through
 * carriedTextFromBytes.
 */
#include "processor/formats/CarriedText.h"

#include "processor/formats/OutsideText.h"

#include <cstring>

bool isCarriedByXml (juce::juce_wchar c) noexcept
{
    const auto code = (juce::uint32) c;
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return code < 0xd800 || (code >= 0xe000 && code < 0xfffe) || (code >= 0x10000 && code <= 0x10ffff);
}

bool isCarriedByXml (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    // The raw bytes are checked first, since a juce::String may hold bytes that are not UTF-8.
    if (! isValidUtf8 (bytes, std::strlen (bytes)))
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isCarriedByXml (*p))
            return false;
    return true;
}

juce::String carriedTextFromBytes (const char* bytes, std::size_t numBytes)
{
    if (bytes == nullptr)
        return {};

    // Shortens the count to the first zero byte, so any bytes after it are dropped.
    numBytes = strnlen (bytes, numBytes);
    std::string utf8;
    if (isValidUtf8 (bytes, numBytes))
    {
        utf8.assign (bytes, numBytes);
    }
    else
    {
        utf8.reserve (numBytes * 2);
        for (std::size_t i = 0; i < numBytes; ++i)
            appendUtf8 (utf8, unicodeFromWindows1252 ((unsigned char) bytes[i]));
    }

    const auto decoded = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    if (isCarriedByXml (decoded))
        return decoded;

    // This second pass runs only when a decoded character, such as the control byte 0x01, is not
    // carried.
    std::string carried;
    carried.reserve (utf8.size());
    for (auto p = decoded.getCharPointer(); ! p.isEmpty(); ++p)
        appendUtf8 (carried, isCarriedByXml (*p) ? (char32_t) *p : (char32_t) replacementCharacter);
    return juce::String::fromUTF8 (carried.data(), (int) carried.size());
}

juce::String withCharactersXmlCarries (const juce::String& text)
{
    if (isCarriedByXml (text))
        return text;

    const auto* bytes = text.toRawUTF8();
    return carriedTextFromBytes (bytes, std::strlen (bytes));
}
