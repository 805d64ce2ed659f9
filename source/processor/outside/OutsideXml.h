#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <cstddef>
#include <memory>

// The one way in which XML from outside (host state blocks, library files) becomes an element tree.
// The text is read by expat, a streaming parser made for untrusted input, whose time and memory grow
// with the text alone; the tree is built here, under caps, so no JUCE parser ever sees outside bytes.

// What one document may hold before it is refused whole. Each cap lies far above what the plug-in
// writes, and a writer that would pass one refuses to write (see fitsOutsideXmlLimits).
struct OutsideXmlLimits
{
    int maxElements;
    int maxAttributes;                  // in the whole document
    int maxAttributesPerElement;
    int maxDistinctNames;               // tag and attribute names, together
    int maxNesting;
    juce::int64 maxValueBytes;          // of one attribute value, decoded, in UTF-8
};

// The document element; null when the text is not well-formed XML, has a DTD, or passes a cap.
// Text comments, processing instructions and CDATA are dropped: nothing the plug-in reads lives there.
// What follows the document element is ignored. The bytes are UTF-16 when they start with its byte
// order mark; otherwise they end at their first zero byte and are UTF-8 when that is valid (a byte
// order mark allowed), else Windows-1252.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const void* data, std::size_t numBytes, const OutsideXmlLimits& limits);

// For a caller that reads the bytes itself: they go straight into the parser's own buffer, so the
// document is held once. (parseOutsideXml hands text that is held already to the parser in pieces.)
class OutsideXmlParser
{
public:
    explicit OutsideXmlParser (const OutsideXmlLimits& limits);
    ~OutsideXmlParser();

    // Room for numBytes bytes, to be filled before parse; null when it cannot be had.
    char* getBuffer (std::size_t numBytes);

    // Parses the first numBytes bytes of the buffer, once.
    std::unique_ptr<juce::XmlElement> parse (std::size_t numBytes);

private:
    struct Parse;
    std::unique_ptr<Parse> state;

    friend std::unique_ptr<juce::XmlElement> parseOutsideXml (const void*, std::size_t, const OutsideXmlLimits&);

    JUCE_DECLARE_NON_COPYABLE (OutsideXmlParser)
};

// The element as a value tree: every attribute a text property, every child element a child. Unlike
// juce::ValueTree::fromXml, no attribute name gives its value another meaning.
juce::ValueTree valueTreeFromOutsideXml (const juce::XmlElement& element);
