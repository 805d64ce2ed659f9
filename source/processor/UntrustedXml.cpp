#include "processor/UntrustedXml.h"

namespace
{
// Library files nest three deep (a pack, its kits, their elements), the plug-in state two: this leaves
// room to spare.
constexpr int maxElementDepth = 32;

// Whether juce::XmlDocument may read the text. It reads nested elements recursively, so a file nested
// some ten thousand deep would overflow the stack, and it expands the entities that a document type
// declaration defines without bound. Neither library files nor the plug-in state hold such a declaration. Skips what may hold a
// "<" or "/>" that is no tag: quoted attribute values, comments, CDATA sections and processing
// instructions.
bool isSafeToParse (const juce::String& text)
{
    auto p = text.getCharPointer();
    auto startsWith = [&p] (const char* start)
    {
        const juce::CharPointer_ASCII wanted (start);
        return p.compareUpTo (wanted, (int) wanted.length()) == 0;
    };
    auto skipPast = [&p] (const char* end)
    {
        const juce::CharPointer_ASCII wanted (end);
        const auto found = p.indexOf (wanted);
        if (found < 0)
            p = p.findTerminatingNull();
        else
            p += found + (int) wanted.length();
    };

    int depth = 0;
    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        if (startsWith ("!--"))
            skipPast ("-->");
        else if (startsWith ("![CDATA["))
            skipPast ("]]>");
        else if (*p == '?')
            skipPast ("?>");
        else if (*p == '!')
            return false;
        else if (*p == '/')
        {
            --depth;
            skipPast (">");
        }
        else
        {
            if (++depth > maxElementDepth)
                return false;

            // Through the tag's attributes to its end; "/>" closes it at once.
            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();
                if (c == '"' || c == '\'')
                {
                    const auto closingQuote = p.indexOf (c);
                    if (closingQuote < 0)
                        return true;   // malformed: the parser stops there
                    p += closingQuote + 1;
                }
                else if (c == '>')
                {
                    break;
                }
                else if (c == '/' && *p == '>')
                {
                    --depth;
                    ++p;
                    break;
                }
            }
        }
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (! isSafeToParse (text))
        return {};
    return juce::XmlDocument::parse (text);
}
