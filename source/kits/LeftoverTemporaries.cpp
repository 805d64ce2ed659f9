#include "kits/LeftoverTemporaries.h"

#include "kits/LibraryFileWriter.h"

#include <cmath>

bool isLeftOverBy (juce::Time modified, juce::Time now)
{
    return std::abs ((now - modified).inDays()) > 1.0;
}

void removeLeftoverTemporaries (const juce::Array<juce::File>& libraryFolders)
{
    const auto now = juce::Time::getCurrentTime();
    for (const auto& folder : libraryFolders)
    {
        if (! folder.isDirectory())
            continue;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.partial", juce::File::findFiles))
        {
            const auto& file = entry.getFile();
            if (isTemporaryFileName (file.getFileName()) && ! file.isSymbolicLink() && isLeftOverBy (entry.getModificationTime(), now))
                file.deleteFile();
        }
    }
}
