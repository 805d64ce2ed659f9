/*
 * Gives every kit one index: factory kits first, then the user kits of kitLibrary.userKits shifted
 * by the number of factory kits. Names, groups, parameter values, lookups by name or file and
 * loading all go through this mapping, so a user kit's index changes whenever a rescan reorders or
 * adds kits. followKitAcrossRescan maps an index from the old list to the new one by its kit file.
 */
#include "processor/VantrelAudioProcessor.h"

#include "kits/FactoryKits.h"
#include "kits/FormerKitNames.h"
#include "kits/LibraryFileReader.h"
#include "kits/PlainParameterValue.h"
#include "processor/formats/CarriedText.h"

namespace
{
int numFactoryKits()
{
    return (int) getFactoryKits().size();
}
} // namespace

// With 3 factory kits and 2 user kits, indices 0..2 are factory kits and index 4 is userKits[1]; 5
// and above, and any negative index, name no kit.
int VantrelAudioProcessor::getNumKits() const
{
    return numFactoryKits() + (int) kitLibrary.userKits.size();
}

bool VantrelAudioProcessor::isFactoryKit (int index) const
{
    return juce::isPositiveAndBelow (index, numFactoryKits());
}

juce::String VantrelAudioProcessor::getKitName (int index) const
{
    if (isFactoryKit (index))
        return getFactoryKits()[(size_t) index].name;
    if (juce::isPositiveAndBelow (index, getNumKits()))
        return kitLibrary.userKits[(size_t) (index - numFactoryKits())].name;
    return {};
}

juce::String VantrelAudioProcessor::getKitGroup (int index) const
{
    if (isFactoryKit (index))
        return getFactoryKits()[(size_t) index].genre;
    if (juce::isPositiveAndBelow (index, getNumKits()))
        return kitLibrary.userKits[(size_t) (index - numFactoryKits())].pack;
    return {};
}

// The first match in index order wins, so a factory kit shadows a user kit of the same name.
int VantrelAudioProcessor::findKitByName (const juce::String& nameAsGiven) const
{
    // Kit names are in the one form; so is the name looked for, however it came.
    const auto name = withCharactersXmlCarries (nameAsGiven);
    for (int index = 0; index < getNumKits(); ++index)
        if (getKitName (index) == name)
            return index;

    // A state saved by an earlier version names a kit whose file name is not UTF-8 as it listed it then.
    for (size_t user = 0; user < kitLibrary.userKits.size(); ++user)
        if (const auto former = formerKitFileStem (kitLibrary.userKits[user].file); former.isNotEmpty() && former == name)
            return numFactoryKits() + (int) user;
    return -1;
}

int VantrelAudioProcessor::findKitByFile (const juce::File& file) const
{
    const auto userIndex = kitLibrary.indexOfKitFile (file);
    return userIndex < 0 ? -1 : numFactoryKits() + userIndex;
}

// Empty for an index outside the list or a user kit file that cannot be read; callers then fall
// back to defaults.
KitValues VantrelAudioProcessor::getKitValues (int index) const
{
    KitValues values;
    if (isFactoryKit (index))
    {
        for (const auto& [id, value] : getFactoryKits()[(size_t) index].values)
            values[id] = value;
    }
    else if (juce::isPositiveAndBelow (index, getNumKits()))
    {
        if (const auto root = readLibraryFile (kitLibrary.userKits[(size_t) (index - numFactoryKits())].file))
            values = readParamElements (*root);
    }
    return values;
}

// False, with nothing changed, for a bad index or an unreadable user kit, because the file is read
// before any parameter is touched.
bool VantrelAudioProcessor::loadKit (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumKits()))
        return false;

    // A user kit is read once, parameters and samples from the same text.
    std::unique_ptr<juce::XmlElement> userKitFile;
    if (! isFactoryKit (index))
    {
        userKitFile = readLibraryFile (kitLibrary.userKits[(size_t) (index - numFactoryKits())].file);
        if (userKitFile == nullptr)
            return false;
    }

    // For a factory kit getKitValues copies its built-in values.
    const auto values = userKitFile != nullptr ? readParamElements (*userKitFile) : getKitValues (index);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! isKitParameter (ranged->getParameterID()))
            continue;

        if (const auto found = values.find (ranged->getParameterID()); found != values.end())
            setPlainValue (*ranged, found->second);
        else
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
    }

    // Only drums for which the file holds a sample get one; the other drums keep their current
    // sample.
    if (userKitFile != nullptr && kitLibrary.sampleSetter)
    {
        const auto samples = readSampleElements (*userKitFile);
        for (int drum = 0; drum < numDrums; ++drum)
            if (samples[(size_t) drum] != nullptr)
                kitLibrary.sampleSetter (drum, samples[(size_t) drum]);
    }

    currentKitIndex = index;
    currentKitName = getKitName (index);
    // Loading a kit ends the state-restore period that getCurrentProgram checks before it reports
    // 0.
    stateRestoreWatch.forget();
    return true;
}

// Factory indices, and negative ones such as -1 after a morph, come back unchanged. A user index
// is looked up in the old list, and its file is searched for in the new one: -1 when that file is
// gone.
int VantrelAudioProcessor::followKitAcrossRescan (int index, const std::vector<KitEntry>& previousKits) const
{
    if (index < numFactoryKits())
        return index;

    const auto previousUserIndex = (size_t) (index - numFactoryKits());
    return previousUserIndex < previousKits.size() ? findKitByFile (previousKits[previousUserIndex].file) : -1;
}
