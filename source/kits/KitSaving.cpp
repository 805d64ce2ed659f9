/*
 * Builds the XML of kit and sound files and writes them. Kits hold every kit parameter plus the
 * samples of drums in sample mode. Sounds hold one drum's parameters under their suffixes plus
 * that drum's sample. Both rescan or return a path only after a successful write.
 * saveElementToFile instead writes to the first free name and names the element after the file it
 * picked.
 */
#include "kits/KitLibrary.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileWriter.h"
#include "kits/LibraryNames.h"
#include "kits/PlainParameterValue.h"
#include "processor/DrumVocabulary.h"
#include "processor/formats/FileNameBytes.h"

#include <cmath>

// Non-finite values are skipped, so a file never holds a NaN or infinite value.
void KitLibrary::addParamElements (juce::XmlElement& parent, const KitValues& values)
{
    for (const auto& [id, value] : values)
    {
        if (! std::isfinite (value))
            continue;

        auto* param = parent.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", (double) value);
    }
}

void KitLibrary::addSampleElements (juce::XmlElement& parent, int drum) const
{
    if (! sampleGetter)
        return;

    for (int i = 0; i < numDrums; ++i)
    {
        // A negative drum takes every drum; any other drum takes only itself.
        if (drum >= 0 && i != drum)
            continue;

        // A drum in Synth mode does not play its sample, so the kit does not keep it.
        const auto sample = sampleGetter (i);
        const auto* sampleMode = parameters.getRawParameterValue (makeParamId (i, drumParameterSuffixes[sampleModeParam]));
        if (sample == nullptr || sample->encoded.isEmpty() || sampleMode == nullptr || sampleMode->load() < 0.5f)
            continue;

        auto* element = parent.createNewChildElement ("SAMPLE");
        element->setAttribute ("instrument", i);
        element->setAttribute ("name", sample->name);
        element->setAttribute ("data", sample->encoded);
    }
}

bool KitLibrary::saveElementToFile (const juce::XmlElement& element, const juce::File& wantedFile, FreeFileNames& names)
{
    folderOf (wantedFile).createDirectory();

    // Works on a copy, because the name attribute is set to the stem of whichever free file is
    // chosen, possibly a numbered sibling.
    juce::XmlElement named (element);
    const auto nameAfterFile = [&named] (const juce::File& file)
    {
        named.setAttribute ("name", carriedFileStem (file));
        return formatLibraryFile (named);
    };
    return writeLibraryFileToFreeName (wantedFile, names, nameAfterFile) != juce::File();
}

juce::String KitLibrary::saveKit (const juce::String& kitName, const juce::String& packName)
{
    // The names as the library keeps them, which the file and the kit list show alike.
    const auto name = toLibraryName (kitName);
    // A name that becomes empty in library form saves nothing and returns "".
    if (name.isEmpty())
        return {};

    const auto typedPack = toLibraryName (packName);
    const auto pack = typedPack.isEmpty() ? juce::String (defaultPackName) : typedPack;
    // The file is the one the editor looks at before it asks to replace it.
    const auto file = fileForKit (packName, kitName);
    folderOf (file).createDirectory();

    juce::XmlElement root (kitRootTag);
    root.setAttribute ("name", name);
    root.setAttribute ("pack", pack);
    root.setAttribute ("version", libraryFileVersion);
    addParamElements (root, captureKitParameters());
    addSampleElements (root, -1);

    if (! writeLibraryFile (root, file))
        return {};

    // Rescanning only after a successful write means the list never shows a file that was not
    // written.
    rescanKits();
    return file.getFullPathName();
}

juce::String KitLibrary::saveSound (int drum, const juce::String& soundName)
{
    const auto name = toLibraryName (soundName);
    // The drum check comes before drumDisplayNames is indexed with it.
    if (name.isEmpty() || ! juce::isPositiveAndBelow (drum, numDrums))
        return {};

    const auto file = fileForSound (drum, soundName);
    folderOf (file).createDirectory();

    juce::XmlElement root (soundRootTag);
    root.setAttribute ("name", name);
    root.setAttribute ("instrument", drum);
    root.setAttribute ("instrumentName", drumDisplayNames[drum]);
    root.setAttribute ("version", libraryFileVersion);

    // Stored under the suffix alone, so that the sound loads into any drum.
    KitValues values;
    // Keyed by suffix instead of full ID; a suffix with no parameter for this drum is left out.
    for (const auto& suffix : getSoundParameterSuffixes())
        if (auto* parameter = parameters.getParameter (makeParamId (drum, suffix.toRawUTF8())))
            values[suffix] = getPlainValue (*parameter);

    addParamElements (root, values);
    addSampleElements (root, drum);

    return writeLibraryFile (root, file) ? file.getFullPathName() : juce::String();
}
