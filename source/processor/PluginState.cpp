#include "processor/VantrelAudioProcessor.h"

#include "processor/OutsideXml.h"

#include <cmath>

namespace
{
constexpr juce::uint32 stateMagicNumber = 0x21324356;   // "VC2!", the mark of JUCE's copyXmlToBinary

// JUCE's parameter state takes a child's value as its parameter's, and a value of "nan" would
// become the parameter's value as it stands. A child whose value is not a finite number is left
// out, as if the state did not hold it: its parameter keeps its value.
void dropNonFiniteValues (juce::XmlElement& state)
{
    for (auto* child = state.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->hasAttribute ("value") && ! std::isfinite ((float) child->getDoubleAttribute ("value")))
            state.removeChildElement (child, true);
        child = next;
    }
}

// The XML of a state block laid out as copyXmlToBinary writes it: the mark, the text's length, the text.
// A length beyond the block is cut to the block.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateMagicNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    auto xml = parseOutsideXml (textFromOutsideBytes (juce::addBytesToPointer (data, 8),
                                                      (std::size_t) juce::jmin (sizeInBytes - 8, length)));
    if (xml != nullptr)
        dropNonFiniteValues (*xml);
    return xml;
}
} // namespace

void VantrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VantrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
