#include "kits/KitLibrary.h"

#include "kits/FolderListing.h"
#include "kits/LeftoverTemporaries.h"
#include "kits/LibraryFileReader.h"
#include "kits/LibraryNames.h"
#include "kits/PlainParameterValue.h"
#include "processor/DrumVocabulary.h"
#include "processor/formats/FileNameBytes.h"

#include <algorithm>
#include <set>

namespace
{
bool comesBefore (const KitEntry& a, const KitEntry& b)
{
    if (const auto byPack = a.pack.compareIgnoreCase (b.pack); byPack != 0)
        return byPack < 0;
    if (const auto byName = a.name.compareIgnoreCase (b.name); byName != 0)
        return byName < 0;
    // Only so that kits whose names differ in case alone keep one order from scan to scan.
    return a.file.getFullPathName() < b.file.getFullPathName();
}

// Every file directly in (or below) a folder with the given extension in any letter case, that the
// library can read (no pipe or device named like a kit).
std::vector<ListedFile> findFilesWithExtension (const juce::File& folder, const char* extension, bool recursive)
{
    auto found = listFilesWithExtension (folder, extension, recursive);
    found.erase (std::remove_if (found.begin(), found.end(), [] (const ListedFile& listed) { return ! isFileWithContent (listed.file); }),
                 found.end());
    return found;
}

// The folders that the library writes its files into, each directly: Kits, each pack folder in it (a
// link too: its kits are listed and saved through it), the folder of every listed kit (a kit is saved
// over its own file) and each drum's folder in Sounds. Each folder once, however many kits it holds.
juce::Array<juce::File> foldersWrittenByTheLibrary (const std::vector<KitEntry>& listedKits)
{
    juce::Array<juce::File> folders;
    std::set<juce::String> paths;
    const auto add = [&folders, &paths] (const juce::File& folder)
    {
        if (paths.insert (folder.getFullPathName()).second)
            folders.add (folder);
    };

    const auto kitsFolder = KitLibrary::getKitsFolder();
    add (kitsFolder);
    if (kitsFolder.isDirectory() && isListedSafelyByJuce (kitsFolder))
        for (const auto& pack : kitsFolder.findChildFiles (juce::File::findDirectories, false))
            add (pack);
    for (const auto& kit : listedKits)
        add (kit.folder);
    for (int drum = 0; drum < numDrums; ++drum)
        add (KitLibrary::getSoundsFolder (drum));
    return folders;
}

// A file or folder inside a library folder; none when there is no such folder.
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

// The file of a listed kit or sound that bears the name, else the path rebuilt from the name. Of several
// listed under one name (one file named in UTF-8, one in Latin-1), the one at the rebuilt path, else the
// first.
template <typename Entries, typename BearsTheName>
juce::File listedFileOr (const juce::File& rebuilt, const Entries& listed, BearsTheName bearsTheName)
{
    const juce::File* first = nullptr;
    for (const auto& entry : listed)
        if (bearsTheName (entry))
        {
            if (entry.file == rebuilt)
                return rebuilt;
            if (first == nullptr)
                first = &entry.file;
        }
    return first != nullptr ? *first : rebuilt;
}
} // namespace

KitLibrary::KitLibrary (juce::AudioProcessorValueTreeState& parameterState)
    : parameters (parameterState)
{
    rescanKits();
}

void KitLibrary::setSampleCallbacks (SampleGetter getter, SampleSetter setter)
{
    sampleGetter = std::move (getter);
    sampleSetter = std::move (setter);
}

void KitLibrary::setRescanListener (RescanListener listener)
{
    rescanListener = std::move (listener);
}

juce::File KitLibrary::getUserDataFolder()
{
    // Where the system names no Documents folder (on Windows when it is missing or unreachable) JUCE
    // gives juce::File(), whose child would be a folder at the root of the drive.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File() || documents.isRoot())
        return {};

    return documents.getChildFile ("VANTREL 52");
}

juce::File KitLibrary::getKitsFolder()
{
    return childOf (getUserDataFolder(), "Kits");
}

juce::File KitLibrary::getSoundsFolder (int drum)
{
    if (! juce::isPositiveAndBelow (drum, numDrums))
        return {};

    return childOf (childOf (getUserDataFolder(), "Sounds"), drumDisplayNames[drum]);
}

void KitLibrary::rescanKits()
{
    auto previousKits = std::move (userKits);
    userKits.clear();

    const auto kitsFolder = getKitsFolder();
    if (kitsFolder.isDirectory())
    {
        for (const auto& [file, folder] : findFilesWithExtension (kitsFolder, kitFileExtension, true))
        {
            const bool directlyInKits = folder.getFullPathName().equalsIgnoreCase (kitsFolder.getFullPathName());
            userKits.push_back ({ directlyInKits ? juce::String (defaultPackName) : carriedFileName (folder),
                                  carriedFileStem (file), file, folder });
        }
        std::sort (userKits.begin(), userKits.end(), comesBefore);
    }
    removeLeftoverTemporaries (foldersWrittenByTheLibrary (userKits));

    if (rescanListener)
        rescanListener (previousKits);
}

juce::StringArray KitLibrary::getPackNames() const
{
    juce::StringArray names;
    for (const auto& kit : userKits)
        names.addIfNotAlreadyThere (kit.pack);
    return names;
}

int KitLibrary::indexOfKitFile (const juce::File& file) const
{
    const auto found = std::find_if (userKits.begin(), userKits.end(),
                                     [&file] (const KitEntry& kit) { return kit.file == file; });
    return found == userKits.end() ? -1 : (int) std::distance (userKits.begin(), found);
}

juce::File KitLibrary::getKitFile (const juce::String& packName, const juce::String& kitName)
{
    return childOf (childOf (getKitsFolder(), toLibraryFileName (packName, defaultPackName)),
                    toLibraryFileName (kitName, "Kit") + kitFileExtension);
}

juce::File KitLibrary::getSoundFile (int drum, const juce::String& soundName)
{
    if (! juce::isPositiveAndBelow (drum, numDrums))
        return {};

    return childOf (getSoundsFolder (drum), toLibraryFileName (soundName, "Sound") + soundFileExtension);
}

juce::File KitLibrary::fileForKit (const juce::String& packName, const juce::String& kitName) const
{
    const auto typedPack = toLibraryName (packName);
    const auto pack = typedPack.isEmpty() ? juce::String (defaultPackName) : typedPack;
    const auto name = toLibraryName (kitName);
    return listedFileOr (getKitFile (packName, kitName), userKits, [&] (const KitEntry& kit)
                         { return toLibraryName (kit.pack) == pack && toLibraryName (kit.name) == name; });
}

juce::File KitLibrary::fileForSound (int drum, const juce::String& soundName) const
{
    const auto name = toLibraryName (soundName);
    return listedFileOr (getSoundFile (drum, soundName), listSounds (drum),
                         [&name] (const SoundEntry& sound) { return toLibraryName (sound.name) == name; });
}

std::vector<SoundEntry> KitLibrary::listSounds (int drum) const
{
    std::vector<SoundEntry> sounds;
    const auto folder = getSoundsFolder (drum);
    if (! folder.isDirectory())   // also juce::File() for a drum outside 0..10
        return sounds;

    for (const auto& listed : findFilesWithExtension (folder, soundFileExtension, false))
        sounds.push_back ({ carriedFileStem (listed.file), listed.file });

    std::sort (sounds.begin(), sounds.end(),
               [] (const SoundEntry& a, const SoundEntry& b) { return a.name.compareIgnoreCase (b.name) < 0; });
    return sounds;
}

KitValues KitLibrary::captureKitParameters() const
{
    KitValues values;
    for (auto* parameter : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! isKitParameter (ranged->getParameterID()))
            continue;

        values[ranged->getParameterID()] = getPlainValue (*ranged);
    }
    return values;
}
