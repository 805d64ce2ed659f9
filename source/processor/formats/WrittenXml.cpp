/*
 * Predicts the size and shape of the text JUCE's writer makes for a ValueTree or XmlElement, and
 * compares it with the caps of parseOutsideXml, so a writer can refuse a tree the reader would
 * refuse. One template walks either kind of tree through small overloads that present both alike,
 * adding to a WrittenXml as it goes. xmlOfTree builds the element tree to be written, child lists
 * included, in time linear in their length.
 */
#include "processor/formats/WrittenXml.h"

#include "processor/formats/CarriedText.h"

#include <algorithm>
#include <cstring>

namespace
{
// The characters JUCE's writer keeps as they are; every other one becomes a reference.
bool isWrittenAsItIs (juce::juce_wchar c) noexcept
{
    // The c > 0 guard is needed because strchr finds the terminating zero when asked for 0, which
    // would count the null character as written as it is.
    static constexpr const char* marks = " .,;:-()_+=?!$#@[]/|*%~{}'\\";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c > 0 && c < 128 && std::strchr (marks, (int) c) != nullptr);
}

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

    // Any other character is written in decimal: é (233) has 3 digits, so "&#233;" is 6 bytes.
    int digits = 1;
    for (auto rest = (std::uint32_t) c / 10; rest > 0; rest /= 10)
        ++digits;
    return digits + 3;        // &#N;
}

// UTF-8 bytes are the unit the reader's name and value caps count in.
juce::int64 bytesOf (const juce::String& text) { return (juce::int64) text.getNumBytesAsUTF8(); }

// The two trees the plug-in writes, seen alike.
int numAttributesOf (const juce::ValueTree& tree) { return tree.getNumProperties(); }
int numAttributesOf (const juce::XmlElement& element) { return element.getNumAttributes(); }
juce::String tagOf (const juce::ValueTree& tree) { return tree.getType().toString(); }
juce::String tagOf (const juce::XmlElement& element) { return element.getTagName(); }
bool hasChildren (const juce::ValueTree& tree) { return tree.getNumChildren() > 0; }
bool hasChildren (const juce::XmlElement& element) { return element.getFirstChildElement() != nullptr; }
juce::String attributeNameOf (const juce::ValueTree& tree, int i) { return tree.getPropertyName (i).toString(); }
juce::String attributeNameOf (const juce::XmlElement& element, int i) { return element.getAttributeName (i); }
juce::String attributeValueOf (const juce::ValueTree& tree, int i) { return tree.getProperty (tree.getPropertyName (i)).toString(); }
juce::String attributeValueOf (const juce::XmlElement& element, int i) { return element.getAttributeValue (i); }
// Iterating an XmlElement gives child pointers and iterating a ValueTree gives child trees;
// childOf turns both into a reference.
const juce::XmlElement& childOf (const juce::XmlElement* child) { return *child; }
const juce::ValueTree& childOf (const juce::ValueTree& child) { return child; }
// A ValueTree iterates over its own children, so it serves as its own range.
auto childrenOf (const juce::ValueTree& tree) { return tree; }
auto childrenOf (const juce::XmlElement& element) { return element.getChildIterator(); }

void addName (WrittenXml& written, const juce::String& name)
{
    written.names.insert (name);
    written.longestName = std::max (written.longestName, bytesOf (name));
}

// <tag name="value" ...> children </tag>, or <tag name="value" .../> without children
template <typename Tree>
void measure (const Tree& tree, int depth, WrittenXml& written)
{
    const auto tag = tagOf (tree);
    const auto tagBytes = bytesOf (tag);
    const auto numAttributes = numAttributesOf (tree);
    ++written.elements;
    written.attributes += numAttributes;
    written.mostAttributes = std::max (written.mostAttributes, numAttributes);
    // The root counts as depth 1, as the reader counts the element being opened: with maxNesting 1
    // the root passes and any child is refused.
    written.nesting = std::max (written.nesting, depth);
    // Tags and attribute names share one set, since the reader pools them together under
    // maxDistinctNames.
    addName (written, tag);
    // '<' and the tag, then either '>' plus "</", the tag and '>', or "/>": for tag "ab" that is
    // 1+2+1+2+2+1 = 9 bytes with children and 1+2+2 = 5 without.
    written.bytes += 1 + tagBytes + (hasChildren (tree) ? 1 + 2 + tagBytes + 1 : 2);

    for (int i = 0; i < numAttributes; ++i)
    {
        const auto name = attributeNameOf (tree, i);
        const auto value = attributeValueOf (tree, i);
        addName (written, name);
        // A space, the name, '="', the value and '"': x="1" adds 1+1+2+1+1 = 6 bytes.
        written.bytes += 1 + bytesOf (name) + 2 + measureWrittenValue (value) + 1;
        // The value counts as it is read back, decoded, not as written, because the reader caps
        // decoded value bytes.
        written.longestValue = std::max (written.longestValue, bytesOf (value));
        // One value that isCarriedByXml rejects makes fitsOutsideXmlLimits false for the whole
        // tree.
        written.carriedByXml = written.carriedByXml && isCarriedByXml (value);
    }

    for (const auto& child : childrenOf (tree))
        measure (childOf (child), depth + 1, written);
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

std::unique_ptr<juce::XmlElement> xmlOfTree (const juce::ValueTree& tree)
{
    auto xml = std::make_unique<juce::XmlElement> (tree.getType());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        // A binary property is written as base64 text under a "base64:" name, as createXml writes
        // it.
        if (const auto* binary = value.getBinaryData())
            xml->setAttribute ("base64:" + name.toString(), binary->toBase64Encoding());
        else
            xml->setAttribute (name, value.toString());
    }

    // Children are taken last to first and prepended, since prepending is immediate while
    // appending walks the children already there; the result keeps the tree's order.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        xml->prependChildElement (xmlOfTree (tree.getChild (i)).release());
    return xml;
}

bool fitsOutsideXmlLimits (const WrittenXml& written, const OutsideXmlLimits& limits)
{
    // Each count is compared with the cap of the same meaning and every value must be carried; a
    // cap left at 0 fails any tree, since the root alone makes elements, nesting and names at
    // least 1.
    return written.elements <= limits.maxElements && written.attributes <= limits.maxAttributes
        && written.mostAttributes <= limits.maxAttributesPerElement && written.nesting <= limits.maxNesting
        && (int) written.names.size() <= limits.maxDistinctNames && written.longestName <= limits.maxNameBytes
        && written.longestValue <= limits.maxValueBytes
        && written.carriedByXml;
}
