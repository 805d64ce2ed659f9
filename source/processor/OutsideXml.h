#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <limits>
#include <memory>

// The one way in which XML from outside (host state blocks, library files) becomes an element tree.

// Limits far beyond any file or state of the plug-in, whose elements nest three deep at most and
// carry five attributes at most.
inline constexpr int maxOutsideXmlNesting = 32;
inline constexpr int maxOutsideXmlAttributes = 64;

// JUCE's parser appends each reference in an attribute value, and each run of text between them, to
// the value read so far: every append allocates anew and copies the value, and costs about as much as
// copying 16 kB besides. So a value costs its references times its length in bytes and that much more;
// a document's values may cost this much together (about half a second to parse, at the most). The names
// the plug-in writes carry a reference for every character beyond ASCII, but are short: a pack of a
// thousand kits whose names and pack name cost the most a name can (128 ampersands) costs a quarter of
// it. The library writes no file that costs more (it could not read it back).
inline constexpr std::int64_t referenceAppendBytes = 16384;
inline constexpr std::int64_t maxReferenceCostInValues = std::int64_t { 1 } << 34;

constexpr std::int64_t referenceCostOfValue (std::int64_t references, std::int64_t bytes)
{
    return references * (bytes + referenceAppendBytes);
}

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
