/*
 * Tests TagAttributeCounter, which refuses any tag with more than maxPerTag attributes and may be
 * fed its input in pieces. Each case is fed whole and then one byte at a time, and the two results
 * must agree. The cases show what is not counted: equals signs inside values, text, comments,
 * CDATA, processing instructions, and anything after the document element. A DOCTYPE's contents
 * are counted.
 */
#include "processor/formats/TagAttributeCounter.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string attributes (int count)
{
    std::string text;
    // Each value is itself "=", so a counter that counted every equals sign would count each
    // attribute twice.
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"=\"";
    return text;
}

// Fed whole, and again one byte at a time: a piece may end anywhere.
bool accepts (const std::string& text, int maxPerTag)
{
    const bool whole = TagAttributeCounter (maxPerTag).accepts (text.data(), text.size());
    TagAttributeCounter bytewise (maxPerTag);
    bool byBytes = true;
    for (const auto c : text)
        byBytes = byBytes && bytewise.accepts (&c, 1);
    EXPECT_EQ (whole, byBytes) << text;
    return whole;
}
} // namespace

TEST (TagAttributeCounter, RefusesATagOfTooManyAttributesWhereverItStands)
{
    // All cases use a cap of 3. "<!---->" closes its comment while "<!--->" does not, which
    // decides the last two cases.
    const std::pair<std::string, bool> cases[] = {
        { "<r" + attributes (3) + "/>", true },
        { "<r" + attributes (4) + "/>", false },
        { "<r" + attributes (3) + "><a" + attributes (3) + "/>text = = = = =</r>", true },
        { "<r><a" + attributes (3) + "></a><b" + attributes (4) + "/></r>", false },
        { "<r a='x=y=z' b=\"'=\" c='\"='/>", true },
        { "<r><!-- = = = = > = --><![CDATA[ = = = = ] > ]] = ]]><?pi = = = = > = ?></r>", true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- -- - = = = = --->" "<r" + attributes (3) + "/>", true },
        { "<!DOCTYPE r SYSTEM \"a=b\" e=f g=h i=j k=l><r/>", false },
        { "<r>" + std::string (1000, '=') + "</r>", true },
        { "<r/><x" + attributes (4) + "/>", true },
        { "<?xml version=\"1.0\"?><!DOCTYPE r><r><a/><b></b></r><x" + attributes (4) + "/>", true },
        { "<r><a/></r><x" + attributes (4) + "/>", true },
        { "<r><a/><x" + attributes (4) + "/></r>", false },
        { "<r><!---><x " + std::string (4, '=') + "--></r>", true },
        { "<r><!----><x" + attributes (4) + "/></r>", false },
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ (accepts (text, 3), accepted) << text;
}
