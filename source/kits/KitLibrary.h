#pragma once

#include "kits/KitValues.h"
#include "processor/SampleData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <memory>
#include <vector>

// One user kit file: its pack (the folder holding it, "My Kits" directly in Kits) and its name.
struct KitEntry
{
    juce::String pack;
    juce::String name;
    juce::File file;
};

// One saved sound of a drum.
struct SoundEntry
{
    juce::String name;
    juce::File file;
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

    static juce::File getUserDataFolder();
    static juce::File getKitsFolder();
    static juce::File getSoundsFolder (int drum);

    // Rebuilds userKits from the Kits folder; a missing folder gives an empty list.
    void rescanKits();
    juce::StringArray getPackNames() const;
    // The position of a kit file in userKits, or -1.
    int indexOfKitFile (const juce::File& file) const;

    static juce::File getKitFile (const juce::String& packName, const juce::String& kitName);
    static juce::File getSoundFile (int drum, const juce::String& soundName);
    std::vector<SoundEntry> listSounds (int drum) const;

    // The current plain value of every kit parameter.
    KitValues captureKitParameters() const;

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<KitEntry> userKits;   // sorted by pack, then name, ignoring case
    SampleGetter sampleGetter;
    SampleSetter sampleSetter;

private:
    RescanListener rescanListener;

    JUCE_DECLARE_NON_COPYABLE (KitLibrary)
};
