#pragma once

#include <juce_core/juce_core.h>

// The one place where library files are written.

// The text of a library file. JUCE's default XML layout is the files' layout: the XML declaration and
// an empty line, "\r\n" line ends, two spaces of indentation per level, an element's further
// attributes moved to a new line (lined up under the first) once those already on the line take more
// than 60 characters, and an attribute value never split, so a sample's data stays on one line.
juce::MemoryBlock formatLibraryFile (const juce::XmlElement& root);

// Where a file is written before it replaces its target: a hidden sibling whose extension is none of
// the library's, so that one left behind by a crash is never taken for a kit or a sound.
juce::File temporaryFileFor (const juce::File& target);

// Writes the bytes whole or not at all: into the temporary sibling first, which replaces the target
// only once every byte is on the disk. False, with the target byte for byte as it was and no temporary
// file left, when anything fails (no folder, no room, a file size limit, no permission).
bool writeFileWhole (const juce::File& target, const juce::MemoryBlock& content);

// Writes a library file whole, and only one that the library can read back: false for a text larger
// than the bound of its kind (maxLibraryFileBytesFor).
bool writeLibraryFile (const juce::XmlElement& root, const juce::File& target);
