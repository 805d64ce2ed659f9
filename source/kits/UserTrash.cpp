#include "kits/UserTrash.h"

#include "kits/LibraryFileWriter.h"
#include "kits/LibraryNames.h"
#include "processor/formats/FileNameBytes.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
// The original path as the trash entry keeps it: the bytes of its UTF-8 text, escaped as in URLs.
juce::String escapePath (const juce::String& path)
{
    const juce::String keptAsTheyAre ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-_.~");
    const char* const hexDigits = "0123456789ABCDEF";
    juce::String escaped;
    for (auto* byte = path.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = (unsigned char) *byte;
        if (keptAsTheyAre.containsChar ((juce::juce_wchar) c))
            escaped << (char) c;
        else
            escaped << '%' << hexDigits[c >> 4] << hexDigits[c & 15];
    }
    return escaped;
}

juce::MemoryBlock makeTrashInfo (const juce::File& original)
{
    juce::MemoryOutputStream info;
    info << "[Trash Info]\n"
         << "Path=" << escapePath (original.getFullPathName()) << "\n"
         << "DeletionDate=" << juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") << "\n";
    return info.getMemoryBlock();
}

// The name of the file's trashed copy: Funk.v52kit, then Funk.2.v52kit ... Its entry's name adds
// ".trashinfo", and must fit a file name too.
juce::String makeTrashName (const juce::File& file, int number)
{
    const auto numberPart = number > 1 ? "." + juce::String (number) : juce::String();
    // Named in the one form of names: the entry keeps the original path, bytes and all.
    const auto stem = carriedFileStem (file);
    const auto ending = numberPart + carriedFileName (file).substring (stem.length());
    const auto room = maxFileNameBytes - (int) (ending + ".trashinfo").getNumBytesAsUTF8();
    return cutToUtf8Bytes (stem, room) + ending;
}

// juce::File::createDirectory fails when another writer makes the folder, or one of its parents,
// between its look and its mkdir. Each such loss leaves one more level made, so a few tries settle it.
bool makeFolder (const juce::File& folder)
{
    for (int attempt = 0; attempt < 8; ++attempt)
        if (folder.createDirectory().wasOk() || folder.isDirectory())
            return true;
    return false;
}
} // namespace

juce::File getHomeTrashFolder()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (dataHome)
                          ? juce::File (dataHome)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile ("Trash");
}

bool moveToUserTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    const auto trash = getHomeTrashFolder();
    const auto filesFolder = trash.getChildFile ("files");
    const auto infoFolder = trash.getChildFile ("info");
    if (! makeFolder (filesFolder) || ! makeFolder (infoFolder))
        return false;

    // A name that neither the trashed files nor their entries use yet. Whoever writes the entry owns the
    // name, so it is claimed whole or not at all: another program trashing a file of the same name at
    // the same time takes the next one.
    const auto info = makeTrashInfo (file);
    for (int number = 1;; ++number)
    {
        const auto trashName = makeTrashName (file, number);
        if (filesFolder.getChildFile (trashName).exists())
            continue;

        const auto infoFile = infoFolder.getChildFile (trashName + ".trashinfo");
        const auto claim = writeFileIfFree (infoFile, info);
        if (claim == NameClaim::taken)
            continue;
        if (claim == NameClaim::failed)
            return false;

        if (file.moveFileTo (filesFolder.getChildFile (trashName)))
            return true;

        infoFile.deleteFile();
        return false;
    }
}

#else

bool moveToUserTrash (const juce::File& file)
{
    return file.existsAsFile() && file.moveToTrash();
}

#endif
