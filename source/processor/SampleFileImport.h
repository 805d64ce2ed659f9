#pragma once

#include "processor/SampleData.h"
#include "processor/StoredSampleCodec.h"

#include <memory>

// The longest sample an import keeps, and the highest rate it takes (the highest that the stored
// FLAC form takes).
inline constexpr double maxImportSeconds = 3.0;
inline constexpr double maxImportSampleRate = maxStoredSampleRate;

// Turns a WAV, AIFF or FLAC file into a mono drum sample of at most 3 seconds, already holding its
// stored form and sounding as that form restores. The message is emptied, then names a failure (with an empty result) or notes that the
// file was cut; it is the one line the editor shows. The drum slots are not touched.
std::shared_ptr<const SampleData> loadSampleFile (const juce::File& file, juce::String& message);
