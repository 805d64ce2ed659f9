#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <cstdint>

// What JUCE's XML writer makes of a value tree (juce::ValueTree::createXml written on one line),
// measured without writing it. A restored state keeps what it does not know and writes it again,
// escaped: the measure tells whether that text is read again.
struct WrittenXml
{
    juce::int64 bytes = 0;            // the text, without the XML declaration
    int elements = 0;
    int mostAttributes = 0;           // on any one element
    std::int64_t referenceCost = 0;   // of its attribute values, as parseOutsideXml counts it
};

// One attribute value: JUCE writes every character but letters, digits and a few marks as a reference.
WrittenXml measureWrittenValue (const juce::String& value);

WrittenXml measureWrittenTree (const juce::ValueTree& tree);

// The cost of reading again the attribute values of an element as JUCE's writer writes them.
std::int64_t measureWrittenReferenceCost (const juce::XmlElement& element);
