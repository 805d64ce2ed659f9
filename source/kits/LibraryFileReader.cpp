#include "kits/LibraryFileReader.h"

#include "kits/LibraryFileFormat.h"
#include "processor/OutsideXml.h"
#include "processor/StoredSampleCodec.h"

#include <cmath>
#include <limits>


bool hasTagIgnoringCase (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

std::unique_ptr<juce::XmlElement> readLibraryFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return {};

    // Read no further than the limit: a file may be a link to a device that never ends.
    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;
    if (! in.openedOk() || in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1) > (std::size_t) maxBytes)
        return {};

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    // Text files may start with a byte order mark; UTF-16 ones always do.
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return parseOutsideXml (juce::String::createStringFromData (data, (int) size));

    const auto bomSize = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3u : 0u;
    return parseOutsideXml (textFromOutsideBytes (data + bomSize, size - bomSize));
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
