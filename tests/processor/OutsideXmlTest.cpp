/*
 * Checks parseOutsideXml and textFromOutsideBytes, which text from a host state or a library file
 * passes through before JUCE's own XML parser sees it. A document within the reader's nesting,
 * attribute and reference limits must give a tree equivalent to the one juce::XmlDocument::parse
 * builds. A document past those limits, or malformed in the listed ways, must come back as
 * nullptr. Raw bytes become UTF-8 text when they are valid UTF-8, otherwise Windows-1252 text, and
 * they end at the first zero byte. A last test passes a deeply nested document through
 * setStateInformation and readLibraryFile and shows that neither changes anything.
 */
#include "kits/LibraryFileReader.h"
#include "processor/OutsideXml.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// Opens levels a tags and then closes them all, so nested (2) gives "<a><a></a></a>"; the text is
// built as a std::string and converted once on return.
juce::String nested (int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

// 300000 levels lie far past maxOutsideXmlNesting; both the refusal test and the state and
// kit-file test use this document.
juce::String deeplyNested() { return "<PARAMS>" + nested (300000) + "</PARAMS>"; }

// Elements whose attribute values each hold the same number of references.
juce::String valuesOfReferences (int values, int referencesEach)
{
    juce::String text ("<r>");
    // Every value holds referencesEach copies of &lt;, so valuesOfReferences (2, 50000) carries
    // 100000 references in all. That pair is refused while (1, 50000) is read, so the limit counts
    // references across all values and not only within one.
    const auto value = juce::String::repeatedString ("&lt;", referencesEach);
    for (int i = 0; i < values; ++i)
        text << "<v a=\"" << value << "\"/>";
    return text + "</r>";
}

// One element with attributes a0, a1 and so on; the reader must accept maxOutsideXmlAttributes of
// them and refuse one more.
juce::String withAttributes (int count)
{
    std::string text = "<r";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";
    return text + "/>";
}

// What JUCE writes for values holding every character that needs escaping, in the plug-in's file layout.
juce::String writtenByJuce()
{
    // The value mixes markup characters, both kinds of quote, bytes beyond ASCII and, through the
    // loop below, every control character from 1 to 31, so JUCE's writer must escape or reference
    // each of them.
    auto awkward = juce::String::fromUTF8 ("Drums & <Bass> \"live\" 'n' caf\xc3\xa9");
    for (juce::juce_wchar c = 1; c < 32; ++c)
        awkward += c;

    juce::XmlElement root ("VANTREL52_KIT");
    root.setAttribute ("name", awkward);
    auto* sample = root.createNewChildElement ("SAMPLE");
    sample->setAttribute ("name", awkward);
    sample->addTextElement (awkward);
    // toString writes JUCE's default XML header in front of the root, so the reader must also
    // accept the header in the form JUCE writes it.
    return root.toString();
}
} // namespace

// Covers headers, CRLF line ends, single quotes, comments, processing instructions before the
// root, CDATA, every reference form, text after the root, attributes with no blank between them,
// the deepest and widest elements allowed, and one value holding 50000 references.
TEST (OutsideXml, ReadsEveryDocumentWithinItsRulesAsJuceDoes)
{
    const juce::String documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS kitName=\"NEON 808\"><PARAM id=\"KICK_TUNE\" value=\"-2.0\"/></PARAMS>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VANTREL52_KIT name=\"A &amp; B\"\r\n  pack='x'>\r\n  <PARAM id=\"X\" value=\"1\"/>\r\n</VANTREL52_KIT>\r\n",
        "<!-- before --><?note <x>?> <r a=\"&lt;&#60;&#x3C;&quot;\">text &gt; &apos;<!-- inside --><![CDATA[<not an element>]]></r> trailing <junk",
        "<r/>",
        "<r><!--><a>--></r>",
        "<r a=\"1\"b='2'  c = \"3\"></r>",
        "<r>" + nested (maxOutsideXmlNesting - 1) + "</r>",
        withAttributes (maxOutsideXmlAttributes),
        "<r>caf\xc3\xa9 &#233;</r>",
        writtenByJuce(),
        valuesOfReferences (1, 50000),
    };

    for (const auto& text : documents)
    {
        // Only the first 80 characters go into the trace, because some documents run to tens of
        // thousands of characters.
        SCOPED_TRACE (text.substring (0, 80).toStdString());
        const auto parsed = parseOutsideXml (text);
        const auto byJuce = juce::XmlDocument::parse (text);
        ASSERT_NE (parsed, nullptr);
        ASSERT_NE (byJuce, nullptr);
        // Passing false makes attribute order count, so the reader must also keep attributes in
        // the order JUCE keeps them.
        EXPECT_TRUE (parsed->isEquivalentTo (byJuce.get(), false));
    }
}

TEST (OutsideXml, RefusesWhatJucesParserMustNotSee)
{
    // The cases are DTDs and entities, depth and attribute counts one past their limits, truncated
    // constructs, misplaced instructions, stray ampersands, references to character 0, past
    // Unicode or with too many digits, reference totals too costly to copy, and input with no
    // element at all.
    const std::pair<const char*, juce::String> cases[] = {
        { "an entity naming itself", "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r>&a;</r>" },
        { "a DTD read from a device", "<!DOCTYPE r SYSTEM \"/dev/zero\"><r>&a;</r>" },
        { "one level too deep", "<r>" + nested (maxOutsideXmlNesting) + "</r>" },
        { "300000 levels", deeplyNested() },
        { "one attribute too many", withAttributes (maxOutsideXmlAttributes + 1) },
        { "a document that ends inside it", "<r><a>text" },
        { "an unterminated comment", "<r><!-- </r>" },
        { "an unterminated CDATA section", "<r><![CDATA[ </r>" },
        { "a processing instruction inside an element", "<r>a<?pi?>b</r>" },
        { "an instruction \"<?>\" that ends further on", "<?><r a=\"?>\"><b/></r>" },
        { "an unterminated attribute value", "<r a=\"x/>" },
        { "an unquoted attribute value", "<r a=x/>" },
        { "a stray ampersand", "<r>fish & chips;</r>" },
        { "an ampersand that swallows a closing tag", "<r><a>&x</a></a>;</r>" },
        { "a reference to character 0", "<r a=\"&#0;\"/>" },
        { "a reference beyond Unicode", "<r a=\"&#x110000;\"/>" },
        { "a reference of too many digits", "<r a=\"&#000000065;\"/>" },
        { "a reference of eight hex digits", "<r a=\"&#xFFFFFFFF;\"/>" },
        // JUCE's parser copies a value once for each of its references.
        { "a value whose references cost too much", valuesOfReferences (1, 70000) },
        { "values whose references cost too much together", valuesOfReferences (2, 50000) },
        { "a blank after <", "< r/>" },
        { "a name with a letter outside ASCII", "<r\xc3\xa9/>" },
        { "no element", "just text" },
        { "nothing", "" },
    };

    for (const auto& [label, text] : cases)
        EXPECT_EQ (parseOutsideXml (text), nullptr) << label;
}

// Bytes that are valid UTF-8 pass through unchanged; in the other cases each byte is read as a
// Windows-1252 character. A zero byte ends the text even when bytes follow it, and an empty block
// gives an empty string.
TEST (OutsideXml, BytesBecomeUtf8TextOrWindows1252AndEndAtAZeroByte)
{
    const std::pair<juce::MemoryBlock, juce::String> cases[] = {
        { { "Kick \xc3\xa9", 7 }, juce::String::fromUTF8 ("Kick \xc3\xa9") },
        { { "caf\xe9", 4 }, juce::String::fromUTF8 ("caf\xc3\xa9") },
        { { "<P>\xff", 4 }, juce::String::fromUTF8 ("<P>\xc3\xbf") },
        { { "\xe2\x82", 2 }, juce::String::fromUTF8 ("\xc3\xa2\xe2\x80\x9a") },
        { { "ab\0\xff", 4 }, "ab" },
        { {}, "" },
    };

    for (const auto& [bytes, text] : cases)
        EXPECT_EQ (textFromOutsideBytes (bytes.getData(), bytes.getSize()), text) << text;
}

// Puts a PARAM that sets KICK_TUNE to 5 inside a state nested 300000 deep. The whole block must be
// refused, so the tune keeps its earlier value, and the same nesting in a kit file makes
// readLibraryFile return nullptr.
TEST (OutsideXml, ADeeplyNestedStateOrKitFileChangesNothing)
{
    VantrelAudioProcessor processor;
    const auto tuneBefore = processor.parameters.getRawParameterValue ("KICK_TUNE")->load();

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                    + deeplyNested().replace ("<PARAMS>", "<PARAMS><PARAM id=\"KICK_TUNE\" value=\"5\"/>");
    juce::MemoryOutputStream framed;   // laid out as copyXmlToBinary writes a state
    framed.writeInt (0x21324356);
    framed.writeInt ((int) text.getNumBytesAsUTF8());
    framed << text;
    framed.writeByte (0);
    processor.setStateInformation (framed.getData(), (int) framed.getDataSize());
    EXPECT_EQ (processor.parameters.getRawParameterValue ("KICK_TUNE")->load(), tuneBefore);

    const auto kit = currentTestHome().getChildFile ("deep.v52kit");
    // The kit file uses the VANTREL52_KIT root tag, so only its depth can be the reason it is
    // refused.
    kit.replaceWithText (deeplyNested().replace ("PARAMS", "VANTREL52_KIT"));
    EXPECT_EQ (readLibraryFile (kit), nullptr);
}
