#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Listing the library's folders. JUCE's own listing makes each name's juce::String by counting the
// name's bytes as it reads UTF-8 and then copying every byte: bytes that it reads as fewer than they
// are (the overlong C0 80 reads as an empty character) are written past the end of the String. A
// folder holding such a name is not listed through JUCE.

// Whether JUCE lists the folder's entries within their Strings (always where names are not bytes).
bool isListedSafelyByJuce (const juce::File& folder);

// A file of a listed folder and the folder holding it, as the listing found both.
struct ListedFile
{
    juce::File file;
    juce::File folder;
};

// Every file directly in the folder, and with `recursive` in the folders below it, whose name ends in
// the extension (any letter case). A link to a folder is followed once (never round a loop back into
// a folder already listed). A folder that JUCE does not list safely is left out, with all below it.
std::vector<ListedFile> listFilesWithExtension (const juce::File& folder, const char* extension, bool recursive);
