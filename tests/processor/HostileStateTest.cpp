#include "processor/PluginStateReading.h"
#include "processor/StoredSampleCodec.h"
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

namespace
{
float kickTune (VantrelAudioProcessor& processor) { return processor.parameters.getRawParameterValue ("KICK_TUNE")->load(); }

void setKickTune (VantrelAudioProcessor& processor, float plain)
{
    auto* parameter = processor.parameters.getParameter ("KICK_TUNE");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

juce::String parametersXml (float tune)
{
    return "<PARAMS kitName=\"x\"><PARAM id=\"KICK_TUNE\" value=\"" + juce::String (tune) + "\"/>";
}
} // namespace

TEST (HostileState, BlocksFarBeyondAnyThePluginWritesAreRefusedWhole)
{
    // The same good state, padded behind its text up to the bound and one byte past it; and with a
    // number of unknown elements up to the bound and one past it.
    const auto padded = [] (juce::int64 size)
    {
        auto block = stateBlock (parametersXml (4.0f) + "</PARAMS>");
        block.setSize ((size_t) size, true);
        return block;
    };
    const auto withElements = [] (int count)
    {
        return stateBlock (parametersXml (4.0f) + juce::String::repeatedString ("<JUNK a=\"1\"/>", count - 2) + "</PARAMS>");
    };

    const std::tuple<const char*, juce::MemoryBlock, bool> cases[] = {
        { "largest block", padded (maxStateBlockBytes), true },
        { "one byte more", padded (maxStateBlockBytes + 1), false },
        { "most elements", withElements (maxStateElements), true },
        { "one element more", withElements (maxStateElements + 1), false },
        // JUCE's parser copies an attribute value once for each reference in it.
        { "a long name of references", stateBlock (parametersXml (4.0f) + "<JUNK a=\""
                                                   + juce::String::repeatedString ("&amp;", 60000) + "\"/></PARAMS>"), false },
        { "many names with references", stateBlock (parametersXml (4.0f) + juce::String::repeatedString ("<JUNK a=\"&amp;&lt;\"/>", 2000)
                                                    + "</PARAMS>"), true },
    };
    for (const auto& [label, block, restores] : cases)
    {
        VantrelAudioProcessor processor;
        setKickTune (processor, -7.0f);
        processor.setDrumSample (2, decodeStoredSample ("Clap", encodeSampleAsFlac (std::vector<float> (100, 0.5f), 44100.0)));
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FLOAT_EQ (kickTune (processor), restores ? 4.0f : -7.0f) << label;
        EXPECT_EQ (processor.getDrumSample (2) == nullptr, restores) << label;
    }
}

TEST (HostileState, OnlyTheFirstSampleElementOfADrumIsTakenForIt)
{
    const auto root = juce::parseXML ("<PARAMS>"
                                      "<SAMPLE instrument=\"2\" name=\"decides\" data=\"not base64\"/>"
                                      "<SAMPLE instrument=\"2\" name=\"later\"/>"
                                      "<sample instrument=\"3\" name=\"other tag\"/>"
                                      "<SAMPLE instrument=\"11\" name=\"no drum\"/>"
                                      "<SAMPLE name=\"no instrument\"/>"
                                      "<SAMPLE instrument=\"x\" name=\"kick\"/>"
                                      "<SAMPLE instrument=\"2\" name=\"last\"/>"
                                      "</PARAMS>");
    ASSERT_NE (root, nullptr);
    const auto deciding = findDecidingSampleElements (*root);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        const auto expected = drum == 0 ? "kick" : drum == 2 ? "decides" : "(none)";
        const auto* element = deciding[(size_t) drum];
        EXPECT_EQ (element != nullptr ? element->getStringAttribute ("name") : juce::String ("(none)"), expected) << drum;
    }
}
