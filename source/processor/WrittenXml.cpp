#include "processor/WrittenXml.h"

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

juce::int64 bytesOf (const juce::String& text) { return (juce::int64) text.getNumBytesAsUTF8(); }

void measure (const juce::ValueTree& tree, int depth, WrittenXml& written)
{
    // <tag name="value" ...> children </tag>, or <tag name="value" .../> without children
    const auto tag = tree.getType().toString();
    const auto tagBytes = bytesOf (tag);
    const auto numProperties = tree.getNumProperties();
    ++written.elements;
    written.attributes += numProperties;
    written.mostAttributes = std::max (written.mostAttributes, numProperties);
    written.nesting = std::max (written.nesting, depth);
    written.names.insert (tag);
    written.bytes += 1 + tagBytes + (tree.getNumChildren() > 0 ? 1 + 2 + tagBytes + 1 : 2);

    for (int i = 0; i < numProperties; ++i)
    {
        const auto name = tree.getPropertyName (i).toString();
        const auto value = tree.getProperty (tree.getPropertyName (i)).toString();
        written.names.insert (name);
        written.bytes += 1 + bytesOf (name) + 2 + measureWrittenValue (value) + 1;
        written.longestValue = std::max (written.longestValue, bytesOf (value));
    }

    for (const auto& child : tree)
        measure (child, depth + 1, written);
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
