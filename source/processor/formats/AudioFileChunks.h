#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// JUCE's WAV and AIFF readers parse every metadata chunk they know: iXML and axml with a recursive XML
// parser that a deep nesting drives off the stack, lists, cue and marker tables by their declared sizes
// and counts; and they walk every chunk of the file. An import needs only the audio, so this shows a
// RIFF (WAV), RF64 or AIFF file to them as one holding only the chunks that describe and hold the audio
// (fmt and data, ds64 in an RF64; COMM and SSND), in their order, read from the file as the reader asks.
// Finding them reads chunk headers only and stops once both are found, whatever the file's size.
// Gives nothing for a damaged file: a chunk read on the way that is not the audio data and runs past the
// end of the file, a broken RF64 size chunk, or more chunks than any real file has before its audio.
// Audio data cut short is kept: the caller compares the frame count with the file size. A stream of any
// other kind comes back as it is.
std::unique_ptr<juce::InputStream> showOnlyAudioChunks (std::unique_ptr<juce::InputStream> file);
