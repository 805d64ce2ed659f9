#include "kits/FolderListing.h"

#include "processor/formats/FileNameBytes.h"

#include <cstring>
#include <set>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <dirent.h>
 #include <sys/stat.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
// The bytes JUCE gives a name's String (StringHolderUtils::createFromCharPointer): each character as
// CharPointer_UTF8::getAndAdvance reads it, up to one that reads as zero, at the length UTF-8 needs.
std::size_t bytesJuceAllocates (const char* name)
{
    std::size_t count = 0;
    for (auto p = juce::CharPointer_UTF8 (name);;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            return count;
        count += juce::CharPointer_UTF8::getBytesRequiredFor (c);
    }
}

#endif

// What tells one folder from another however it is reached (through a link or not): its device and
// inode where there are such, else the path its links lead to. Empty when the folder cannot be looked at.
juce::String folderIdentity (const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info {};
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return juce::String ((juce::uint64) info.st_dev) + ":" + juce::String ((juce::uint64) info.st_ino);
#else
    return folder.getLinkedTarget().getFullPathName();
#endif
}

void listInto (std::vector<ListedFile>& found, const juce::File& folder, const char* extension, bool recursive,
               std::set<juce::String>& listedFolders)
{
    const auto identity = folderIdentity (folder);
    if (identity.isEmpty() || ! listedFolders.insert (identity).second || ! isListedSafelyByJuce (folder))
        return;

    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                    juce::File::FollowSymlinks::yes))
    {
        if (child.isDirectory())
        {
            if (recursive)
                listInto (found, child, extension, recursive, listedFolders);
        }
        else if (hasExtensionInBytes (child, extension))
        {
            found.push_back ({ child, folder });
        }
    }
}
} // namespace

bool isListedSafelyByJuce (const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return true;   // JUCE lists nothing either

    bool safe = true;
    while (const auto* entry = ::readdir (dir))
        if (bytesJuceAllocates (entry->d_name) < std::strlen (entry->d_name))
            safe = false;
    ::closedir (dir);
    return safe;
#else
    juce::ignoreUnused (folder);
    return true;
#endif
}

std::vector<ListedFile> listFilesWithExtension (const juce::File& folder, const char* extension, bool recursive)
{
    std::vector<ListedFile> found;
    std::set<juce::String> listedFolders;
    listInto (found, folder, extension, recursive, listedFolders);
    return found;
}
