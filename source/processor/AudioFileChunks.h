#pragma once

#include <juce_core/juce_core.h>

// False when a RIFF (WAV) or AIFF file declares a chunk other than its audio data that runs past the
// end of the file, or an AIFF marker or comment chunk that counts more entries than it can hold.
// JUCE's readers allocate and loop by such declared sizes and counts before anything can be
// checked, so a crafted one must be refused before a reader sees the file. Audio data that is cut
// short is left to the caller, who compares the frame count with the file size. Files of any other
// kind pass unchanged.
bool chunksFitInFile (const juce::File& file);
