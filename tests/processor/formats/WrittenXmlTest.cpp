/*
 * Checks that measureWrittenValue and measureWrittenTree match the text JUCE's writer produces,
 * and that xmlOfTree gives the same XML as createXml. The measured counts are elements,
 * attributes, most attributes on one element, nesting depth and distinct names. The loop builds a
 * tree whose expected counts follow from the number of values.
 */
#include "processor/formats/WrittenXml.h"

#include <gtest/gtest.h>

namespace
{
juce::String writtenText (const juce::ValueTree& tree)
{
    // The single-line form without a header is the text these measures are compared against.
    return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace

// The measure is what JUCE's writer writes: the state's size bound relies on it.
TEST (WrittenXml, MeasuresWhatJucesWriterWrites)
{
    juce::String everyAscii;
    // Characters 1 to 127 include every ASCII character the writer escapes.
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everyAscii += c;

    const juce::String values[] = {
        {},
        "NEON 808",
        everyAscii,
        juce::String::fromUTF8 ("caf\xc3\xa9 \xe9\xbc\x93 \xf0\x9f\xa5\x81"),
        juce::String::repeatedString (">", 1000),
    };

    juce::ValueTree root ("PARAMS");
    for (const auto& value : values)
    {
        SCOPED_TRACE (value.substring (0, 40).toStdString());
        juce::ValueTree element ("E");
        element.setProperty ("a", value, nullptr);
        const auto text = writtenText (element);
        // This takes the written value between a=" and the last quote.
        const auto written = text.fromFirstOccurrenceOf ("a=\"", false, false).upToLastOccurrenceOf ("\"", false, false);

        EXPECT_EQ (measureWrittenValue (value), (juce::int64) written.getNumBytesAsUTF8());

        // A value read from outside under a name that JUCE gives binary values is still text.
        root.setProperty (juce::Identifier ("base64:v" + juce::String (root.getNumProperties())), value, nullptr);
        // Each pass adds one E child with a CHILD below it, and one base64 property on the root.
        root.appendChild (element, nullptr);
        element.appendChild (juce::ValueTree ("CHILD").setProperty ("b", value, nullptr), nullptr);
    }

    const auto measured = measureWrittenTree (root);
    EXPECT_EQ (measured.bytes, (juce::int64) writtenText (root).getNumBytesAsUTF8());
    // With five values this is PARAMS plus 5 E and 5 CHILD elements, 11 in all.
    EXPECT_EQ (measured.elements, 1 + 2 * (int) std::size (values));
    EXPECT_EQ (measured.mostAttributes, (int) std::size (values));
    // Each pass adds a root property, the E's a and the CHILD's b, 15 in all.
    EXPECT_EQ (measured.attributes, 3 * (int) std::size (values));
    EXPECT_EQ (measured.nesting, 3);
    // The names are PARAMS, E, a, CHILD and b, plus one per base64 property.
    EXPECT_EQ (measured.names.size(), 5 + std::size (values));

    root.setProperty ("binary", juce::var (juce::MemoryBlock ("\x01\x02", 2)), nullptr);
    // A binary property must give the same XML through xmlOfTree as through createXml.
    EXPECT_EQ (xmlOfTree (root)->toString(), root.createXml()->toString());
}
