/*
 * Rewrites numeric character references to characters XML 1.0 cannot carry, in place, and compacts
 * the text as it goes. A reference cut off at the end of a piece is handed back as held, for the
 * caller to pass again in front of the next piece.
 */
#include "processor/formats/UncarriedReferences.h"

#include <cstring>

namespace
{
constexpr unsigned long largestCharacter = 0x10ffff;
constexpr unsigned char replacementInUtf8[] = { 0xef, 0xbf, 0xbd };

bool isCarried (unsigned long c) noexcept
{
    // Below 0x20 only tab, line feed and carriage return pass. The surrogates 0xD800 to 0xDFFF and
    // the values 0xFFFE and 0xFFFF fail. Values above 0x10FFFF are kept from here by the caller.
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c < 0xd800 || (c >= 0xe000 && c < 0xfffe) || c >= 0x10000;
}

int digitValue (char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

RewrittenReferences rewriteUncarriedReferences (char* text, std::size_t numBytes, bool last) noexcept
{
    // out never passes in, because each step writes at most as many bytes as it reads, so writes
    // land only on text already read.
    std::size_t out = 0;
    for (std::size_t in = 0; in < numBytes;)
    {
        // The text up to the next '&' moves as it is (it stays where it is until a rewrite shortened it).
        const auto* ampersand = static_cast<const char*> (std::memchr (text + in, '&', numBytes - in));
        const auto plain = (ampersand != nullptr ? (std::size_t) (ampersand - text) : numBytes) - in;
        if (out != in)
            std::memmove (text + out, text + in, plain);
        out += plain;
        in += plain;
        if (in == numBytes)
            break;

        // A lone '&' at the piece's end may begin "&#": it moves to out and is handed back as
        // held, so "ab&" gives readable 2 and held 1.
        if (in + 1 == numBytes && ! last)
        {
            text[out] = '&';
            return { out, 1 };
        }
        // An '&' without '#' is copied and scanning goes on after it; named references are left to
        // expat.
        if (in + 1 == numBytes || text[in + 1] != '#')
        {
            text[out++] = text[in++];
            continue;
        }

        // "&#", then digits: copied as they come, but for leading zeros.
        const auto start = out;
        text[out++] = text[in++];
        text[out++] = text[in++];
        const bool hex = in < numBytes && text[in] == 'x';
        if (hex)
            text[out++] = text[in++];

        unsigned long value = 0;
        std::size_t digits = 0;
        int digit = 0;
        // Reading stops once value passes 0x10FFFF, and the remaining digits are copied later as
        // plain text, so such a reference stays as written for expat to refuse.
        for (; in < numBytes && (digit = digitValue (text[in], hex)) >= 0 && value <= largestCharacter; ++in)
        {
            // "&#0065;" writes its first '0', then its second '0' and its '6' each over the zero
            // before them, giving "&#65;"; "&#00;" keeps a single '0'.
            if (digits > 0 && value == 0)
                --out;   // a leading zero
            text[out++] = text[in];
            value = value * (hex ? 16 : 10) + (unsigned long) digit;
            ++digits;
        }

        // Digits that reach the piece's end are handed back from the "&#" on; since leading zeros
        // are gone, at most maxHeldReferenceBytes are held.
        if (in == numBytes && ! last && value <= largestCharacter)
            return { start, out - start };   // the reference may go on in the next text

        // "&#x1;" is 5 bytes and becomes the 3 bytes of U+FFFD, and the shortest reference,
        // "&#1;", is 4, so the text never grows. A reference without ';', or to a carried
        // character, stays as copied, and its ';' follows as plain text.
        if (in < numBytes && text[in] == ';' && digits > 0 && value > 0 && value <= largestCharacter && ! isCarried (value))
        {
            ++in;
            out = start;
            for (const auto byte : replacementInUtf8)
                text[out++] = (char) byte;
        }
    }
    return { out, 0 };
}
