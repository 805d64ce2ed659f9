#pragma once

#include "kits/KitTestSupport.h"
#include "support/ParameterAccess.h"
#include "processor/StoredSampleCodec.h"
#include "support/TestHome.h"

// Helpers for the tests of kit, sound and pack files.

// A sample as the library stores it: real FLAC in Base64, different for each seed.
inline std::shared_ptr<const SampleData> makeStoredSample (const juce::String& name, int seed)
{
    std::vector<float> tone (400);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin (0.01f * (float) (seed + 1) * (float) i);

    auto sample = std::make_shared<SampleData>();
    sample->samples = tone;
    sample->name = name;
    sample->encoded = encodeSampleAsFlac (tone, 44100.0);
    return sample;
}

// Every file below a folder, as paths relative to it with "/" between folders on every system, sorted.
inline juce::StringArray listFilesBelow (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        paths.add (file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));
    paths.sort (false);
    return paths;
}

// Points the home (and so the Documents folder) at another folder while it lives.
struct ScopedHome
{
    explicit ScopedHome (const juce::File& folder) { useHomeFolder (folder); }
    ~ScopedHome() { useHomeFolder (currentTestHome()); }
};

inline juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}
