#pragma once

#include <juce_core/juce_core.h>

// The few file operations that the library needs in one step, which juce::File does not offer: its
// moves fall back to deleting the target and copying, which another writer can see half done. Each
// takes effect in one system call (POSIX, or the Windows API), so that a second writer, in this process
// or another, finds the name either free or taken, and a reader finds the old file or the new one.

enum class NameClaim
{
    claimed,   // the name is now this caller's
    taken,     // something already stands there: nothing changed
    failed     // anything else went wrong: nothing changed
};

// Creates the file, empty, only while nothing stands at its place.
NameClaim createFileExclusively (const juce::File& file);

// Puts the source file in the target's place in one step, replacing a file standing there. False,
// with both as they were, when that fails.
bool replaceFileAtomically (const juce::File& source, const juce::File& target);

// Moves the source file to the target's place in one step, only while nothing stands there.
NameClaim moveFileToFreeName (const juce::File& source, const juce::File& target);
