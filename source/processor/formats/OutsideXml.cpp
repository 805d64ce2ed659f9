#include "processor/formats/OutsideXml.h"

#include "processor/formats/ExpatTreeReader.h"
#include "processor/formats/OutsideText.h"
#include "processor/formats/TagAttributeCounter.h"
#include "processor/formats/UncarriedReferences.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace
{
bool isUtf16 (OutsideEncoding encoding)
{
    return encoding == OutsideEncoding::utf16LittleEndian || encoding == OutsideEncoding::utf16BigEndian;
}

// Whether reading the text as UTF-8 keeps within the limits: Windows-1252 and UTF-16 may grow to
// three bytes for each one or two, and expat holds a tag's values decoded before any cap sees them.
bool decodesWithinLimits (const OutsideTextExtent& text, const OutsideXmlLimits& limits)
{
    return text.utf8Bytes > 0 && (juce::int64) text.utf8Bytes <= (juce::int64) text.numBytes + limits.maxBytesAddedByDecoding;
}

// Puts the bytes of one piece into the reader's buffer as UTF-8 (or the Windows-1252 they are): how many
// of them, and how many bytes that made; nothing when they are not UTF-16 that converts.
std::optional<ConvertedUtf16> copyPiece (OutsideEncoding encoding, const char* piece, std::size_t numBytes, bool last, char* out)
{
    if (isUtf16 (encoding))
        return convertUtf16ToUtf8 (piece, numBytes, encoding == OutsideEncoding::utf16BigEndian, last, out);

    std::memcpy (out, piece, numBytes);
    return ConvertedUtf16 { numBytes, numBytes };
}

// JUCE's writer writes ASCII alone, so no document it wrote is read as Windows-1252, and that code page
// has no U+FFFD: there references to characters XML cannot carry stay as they are, for expat to refuse.
RewrittenReferences rewriteReferences (OutsideEncoding encoding, char* text, std::size_t numBytes, bool last)
{
    return encoding == OutsideEncoding::windows1252 ? RewrittenReferences { numBytes, 0 }
                                                    : rewriteUncarriedReferences (text, numBytes, last);
}

bool startReading (ExpatTreeReader& reader, const OutsideTextExtent& text, const OutsideXmlLimits& limits)
{
    return decodesWithinLimits (text, limits) && reader.setEncoding (text.encoding == OutsideEncoding::windows1252);
}

// Text held elsewhere goes to the reader in pieces, so that it is not copied whole and a text refused
// early is never read to its end. The pieces double: a token that spans several (a long value) is
// scanned again from its start with each, at most about twice its length in all.
void readInPieces (ExpatTreeReader& reader, const OutsideTextExtent& text, const OutsideXmlLimits& limits)
{
    TagAttributeCounter attributes (limits.maxAttributesPerElement);
    char held[maxHeldReferenceBytes];
    std::size_t heldBytes = 0;
    std::size_t piece = 1 << 16;
    for (std::size_t done = 0;; piece *= 2)
    {
        const auto size = std::min (piece, text.numBytes - done);
        const auto last = done + size == text.numBytes;
        auto* buffer = reader.getBuffer (heldBytes + (isUtf16 (text.encoding) ? size / 2 * 3 : size));
        if (buffer == nullptr)
            return;

        std::memcpy (buffer, held, heldBytes);
        const auto copied = copyPiece (text.encoding, text.text + done, size, last, buffer + heldBytes);
        if (! copied)
            return;

        done += copied->unitBytes;
        const auto rewritten = rewriteReferences (text.encoding, buffer, heldBytes + copied->utf8Bytes, last);
        heldBytes = rewritten.held;
        std::memcpy (held, buffer + rewritten.readable, heldBytes);
        if (! attributes.accepts (buffer, rewritten.readable) || ! reader.read (rewritten.readable, last))
            return;
    }
}

// Text that lies in the reader's buffer already, rewritten, is read there in pieces as they double, so
// that a text refused early is not counted to its end either.
void readInPlace (ExpatTreeReader& reader, char* text, std::size_t numBytes, const OutsideXmlLimits& limits)
{
    TagAttributeCounter attributes (limits.maxAttributesPerElement);
    std::size_t piece = 1 << 16;
    for (std::size_t done = 0;; piece *= 2)
    {
        const auto size = std::min (piece, numBytes - done);
        const auto last = done + size == numBytes;
        if (reader.getBuffer (size) != text + done || ! attributes.accepts (text + done, size) || ! reader.read (size, last))
            return;
        done += size;
    }
}

// The stream's bytes in the reader's buffer, read no further than maxBytes: a file may grow, or be a
// link to a device that never ends. The buffer starts at the stream's length and grows by half when the
// stream gave more (a file replaced by a save while it was open).
std::optional<std::size_t> readIntoBuffer (juce::InputStream& in, juce::int64 maxBytes, ExpatTreeReader& reader, char*& buffer)
{
    std::vector<char> grown;
    auto capacity = (std::size_t) juce::jlimit ((juce::int64) 1, maxBytes, in.getTotalLength()) + 1;
    buffer = reader.getBuffer (capacity);
    std::size_t size = 0;
    while (buffer != nullptr)
    {
        const auto read = in.read (buffer + size, (int) std::min (capacity - size, (std::size_t) (1 << 30)));
        if (read <= 0)
            return size;

        size += (std::size_t) read;
        if ((juce::int64) size > maxBytes)
            return std::nullopt;

        if (size == capacity)
        {
            grown.assign (buffer, buffer + size);
            capacity = (std::size_t) std::min (maxBytes + 1, (juce::int64) (capacity + capacity / 2));
            buffer = reader.getBuffer (capacity);
            if (buffer != nullptr)
                std::memcpy (buffer, grown.data(), size);
            grown = {};
        }
    }
    return std::nullopt;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseOutsideXml (const void* data, std::size_t numBytes, const OutsideXmlLimits& limits)
{
    if (data == nullptr)
        return {};

    ExpatTreeReader reader (limits);
    const auto text = findOutsideText (static_cast<const char*> (data), numBytes);
    if (! startReading (reader, text, limits))
        return {};

    readInPieces (reader, text, limits);
    return reader.takeDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseOutsideXml (juce::InputStream& in, juce::int64 maxBytes, const OutsideXmlLimits& limits)
{
    ExpatTreeReader reader (limits);
    char* buffer = nullptr;
    const auto size = readIntoBuffer (in, maxBytes, reader, buffer);
    if (! size)
        return {};

    // UTF-16 goes to another reader as the UTF-8 it converts to, in pieces.
    const auto text = findOutsideText (buffer, *size);
    if (isUtf16 (text.encoding))
        return parseOutsideXml (buffer, *size, limits);

    if (! startReading (reader, text, limits))
        return {};

    readInPlace (reader, buffer, rewriteReferences (text.encoding, buffer, text.numBytes, true).readable, limits);
    return reader.takeDocumentElement();
}

juce::ValueTree valueTreeFromOutsideXml (const juce::XmlElement& element)
{
    // Each name of the element tree holds the text of a pooled identifier: the identifier made once for
    // each text is found again by its address, where making it again would look the name up in the pool.
    std::unordered_map<const void*, juce::Identifier> identifiers;
    const auto identifierOf = [&] (const juce::String& name) -> const juce::Identifier&
    {
        const void* text = name.getCharPointer().getAddress();
        if (const auto found = identifiers.find (text); found != identifiers.end())
            return found->second;
        return identifiers.emplace (text, juce::Identifier (name)).first->second;
    };

    std::function<juce::ValueTree (const juce::XmlElement&)> convert = [&] (const juce::XmlElement& xml)
    {
        juce::ValueTree tree (identifierOf (xml.getTagName()));
        for (int i = 0, count = xml.getNumAttributes(); i < count; ++i)
            tree.setProperty (identifierOf (xml.getAttributeName (i)), xml.getAttributeValue (i), nullptr);

        for (const auto* child : xml.getChildIterator())
            tree.appendChild (convert (*child), nullptr);
        return tree;
    };
    return convert (element);
}
