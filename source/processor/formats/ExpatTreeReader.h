#pragma once

#include "processor/formats/OutsideXml.h"

#include <cstddef>
#include <memory>

// Expat, reading text handed to it in its own buffer, and the element tree built from what it reads,
// under the caps of the limits. The text is UTF-8 or Windows-1252, whatever its XML declaration says.
class ExpatTreeReader
{
public:
    explicit ExpatTreeReader (const OutsideXmlLimits& limits);
    ~ExpatTreeReader();

    // Before any reading. False when expat could not be had.
    bool setEncoding (bool isWindows1252);

    // Room for numBytes bytes after the text not yet read; null when it cannot be had.
    char* getBuffer (std::size_t numBytes);

    // Reads the first numBytes bytes of the buffer. False once there is no more to read: the document
    // element ended, the text broke a rule or a cap, or it was the last.
    bool read (std::size_t numBytes, bool last);

    // The document element; null unless it ended and the text broke no rule or cap.
    std::unique_ptr<juce::XmlElement> takeDocumentElement();

private:
    struct Handlers;
    std::unique_ptr<Handlers> handlers;

    JUCE_DECLARE_NON_COPYABLE (ExpatTreeReader)
};
