/*
 * Loads a sound file onto one drum. The drum's sound parameters are set in plain units from the
 * file's values, and the file's first SAMPLE element, if any, is handed to the sample setter.
 */
#include "kits/KitLibrary.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"
#include "kits/PlainParameterValue.h"

namespace
{
const juce::XmlElement* findFirstSample (const juce::XmlElement& root)
{
    // The tag is matched ignoring case, and only the first match counts.
    for (auto* element : root.getChildIterator())
        if (hasTagIgnoringCase (*element, "SAMPLE"))
            return element;
    return nullptr;
}
} // namespace

bool KitLibrary::loadSound (int drum, const juce::File& soundFile)
{
    // An out-of-range drum is refused before any parameter ID is built from it.
    if (! juce::isPositiveAndBelow (drum, numDrums))
        return false;

    const auto root = readLibraryFile (soundFile);
    if (root == nullptr || ! hasTagIgnoringCase (*root, soundRootTag))
        return false;

    // Only the sound's own parameters: a file naming MUTE, SOLO or OUT does not reach the mix.
    const auto values = readParamElements (*root);
    for (const auto& suffix : getSoundParameterSuffixes())
    {
        const auto found = values.find (suffix);
        auto* parameter = parameters.getParameter (makeParamId (drum, suffix.toRawUTF8()));
        // A suffix the file leaves out, or one with no registered parameter, keeps its current
        // value.
        if (found != values.end() && parameter != nullptr)
            setPlainValue (*parameter, found->second);
    }

    // Without a sample setter, or with an unreadable sample, the parameters still load and the
    // call still succeeds.
    if (const auto* element = findFirstSample (*root); element != nullptr && sampleSetter)
        if (auto sample = readSampleElement (*element))
            sampleSetter (drum, std::move (sample));

    return true;
}
