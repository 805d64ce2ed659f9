#include "kits/LeftoverTemporaries.h"

#include "kits/LibraryFileWriter.h"

void removeLeftoverTemporaries (const juce::File& folder)
{
    if (! folder.isDirectory())
        return;

    const auto oldest = juce::Time::getCurrentTime() - juce::RelativeTime::days (1.0);
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.partial", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        if (isTemporaryFileName (file.getFileName()) && ! file.isSymbolicLink() && entry.getModificationTime() < oldest)
            file.deleteFile();
    }
}
