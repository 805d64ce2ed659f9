#include "processor/WrittenXml.h"

#include "processor/OutsideXml.h"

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

void add (WrittenXml& total, const WrittenXml& part)
{
    total.bytes += part.bytes;
    total.elements += part.elements;
    total.mostAttributes = std::max (total.mostAttributes, part.mostAttributes);
    total.referenceCost += part.referenceCost;
}

juce::int64 bytesOf (const juce::String& text) { return (juce::int64) text.getNumBytesAsUTF8(); }
} // namespace

WrittenXml measureWrittenValue (const juce::String& value)
{
    WrittenXml written;
    std::int64_t references = 0;
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isWrittenAsItIs (c))
        {
            ++written.bytes;
        }
        else
        {
            written.bytes += referenceBytes (c);
            ++references;
        }
    }
    written.referenceCost = referenceCostOfValue (references, written.bytes);
    return written;
}

WrittenXml measureWrittenTree (const juce::ValueTree& tree)
{
    // <tag name="value" ...> children </tag>, or <tag name="value" .../> without children
    const auto tagBytes = bytesOf (tree.getType().toString());
    WrittenXml written;
    written.elements = 1;
    written.mostAttributes = tree.getNumProperties();
    written.bytes = 1 + tagBytes + (tree.getNumChildren() > 0 ? 1 + 2 + tagBytes + 1 : 2);

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto value = measureWrittenValue (tree.getProperty (name).toString());
        written.bytes += 1 + bytesOf (name.toString()) + 2 + value.bytes + 1;
        written.referenceCost += value.referenceCost;
    }

    for (const auto& child : tree)
        add (written, measureWrittenTree (child));

    return written;
}

std::int64_t measureWrittenReferenceCost (const juce::XmlElement& element)
{
    std::int64_t cost = 0;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        cost += measureWrittenValue (element.getAttributeValue (i)).referenceCost;

    for (const auto* child : element.getChildIterator())
        cost += measureWrittenReferenceCost (*child);

    return cost;
}
