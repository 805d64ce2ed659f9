#include "kits/KitLibrary.h"

#include "kits/FolderListing.h"
#include "kits/UserTrash.h"

bool KitLibrary::deleteKit (int userKitIndex)
{
    if (! juce::isPositiveAndBelow (userKitIndex, (int) userKits.size()))
        return false;

    // Only into the trash: a kit that cannot go there stays where it is.
    const auto& kit = userKits[(size_t) userKitIndex];
    const auto folder = kit.folder;
    const bool trashed = moveToUserTrash (kit.file);

    // A pack folder goes with its last kit (deleteFile removes a folder only while it is empty).
    if (! folder.getFullPathName().equalsIgnoreCase (getKitsFolder().getFullPathName())
        && isListedSafelyByJuce (folder) && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();

    rescanKits();
    return trashed;
}
