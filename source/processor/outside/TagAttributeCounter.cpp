/*
 * A byte-by-byte state machine over XML text that refuses a tag holding more than maxPerTag
 * attributes, counted as each '=' met inside a tag and outside quotes. Its state, quote and recent
 * bytes are members, so the text may arrive in pieces over several accepts calls and a tag may
 * straddle two pieces. Comments, processing instructions and CDATA are passed over unread until
 * their end mark. Any other "<!" construct, such as a declaration, is scanned like a tag, so its
 * '=' signs count too.
 */
#include "processor/outside/TagAttributeCounter.h"

void TagAttributeCounter::passOverUntil (const char* end) noexcept
{
    // The end mark is packed one byte per 8 bits, with a mask of the same width. For "-->" that
    // gives endMark 0x2D2D3E and endMask 0xFFFFFF, so only the last three bytes seen are compared.
    state = State::passingOver;
    endMark = 0;
    endMask = 0;
    for (auto* c = end; *c != 0; ++c)
    {
        endMark = endMark << 8 | (unsigned char) *c;
        endMask = endMask << 8 | 0xff;
    }
    // Cleared so that bytes read before the opening mark can never complete the end mark.
    recent = 0;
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
                break;

            case State::afterLess:
                if (c == '?')
                {
                    passOverUntil ("?>");
                    break;
                }
                if (c == '!')
                {
                    state = State::afterBang;
                    break;
                }
                // Stepping i back makes the loop hand this same character to inTag. When i is 0
                // because '<' ended the previous piece, the unsigned decrement wraps and the
                // loop's ++i brings it back to 0.
                state = State::inTag;
                attributes = 0;
                --i;   // the tag's first character
                break;

            case State::afterBang:   // "<!--" opens a comment, "<![" a CDATA section, the rest a declaration
                if (c == '-')
                {
                    passOverUntil ("-->");
                    break;
                }
                if (c == '[')
                {
                    passOverUntil ("]]>");
                    break;
                }
                // A declaration such as "<!DOCTYPE" is scanned as a tag from the character after
                // '!', so quoted text in it is skipped and its '=' signs are counted.
                state = State::inTag;
                attributes = 0;
                --i;
                break;

            // An '=' inside quotes never reaches this case, because inQuotes swallows it. With
            // maxPerTag 2, the third '=' in <a x="1" y="2" z="3"> makes attributes 3 and refuses
            // the text.
            case State::inTag:
                if (c == '"' || c == '\'')
                {
                    quote = c;
                    state = State::inQuotes;
                }
                else if (c == '=' && ++attributes > maxPerTag)
                {
                    return false;
                }
                else if (c == '>')
                {
                    state = State::text;
                }
                break;

            case State::inQuotes:
                if (c == quote)
                    state = State::inTag;
                break;

            case State::passingOver:
                recent = recent << 8 | (unsigned char) c;
                // The masked window of the last bytes equals the mark only once the whole end
                // string has just been read, and only then does scanning resume as plain text.
                if ((recent & endMask) == endMark)
                    state = State::text;
                break;
        }
    }
    return true;
}
