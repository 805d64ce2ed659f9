#pragma once

#include "kits/AtomicFileMoves.h"

#include <functional>

class FreeFileNames;

// The one place where library files are written. Every file is written into a temporary sibling of
// its own first, which takes the target's place in one step once every byte is on the disk: a reader
// finds the old file or the new one, never none or a part, and two writers of one file, in one process
// or two, never write into each other's temporary.

// The text of a library file. JUCE's default XML layout is the files' layout: the XML declaration and
// an empty line, "\r\n" line ends, two spaces of indentation per level, an element's further
// attributes moved to a new line (lined up under the first) once those already on the line take more
// than 60 characters, and an attribute value never split, so a sample's data stays on one line.
// Empty for a text larger than the bound of its kind (maxLibraryFileBytesFor), or past the caps of its
// kind (libraryXmlLimitsFor): the library could not read it back.
juce::MemoryBlock formatLibraryFile (const juce::XmlElement& root);

// A name for a temporary sibling of the target, different at every call: hidden, and with an
// extension that is none of the library's, so that one left behind by a crash is never taken for a
// kit or a sound. It takes no part of the target's name, so it fits wherever the target fits.
juce::File makeTemporaryFileFor (const juce::File& target);

// Whether the file name is one that makeTemporaryFileFor gives.
bool isTemporaryFileName (const juce::String& fileName);

// Writes the bytes whole, replacing a file standing at the target. False, with the target byte for
// byte as it was and no temporary file left, when anything fails (no folder, no room, a file size
// limit, no permission, a folder at the target).
bool writeFileWhole (const juce::File& target, const juce::MemoryBlock& content);

// Writes the bytes whole at the target only while nothing stands there: taken, with nothing written,
// when something does (or appears there while the bytes are written).
NameClaim writeFileIfFree (const juce::File& target, const juce::MemoryBlock& content);

// Writes a library file whole (writeFileWhole), and only one that the library can read back.
bool writeLibraryFile (const juce::XmlElement& root, const juce::File& target);

// The bytes of the library file to write under a name (formatLibraryFile).
using LibraryFileForName = std::function<juce::MemoryBlock (const juce::File& file)>;

// Writes a library file under the next name that `names` hands out for the wanted file and that no
// other writer takes first; never over a file. The file written, or juce::File() when the write
// failed (a folder at the wanted place included, which is not stepped around).
juce::File writeLibraryFileToFreeName (const juce::File& wanted, FreeFileNames& names, const LibraryFileForName& fileFor);
