#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>

// A state block from outside, as a host hands it over: the layout of copyXmlToBinary around the text.
namespace
{
juce::MemoryBlock stateBlock (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out << xml;
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

TEST (HostileState, ValuesThatAreNotFiniteNumbersCountAsMissing)
{
    const juce::String good ("<PARAM id=\"SNARE_TUNE\" value=\"2.5\"/><PARAM id=\"CLAP_LEVEL\" value=\"1e300\"/>");
    const juce::String notNumbers ("<PARAM id=\"KICK_TUNE\" value=\"nan\"/><PARAM id=\"KICK_DECAY\" value=\"inf\"/>"
                                   "<PARAM id=\"VOLUME\" value=\"-1e300\"/><SAMPLE id=\"KICK_LEVEL\" value=\"-nan\"/>");
    VantrelAudioProcessor withThem, withoutThem;
    const auto hostile = stateBlock ("<PARAMS>" + notNumbers + good + "</PARAMS>");
    const auto clean = stateBlock ("<PARAMS>" + good + "</PARAMS>");

    withThem.setStateInformation (hostile.getData(), (int) hostile.getSize());
    withoutThem.setStateInformation (clean.getData(), (int) clean.getSize());

    EXPECT_FLOAT_EQ (withThem.parameters.getRawParameterValue ("SNARE_TUNE")->load(), 2.5f);
    for (int i = 0; i < withThem.getParameters().size(); ++i)
    {
        const auto value = withThem.getParameters()[i]->getValue();
        EXPECT_TRUE (std::isfinite (value)) << i;
        EXPECT_EQ (value, withoutThem.getParameters()[i]->getValue()) << i;
    }
}
