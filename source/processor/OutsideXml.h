#pragma once

#include <juce_core/juce_core.h>
#include <limits>
#include <memory>

// The one way in which XML from outside (host state blocks, library files) becomes an element tree.

// Limits far beyond any file or state of the plug-in, whose elements nest three deep at most and
// carry five attributes at most.
inline constexpr int maxOutsideXmlNesting = 32;
inline constexpr int maxOutsideXmlAttributes = 64;

// The text of bytes from outside, up to the first zero byte: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1252, as JUCE reads text files. JUCE keeps a UTF-8 string's bytes as given and
// steps through them by their lead bytes, so an invalid sequence would carry every reader of the
// text past its end.
juce::String textFromOutsideBytes (const void* data, std::size_t numBytes);

// The document element, or null when the text is not XML or is XML that JUCE must not see: JUCE's
// parser recurses once per nesting level and again for every entity of a DTD (which may name itself or
// load files), and a juce::ValueTree takes an element's attributes one by one, each searched for among
// those before it. So text is parsed only when it has no DTD, stays within the limits above and is
// otherwise well-formed where JUCE's parser would read past a fault or never return. A caller whose
// input has a known shape may bound the number of elements too.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text,
                                                   int maxElements = std::numeric_limits<int>::max());
