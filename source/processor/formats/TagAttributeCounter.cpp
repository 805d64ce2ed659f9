/*
 * Scans XML text for one condition, a tag with more '=' signs outside quotes than the cap allows,
 * using a byte-by-byte state machine whose state outlives each call, so a piece may end anywhere:
 * inside a tag, a quoted value or an end mark. accepts walks the states and calls passOverUntil,
 * beginTag and endTag to move between them. depth counts open elements, so once the document
 * element closes, later calls read nothing.
 */
#include "processor/formats/TagAttributeCounter.h"

#include <cstring>

void TagAttributeCounter::passOverUntil (const char* end) noexcept
{
    state = State::passingOver;
    // The end text is packed big-endian, one byte per 8 bits, into endMark, and endMask covers
    // just those bytes: for "-->" endMark is 0x2d2d3e and endMask is 0xffffff.
    endMark = 0;
    endMask = 0;
    for (auto* c = end; *c != 0; ++c)
    {
        endMark = endMark << 8 | (unsigned char) *c;
        endMask = endMask << 8 | 0xff;
    }
    // Cleared so that the bytes that opened the passing over cannot count toward its end: in
    // "<!-->" the '>' does not end the comment.
    recent = 0;
}

void TagAttributeCounter::beginTag (Tag kind) noexcept
{
    state = State::inTag;
    tag = kind;
    attributes = 0;
    // previous is what lets endTag tell "<a/>" from "<a>".
    previous = 0;
}

void TagAttributeCounter::endTag() noexcept
{
    state = State::text;
    // A self-closing start tag leaves depth as it is. A declaration returns before the depth
    // check, so one that comes before the document element, at depth 0, does not end the reading.
    if (tag == Tag::start && previous != '/')
        ++depth;
    else if (tag == Tag::end)
        --depth;
    else if (tag == Tag::declaration)
        return;

    // Depth back at 0 means the document element has closed: "<a/>" alone, or the '>' of "</a>" in
    // "<a><b/></a>", sets afterDocument.
    if (depth <= 0)
        state = State::afterDocument;
}

bool TagAttributeCounter::accepts (const char* text, std::size_t numBytes) noexcept
{
    for (std::size_t i = 0; i < numBytes; ++i)
    {
        const auto c = text[i];
        switch (state)
        {
            case State::text:
                if (c == '<')
                    state = State::afterLess;
                else if (const auto* less = std::memchr (text + i, '<', numBytes - i))
                    i = (std::size_t) (static_cast<const char*> (less) - text) - 1;
                else
                    return true;
                break;

            case State::afterLess:
                if (c == '?')
                    passOverUntil ("?>");
                else if (c == '!')
                    state = State::afterBang;
                else if (c == '/')
                    beginTag (Tag::end);
                else
                {
                    beginTag (Tag::start);
                    // Stepping back lets inTag see the first character too, so "<>" ends at once
                    // and a quote right after '<' opens quoted text.
                    --i;   // the tag's first character
                }
                break;

            case State::afterBang:   // "<!--" opens a comment, "<![" a CDATA section, the rest a declaration
                if (c == '-')
                    state = State::afterBangDash;
                else if (c == '[')
                    passOverUntil ("]]>");
                else
                {
                    beginTag (Tag::declaration);
                    --i;
                }
                break;

            case State::afterBangDash:   // the "-->" that ends a comment follows its "<!--" whole
                if (c == '-')
                    passOverUntil ("-->");
                else
                {
                    beginTag (Tag::declaration);
                    --i;
                }
                break;

            case State::inTag:
                if (c == '"' || c == '\'')
                {
                    quote = c;
                    state = State::inQuotes;
                }
                else if (c == '=' && ++attributes > maxPerTag)
                {
                    // With a cap of 2, in <a x="1" y="2" z="3"> the third '=' makes attributes 3
                    // and refuses; an '=' inside a quoted value never reaches this state.
                    return false;
                }
                else if (c == '>')
                {
                    endTag();
                }
                // Quotes and '=' are recorded too, so only a '/' right before '>' marks a
                // self-closing tag.
                previous = c;
                break;

            case State::inQuotes:
                if (c == quote)
                    state = State::inTag;
                else if (const auto* end = std::memchr (text + i, quote, numBytes - i))
                    i = (std::size_t) (static_cast<const char*> (end) - text) - 1;
                else
                    return true;
                break;

            case State::passingOver:
                // Shifting keeps the latest four bytes, and the mask compares only as many as the
                // end text has, so a match split across two calls still counts.
                recent = recent << 8 | (unsigned char) c;
                if ((recent & endMask) == endMark)
                    state = State::text;
                break;

            case State::afterDocument:
                return true;
        }
    }
    return true;
}
