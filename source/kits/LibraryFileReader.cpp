#include "kits/LibraryFileReader.h"

#include "kits/LibraryFileFormat.h"
#include "kits/SharedFileReading.h"
#include "processor/formats/OutsideXml.h"
#include "processor/StoredSampleCodec.h"

#include <cmath>
#include <limits>

namespace
{
// The document element of at most maxBytes bytes of the file; null when it holds more or cannot be read.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes, const OutsideXmlLimits& limits)
{
    // Another instance may save the file while it is read here, which must not make its save fail. The
    // reading goes to the file's end, since its size is of the file that has the name by then, another
    // one once a save replaced the file while it was open.
    const auto in = openFileSharingReplacement (file);
    return in != nullptr ? parseOutsideXml (*in, maxBytes, limits) : nullptr;
}
} // namespace

bool hasTagIgnoringCase (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

const OutsideXmlLimits& libraryXmlLimitsFor (const juce::XmlElement& root)
{
    return hasTagIgnoringCase (root, packRootTag) ? packXmlLimits : kitOrSoundXmlLimits;
}

juce::int64 maxLibraryFileBytesFor (const juce::XmlElement& root)
{
    return hasTagIgnoringCase (root, packRootTag) ? maxPackFileBytes : maxKitOrSoundFileBytes;
}

bool isFileWithContent (const juce::File& file)
{
    return file.existsAsFile() && file.getSize() > 0;
}

std::unique_ptr<juce::XmlElement> readLibraryFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! isFileWithContent (file) || file.getSize() > maxBytes)
        return {};

    return parseFile (file, maxBytes, maxBytes > maxKitOrSoundFileBytes ? packXmlLimits : kitOrSoundXmlLimits);
}

KitValues readParamElements (const juce::XmlElement& root)
{
    KitValues values;
    for (auto* param : root.getChildIterator())
    {
        if (! hasTagIgnoringCase (*param, "PARAM"))
            continue;

        // Beyond the float range a value would become infinite; NaN would pass every range check later.
        const auto value = param->getStringAttribute ("value").getDoubleValue();
        if (std::abs (value) <= (double) std::numeric_limits<float>::max())
            values[param->getStringAttribute ("id")] = (float) value;
    }
    return values;
}

int readDrumIndex (const juce::XmlElement& element)
{
    if (! element.hasAttribute ("instrument"))
        return -1;

    const auto drum = element.getStringAttribute ("instrument").getIntValue();
    return juce::isPositiveAndBelow (drum, numDrums) ? drum : -1;
}

std::shared_ptr<const SampleData> readSampleElement (const juce::XmlElement& element)
{
    return decodeStoredSample (element.getStringAttribute ("name"), element.getStringAttribute ("data"));
}

bool hasOnlyIntactSamples (const juce::XmlElement& item)
{
    for (auto* element : item.getChildIterator())
        if (hasTagIgnoringCase (*element, "SAMPLE") && (readDrumIndex (*element) < 0 || readSampleElement (*element) == nullptr))
            return false;
    return true;
}

int readSoundFileDrum (const juce::File& file)
{
    const auto root = readLibraryFile (file);
    return root != nullptr && hasTagIgnoringCase (*root, soundRootTag) ? readDrumIndex (*root) : -1;
}

std::array<std::shared_ptr<const SampleData>, numDrums> readSampleElements (const juce::XmlElement& root)
{
    std::array<std::shared_ptr<const SampleData>, numDrums> samples;
    for (auto* element : root.getChildIterator())
    {
        if (! hasTagIgnoringCase (*element, "SAMPLE"))
            continue;

        if (const auto drum = readDrumIndex (*element); drum >= 0)
            samples[(size_t) drum] = readSampleElement (*element);
    }
    return samples;
}
