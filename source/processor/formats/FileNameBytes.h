#pragma once

#include <juce_core/juce_core.h>

// A file's path read as bytes. On Linux a file name is bytes, and JUCE keeps them as they are in a
// juce::String; its own name functions (getFileName, getParentDirectory, substring ...) step through
// such bytes as if they were UTF-8 and may run past the end of the text, or cut it in the wrong place.
// What the plug-in takes from a path it finds on the disk goes through here instead.

// The file's name (the last part of its path) in the one form of names (withCharactersXmlCarries).
juce::String carriedFileName (const juce::File& file);

// That name up to its last dot, all of it when it has none.
juce::String carriedFileStem (const juce::File& file);

// Whether the file's name ends with the extension (".v52kit"), its ASCII letters in any case.
bool hasExtensionInBytes (const juce::File& file, const char* extension);

// The folder holding the file, for looking at it and naming files in it by ASCII names
// (folderOf (file).getChildFile (".v52-1.partial")). Where the folder's own path is not UTF-8 its
// juce::File ends in "/.", which the system reads as the folder itself.
juce::File folderOf (const juce::File& file);

// The file with the extension in place of its own (added where its name has none), its name's other
// bytes kept as they are.
juce::File withExtensionInBytes (const juce::File& file, const char* extension);
