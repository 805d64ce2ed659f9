/*
 * Deletes the temporaries that dead writes left directly in the library folders, keeping any whose
 * date lies within a day of now, since a running write may still own it.
 */
#include "kits/LeftoverTemporaries.h"

#include "kits/FolderListing.h"
#include "kits/LibraryFileWriter.h"
#include "processor/formats/FileNameBytes.h"

#include <cmath>

bool isLeftOverBy (juce::Time modified, juce::Time now)
{
    // The day count is signed, so the absolute value treats a date 1.5 days ahead like one 1.5
    // days behind.
    return std::abs ((now - modified).inDays()) > 1.0;
}

void removeLeftoverTemporaries (const juce::Array<juce::File>& libraryFolders)
{
    const auto now = juce::Time::getCurrentTime();
    for (const auto& folder : libraryFolders)
    {
        if (! folder.isDirectory())
            continue;

        for (const auto& listed : listFilesWithExtension (folder, ".partial", false))
        {
            const auto& file = listed.file;
            if (isTemporaryFileName (carriedFileName (file)) && ! file.isSymbolicLink()
                && isLeftOverBy (file.getLastModificationTime(), now))
                file.deleteFile();
        }
    }
}
