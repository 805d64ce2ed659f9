/*
 * Tests rewriteUncarriedReferences. It turns each numeric reference to a character XML cannot
 * carry into the replacement character, and reports how many bytes are readable now and how many
 * must be held over to the next piece. The helper feeds the text in pieces of several sizes and
 * carries the held bytes forward, and every split must give the same result.
 */
#include "processor/formats/UncarriedReferences.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// The text rewritten whole, and again fed in pieces of the given size with the held bytes carried on.
std::string rewritten (std::string text, std::size_t pieceBytes)
{
    std::string out, held;
    for (std::size_t done = 0; done < text.size();)
    {
        const auto size = std::min (pieceBytes, text.size() - done);
        // last tells the function that no bytes follow, so it cannot hold back a partial
        // reference.
        const auto last = done + size == text.size();
        // The bytes held from the last piece go in front of the new piece.
        auto piece = held + text.substr (done, size);
        done += size;
        const auto result = rewriteUncarriedReferences (piece.data(), piece.size(), last);
        EXPECT_LE (result.held, maxHeldReferenceBytes);
        // Only the readable prefix is final; the held bytes follow it and are fed again with the
        // next piece.
        out += piece.substr (0, result.readable);
        held = piece.substr (result.readable, result.held);
    }
    return out + held;
}
} // namespace

TEST (UncarriedReferences, AreRewrittenAsTheReplacementCharacterInOnePieceOrMany)
{
    const std::string replacement = "\xef\xbf\xbd";
    const std::pair<std::string, std::string> cases[] = {
        { "Cr&#8;me &#x1; &#X1; &#55357;&#56832; &#xFFFE;&#65535;", "Cr" + replacement + "me " + replacement + " &#X1; "
                                                                  + replacement + replacement + " " + replacement + replacement },
        { "&#9;&#10;&#13;&#32;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;", "&#9;&#10;&#13;&#32;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;" },
        { "&#0000000000000000000000000001;&#x0000000000000000041;", replacement + "&#x41;" },
        { "&#0;&#x110000;&#99999999999999999999;&#;&#x;&#12a;&#1", "&#0;&#x110000;&#99999999999999999999;&#;&#x;&#12a;&#1" },
        { "&amp;#1; && &#&#1; &", "&amp;#1; && &#" + replacement + " &" },
    };

    for (const auto& [text, expected] : cases)
        for (const std::size_t pieceBytes : { text.size(), (std::size_t) 1, (std::size_t) 2, (std::size_t) 3, (std::size_t) 7 })
            EXPECT_EQ (rewritten (text, pieceBytes), expected) << text << " in pieces of " << pieceBytes;
}
