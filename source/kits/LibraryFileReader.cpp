#include "kits/LibraryFileReader.h"

#include "kits/LibraryFileFormat.h"
#include "processor/StoredSampleCodec.h"

#include <cmath>
#include <limits>

namespace
{
// Library files nest three deep (a pack, its kits, their elements); this leaves room to spare.
constexpr int maxElementDepth = 32;

// Whether juce::XmlDocument may read the text. It reads nested elements recursively, so a file nested
// some ten thousand deep would overflow the stack, and it expands the entities that a document type
// declaration defines without bound. Library files hold no such declaration. Skips what may hold a
// "<" or "/>" that is no tag: quoted attribute values, comments, CDATA sections and processing
// instructions.
bool isSafeToParse (const juce::String& text)
{
    auto p = text.getCharPointer();
    auto startsWith = [&p] (const char* start)
    {
        const juce::CharPointer_ASCII wanted (start);
        return p.compareUpTo (wanted, (int) wanted.length()) == 0;
    };
    auto skipPast = [&p] (const char* end)
    {
        const juce::CharPointer_ASCII wanted (end);
        const auto found = p.indexOf (wanted);
        if (found < 0)
            p = p.findTerminatingNull();
        else
            p += found + (int) wanted.length();
    };

    int depth = 0;
    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        if (startsWith ("!--"))
            skipPast ("-->");
        else if (startsWith ("![CDATA["))
            skipPast ("]]>");
        else if (*p == '?')
            skipPast ("?>");
        else if (*p == '!')
            return false;
        else if (*p == '/')
        {
            --depth;
            skipPast (">");
        }
        else
        {
            if (++depth > maxElementDepth)
                return false;

            // Through the tag's attributes to its end; "/>" closes it at once.
            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();
                if (c == '"' || c == '\'')
                {
                    const auto closingQuote = p.indexOf (c);
                    if (closingQuote < 0)
                        return true;   // malformed: the parser stops there
                    p += closingQuote + 1;
                }
                else if (c == '>')
                {
                    break;
                }
                else if (c == '/' && *p == '>')
                {
                    --depth;
                    ++p;
                    break;
                }
            }
        }
    }
    return true;
}
} // namespace

bool hasTagIgnoringCase (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

std::unique_ptr<juce::XmlElement> readLibraryFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return {};

    const auto text = file.loadFileAsString();
    if (! isSafeToParse (text))
        return {};

    return juce::XmlDocument::parse (text);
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
