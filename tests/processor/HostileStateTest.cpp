#include "processor/formats/OutsideXml.h"
#include "processor/PluginStateReading.h"
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>
#include <functional>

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

namespace
{
// Whether the block restores whole, or is refused and leaves the state as it was.
bool restoresWhole (const juce::MemoryBlock& block)
{
    VantrelAudioProcessor processor;
    setKickTune (processor, -7.0f);
    processor.setDrumSample (2, decodeStoredSample ("Clap", encodeSampleAsFlac (std::vector<float> (100, 0.5f), 44100.0)));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    const auto restored = kickTune (processor) == 4.0f;
    EXPECT_EQ (processor.getDrumSample (2) == nullptr, restored);
    EXPECT_EQ (kickTune (processor), restored ? 4.0f : -7.0f);
    return restored;
}

juce::String unknownAttribute (const juce::String& value) { return "<JUNK a=\"" + value + "\"/>"; }

juce::String distinctTags (int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text << "<T" << i << "/>";
    return text;
}

// A state block whose unknown element holds one character many times, written straight into the block.
juce::MemoryBlock blockWithLongValue (const juce::String& rootAttributes, char character, int count)
{
    const auto before = "<PARAMS " + rootAttributes + "><PARAM id=\"KICK_TUNE\" value=\"4\"/><JUNK a=\"";
    const juce::String after ("\"/></PARAMS>");
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) (before.getNumBytesAsUTF8() + (size_t) count + after.getNumBytesAsUTF8()));
    out << before;
    out.writeRepeatedByte ((juce::uint8) character, (size_t) count);
    out << after;
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

TEST (HostileState, BlocksFarBeyondAnyThePluginWritesAreRefusedWhole)
{
    // The same good state, padded behind its text up to the bound and one byte past it; and with a
    // number of unknown elements up to the bound and one past it. Each block is made when its case
    // runs: some are large.
    const auto padded = [] (juce::int64 size)
    {
        auto block = stateBlock (parametersXml (4.0f) + "</PARAMS>");
        block.setSize ((size_t) size, true);
        return block;
    };
    // With every parameter and a sample on every drum, which a later save may write beside them.
    const auto withElements = [] (int count)
    {
        const auto ownElements = 1 + VantrelAudioProcessor().getParameters().size() + numDrums;
        return stateBlock (parametersXml (4.0f) + juce::String::repeatedString ("<JUNK a=\"1\"/>", count - ownElements)
                           + "</PARAMS>");
    };
    const auto withUnknown = [] (const juce::String& content) { return stateBlock (parametersXml (4.0f) + content + "</PARAMS>"); };
    // The names a save writes: PARAMS, PARAM, id, value, the four root attributes, SAMPLE and its three.
    constexpr int ownNames = 12;

    const std::tuple<const char*, std::function<juce::MemoryBlock()>, bool> cases[] = {
        { "largest block", [&] { return padded (maxStateBlockBytes); }, true },
        { "one byte more", [&] { return padded (maxStateBlockBytes + 1); }, false },
        { "most elements", [&] { return withElements (stateXmlLimits.maxElements); }, true },
        { "one element more", [&] { return withElements (stateXmlLimits.maxElements + 1); }, false },
        { "a long value of references", [&] { return withUnknown (unknownAttribute (juce::String::repeatedString ("&amp;", 60000))); }, true },
        { "many values with references", [&] { return withUnknown (juce::String::repeatedString (unknownAttribute ("&amp;&lt;"), 2000)); }, true },
        { "most names", [&] { return withUnknown (distinctTags (stateXmlLimits.maxDistinctNames - ownNames)); }, true },
        { "one name more", [&] { return withUnknown (distinctTags (stateXmlLimits.maxDistinctNames - ownNames + 1)); }, false },
    };
    for (const auto& [label, makeBlock, restores] : cases)
        EXPECT_EQ (restoresWhole (makeBlock()), restores) << label;
}

// A restored block is kept and written again, escaped, beside what the plug-in writes itself: a block
// restores only when every state saved after it restores too.
TEST (HostileState, EveryRestoredStateIsRestoredAgainAfterASave)
{
    const auto withUnknown = [] (const juce::String& rootAttributes, const juce::String& content)
    {
        return stateBlock ("<PARAMS " + rootAttributes + "><PARAM id=\"KICK_TUNE\" value=\"4\"/>" + content + "</PARAMS>");
    };
    // Room for the largest state the plug-in writes is left beside what it does not know.
    const auto roomForUnknown = (int) (maxStateBlockBytes - largestOwnStateBytes);

    const std::tuple<const char*, std::function<juce::MemoryBlock()>, bool> cases[] = {
        { "a kit name that matches no kit", [&] { return withUnknown ("kitName=\"no such kit\" currentKit=\"0\"", {}); }, true },
        { "characters written as references", [&] { return withUnknown ({}, unknownAttribute (juce::String::repeatedString (">", 1100))); }, true },
        { "letters beyond ASCII", [&] { return withUnknown ({}, unknownAttribute (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 1100))); }, true },
        { "40 MB written as four times that", [] { return blockWithLongValue ({}, '>', 40 << 20); }, false },
        { "unknown content that leaves no room", [&] { return blockWithLongValue ("kitName=\"no such kit\"", 'j', roomForUnknown); }, false },
        { "attributes that leave no room on the root", [&] {
              juce::String attributes;
              for (int i = 0; i < stateXmlLimits.maxAttributesPerElement; ++i)
                  attributes << " a" << i << "=\"1\"";
              return withUnknown (attributes, {}); }, false },
    };
    for (const auto& [label, makeBlock, restores] : cases)
    {
        SCOPED_TRACE (label);
        VantrelAudioProcessor first;
        {
            const auto block = makeBlock();
            first.setStateInformation (block.getData(), (int) block.getSize());
        }
        EXPECT_EQ (kickTune (first) == 4.0f, restores);
        if (! restores)
            continue;

        juce::MemoryBlock saved;
        first.getStateInformation (saved);
        VantrelAudioProcessor second;
        second.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (kickTune (second), 4.0f);

        juce::MemoryBlock savedAgain;
        second.getStateInformation (savedAgain);
        EXPECT_EQ (savedAgain, saved);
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

// JUCE's value trees read an attribute whose name starts with "base64:" as binary data, sized by the
// number before the dot: one such attribute took the host down or made every later save huge.
TEST (HostileState, AttributesNamedAsBinaryDataStayText)
{
    for (const char* value : { "-1.", "2000000000.", "50000000.", "4.AAAA" })
    {
        SCOPED_TRACE (value);
        VantrelAudioProcessor processor;
        const auto block = stateBlock (juce::String ("<PARAMS base64:x=\"") + value + "\"><PARAM id=\"KICK_TUNE\" value=\"4\"/></PARAMS>");
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (kickTune (processor), 4.0f);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        EXPECT_LT (saved.getSize(), 65536u);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
        EXPECT_TRUE (text.contains (juce::String ("base64:x=\"") + value + "\""));
    }
}

TEST (HostileState, AStateNamingCharactersXmlCannotCarryIsRestored)
{
    // JUCE's writer writes such characters as references, as it wrote names taken from file names.
    const auto block = stateBlock ("<PARAMS kitName=\"Cr&#8;me.v\" morphA=\"cesu&#55357;&#56832;\" morphB=\"x&#65534;\">"
                                   "<PARAM id=\"KICK_TUNE\" value=\"5.0\"/></PARAMS>");
    VantrelAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (kickTune (processor), 5.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("kitName"), juce::String::fromUTF8 ("Cr\xef\xbf\xbdme.v"));
}
