#include "kits/LibraryFileReader.h"

#include "kits/LibraryFileFormat.h"
#include "kits/SharedFileReading.h"
#include "processor/OutsideXml.h"
#include "processor/StoredSampleCodec.h"

#include <cmath>
#include <limits>


namespace
{
// The text of at most maxBytes bytes of the file; empty when it holds more or cannot be read.
juce::String readText (const juce::File& file, juce::int64 maxBytes)
{
    // Another instance may save the file while it is read here, which must not make its save fail.
    const auto in = openFileSharingReplacement (file);
    if (in == nullptr)
        return {};

    // Read no further than the limit: a file may grow, or be a link to a device that never ends. The
    // block starts at the file's size, so that a large file is not copied over and over as it grows.
    // It is read to its end: juce::MemoryOutputStream would stop at the size of the file that has the
    // name by then, which is another one once a save replaced the file while it was open.
    juce::MemoryBlock bytes ((size_t) juce::jlimit ((juce::int64) 0, maxBytes, in->getTotalLength()) + 1);
    {
        juce::MemoryOutputStream out (bytes, false);
        out.OutputStream::writeFromInputStream (*in, maxBytes + 1);
    }
    if (bytes.getSize() > (size_t) maxBytes)
        return {};

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    // Text files may start with a byte order mark; UTF-16 ones always do.
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return juce::String::createStringFromData (data, (int) size);

    const auto bomSize = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3u : 0u;
    return textFromOutsideBytes (data + bomSize, size - bomSize);
}
} // namespace

bool hasTagIgnoringCase (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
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

    // The bytes are gone before the parse, which holds the text and the element tree at once.
    return parseOutsideXml (readText (file, maxBytes));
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
