/*
 * Tests the bounded reader for XML from outside the plug-in. Every document goes through parse,
 * which reads it both from held bytes and from a stream and checks that the two readings agree.
 * Each result is then either compared with JUCE's own parse or required to be refused. The shared
 * testLimits are small, so a helper such as repeated, nested, withAttributes or distinctTags can
 * build a document exactly at a cap, or one step past it, in a few bytes. Later tests cover
 * encoding detection, conversion to a value tree, the writer-side measure, references split across
 * piece boundaries, and that the processor and the kit loader refuse very deep nesting without
 * changing anything.
 */
#include "kits/LibraryFileReader.h"
#include "processor/formats/OutsideXml.h"
#include "processor/formats/WrittenXml.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace
{
// The cases below are built from these numbers. For example, maxAttributes /
// maxAttributesPerElement gives 25 full elements of 8 attributes, and one more attribute then
// makes 201.
constexpr OutsideXmlLimits testLimits = []
{
    OutsideXmlLimits limits;
    limits.maxElements = 100;
    limits.maxAttributes = 200;
    limits.maxAttributesPerElement = 8;
    limits.maxDistinctNames = 20;
    limits.maxNameBytes = 16;
    limits.maxNesting = 6;
    limits.maxValueBytes = 1000;
    // The Windows-1252 cases accept maxBytesAddedByDecoding / 2 repeats of their byte and refuse
    // one more, so each repeat counts as two added bytes.
    limits.maxBytesAddedByDecoding = 100;
    return limits;
}();

// Read as held bytes, in pieces, and again from a stream, whole: both must agree.
std::unique_ptr<juce::XmlElement> parse (const std::string& text, const OutsideXmlLimits& limits = testLimits)
{
    auto held = parseOutsideXml (text.data(), text.size(), limits);
    juce::MemoryInputStream in (text.data(), text.size(), false);
    const auto streamed = parseOutsideXml (in, (juce::int64) text.size(), limits);
    // A result counts as agreeing only if both paths fail or both succeed; the first 80 characters
    // label any mismatch.
    EXPECT_EQ (held == nullptr, streamed == nullptr) << text.substr (0, 80);
    if (held != nullptr && streamed != nullptr)
    {
        // Passing false means attribute order must match as well.
        EXPECT_TRUE (held->isEquivalentTo (streamed.get(), false)) << text.substr (0, 80);
    }
    // Only the held-bytes result is returned; the streamed one serves just for the comparison.
    return held;
}

std::string repeated (const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Inside "<r>", nested (n) makes n + 1 levels, so "<r>" + nested (maxNesting - 1) is exactly at
// the cap.
std::string nested (int levels) { return repeated ("<a>", levels) + repeated ("</a>", levels); }

// Builds a single element r with count attributes named prefix0, prefix1 and so on; a count of 0
// gives "<r/>".
std::string withAttributes (int count, const std::string& prefix = "a")
{
    std::string text = "<r";
    for (int i = 0; i < count; ++i)
        text += " " + prefix + std::to_string (i) + "=\"1\"";
    return text + "/>";
}

// Wrapped in "<r>", this adds r as one more name, so count + 1 distinct names are used in all.
std::string distinctTags (int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<t" + std::to_string (i) + "/>";
    return text;
}

std::string utf16 (bool bigEndian, const char* utf8)
{
    juce::MemoryOutputStream out;
    out.writeShort ((short) (bigEndian ? 0xfffe : 0xfeff));   // written little-endian: FE FF or FF FE
    const auto text = juce::String::fromUTF8 (utf8);
    // Walks UTF-16 code units up to the terminating zero, so a character outside the basic plane
    // becomes two units.
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        bigEndian ? out.writeShortBigEndian ((short) *unit) : out.writeShort ((short) *unit);
    // No terminating zero is written, only the mark and the units.
    return std::string ((const char*) out.getData(), out.getDataSize());
}

// JUCE's own reading of trusted text, without the text elements that the reader here drops.
std::unique_ptr<juce::XmlElement> parsedByJuce (const std::string& text)
{
    auto root = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    // The lambda is held in a std::function so it can call itself on each child.
    std::function<void (juce::XmlElement&)> dropText = [&] (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            dropText (*child);
    };
    // A text JUCE cannot parse gives a null root, which is returned as it is.
    if (root != nullptr)
        dropText (*root);
    return root;
}

// What JUCE writes for values holding every character that needs escaping, in the plug-in's file layout.
std::string writtenByJuce()
{
    const auto awkward = juce::String::fromUTF8 ("Drums & <Bass> \"live\" 'n' caf\xc3\xa9 \xf0\x9f\xa5\x81\t\r\n");
    juce::XmlElement root ("VANTREL52_KIT");
    // The same value is set on the root and on a child, so escaping is checked at both levels.
    root.setAttribute ("name", awkward);
    root.createNewChildElement ("SAMPLE")->setAttribute ("name", awkward);
    return root.toString().toStdString();
}
} // namespace

TEST (OutsideXml, ReadsElementsAndAttributesAsJuceDoes)
{
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS kitName=\"NEON 808\"><PARAM id=\"KICK_TUNE\" value=\"-2.0\"/></PARAMS>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VANTREL52_KIT name=\"A &amp; B\"\r\n  pack='x'>\r\n  <PARAM id=\"X\" value=\"1\"/>\r\n</VANTREL52_KIT>\r\n",
        "<!-- before --><?note <x>?> <r a=\"&lt;&#60;&#x3C;&quot;\">text &gt; &apos;<!-- inside --><![CDATA[<not an element>]]><b/>more</r>",
        "<r/>",
        "<r><a/><b><c/></b><a/></r>",
        "<r>" + nested (testLimits.maxNesting - 1) + "</r>",
        withAttributes (testLimits.maxAttributesPerElement),
        "<r a=\"caf\xc3\xa9 &#233; &#x1F941;\"/>",
        writtenByJuce(),
    };

    // Every document must be accepted both by the reader and by JUCE.
    for (const auto& text : documents)
    {
        SCOPED_TRACE (text.substr (0, 80));
        const auto parsed = parse (text);
        const auto byJuce = parsedByJuce (text);
        ASSERT_NE (parsed, nullptr);
        ASSERT_NE (byJuce, nullptr);
        // This holds only because parsedByJuce strips text elements, so the reader's output is
        // compared without them.
        EXPECT_TRUE (parsed->isEquivalentTo (byJuce.get(), false));
    }
}

TEST (OutsideXml, RefusesWhatIsNotWellFormedOrPassesACap)
{
    // Each case must be refused, and parse also checks that held and streamed reading both refuse
    // it.
    const std::pair<const char*, std::string> cases[] = {
        { "an entity naming itself", "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r>&a;</r>" },
        { "a DTD read from a device", "<!DOCTYPE r SYSTEM \"/dev/zero\"><r>&a;</r>" },
        { "a DTD that names nothing", "<!DOCTYPE r><r/>" },
        { "one level too deep", "<r>" + nested (testLimits.maxNesting) + "</r>" },
        { "300000 levels", nested (300000) },
        { "one attribute too many on an element", withAttributes (testLimits.maxAttributesPerElement + 1) },
        { "one element too many", "<r>" + repeated ("<a/>", testLimits.maxElements) + "</r>" },
        { "one attribute too many in the document", "<r>" + repeated (withAttributes (8, "b"), testLimits.maxAttributes / 8) + "<a b0=\"\"/></r>" },
        { "one name too many", "<r>" + distinctTags (testLimits.maxDistinctNames) + "</r>" },
        { "a value one byte too long", "<r a=\"" + repeated ("&amp;", (int) testLimits.maxValueBytes + 1) + "\"/>" },
        { "a duplicate attribute", "<r a=\"1\" a=\"2\"/>" },
        { "a document that ends inside it", "<r><a>text" },
        { "an unterminated comment", "<r><!-- </r>" },
        { "an unterminated attribute value", "<r a=\"x/>" },
        { "an unquoted attribute value", "<r a=x/>" },
        { "a stray ampersand", "<r>fish & chips;</r>" },
        { "an unknown entity", "<r a=\"&x;\"/>" },
        { "a reference to character 0", "<r a=\"&#0;\"/>" },
        { "a reference to a control character in Windows-1252 text", "<r a=\"\xe9&#1;\"/>" },
        { "a name one byte too long", "<r " + std::string ((size_t) testLimits.maxNameBytes + 1, 'n') + "=\"\"/>" },
        { "a tag name one byte too long", "<" + std::string ((size_t) testLimits.maxNameBytes + 1, 't') + "/>" },
        { "UTF-16 that grows one byte too many as UTF-8", utf16 (false, ("<r a=\"" + repeated ("\xe6\xbc\xa2", (int) testLimits.maxBytesAddedByDecoding + 20) + "\"/>").c_str()) },
        { "Windows-1252 that grows one byte too many as UTF-8", "<r a=\"" + repeated ("\x80", (int) testLimits.maxBytesAddedByDecoding / 2 + 1) + "\"/>" },
        { "a reference beyond Unicode", "<r a=\"&#x110000;\"/>" },
        { "a blank after <", "< r/>" },
        { "mismatched tags", "<r><a></b></r>" },
        { "no element", "just text" },
        { "nothing", "" },
    };

    // Structured bindings pair each label with its document so a failure names the case.
    for (const auto& [label, text] : cases)
        EXPECT_EQ (parse (text), nullptr) << label;

    // Together with r this is maxElements elements, one fewer than the refused case above.
    EXPECT_NE (parse ("<r>" + repeated ("<a/>", testLimits.maxElements - 1) + "</r>"), nullptr) << "the most elements";
    EXPECT_NE (parse ("<r>" + distinctTags (testLimits.maxDistinctNames - 1) + "</r>"), nullptr) << "the most names";
    // The raw value is five times maxValueBytes long yet is accepted, so the cap counts decoded
    // bytes, not source bytes.
    EXPECT_NE (parse ("<r a=\"" + repeated ("&amp;", (int) testLimits.maxValueBytes) + "\"/>"), nullptr) << "the longest value";
    EXPECT_NE (parse ("<r " + std::string ((size_t) testLimits.maxNameBytes, 'n') + "=\"\"/>"), nullptr) << "the longest name";
    // This is one repeat fewer than the refused Windows-1252 case.
    EXPECT_NE (parse ("<r a=\"" + repeated ("\x80", (int) testLimits.maxBytesAddedByDecoding / 2) + "\"/>"), nullptr)
        << "Windows-1252 that grows the most";
}

TEST (OutsideXml, NoAttributeNameGivesItsValueAnotherMeaning)
{
    // JUCE's value trees read a "base64:" attribute as binary data, sized by the number before the dot.
    const std::string text = "<PARAMS base64:x=\"-1.\" base64:y=\"2000000000.AAAA\"><C base64:z=\"50000000.\"/></PARAMS>";
    // The attribute values claim a negative size, a huge size and a size with no data behind it.
    const auto root = parse (text);
    ASSERT_NE (root, nullptr);

    // The conversion must keep each of these values as a plain string property.
    const auto tree = valueTreeFromOutsideXml (*root);
    EXPECT_EQ (tree.getProperty ("base64:x"), juce::var ("-1."));
    EXPECT_TRUE (tree.getProperty ("base64:y").isString());
    EXPECT_EQ (tree.getChild (0).getProperty ("base64:z"), juce::var ("50000000."));
    // Writing the tree back must give the same XML, which shows that no property changed its type.
    EXPECT_TRUE (tree.createXml()->isEquivalentTo (root.get(), false));
}

TEST (OutsideXml, BytesAreUtf8OrWindows1252UpToAZeroByteOrUtf16WithItsMark)
{
    // Each pair holds the input bytes and the expected UTF-8 value of attribute a. The cases cover
    // plain UTF-8, UTF-8 behind its mark, bytes that are not valid UTF-8 read as Windows-1252, and
    // a UTF-16 declaration with no mark, which is read as the bytes it is. They also cover a zero
    // byte ending the document and UTF-16 in both byte orders.
    const std::pair<std::string, const char*> cases[] = {
        { "<r a=\"Kick \xc3\xa9\"/>", "Kick \xc3\xa9" },
        { "\xef\xbb\xbf<r a=\"Kick \xc3\xa9\"/>", "Kick \xc3\xa9" },
        { "<r a=\"caf\xe9\"/>", "caf\xc3\xa9" },
        { "<r a=\"\xe2\x82\"/>", "\xc3\xa2\xe2\x80\x9a" },
        { "<r a=\"\x81\x8d\x8f\x90\x9d\"/>", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d" },
        { "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"x\"/>", "x" },
        { std::string ("<r a=\"ab\"/>\0\xff<junk", 15), "ab" },
        { utf16 (false, "<r a=\"Kit \xf0\x9f\xa5\x81\"/>"), "Kit \xf0\x9f\xa5\x81" },
        { utf16 (true, "<r a=\"Kit \xf0\x9f\xa5\x81\"/>"), "Kit \xf0\x9f\xa5\x81" },
    };

    for (const auto& [bytes, value] : cases)
    {
        const auto root = parse (bytes);
        ASSERT_NE (root, nullptr) << value;
        EXPECT_EQ (root->getStringAttribute ("a"), juce::String::fromUTF8 (value));
    }
}

TEST (OutsideXml, AWriterChecksWhatTheReaderWouldRefuse)
{
    juce::XmlElement root ("r");
    root.setAttribute ("a", "1");
    // A one-attribute element is within every cap.
    EXPECT_TRUE (fitsOutsideXmlLimits (measureWrittenElement (root), testLimits));

    auto withValue = root;
    withValue.setAttribute ("a", juce::String::repeatedString ("x", (int) testLimits.maxValueBytes + 1));
    auto withControl = root;
    // Character 1 is refused by the measure; the parse check below leaves this element out.
    withControl.setAttribute ("a", juce::String::charToString (1));
    auto deep = root;
    auto* parent = &deep;
    // This makes maxNesting children in a chain below the root, so the tree is maxNesting + 1
    // levels deep.
    for (int i = 1; i < testLimits.maxNesting + 1; ++i)
        parent = parent->createNewChildElement ("a");

    auto withLongName = root;
    withLongName.setAttribute (juce::String::repeatedString ("n", testLimits.maxNameBytes + 1), "1");

    for (const auto* element : { &withValue, &withControl, &deep, &withLongName })
        EXPECT_FALSE (fitsOutsideXmlLimits (measureWrittenElement (*element), testLimits));
    // JUCE's written text of each of these elements must also be refused by the reader.
    for (const auto* element : { &withValue, &deep, &withLongName })
        EXPECT_EQ (parse (element->toString().toStdString()), nullptr);
}

TEST (OutsideXml, ADeeplyNestedStateOrKitFileChangesNothing)
{
    VantrelAudioProcessor processor;
    // The value before the load is kept to show that the refused state changed nothing.
    const auto tuneBefore = processor.parameters.getRawParameterValue ("KICK_TUNE")->load();

    // Had the state been read, the PARAM would set KICK_TUNE to 5; the nesting after it must get
    // the whole state refused.
    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS><PARAM id=\"KICK_TUNE\" value=\"5\"/>"
                    + nested (300000) + "</PARAMS>";
    juce::MemoryOutputStream framed;   // laid out as copyXmlToBinary writes a state
    framed.writeInt (0x21324356);
    framed.writeInt ((int) text.size());
    framed.write (text.data(), text.size());
    framed.writeByte (0);
    // The frame is an int header, the text's length, the text and a zero byte.
    processor.setStateInformation (framed.getData(), (int) framed.getDataSize());
    EXPECT_EQ (processor.parameters.getRawParameterValue ("KICK_TUNE")->load(), tuneBefore);

    const auto kit = currentTestHome().getChildFile ("deep.v52kit");
    kit.replaceWithText ("<VANTREL52_KIT>" + nested (300000) + "</VANTREL52_KIT>");
    // A kit file with the same depth must load as nothing rather than partly.
    EXPECT_EQ (readLibraryFile (kit), nullptr);
}

TEST (OutsideXml, ReferencesToCharactersXmlCannotCarryReadAsTheReplacementCharacter)
{
    const auto replacement = "\xef\xbf\xbd";
    // Each pair holds an attribute value as written and its expected UTF-8 reading. The cases
    // include surrogate halves, the two noncharacters, leading zeros and an escaped ampersand,
    // which is left as literal text.
    const std::pair<std::string, std::string> cases[] = {
        { "Cr&#8;me.v", std::string ("Cr") + replacement + "me.v" },
        { "&#55357;&#56832;", std::string (replacement) + replacement },
        { "&#65534;", replacement },
        { "&#65535;", replacement },
        { "&#x1;", replacement },
        { "&#xDFFF;", replacement },
        { "&#00000000000000000001;", replacement },
        { "&#x00000000000000000041;&#0065;&#9;&#x1F941;", "AA\t\xf0\x9f\xa5\x81" },
        { "&amp;#1;", "&#1;" },
    };

    // Each reference falls across the end of the first piece that held bytes go to the parser in, at
    // every byte.
    constexpr std::size_t firstPiece = 1 << 16;
    for (const auto& [value, read] : cases)
    {
        const std::string before = "<PARAMS kitName=\"";
        for (std::size_t cut = 0; cut <= value.size(); ++cut)
        {
            // The padding makes "<r>", the padding and before total firstPiece - cut bytes, so the
            // value begins cut bytes before the end of the first piece.
            const auto padding = firstPiece - cut - before.size() - std::string ("<r>").size();
            const auto text = "<r>" + std::string (padding, 'p') + before + value + "\"/></r>";
            ASSERT_EQ (text.find (value), firstPiece - cut);
            const auto root = parse (text);
            ASSERT_NE (root, nullptr) << value << " cut at " << cut;
            // Child 0 is the PARAMS element inside r.
            EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("kitName"), juce::String::fromUTF8 (read.c_str()))
                << value << " cut at " << cut;
        }
    }
}

TEST (OutsideXml, WhatFollowsTheDocumentElementOrLiesInACommentIsNotCounted)
{
    std::string manyAttributes = "<x";
    // The bound is inclusive, so x gets maxAttributesPerElement + 1 attributes, one past the cap.
    for (int i = 0; i <= testLimits.maxAttributesPerElement; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";
    manyAttributes += "/>";

    const std::string documents[] = {
        "<r/>" + manyAttributes,
        "<r><a/></r>" + manyAttributes,
        "<r><!---><x " + std::string ((size_t) testLimits.maxAttributesPerElement + 1, '=') + "--></r>",
    };
    for (const auto& text : documents)
        EXPECT_NE (parse (text), nullptr) << text;

    const auto kit = currentTestHome().getChildFile ("after.v52kit");
    kit.replaceWithText ("<VANTREL52_KIT/>" + manyAttributes);
    // The kit loader must likewise ignore the over-capped element after the document element.
    EXPECT_NE (readLibraryFile (kit), nullptr);
}

TEST (OutsideXml, Utf16IsReadInPiecesWhereverACharacterFalls)
{
    // A character of two units, and a reference to one XML cannot carry, across the end of the first piece.
    constexpr std::size_t firstPiece = 1 << 16;
    for (const auto* value : { "\xf0\x9f\xa5\x81", "&#1;" })
    {
        for (std::size_t cut = 0; cut <= std::strlen (value); ++cut)
        {
            const std::string before = "<r>";
            // The padding is counted in characters, each two bytes in UTF-16, so each step of cut
            // moves the value two bytes earlier.
            const auto padding = (firstPiece / 2) - cut - before.size() - std::string ("<e a=\"").size();
            const auto text = before + std::string (padding, 'p') + "<e a=\"" + value + "\"/></r>";
            // The byte order alternates with cut, so both orders meet each split.
            const auto root = parse (utf16 (cut % 2 == 0, text.c_str()));
            ASSERT_NE (root, nullptr) << value << " cut at " << cut;
            EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("a"),
                       juce::String::fromUTF8 (value[0] == '&' ? "\xef\xbf\xbd" : value)) << cut;
        }
    }
}
