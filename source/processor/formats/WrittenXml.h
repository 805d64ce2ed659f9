#pragma once

#include "processor/formats/OutsideXml.h"

#include <juce_data_structures/juce_data_structures.h>
#include <unordered_set>

// What JUCE's XML writer makes of a tree (written on one line), measured without writing it. What the
// plug-in writes must be read again: the measure tells whether the reader's caps take it.
struct WrittenXml
{
    juce::int64 bytes = 0;              // the text, without the XML declaration
    int elements = 0;
    int attributes = 0;
    int mostAttributes = 0;             // on any one element
    int nesting = 0;
    juce::int64 longestName = 0;        // in UTF-8 bytes
    juce::int64 longestValue = 0;       // in UTF-8 bytes, as it is read back
    bool carriedByXml = true;           // no value holds a character XML cannot carry
    std::unordered_set<juce::String> names;   // of tags and attributes
};

// The bytes of one attribute value: JUCE writes every character but letters, digits and a few marks
// as a reference.
juce::int64 measureWrittenValue (const juce::String& value);

// Every property is written under its own name: the trees measured hold text and numbers, never the
// binary values that JUCE would write under a "base64:" name.
WrittenXml measureWrittenTree (const juce::ValueTree& tree);

WrittenXml measureWrittenElement (const juce::XmlElement& element);

// The element tree that tree.createXml() makes, but with each name passed as the identifier it is:
// createXml passes names as text, which JUCE looks up again in its one sorted pool of names.
std::unique_ptr<juce::XmlElement> xmlOfTree (const juce::ValueTree& tree);

// Whether parseOutsideXml takes a text of this measure within the limits (the size bound of the
// document is its reader's own).
bool fitsOutsideXmlLimits (const WrittenXml& written, const OutsideXmlLimits& limits);
