#pragma once

#include <juce_core/juce_core.h>

// A write that died (a crash, a kill, a power cut) leaves its temporary file beside its target. Those
// that no write still running can own go: only files named exactly as the library names its
// temporaries (makeTemporaryFileFor), never a link itself, found directly in the folders where the
// library writes (libraryFolders). Each folder is looked into even when it is a symbolic link, since the
// user may keep the library elsewhere; nothing below it is, as the library writes nothing there.
void removeLeftoverTemporaries (const juce::Array<juce::File>& libraryFolders);

// Whether a temporary file modified at that time, seen now, was left by a write that no longer runs.
// A write dates its temporary with the time it writes at (the clock of the disk's server, for a shared
// folder, which may run some minutes off): a date more than a day away from now, before or after it,
// is not one it gives. A date ahead of now is thus taken as old once it lies a day ahead, or once the
// clock has caught up with it and gone a day past: a clock that was set wrong and put right leaves no
// temporary for ever.
bool isLeftOverBy (juce::Time modified, juce::Time now);
