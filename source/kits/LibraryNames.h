#pragma once

#include <juce_core/juce_core.h>

// File extensions of the user library, matched in any letter case (juce::File::hasFileExtension).
inline constexpr const char* kitFileExtension = ".v52kit";
inline constexpr const char* soundFileExtension = ".v52sound";
inline constexpr const char* packFileExtension = ".v52pack";

// The pack of kits lying directly in Kits, and of kits saved without a pack name.
inline constexpr const char* defaultPackName = "My Kits";

// Turns a pack, kit or sound name, typed by the user or read from a file, into a plain file or folder
// name that stays inside the folder it is put in: trimmed, without the characters JUCE's legal-name
// rule removes (path separators among them), without a leading "~" (which juce::File reads as a home
// folder) and never "", "." or ".." (the fallback instead). It is a name Windows keeps as it stands,
// wherever the library lives (packs and synced folders travel): no trailing dots or blanks, which
// Windows drops, and a device name (CON, NUL, COM1 ...) before the first dot gets a "_" ("CON_").
juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback);

// The wanted file unless a file stands there, else the first free numbered sibling: "Funk" becomes
// "Funk2" (then "Funk3" ...), a name ending in a digit gets "_" before the number ("Kit 1" becomes
// "Kit 1_2"), and a number in brackets counts on ("Kit (3)" becomes "Kit (4)"). A folder standing
// at the wanted place is not stepped around: writing there fails, and says so.
juce::File firstFreeFileLike (const juce::File& wanted);
