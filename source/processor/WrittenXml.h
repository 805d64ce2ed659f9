#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <unordered_set>

// What JUCE's XML writer makes of a value tree (juce::ValueTree::createXml written on one line),
// measured without writing it. A restored state keeps what it does not know and writes it again,
// escaped: the measure tells whether that text is read again.
struct WrittenXml
{
    juce::int64 bytes = 0;              // the text, without the XML declaration
    int elements = 0;
    int attributes = 0;
    int mostAttributes = 0;             // on any one element
    int nesting = 0;
    juce::int64 longestValue = 0;       // in UTF-8 bytes, as it is read back
    std::unordered_set<juce::String> names;   // of tags and attributes
};

// The bytes of one attribute value: JUCE writes every character but letters, digits and a few marks
// as a reference.
juce::int64 measureWrittenValue (const juce::String& value);

// Every property is written under its own name: the trees measured hold text and numbers, never the
// binary values that JUCE would write under a "base64:" name.
WrittenXml measureWrittenTree (const juce::ValueTree& tree);
