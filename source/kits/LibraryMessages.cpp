/*
 * Turns the results of library imports and exports into the sentences the editor shows, with one
 * sentence for each nonzero count of an import.
 */
#include "kits/LibraryMessages.h"

#include "processor/formats/FileNameBytes.h"

namespace
{
// "1 item", "3 items", "2 damaged items".
juce::String countItems (int count, const juce::String& kind = {})
{
    // Only 1 is singular, so 0 reads "0 items"; a given kind sits between the number and the noun.
    return juce::String (count) + (kind.isEmpty() ? "" : " " + kind) + (count == 1 ? " item" : " items");
}
} // namespace

juce::String withLibraryFolderNote (const juce::String& message)
{
    if (KitLibrary::getUserDataFolder() != juce::File())
        return message;
    return message + "\n" + noDocumentsFolderMessage;
}

juce::String describeImport (const ImportResult& result)
{
    // The size is checked first, so a file that is too large reports only that, whatever the
    // counts hold.
    if (result.tooLarge)
        return fileTooLargeMessage;
    if (result.imported == 0 && result.damaged == 0 && result.notWritten == 0)
        return nothingToImportMessage;

    juce::StringArray sentences;
    if (result.imported > 0)
        sentences.add (countItems (result.imported) + " imported.");
    if (result.damaged > 0)
        sentences.add (countItems (result.damaged, "damaged") + " left out.");
    if (result.notWritten > 0)
        sentences.add (countItems (result.notWritten) + " could not be written to the VANTREL 52 folder.");
    // The sentences keep a fixed order (imported, damaged, not written): counts 3, 1, 0 give "3
    // items imported. 1 damaged item left out."
    return sentences.joinIntoString (" ");
}

juce::String describeExport (const juce::String& packName, const juce::File& chosenFile, const juce::File& writtenFile)
{
    if (writtenFile == juce::File())
        return packNotExportedMessage;

    juce::String message = "The pack \"" + packName + "\" was exported.";
    if (writtenFile != chosenFile)
        message << " It was saved as \"" << carriedFileName (writtenFile) << "\".";
    return message;
}
