#pragma once

#include "kits/KitLibrary.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/ParameterAccess.h"

#include <string>

// Helpers for the kit tests, which run with a fresh temporary HOME and so an empty user library.

// Writes a file below the Kits folder (creating its folders) and returns it.
inline juce::File writeKitFile (const juce::String& pathBelowKits, const juce::String& text)
{
    const auto file = KitLibrary::getKitsFolder().getChildFile (pathBelowKits);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

// A kit file holding the given elements (PARAM, SAMPLE) inside its root.
inline juce::File writeKit (const juce::String& pathBelowKits, const juce::String& elements)
{
    return writeKitFile (pathBelowKits, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANTREL52_KIT version=\"1\">"
                                            + elements + "</VANTREL52_KIT>\n");
}

// Moves every parameter away from its default and from where it stood.
inline void moveEveryParameter (VantrelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.9f : 0.1f);
}

inline std::shared_ptr<const SampleData> makeSample (const juce::String& name)
{
    auto sample = std::make_shared<SampleData>();
    sample->samples.assign (64, 0.25f);
    sample->name = name;
    return sample;
}

// The index of the user kit listed from the file whose path ends in these bytes (a whole path, or its
// last folders and name, in any bytes); -1 when none is.
inline int indexOfKitFileEndingIn (VantrelAudioProcessor& processor, const std::string& ending)
{
    for (int index = processor.getNumPrograms(); index < processor.getNumKits(); ++index)
    {
        const auto path = processor.kitLibrary.userKits[(size_t) (index - processor.getNumPrograms())].file.getFullPathName().toStdString();
        if (path.size() >= ending.size() && path.compare (path.size() - ending.size(), ending.size(), ending) == 0)
            return index;
    }
    return -1;
}
