#include "processor/VantrelAudioProcessor.h"

#include "kits/LibraryFileReader.h"
#include "processor/formats/CarriedText.h"
#include "processor/formats/OutsideXml.h"
#include "processor/formats/WrittenXml.h"
#include "processor/PluginStateReading.h"

#include <map>

namespace
{
constexpr int defaultMorphKitA = 0;
constexpr int defaultMorphKitB = 10;
constexpr juce::uint32 stateMagicNumber = 0x21324356;   // "VC2!", the mark of JUCE's copyXmlToBinary

using DrumSamples = std::array<std::shared_ptr<const SampleData>, numDrums>;

// Takes every "SAMPLE" child out of a restored tree, decoding only the one that decides each drum.
DrumSamples takeStoredSamples (juce::XmlElement& root)
{
    DrumSamples samples;
    const auto deciding = findDecidingSampleElements (root);
    for (size_t drum = 0; drum < deciding.size(); ++drum)
        if (deciding[drum] != nullptr)
            samples[drum] = readSampleElement (*deciding[drum]);

    std::vector<juce::XmlElement*> sampleElements;
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == "SAMPLE")
            sampleElements.push_back (child);
    for (auto* element : sampleElements)
        root.removeChildElement (element, true);
    return samples;
}

// JUCE's parameter state takes each parameter's value from the last child whose "id" names it,
// whatever its tag: NaN from a "nan" value, the default when that child has no value or when no
// child names the parameter. Every parameter the restored tree gives no finite value keeps its own.
void keepValuesTheTreeLacks (juce::XmlElement& root, juce::AudioProcessorValueTreeState& parameters,
                             const juce::Array<juce::AudioProcessorParameter*>& list)
{
    // The children by "id", gathered in one pass: a tree may hold thousands of children.
    std::map<juce::String, std::vector<juce::XmlElement*>> childrenById;
    for (auto* child : root.getChildIterator())
        childrenById[child->getStringAttribute ("id")].push_back (child);

    for (auto* parameter : list)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        const auto current = parameters.getRawParameterValue (id)->load();
        const auto named = childrenById.find (id);
        if (named != childrenById.end())
        {
            for (auto* child : named->second)
                if (! child->hasAttribute ("value") || ! std::isfinite (child->getStringAttribute ("value").getFloatValue()))
                    child->setAttribute ("value", current);
        }
        else
        {
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", id);
            child->setAttribute ("value", current);
        }
    }
}

// JUCE's parameter state sets a parameter only when the restored value differs from the plain value it
// last saw, and a switch keeps any normalised value a host gives it unrounded: a host that set 0.7 on a
// switch that is On would read 0.7 after restoring On. Every parameter that reads otherwise than its
// restored value is set to it.
void matchRestoredValues (juce::AudioProcessorValueTreeState& parameters,
                          const juce::Array<juce::AudioProcessorParameter*>& list)
{
    for (auto* parameter : list)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto restored = ranged->convertTo0to1 (parameters.getRawParameterValue (ranged->getParameterID())->load());
            if (ranged->getValue() != restored)
                ranged->setValueNotifyingHost (restored);
        }
}

// What every save adds to the restored tree: these root attributes, and a "SAMPLE" element with these
// attributes for each drum.
const char* const savedRootAttributes[] = { "kitName", "currentKit", "morphA", "morphB" };
const char* const sampleAttributes[] = { "instrument", "name", "data" };

// Whether every state written after this restore is read again. The restored tree (samples taken out)
// is written back as it stands, escaped, beside the parts the plug-in keeps itself: the samples, the
// kit's name when the tree has none, and whatever the plug-in may set by then, up to the largest it
// writes (samples, parameter values, names).
bool isReadAgainWhenWritten (const juce::ValueTree& tree, const DrumSamples& samples, const juce::String& kitName)
{
    auto written = measureWrittenTree (tree);
    for (const auto& sample : samples)
        if (sample != nullptr)
            written.bytes += measureWrittenValue (sample->name);

    auto rootAttributes = tree.getNumProperties();
    for (const auto* name : savedRootAttributes)
        if (! tree.hasProperty (name))
        {
            ++rootAttributes;
            ++written.attributes;
            written.names.insert (name);
        }

    if (! tree.hasProperty ("kitName"))
        written.bytes += measureWrittenValue (kitName);

    written.names.insert ("SAMPLE");
    for (const auto* name : sampleAttributes)
        written.names.insert (name);
    written.elements += numDrums;
    written.attributes += numDrums * (int) std::size (sampleAttributes);
    written.mostAttributes = juce::jmax (written.mostAttributes, rootAttributes);
    written.nesting = juce::jmax (written.nesting, 2);
    written.longestValue = juce::jmax (written.longestValue, largestStoredSampleTextBytes);

    return written.bytes + largestOwnStateBytes <= maxStateBlockBytes && fitsOutsideXmlLimits (written, stateXmlLimits);
}

// The XML of a state block laid out as copyXmlToBinary writes it: the mark, the text's length, the text.
// A length beyond the block is cut to the block.
// A block far larger than any the plug-in writes, or past the caps of stateXmlLimits, is refused as damaged.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxStateBlockBytes
        || juce::ByteOrder::littleEndianInt (data) != stateMagicNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    return parseOutsideXml (juce::addBytesToPointer (data, 8), (std::size_t) juce::jmin (sizeInBytes - 8, length), stateXmlLimits);
}
} // namespace

std::array<const juce::XmlElement*, numDrums> findDecidingSampleElements (const juce::XmlElement& root)
{
    std::array<const juce::XmlElement*, numDrums> deciding {};
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == "SAMPLE")
            if (const auto drum = readDrumIndex (*child); drum >= 0 && deciding[(size_t) drum] == nullptr)
                deciding[(size_t) drum] = child;
    return deciding;
}

void VantrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (hostCallLock);
    auto tree = parameters.copyState();
    tree.setProperty ("kitName", withCharactersXmlCarries (currentKitName), nullptr);
    tree.setProperty ("currentKit", currentKitIndex, nullptr);
    tree.setProperty ("morphA", getKitName (morphA), nullptr);
    tree.setProperty ("morphB", getKitName (morphB), nullptr);

    for (int drum = 0; drum < numDrums; ++drum)
    {
        if (const auto sample = getDrumSample (drum))
        {
            juce::ValueTree element ("SAMPLE");
            element.setProperty ("instrument", drum, nullptr);
            element.setProperty ("name", sample->name, nullptr);
            element.setProperty ("data", sample->encoded, nullptr);
            tree.appendChild (element, nullptr);
        }
    }

    if (const auto xml = xmlOfTree (tree))
    {
        destData.reset();
        copyXmlToBinary (*xml, destData);
    }
}

void VantrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (hostCallLock);
    auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    const auto samples = takeStoredSamples (*xml);
    keepValuesTheTreeLacks (*xml, parameters, getParameters());
    const auto newTree = valueTreeFromOutsideXml (*xml);
    xml.reset();

    if (! isReadAgainWhenWritten (newTree, samples, currentKitName))
        return;

    parameters.replaceState (newTree);
    matchRestoredValues (parameters, getParameters());

    for (int drum = 0; drum < numDrums; ++drum)
        setDrumSample (drum, samples[(size_t) drum]);

    if (newTree.hasProperty ("kitName"))
        currentKitName = withCharactersXmlCarries (newTree.getProperty ("kitName").toString());
    currentKitIndex = findKitByName (currentKitName);

    const int a = findKitByName (newTree.getProperty ("morphA").toString());
    const int b = findKitByName (newTree.getProperty ("morphB").toString());
    setMorphKits (a >= 0 ? a : defaultMorphKitA, b >= 0 ? b : defaultMorphKitB);

    // The restored morph amount counts as applied, so the morph does not write over the restored values.
    lastMorphAmount = parameters.getRawParameterValue ("MORPH_AMT")->load();
    morphNeedsUpdate = false;
}
