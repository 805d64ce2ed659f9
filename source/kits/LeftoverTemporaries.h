#pragma once

#include <juce_core/juce_core.h>

// A write that died (a crash, a kill, a power cut) leaves its temporary file beside its target. Those
// older than a day, which no write still running can own, go: only files named exactly as the library
// names its temporaries (makeTemporaryFileFor), found below the folder without following a symbolic
// link, and never a link itself.
void removeLeftoverTemporaries (const juce::File& folder);
