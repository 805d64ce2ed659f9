#pragma once

#include <juce_core/juce_core.h>

// Moves a file to the user's trash, from where the desktop's file manager can restore it. False, with
// the file left where it was, when it cannot be moved. On Linux this is the freedesktop.org trash
// (juce::File::moveToTrash there only moves the file into an existing trash folder, without the
// entry that records where it came from).
bool moveToUserTrash (const juce::File& file);

#if JUCE_LINUX || JUCE_BSD
// The home trash: "Trash" in $XDG_DATA_HOME, by default ~/.local/share, with the folders "files"
// (the trashed files) and "info" (per file, NAME.trashinfo with its original path and deletion date).
juce::File getHomeTrashFolder();
#endif
