#include "processor/OutsideXml.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
using Char = juce::juce_wchar;

constexpr Char highestCodePoint = 0x10ffff;
constexpr int maxReferenceDigits = 8;

bool isSpace (Char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The ASCII characters that JUCE's parser takes into a tag or attribute name.
bool isNameCharacter (Char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

// Walks the text the way JUCE's XmlDocument does and accepts only what that parser reads as written:
// comments and processing instructions before the document element, then elements with ASCII names,
// quoted attribute values, character data, comments, CDATA sections and complete references (&name;
// &#digits; &#xhex;), nested at most maxOutsideXmlNesting deep with at most maxOutsideXmlAttributes
// attributes to an element, and references in attribute values within maxReferenceCostInValues.
// Refused are a DTD, a stray "<" or "&", a document that ends inside any of these, and a processing
// instruction inside an element (JUCE's parser loops forever when text follows one there). What
// follows the document element is ignored, as JUCE does.
class XmlShapeCheck
{
public:
    XmlShapeCheck (const juce::String& text, int maxElementsIn) : p (text.getCharPointer()), maxElements (maxElementsIn) {}

    bool isAcceptable()
    {
        if (! skipCommentsAndInstructions())
            return false;

        for (int depth = 0, elements = 0;;)
        {
            bool selfClosing = false;
            if (! startTag (selfClosing) || ++elements > maxElements)
                return false;

            if (! selfClosing && ++depth > maxOutsideXmlNesting)
                return false;

            // Content up to the next start tag, closing elements on the way.
            for (;;)
            {
                if (depth == 0)
                    return true;

                if (! textUpTo ('<'))
                    return false;

                if (startsWith ("<!--"))
                {
                    if (! skipSection ("<!--", "-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipSection ("<![CDATA[", "]]>"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    if (! skipPast (">"))
                        return false;
                    --depth;
                }
                else
                {
                    break;
                }
            }
        }
    }

private:
    bool startsWith (const char* text) const
    {
        return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
    }

    bool skipPast (const char* end)
    {
        const auto found = p.indexOf (juce::CharPointer_ASCII (end));
        if (found < 0)
            return false;

        p += found + (int) std::strlen (end);
        return true;
    }

    // At a comment, processing instruction or CDATA section: skips it whole. Like JUCE's parser, this
    // looks for the closing text only after the opening one, so "<?>" and "<!-->" open and do not close.
    bool skipSection (const char* open, const char* close)
    {
        p += (int) std::strlen (open);
        return skipPast (close);
    }

    void skipSpaces()
    {
        while (isSpace (*p))
            ++p;
    }

    bool skipCommentsAndInstructions()
    {
        for (;;)
        {
            skipSpaces();
            if (startsWith ("<!--"))
            {
                if (! skipSection ("<!--", "-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipSection ("<?", "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool nameCharacters()
    {
        const auto start = p;
        while (isNameCharacter (*p))
            ++p;

        return p != start;
    }

    // A tag or attribute name that JUCE's parser ends where this one ends.
    bool name()
    {
        return nameCharacters() && (isSpace (*p) || *p == '=' || *p == '/' || *p == '>');
    }

    // At "<": the tag's name, its attributes and its end, "/>" or ">".
    bool startTag (bool& selfClosing)
    {
        if (*p != '<')
            return false;

        ++p;
        if (! name())
            return false;

        for (int attributes = 0;; ++attributes)
        {
            skipSpaces();
            if (startsWith ("/>"))
            {
                p += 2;
                selfClosing = true;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                selfClosing = false;
                return true;
            }
            if (attributes == maxOutsideXmlAttributes || ! attribute())
                return false;
        }
    }

    bool attribute()
    {
        if (! name())
            return false;

        skipSpaces();
        if (*p != '=')
            return false;

        ++p;
        skipSpaces();
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;

        ++p;
        const auto valueStart = p.getAddress();
        const auto referencesBefore = references;
        if (! textUpTo (quote))
            return false;

        referenceCost += referenceCostOfValue (references - referencesBefore, p.getAddress() - valueStart);
        ++p;
        return referenceCost <= maxReferenceCostInValues;
    }

    // Text with references, up to the given character; the document must not end first.
    bool textUpTo (Char end)
    {
        while (*p != end)
        {
            if (*p == 0)
                return false;

            if (*p != '&')
                ++p;
            else if (! reference())
                return false;
        }
        return true;
    }

    // At "&": a named reference, or a numeric one that gives a character other than 0.
    bool reference()
    {
        ++references;
        ++p;
        if (*p != '#')
        {
            if (! nameCharacters() || *p != ';')
                return false;

            ++p;
            return true;
        }

        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;

        std::uint64_t value = 0;
        int digits = 0;
        for (;; ++p, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                   : (*p >= '0' && *p <= '9' ? (int) (*p - '0') : -1);
            if (digit < 0)
                break;
            if (digits == maxReferenceDigits)
                return false;
            value = value * (hex ? 16 : 10) + (std::uint64_t) digit;
        }

        if (digits == 0 || *p != ';' || value == 0 || value > (std::uint64_t) highestCodePoint)
            return false;

        ++p;
        return true;
    }

    juce::String::CharPointerType p;
    const int maxElements;
    std::int64_t references = 0, referenceCost = 0;
};

// Built as UTF-8 bytes first: appending to a juce::String looks for its end each time.
juce::String fromWindows1252 (const char* text, std::size_t numBytes)
{
    juce::MemoryOutputStream utf8 (numBytes * 3);
    for (std::size_t i = 0; i < numBytes; ++i)
        utf8.appendUTF8Char (juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage ((juce::uint8) text[i]));
    return utf8.toUTF8();
}
} // namespace

juce::String textFromOutsideBytes (const void* data, std::size_t numBytes)
{
    if (data == nullptr)
        return {};

    const auto* text = static_cast<const char*> (data);
    numBytes = strnlen (text, numBytes);

    if (numBytes == 0)
        return {};

    if (numBytes <= (std::size_t) std::numeric_limits<int>::max()
        && juce::CharPointer_UTF8::isValidString (text, (int) numBytes))
        return juce::String::fromUTF8 (text, (int) numBytes);

    return fromWindows1252 (text, numBytes);
}

std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text, int maxElements)
{
    if (! XmlShapeCheck (text, maxElements).isAcceptable())
        return {};

    return juce::XmlDocument::parse (text);
}
