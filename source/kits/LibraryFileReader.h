#pragma once

#include "kits/KitValues.h"
#include "processor/DrumVocabulary.h"
#include "processor/OwnDocumentLimits.h"
#include "processor/SampleData.h"

#include <array>
#include <memory>

// The one place where kit, sound and pack files are read. What these files hold is untrusted: the
// readers here hand on only values that the rest of the plug-in can use as they are.

// Larger files are refused unread, and the library writes none larger.
inline constexpr juce::int64 maxKitOrSoundFileBytes = 64 * 1024 * 1024;
inline constexpr juce::int64 maxPackFileBytes = 256 * 1024 * 1024;

// What a kit or sound file may hold: a value is never longer than the file may be.
inline constexpr OutsideXmlLimits kitOrSoundXmlLimits = ownDocumentLimits (maxKitOrSoundFileBytes);

// What a pack may hold: room for about four thousand kits, each read as a kit file is.
inline constexpr OutsideXmlLimits packXmlLimits = []
{
    auto limits = kitOrSoundXmlLimits;
    limits.maxElements = 1 << 20;
    limits.maxAttributes = 1 << 21;
    limits.maxNesting = 33;
    return limits;
}();

// The limits of a library file with this document element: a pack's, or a kit's or sound's.
const OutsideXmlLimits& libraryXmlLimitsFor (const juce::XmlElement& root);

// The bound of a library file with this document element: a pack's, or a kit's or sound's.
juce::int64 maxLibraryFileBytesFor (const juce::XmlElement& root);

// Whether the library lists and reads the file: an existing file with something in it. Pipes, devices
// and sockets have no size (and opening a pipe waits for a writer that may never come), and an empty
// file holds no kit, sound or pack either.
bool isFileWithContent (const juce::File& file);

// The file's document element; null when the file is missing, empty or no plain file, larger than
// maxBytes, or not XML that parseOutsideXml accepts within the limits of a pack (when maxBytes admits
// one) or of a kit or sound file. UTF-8 (with or without a byte order mark) and UTF-16 with one are read.
std::unique_ptr<juce::XmlElement> readLibraryFile (const juce::File& file,
                                                   juce::int64 maxBytes = maxKitOrSoundFileBytes);

// Tag names match in any letter case (juce::XmlElement::hasTagName allows that only with a debug assertion).
bool hasTagIgnoringCase (const juce::XmlElement& element, const char* tag);

// The "PARAM" children (tag in any case) as "id" to "value", a later element replacing an earlier
// one of the same id. A missing value reads as 0; a value that is not finite ("nan", "inf") leaves
// the element out, as if the file did not hold it.
KitValues readParamElements (const juce::XmlElement& root);

// The drum of an element's "instrument" attribute, or -1 when it is missing or names no drum.
int readDrumIndex (const juce::XmlElement& element);

// The sample a "SAMPLE" element stores ("name" and "data"), or null when it does not decode.
std::shared_ptr<const SampleData> readSampleElement (const juce::XmlElement& element);

// Whether every "SAMPLE" child names a drum and decodes. An import refuses an item with a damaged
// sample rather than keep it in the library.
bool hasOnlyIntactSamples (const juce::XmlElement& item);

// The drum a sound file was saved from; -1 when the file is no sound file or names no drum.
int readSoundFileDrum (const juce::File& file);

// Per drum, the sample of the last "SAMPLE" child naming that drum (null when that one does not
// decode, or no child names the drum).
std::array<std::shared_ptr<const SampleData>, numDrums> readSampleElements (const juce::XmlElement& root);
