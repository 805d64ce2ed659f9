#pragma once

#include "kits/KitValues.h"
#include "processor/SampleData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <memory>
#include <vector>

class FreeFileNames;

// One user kit file: its pack (the folder holding it, "My Kits" directly in Kits) and its name, both
// in the one form of names (withCharactersXmlCarries), and the folder as the scan found it.
struct KitEntry
{
    juce::String pack;
    juce::String name;
    juce::File file;
    juce::File folder;
};

// One saved sound of a drum.
struct SoundEntry
{
    juce::String name;
    juce::File file;
};

// What importFile did with the kits and sounds of a file.
struct ImportResult
{
    int imported = 0;     // written into the library
    int damaged = 0;      // left out: a sample they store does not decode
    int notWritten = 0;   // left out: their file could not be written
    bool tooLarge = false;   // the file was refused for its size: nothing was imported
};

// The user library, the folder "VANTREL 52" in the user's Documents folder: kits in Kits (packs are
// its sub-folders), sounds in Sounds/<drum display name>. Message thread only.
class KitLibrary
{
public:
    using SampleGetter = std::function<std::shared_ptr<const SampleData> (int drum)>;
    using SampleSetter = std::function<void (int drum, std::shared_ptr<const SampleData>)>;
    // Told the list that a rescan replaced, so holders of kit indices can follow their kit files.
    using RescanListener = std::function<void (const std::vector<KitEntry>& previousKits)>;

    explicit KitLibrary (juce::AudioProcessorValueTreeState& parameterState);

    void setSampleCallbacks (SampleGetter getter, SampleSetter setter);
    void setRescanListener (RescanListener listener);

    // "VANTREL 52" in the Documents folder. juce::File() when the system names no Documents folder:
    // then every library file below is juce::File() too, and saving or importing fails.
    static juce::File getUserDataFolder();
    static juce::File getKitsFolder();
    // The folder of a drum's sounds; juce::File() for a drum outside 0..10.
    static juce::File getSoundsFolder (int drum);

    // Rebuilds userKits from the Kits folder; a missing folder gives an empty list.
    void rescanKits();
    juce::StringArray getPackNames() const;
    // The position of a kit file in userKits, or -1.
    int indexOfKitFile (const juce::File& file) const;

    static juce::File getKitFile (const juce::String& packName, const juce::String& kitName);
    // juce::File() and no sounds for a drum outside 0..10.
    static juce::File getSoundFile (int drum, const juce::String& soundName);
    std::vector<SoundEntry> listSounds (int drum) const;

    // The file that saving a kit of this pack and name writes: the listed kit file of that pack and
    // name (as the library keeps names, toLibraryName), else getKitFile. A kit is replaced through the
    // file it was listed from, whatever bytes its name holds on the disk.
    juce::File fileForKit (const juce::String& packName, const juce::String& kitName) const;
    // Likewise for a sound: the listed sound file of that name, else getSoundFile.
    juce::File fileForSound (int drum, const juce::String& soundName) const;

    // The current plain value of every kit parameter.
    KitValues captureKitParameters() const;

    // Kit, sound and pack files. A name typed by the user or read from a file only ever leads into
    // Kits or Sounds, and every file is written whole or not at all.

    // Writes the current kit (replacing a kit of that pack and name) and rescans; the file's full
    // path, or "" when the name is blank or the file could not be written.
    juce::String saveKit (const juce::String& kitName, const juce::String& packName);
    // Moves userKits[userKitIndex] to the trash, then removes its pack folder once empty (never Kits
    // itself) and rescans. False, with the kit in place, when the move fails.
    bool deleteKit (int userKitIndex);
    // Copies the kits of a kit or pack file, or the sound of a sound file, into the library, each
    // under the first free name of its pack or drum (never replacing a file), and rescans. A file
    // larger than the library reads for its kind is refused whole.
    ImportResult importFile (const juce::File& file);
    // Writes the pack's kits into one pack file: the chosen file with the extension ".v52pack". When
    // that changed the name and the file exists, the next free name instead (the user confirmed only
    // the name they chose). The file written, or juce::File() when no kit of the pack could be read,
    // the pack would be too large for an import to read back, or the file could not be written.
    juce::File exportPack (const juce::String& packName, const juce::File& chosenFile);
    // Writes the drum's sound (replacing one of that name); the full path, or "".
    juce::String saveSound (int drum, const juce::String& soundName);
    // Applies a sound file's settings and sample to the drum, whichever drum it was saved from. False,
    // with nothing changed, when the file is no sound file.
    bool loadSound (int drum, const juce::File& soundFile);

    // One SAMPLE per drum (all drums for a negative drum) that holds a sample and plays it.
    void addSampleElements (juce::XmlElement& parent, int drum) const;
    static void addParamElements (juce::XmlElement& parent, const KitValues& values);
    // Writes a copy of the element, named after its file, to the wanted file or, when that exists,
    // to its first free numbered sibling (of those `names` has not handed out yet); never over a file.
    static bool saveElementToFile (const juce::XmlElement& element, const juce::File& wantedFile, FreeFileNames& names);

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<KitEntry> userKits;   // sorted by pack, then name, ignoring case
    SampleGetter sampleGetter;
    SampleSetter sampleSetter;

private:
    RescanListener rescanListener;

    JUCE_DECLARE_NON_COPYABLE (KitLibrary)
};
