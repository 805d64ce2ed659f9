#pragma once

#include "kits/KitLibrary.h"

// What the editor tells the user after the library's file operations.

inline constexpr const char* kitNotSavedMessage = "The kit could not be saved.";
inline constexpr const char* soundNotSavedMessage = "The sound could not be saved.";
inline constexpr const char* packNotExportedMessage = "The pack could not be exported.";
inline constexpr const char* nothingToImportMessage = "No VANTREL 52 kit, sound or pack was found in this file.";
inline constexpr const char* fileTooLargeMessage = "This file is too large to import.";
// Added to a failure message by withLibraryFolderNote when KitLibrary::getUserDataFolder() is juce::File().
inline constexpr const char* noDocumentsFolderMessage =
    "Your Documents folder could not be found, so the VANTREL 52 library has no place to keep its files.";

// The message, followed by noDocumentsFolderMessage when the library has no folder to write to.
juce::String withLibraryFolderNote (const juce::String& message);

// "3 items imported.", with what was left out and why; fileTooLargeMessage for a file refused for its
// size, nothingToImportMessage when the file held nothing to import (damaged items and write failures
// never read as that).
juce::String describeImport (const ImportResult& result);

// "The pack "<pack>" was exported.", naming the file when it is not the one the user chose;
// packNotExportedMessage when nothing was written (writtenFile is juce::File()).
juce::String describeExport (const juce::String& packName, const juce::File& chosenFile, const juce::File& writtenFile);
