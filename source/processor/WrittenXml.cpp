/*
 * Predicts the size and shape of the XML that JUCE's writer makes of a juce::ValueTree or
 * juce::XmlElement, without writing it. Both measure overloads walk the tree depth first, with the
 * root at depth 1. They pass each element and attribute to addElement and addAttribute, which add
 * to one shared WrittenXml. fitsOutsideXmlLimits then compares those totals with OutsideXmlLimits.
 * Attribute values are sized character by character as escaped text.
 */
#include "processor/WrittenXml.h"

#include "processor/CarriedText.h"

#include <algorithm>
#include <cstring>

namespace
{
// The characters JUCE's writer keeps as they are; every other one becomes a reference.
bool isWrittenAsItIs (juce::juce_wchar c) noexcept
{
    static constexpr const char* marks = " .,;:-()_+=?!$#@[]/|*%~{}'\\";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c > 0 && c < 128 && std::strchr (marks, (int) c) != nullptr);
}

// Gives the bytes of the reference for a character that isWrittenAsItIs rejects: a named entity
// for four characters, otherwise a decimal reference, e.g. 233 has three digits, giving 6 for
// &#233;.
int referenceBytes (juce::juce_wchar c) noexcept
{
    switch (c)
    {
        case '&': return 5;   // &amp;
        case '"': return 6;   // &quot;
        case '<':
        case '>': return 4;   // &lt; &gt;
        default: break;
    }

    int digits = 1;
    for (auto rest = (std::uint32_t) c / 10; rest > 0; rest /= 10)
        ++digits;
    return digits + 3;        // &#N;
}

juce::int64 bytesOf (const juce::String& text) { return (juce::int64) text.getNumBytesAsUTF8(); }

// <tag name="value" ...> children </tag>, or <tag name="value" .../> without children
void addElement (WrittenXml& written, const juce::String& tag, int numAttributes, bool hasChildren, int depth)
{
    const auto tagBytes = bytesOf (tag);
    ++written.elements;
    written.attributes += numAttributes;
    written.mostAttributes = std::max (written.mostAttributes, numAttributes);
    written.nesting = std::max (written.nesting, depth);
    // Tag and attribute names share one set, so a name used both ways counts once.
    written.names.insert (tag);
    // Counts the open tag plus either a closing tag or a self-closing end, e.g. tag KIT (3 bytes)
    // with children: 1+3+1+2+3+1 = 11 for <KIT></KIT>; without children: 1+3+2 = 6 for <KIT/>.
    written.bytes += 1 + tagBytes + (hasChildren ? 1 + 2 + tagBytes + 1 : 2);
}

void addAttribute (WrittenXml& written, const juce::String& name, const juce::String& value)
{
    written.names.insert (name);
    // Counts a space, the name, =", the escaped value and the closing quote, e.g. id with a&b:
    // 1+2+2+7+1 = 13. The longest value is counted unescaped, as it is read back.
    written.bytes += 1 + bytesOf (name) + 2 + measureWrittenValue (value) + 1;
    written.longestValue = std::max (written.longestValue, bytesOf (value));
    // Once one value fails, carriedByXml stays false for the rest of the walk.
    written.carriedByXml = written.carriedByXml && isCarriedByXml (value);
}

void measure (const juce::ValueTree& tree, int depth, WrittenXml& written)
{
    addElement (written, tree.getType().toString(), tree.getNumProperties(), tree.getNumChildren() > 0, depth);
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        addAttribute (written, name.toString(), tree.getProperty (name).toString());
    }

    for (const auto& child : tree)
        measure (child, depth + 1, written);
}

void measure (const juce::XmlElement& element, int depth, WrittenXml& written)
{
    addElement (written, element.getTagName(), element.getNumAttributes(), element.getFirstChildElement() != nullptr, depth);
    for (int i = 0; i < element.getNumAttributes(); ++i)
        addAttribute (written, element.getAttributeName (i), element.getAttributeValue (i));

    for (const auto* child : element.getChildIterator())
        measure (*child, depth + 1, written);
}
} // namespace

juce::int64 measureWrittenValue (const juce::String& value)
{
    juce::int64 bytes = 0;
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        bytes += isWrittenAsItIs (c) ? 1 : referenceBytes (c);
    }
    return bytes;
}

WrittenXml measureWrittenTree (const juce::ValueTree& tree)
{
    WrittenXml written;
    measure (tree, 1, written);
    return written;
}

WrittenXml measureWrittenElement (const juce::XmlElement& element)
{
    WrittenXml written;
    measure (element, 1, written);
    return written;
}

bool fitsOutsideXmlLimits (const WrittenXml& written, const OutsideXmlLimits& limits)
{
    return written.elements <= limits.maxElements && written.attributes <= limits.maxAttributes
        && written.mostAttributes <= limits.maxAttributesPerElement && written.nesting <= limits.maxNesting
        && (int) written.names.size() <= limits.maxDistinctNames && written.longestValue <= limits.maxValueBytes
        && written.carriedByXml;
}
