#include "processor/formats/CarriedText.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

// Every name takes one form, whatever bytes it came as: valid UTF-8 stays, other bytes are read as
// Windows-1252, and what XML cannot carry becomes U+FFFD.
TEST (CarriedText, BytesFromOutsideTakeTheOneFormXmlCarries)
{
    const struct
    {
        std::string bytes;
        juce::String expected;
    } cases[] = {
        { "Cr\xc3\xa8me", utf8 ("Cr\xc3\xa8me") },                          // UTF-8 stays
        { "Cr\xe8me", utf8 ("Cr\xc3\xa8me") },                              // Latin-1
        // The five bytes Windows-1252 leaves undefined are the C1 controls of their number, as Windows reads them.
        { "\x80\x81\x8d\x8f\x90\x9d\x9f", utf8 ("\xe2\x82\xac\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d\xc5\xb8") },
        { "ctl\x01x\ty", utf8 ("ctl\xef\xbf\xbdx\ty") },                     // a control, a tab kept
        { "end\xef\xbf\xbe", utf8 ("end\xef\xbf\xbd") },                     // U+FFFE
        { "cesu\xed\xa0\xbd\xed\xb8\x80", utf8 ("cesu\xc3\xad\xc2\xa0\xc2\xbd\xc3\xad\xc2\xb8\xe2\x82\xac") },
        { "bad\xff\xfe", utf8 ("bad\xc3\xbf\xc3\xbe") },
        { "\xf0\x9f\x98\x80 \xe6\xbc\xa2 \xd7\xa9", utf8 ("\xf0\x9f\x98\x80 \xe6\xbc\xa2 \xd7\xa9") },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        const auto carried = carriedTextFromBytes (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (carried, c.expected);
        EXPECT_TRUE (isCarriedByXml (carried));

        // A juce::String holding the raw bytes, as JUCE hands over a file name on Linux, is read alike.
        const auto raw = juce::String (juce::CharPointer_UTF8 (c.bytes.c_str()));
        EXPECT_EQ (withCharactersXmlCarries (raw), c.expected);
    }
}
