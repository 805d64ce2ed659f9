#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <cstddef>
#include <memory>

// The one way in which XML from outside (host state blocks, library files) becomes an element tree.
// The text is read by expat, a streaming parser made for untrusted input, whose time and memory grow
// with the text alone; the tree is built here, under caps, so no JUCE parser ever sees outside bytes.

// What one document may hold before it is refused whole. Each cap lies far above what the plug-in
// writes, and a writer that would pass one refuses to write (see fitsOutsideXmlLimits). Set every
// field by name; a cap left at 0 refuses every document.
struct OutsideXmlLimits
{
    int maxElements = 0;
    int maxAttributes = 0;                      // in the whole document
    int maxAttributesPerElement = 0;
    int maxDistinctNames = 0;                   // tag and attribute names, together
    int maxNameBytes = 0;                       // of one name, in UTF-8
    int maxNesting = 0;
    juce::int64 maxValueBytes = 0;              // of one attribute value, decoded, in UTF-8
    juce::int64 maxBytesAddedByDecoding = 0;    // to the whole text, read as UTF-8 (Windows-1252, UTF-16)
};

// The document element; null when the text is not well-formed XML, has a DTD, or passes a cap.
// Text, comments, processing instructions and CDATA are dropped: nothing the plug-in reads lives there.
// What follows the document element is ignored. The bytes are UTF-16 when they start with its byte
// order mark; otherwise they end at their first zero byte and are UTF-8 when that is valid (a byte
// order mark allowed), else Windows-1252. The bytes are read where they are, in pieces.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const void* data, std::size_t numBytes, const OutsideXmlLimits& limits);

// The same for the bytes of a stream, up to its end: null too when it holds more than maxBytes. The
// bytes are read straight into the parser's own buffer, so the document is held once.
std::unique_ptr<juce::XmlElement> parseOutsideXml (juce::InputStream& in, juce::int64 maxBytes, const OutsideXmlLimits& limits);

// The element as a value tree: every attribute a text property, every child element a child. Unlike
// juce::ValueTree::fromXml, no attribute name gives its value another meaning.
juce::ValueTree valueTreeFromOutsideXml (const juce::XmlElement& element);
