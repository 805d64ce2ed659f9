#include "support/HostRunner.h"
#include "support/HostStateFile.h"
#include "support/JuceTrailerLayouts.h"
#include "support/TestHome.h"
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>
#include <limits>

TEST (HostState, SavedStateComesBackInAFreshInstance)
{
    const auto stateFile = currentTestHome().getChildFile ("state.bin");
    const auto saved = runHost ({ "state", "BUNDLE", "--save", stateFile.getFullPathName(),
                                  "--set", "KICK_TUNE=3.5", "--set", "SNARE_MODEL=DMX", "--set", "HTOM_CUTOFF=800",
                                  "--set", "DLY_DIV=1/4", "--set", "DLY_PING=0", "--set", "OHAT_MUTE=1",
                                  "--set", "VOLUME=-6", "--set", "HUM_TIME=0.25" });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    ASSERT_TRUE (stateFile.existsAsFile());

    const auto restored = runHost ({ "state", "BUNDLE", "--load", stateFile.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;

    const std::pair<const char*, const char*> edited[] = {
        { "KICK Tune (st)", "3.5" }, { "SNARE Model", "DMX" }, { "HI TOM Cutoff (Hz)", "800" },
        { "Delay Sync Time", "1/4" }, { "Delay Ping-Pong", "Off" }, { "OP HAT Mute", "On" },
        { "Volume (dB)", "-6.0" }, { "Humanize Timing", "0.25" },
    };
    for (const auto& [name, text] : edited)
    {
        const auto shown = findParameterByName (restored.json, name)["valueText"].toString();
        EXPECT_TRUE (textMatches (shown, text)) << name << " shows " << shown;
    }

    const auto& before = *saved.json["parameters"].getArray();
    const auto& after = *restored.json["parameters"].getArray();
    ASSERT_EQ (before.size(), after.size());
    for (int i = 0; i < 247; ++i)
        EXPECT_NEAR ((double) before[i]["value"], (double) after[i]["value"], 1.0e-6) << before[i]["name"].toString();
}

TEST (HostState, SamplesKitAndParametersSurviveTheHostsStateCalls)
{
    // The plug-in's own block, with samples on two drums, made in-process and handed to the host.
    VantrelAudioProcessor source;
    source.loadKit (6);
    auto edit = [&source] (const char* id, float plain)
    {
        auto* parameter = source.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    edit ("KICK_TUNE", -4.5f);
    edit ("CRASH_MODEL", 2.0f);
    edit ("MORPH_AMT", 0.7f);
    for (int drum : { 1, 9 })
    {
        std::vector<float> audio (3000);
        for (size_t i = 0; i < audio.size(); ++i)
            audio[i] = 0.4f * std::sin ((float) i * 0.01f * (float) (drum + 1));
        source.setDrumSample (drum, decodeStoredSample ("sample " + juce::String (drum), encodeSampleAsFlac (audio, 48000.0)));
    }
    juce::MemoryBlock sourceBlock;
    source.getStateInformation (sourceBlock);

    const auto given = currentTestHome().getChildFile ("given.state");
    const auto saved = currentTestHome().getChildFile ("saved.state");
    writeHostStateFile (given, sourceBlock);

    // A fresh instance in the host loads the given state and saves it again.
    const auto roundTrip = runHost ({ "state", "BUNDLE", "--load", given.getFullPathName(), "--save", saved.getFullPathName() });
    ASSERT_EQ (roundTrip.exitCode, 0) << roundTrip.output;
    const auto block = readPluginBlock (saved);

    VantrelAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.currentKitName, source.currentKitName);
    EXPECT_EQ (target.currentKitIndex, 6);
    for (int drum = 0; drum < numDrums; ++drum)
    {
        const auto expected = source.getDrumSample (drum), actual = target.getDrumSample (drum);
        ASSERT_EQ (expected == nullptr, actual == nullptr) << "drum " << drum;
        if (expected != nullptr)
        {
            EXPECT_EQ (actual->encoded, expected->encoded);
            EXPECT_EQ (actual->name, expected->name);
        }
    }
    for (int i = 0; i < 247; ++i)
        EXPECT_NEAR (target.getParameters()[i]->getValue(), source.getParameters()[i]->getValue(), 1.0e-6f) << i;
}

namespace
{
// A private data tree whose only property holds arrays nested 400,000 deep.
juce::MemoryBlock deeplyNestedPrivateData()
{
    juce::MemoryOutputStream data;
    data.writeString ("JUCEPrivateData");
    data.writeCompressedInt (1);
    data.writeString ("Bypass");
    writeNestedArrays (data, 400000);
    data.writeCompressedInt (0);
    return data.getMemoryBlock();
}

// A private data tree that claims two thousand million properties.
juce::MemoryBlock endlessPrivateData()
{
    juce::MemoryOutputStream data;
    data.writeString ("JUCEPrivateData");
    data.writeCompressedInt (std::numeric_limits<int>::max());
    return data.getMemoryBlock();
}
} // namespace

// A trailer that does not fit the block marks a damaged block: the fresh instance keeps its KICK tune.
// One that fits restores the plug-in's part whatever its private data holds; the bypass flag comes back
// where it can be read and stays off where it cannot. A mark without the zero word before the private
// data ends no trailer (a size that lands inside the plug-in's part, a block cut inside its trailer):
// the plug-in's part is restored whole, never cut short.
TEST (HostState, TheClientsPrivateDataTrailerNeverHarmsTheRestore)
{
    VantrelAudioProcessor source;
    auto* kickTune = source.parameters.getParameter ("KICK_TUNE");
    kickTune->setValueNotifyingHost (kickTune->convertTo0to1 (5.0f));
    juce::MemoryBlock pluginBlock;
    source.getStateInformation (pluginBlock);

    const auto freshTune = juce::String (VantrelAudioProcessor().parameters.getRawParameterValue ("KICK_TUNE")->load());

    // Cut short by as many bytes as follow the private data's type name, the block ends with that name,
    // "JUCEPrivateData", after the zero word.
    const auto cutToTheTypeName = (size_t) bypassPrivateData().getSize() + sizeof (juce::int64);

    struct Case { const char* what; juce::MemoryBlock privateData; juce::int64 sizeError; size_t bytesCut; bool restores; bool bypassed; };
    const Case cases[] = {
        { "a true size", bypassPrivateData(), 0, 0, true, false },
        { "a true size, bypassed", bypassPrivateData (true), 0, 0, true, true },
        { "100 too large, in the plug-in's part", bypassPrivateData (true), 100, 0, true, false },
        { "2^40 too large", bypassPrivateData (true), (juce::int64) 1 << 40, 0, false, false },
        { "-1", bypassPrivateData (true), -1 - (juce::int64) bypassPrivateData().getSize(), 0, false, false },
        { "arrays nested 400000 deep", deeplyNestedPrivateData(), 0, 0, true, false },
        { "an int one byte long, then a deep child", outOfStepPrivateData (400000), 0, 0, true, false },
        { "two thousand million properties", endlessPrivateData(), 0, 0, true, false },
        { "cut to the private data's type name", bypassPrivateData (true), 0, cutToTheTypeName, true, false },
    };
    for (const auto& [what, privateData, sizeError, bytesCut, restores, bypassed] : cases)
    {
        const auto expectedTune = restores ? juce::String ("5") : freshTune;
        const auto file = currentTestHome().getChildFile ("trailer.state");
        auto block = withJuceTrailer (pluginBlock, privateData, sizeError);
        block.setSize (block.getSize() - bytesCut);
        writeHostStateFile (file, block);

        const auto restored = runHost ({ "state", "BUNDLE", "--load", file.getFullPathName() });
        ASSERT_EQ (restored.exitCode, 0) << what << ": " << restored.errors;
        const auto shown = findParameterByName (restored.json, "KICK Tune (st)")["valueText"].toString();
        EXPECT_TRUE (textMatches (shown, expectedTune)) << what << ": KICK Tune shows " << shown;
        EXPECT_EQ ((double) findParameterByName (restored.json, "Bypass")["value"], bypassed ? 1.0 : 0.0) << what;

        const auto rendered = runHost ({ "render", "BUNDLE", "--state", file.getFullPathName(),
                                         "--out", currentTestHome().getChildFile ("render").getFullPathName(),
                                         "--seconds", "0.1" });
        EXPECT_EQ (rendered.exitCode, 0) << what << ": " << rendered.errors;
    }
}

TEST (HostState, TheBypassSavedComesBack)
{
    const auto stateFile = currentTestHome().getChildFile ("bypassed.state");
    const auto saved = runHost ({ "state", "BUNDLE", "--save", stateFile.getFullPathName(), "--set", "Bypass=norm:1" });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    ASSERT_EQ ((double) findParameterByName (saved.json, "Bypass")["value"], 1.0);

    const auto restored = runHost ({ "state", "BUNDLE", "--load", stateFile.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    EXPECT_EQ ((double) findParameterByName (restored.json, "Bypass")["value"], 1.0);
}

// JUCE's value trees read an attribute named "base64:..." as binary data sized by the number in it: a
// project holding such a state once took the host down.
TEST (HostState, AProjectWhoseStateNamesBinaryDataLoads)
{
    const juce::String text ("<PARAMS base64:x=\"-1.\"><PARAM id=\"KICK_TUNE\" value=\"5\"/></PARAMS>");
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) text.getNumBytesAsUTF8());
    block << text;
    block.writeByte (0);
    const auto file = currentTestHome().getChildFile ("binary.state");
    writeHostStateFile (file, block.getMemoryBlock());

    const auto restored = runHost ({ "state", "BUNDLE", "--load", file.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.errors;
    const auto shown = findParameterByName (restored.json, "KICK Tune (st)")["valueText"].toString();
    EXPECT_TRUE (textMatches (shown, "5")) << shown;
}
