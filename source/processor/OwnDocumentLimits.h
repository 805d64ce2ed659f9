#pragma once

#include "processor/formats/OutsideXml.h"

// The caps of a document of the kinds the plug-in writes itself, a state block or a kit or sound file:
// far above what it writes (see the README). They differ only in the longest value each may hold.
constexpr OutsideXmlLimits ownDocumentLimits (juce::int64 maxValueBytes)
{
    OutsideXmlLimits limits;
    limits.maxElements = 4096;
    limits.maxAttributes = 65536;
    limits.maxAttributesPerElement = 64;
    limits.maxDistinctNames = 1024;
    limits.maxNameBytes = 256;
    limits.maxNesting = 32;
    limits.maxValueBytes = maxValueBytes;
    limits.maxBytesAddedByDecoding = 1024 * 1024;
    return limits;
}
