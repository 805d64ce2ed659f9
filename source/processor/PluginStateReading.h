#pragma once

#include "processor/DrumVocabulary.h"
#include "processor/OwnDocumentLimits.h"
#include "processor/StoredSampleCodec.h"

#include <juce_core/juce_core.h>
#include <array>

// What a state block from the host may hold before the plug-in refuses it as damaged. The largest
// block the plug-in writes holds its parameters and names and eleven of the longest stored samples at
// the highest rate, each as long as its text may be (a longer text is encoded again when it is read).
inline constexpr juce::int64 largestStoredSampleTextBytes = maxEncodedSampleTextBytes (maxStoredSampleFrames);
inline constexpr juce::int64 parameterAndNameBytes = 1024 * 1024;   // far above what the parameters take
inline constexpr juce::int64 largestOwnStateBytes = numDrums * largestStoredSampleTextBytes + parameterAndNameBytes;

// Twice that, so that a block the plug-in wrote, with what a later version may add, is always read. A
// restored block is kept and written again with what the plug-in sets later: a block is refused too
// when that written state, with its own part at the largest, would not be read again.
inline constexpr juce::int64 maxStateBlockBytes = 2 * largestOwnStateBytes;

// What a state block may hold: its longest value is a stored sample's text.
inline constexpr OutsideXmlLimits stateXmlLimits = ownDocumentLimits (2 * largestStoredSampleTextBytes);

// Per drum, the "SAMPLE" child (exact tag) that decides its sample when a state is restored: the first
// one naming the drum, whether or not it decodes. Null for a drum that no child names.
std::array<const juce::XmlElement*, numDrums> findDecidingSampleElements (const juce::XmlElement& root);
