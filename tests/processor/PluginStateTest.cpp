/*
 * Tests getStateInformation and setStateInformation on whole blocks: the saved layout, round trips
 * of parameters, samples, kit and morph kits, blocks that must be refused without touching the
 * instance, and the rules for reading a block built by hand. The helpers in the anonymous
 * namespace build FLAC-backed samples, save a state, read a state back as XML, and frame XML or
 * any other text as copyXmlToBinary does. setPlain, plainValue and allValues set and compare
 * parameter values. sampleChangeCount is read before and after a restore, which shows whether the
 * restore changed any sample slot.
 */
#include "processor/StoredSampleCodec.h"
#include "processor/VantrelAudioProcessor.h"
#include "support/ParameterAccess.h"
#include "support/StoredFlacText.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// A 2000-sample sine wave, encoded as FLAC at 44100 Hz and decoded again, so the sample carries
// its stored text in encoded. frequency is in radians per sample, so different frequencies give
// different stored texts.
std::shared_ptr<const SampleData> storedSample (const juce::String& name, float frequency)
{
    std::vector<float> audio (2000);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = 0.5f * std::sin ((float) i * frequency);
    return decodeStoredSample (name, encodeSampleAsFlac (audio, 44100.0));
}

juce::MemoryBlock saveState (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> stateXml (VantrelAudioProcessor& processor)
{
    const auto block = saveState (processor);
    // getXmlFromBinary reads the saved block back, giving the tree as a host would hold it.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock blockFromXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Frames text in copyXmlToBinary's layout: the header int, the byte length, the UTF-8 bytes and a
// zero byte. Unlike copyXmlToBinary it accepts any text, so blocks that are not XML, or have the
// wrong root, can be built.
juce::MemoryBlock blockFromText (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    const auto utf8 = xmlText.toUTF8();
    const auto length = (juce::uint32) std::strlen (utf8.getAddress());
    out.writeInt (0x21324356);
    out.writeInt ((int) length);
    out.write (utf8.getAddress(), length);
    out.writeByte (0);
    return block;
}

void restore (VantrelAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Returns the stored text of the drum's sample, or "(none)", so a missing sample still compares as
// a readable string.
juce::String encodedOf (VantrelAudioProcessor& processor, int drum)
{
    const auto sample = processor.getDrumSample (drum);
    return sample != nullptr ? sample->encoded : juce::String ("(none)");
}

} // namespace

TEST (PluginState, AFreshStateHoldsTheParametersKitAndMorphKits)
{
    VantrelAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length field must be the block size minus 9: 8 header bytes plus the closing zero byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8), block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = stateXml (processor);
    EXPECT_EQ (xml->getStringAttribute ("kitName"), "NEON 808");
    EXPECT_EQ (xml->getStringAttribute ("currentKit"), "0");
    EXPECT_EQ (xml->getStringAttribute ("morphA"), "NEON 808");
    EXPECT_EQ (xml->getStringAttribute ("morphB"), "COLD WAVE");
    // 247 children, one PARAM for each parameter, and no SAMPLE element while no drum holds a
    // sample.
    EXPECT_EQ (xml->getNumChildElements(), 247);
    EXPECT_EQ (xml->getChildByName ("SAMPLE"), nullptr);

    EXPECT_EQ (saveState (processor), block) << "two saves without changes differ";
}

TEST (PluginState, RoundTripBringsBackParametersSamplesAndKit)
{
    VantrelAudioProcessor source;
    source.loadKit (5);
    setPlain (source, "KICK_TUNE", 3.3f);
    setPlain (source, "HTOM_CUTOFF", 812.0f);
    setPlain (source, "SNARE_MODEL", 2.0f);
    setPlain (source, "OHAT_MUTE", 1.0f);
    setPlain (source, "HUM_TIME", 0.25f);
    source.setDrumSample (0, storedSample ("Kick A", 0.05f));
    source.setDrumSample (7, storedSample ("Hat B", 0.3f));
    // Morph kits 2 and 11 are read back as morphA and morphB after the restore.
    source.setMorphKits (2, 11);
    const auto block = saveState (source);

    VantrelAudioProcessor target;
    target.setDrumSample (0, storedSample ("Old kick", 0.01f));
    target.setDrumSample (3, storedSample ("Old tom", 0.02f));
    target.setDrumSample (7, storedSample ("Old hat", 0.03f));
    // The count is taken after the target's own setDrumSample calls, so only the changes the
    // restore makes are measured.
    const int countBefore = target.sampleChangeCount.load();
    restore (target, block);

    EXPECT_EQ (target.sampleChangeCount.load(), countBefore + 11);
    EXPECT_EQ (encodedOf (target, 0), encodedOf (source, 0));
    EXPECT_EQ (target.getDrumSample (0)->name, "Kick A");
    EXPECT_EQ (encodedOf (target, 7), encodedOf (source, 7));
    // Drum 3 held a sample before the restore, but the source has none there, so the restore
    // clears it.
    EXPECT_EQ (target.getDrumSample (3), nullptr);

    const auto expected = allValues (source), restored = allValues (target);
    for (int i = 0; i < 247; ++i)
        EXPECT_NEAR (restored[(size_t) i], expected[(size_t) i], 1.0e-6f) << "parameter " << i;
    EXPECT_EQ (target.currentKitName, source.currentKitName);
    EXPECT_EQ (target.currentKitIndex, 5);
    // Because the stored kit name matches kit 5, getCurrentProgram reports that kit.
    EXPECT_EQ (target.getCurrentProgram(), 5);
    EXPECT_EQ (target.morphA, 2);
    EXPECT_EQ (target.morphB, 11);
}

// A sound file may carry any FLAC stream (here one with the largest padding block a stream can hold)
// and any name, which the writer turns into a reference for each character beyond ASCII.
TEST (PluginState, SamplesFromFilesComeBackWholeWhateverTheFilesCarry)
{
    std::vector<float> audio (20000);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = 0.5f * std::sin ((float) i * 0.07f);
    // 20000 characters beyond ASCII, each of which the writer turns into a reference, making a
    // very long name attribute.
    const auto longCjkName = juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\xbc\x93"), 20000);

    const std::tuple<const char*, juce::String, juce::String> cases[] = {
        { "16 MiB padding block", "Padded", storedTextWithPadding (audio, 44100.0, (1u << 24) - 1) },
        { "long name in CJK", longCjkName, encodeSampleAsFlac (audio, 44100.0) },
    };
    for (const auto& [label, name, data] : cases)
    {
        SCOPED_TRACE (label);
        juce::XmlElement sound ("VANTREL52_SOUND");
        sound.setAttribute ("instrument", 0);
        auto* sample = sound.createNewChildElement ("SAMPLE");
        sample->setAttribute ("instrument", 0);
        sample->setAttribute ("name", name);
        sample->setAttribute ("data", data);
        const auto file = currentTestHome().getChildFile ("Sound.v52sound");
        ASSERT_TRUE (sound.writeTo (file));

        VantrelAudioProcessor source;
        // The same sound file is loaded onto every drum, so the saved state carries one copy of
        // the sample for each drum.
        for (int drum = 0; drum < numDrums; ++drum)
            ASSERT_TRUE (source.kitLibrary.loadSound (drum, file));
        setPlain (source, "KICK_TUNE", 4.0f);

        VantrelAudioProcessor target;
        restore (target, saveState (source));

        EXPECT_EQ (plainValue (target, "KICK_TUNE"), 4.0f);
        for (int drum = 0; drum < numDrums; ++drum)
        {
            const auto before = source.getDrumSample (drum);
            const auto after = target.getDrumSample (drum);
            ASSERT_NE (before, nullptr) << drum;
            ASSERT_NE (after, nullptr) << drum;
            EXPECT_EQ (after->name, before->name);
            // The restored name may be shorter than the one in the file, but it must equal the
            // source's name and begin the file's name.
            EXPECT_TRUE (name.startsWith (after->name));
            // Comparing the decoded samples, not the stored text, checks that the drum plays the
            // same sound.
            EXPECT_EQ (after->samples, before->samples) << "plays the same after a restore: " << drum;
        }
    }
}

// A stream may state any rate up to 1,048,575 Hz, beyond FLAC's streamable subset (no rate from 655,360 Hz,
// none above 65,535 Hz that is no multiple of 10). A padded text is stored as the plug-in's own encoding,
// which takes these rates as well.
TEST (PluginState, APaddedSampleAtARateBeyondTheStreamableSubsetSurvivesLoadAndSave)
{
    std::vector<float> audio (3000);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = 0.5f * std::sin ((float) i * 0.07f);

    for (const double rate : { 65536.0, 96001.0, 705600.0, 768000.0, 1048575.0 })
    {
        SCOPED_TRACE (rate);
        VantrelAudioProcessor source;
        auto xml = stateXml (source);
        auto* element = xml->createNewChildElement ("SAMPLE");
        element->setAttribute ("instrument", 0);
        element->setAttribute ("name", "Kick");
        // The padded text is added straight to the saved XML as a SAMPLE for drum 0, as a host
        // state could carry it.
        element->setAttribute ("data", storedTextWithPadding (audio, rate, 300000));

        VantrelAudioProcessor loaded;
        restore (loaded, blockFromXml (*xml));
        const auto kick = loaded.getDrumSample (0);
        ASSERT_NE (kick, nullptr);
        // The rate must come back exactly, up to 1048575, which is the largest value FLAC's 20-bit
        // rate field holds.
        EXPECT_EQ (kick->sampleRate, rate);
        ASSERT_EQ (kick->samples.size(), audio.size());
        for (size_t i = 0; i < audio.size(); ++i)
            ASSERT_NEAR (kick->samples[i], audio[i], 1.0f / 32768.0f) << i;

        VantrelAudioProcessor saved;
        restore (saved, saveState (loaded));
        ASSERT_NE (saved.getDrumSample (0), nullptr);
        // A second save and restore must keep the stored text exactly, so the padded form
        // survives.
        EXPECT_TRUE (saved.getDrumSample (0)->encoded == kick->encoded);
        EXPECT_EQ (saved.getDrumSample (0)->samples, kick->samples);
    }
}

TEST (PluginState, UnusableBlocksChangeNothing)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "KICK_TUNE", 4.0f);
    processor.setDrumSample (2, storedSample ("Clap", 0.1f));
    processor.currentKitName = "My kit";

    const auto good = saveState (processor);
    auto withByte = [&good] (size_t offset, juce::uint8 value)
    {
        auto copy = good;
        static_cast<juce::uint8*> (copy.getData())[offset] = value;
        return copy;
    };
    // Zeroing bytes 4 to 7 leaves the text in place but makes the length field state zero.
    auto zeroLength = good;
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", withByte (0, 'X') },
        { "zero length", zeroLength },
        { "not XML", blockFromText ("this is not xml at all") },
        { "wrong root", blockFromText ("<?xml version=\"1.0\"?> <STATE kitName=\"x\"/>") },
        { "nested 100000 deep", blockFromText ("<PARAMS>" + juce::String::repeatedString ("<a>", 100000)
                                               + juce::String::repeatedString ("</a>", 100000) + "</PARAMS>") },
        { "entity bomb", blockFromText ("<!DOCTYPE PARAMS [<!ENTITY a \"x&a;\">]><PARAMS kitName=\"&a;\"/>") },
    };

    VantrelAudioProcessor other;
    setPlain (other, "KICK_TUNE", -7.0f);
    // The baseline is taken after a restore of good, so it holds what a restore of this block
    // itself produces.
    restore (processor, saveState (other));   // the instance now holds other's state ...
    restore (processor, good);                // ... and is back to its own
    const auto values = allValues (processor);
    const int sampleChanges = processor.sampleChangeCount.load();

    for (const auto& [label, block] : cases)
    {
        // The cases run one after another on the same instance, and each must leave the
        // parameters, the sample count, the kit name and the clap sample as they were.
        restore (processor, block);
        EXPECT_EQ (allValues (processor), values) << label;
        EXPECT_EQ (processor.sampleChangeCount.load(), sampleChanges) << label;
        EXPECT_EQ (processor.currentKitName, "My kit") << label;
        EXPECT_NE (processor.getDrumSample (2), nullptr) << label;
    }
}

TEST (PluginState, RestoreRulesForRootSamplesAndKitName)
{
    VantrelAudioProcessor source;
    const auto encodedA = storedSample ("A", 0.05f)->encoded;
    const auto encodedB = storedSample ("B", 0.2f)->encoded;

    auto xml = stateXml (source);
    // The root is still accepted with a lowercase tag, while the lowercase sample child below is
    // not read as a sample.
    xml->setTagName ("params");
    xml->setAttribute ("kitName", "LINN DRIVE");
    // The kit name overrules currentKit: LINN DRIVE matches kit 1, so currentKitIndex becomes 1
    // and not 7.
    xml->setAttribute ("currentKit", 7);
    // morphA names no kit and morphB is missing; after the restore they become 0 and 10.
    xml->setAttribute ("morphA", "No such kit");
    xml->removeAttribute ("morphB");
    auto addSample = [&xml] (const char* instrument, const juce::String& name, const juce::String& data)
    {
        auto* element = xml->createNewChildElement ("SAMPLE");
        if (instrument != nullptr)
            element->setAttribute ("instrument", instrument);
        element->setAttribute ("name", name);
        element->setAttribute ("data", data);
    };
    // Samples for drums 11 and -1, and the one with no instrument, are skipped, while "x" reads as
    // 0 and lands on the kick. Only the first SAMPLE for drum 2 is taken, and data that does not
    // decode leaves drum 5 empty instead of keeping its sample.
    addSample ("11", "eleven", encodedA);
    addSample ("-1", "minus one", encodedA);
    addSample (nullptr, "missing", encodedA);
    addSample ("x", "text counts as zero", encodedA);
    addSample ("2", "first for two", encodedA);
    addSample ("2", "second for two", encodedB);
    addSample ("5", "does not decode", "AAAA");
    xml->createNewChildElement ("sample")->setAttribute ("instrument", 4);   // tag must match exactly
    // A nan value and a removed child both leave the target's own KICK_LEVEL and SNARE_LEVEL
    // values in place.
    xml->getChildByAttribute ("id", "KICK_LEVEL")->setAttribute ("value", "nan");
    xml->removeChildElement (xml->getChildByAttribute ("id", "SNARE_LEVEL"), true);

    VantrelAudioProcessor target;
    target.setDrumSample (5, storedSample ("kept?", 0.1f));
    setPlain (target, "KICK_LEVEL", 0.33f);
    setPlain (target, "SNARE_LEVEL", 0.44f);
    restore (target, blockFromXml (*xml));

    EXPECT_EQ (target.currentKitIndex, 1);
    EXPECT_EQ (target.currentKitName, "LINN DRIVE");
    EXPECT_EQ (target.getCurrentProgram(), 1);
    EXPECT_EQ (target.morphA, 0);
    EXPECT_EQ (target.morphB, 10);
    ASSERT_NE (target.getDrumSample (0), nullptr);
    EXPECT_EQ (target.getDrumSample (0)->name, "text counts as zero");
    ASSERT_NE (target.getDrumSample (2), nullptr);
    EXPECT_EQ (target.getDrumSample (2)->name, "first for two");
    EXPECT_EQ (target.getDrumSample (5), nullptr);
    EXPECT_EQ (target.getDrumSample (4), nullptr);
    EXPECT_NEAR (target.parameters.getRawParameterValue ("KICK_LEVEL")->load(), 0.33f, 1.0e-6f);
    EXPECT_NEAR (target.parameters.getRawParameterValue ("SNARE_LEVEL")->load(), 0.44f, 1.0e-6f);

    // Sample data never stays in the parameter tree, while an unknown child does.
    const auto saved = stateXml (target);
    int samples = 0;
    for (auto* child : saved->getChildIterator())
        samples += child->getTagName() == "SAMPLE" ? 1 : 0;
    // Two SAMPLE elements, for drums 0 and 2, are written again; the lowercase sample child is
    // kept as unknown content.
    EXPECT_EQ (samples, 2);
    EXPECT_NE (saved->getChildByName ("sample"), nullptr);
}

// The parameter state takes each parameter's value from the last child naming it, whatever its tag,
// and its default when that child has no value.
TEST (PluginState, ChildrenWithoutANumberLeaveTheParameterAsItWas)
{
    VantrelAudioProcessor source;
    auto xml = stateXml (source);
    // A child with no value, a nan under PARAM and an inf under another tag must all leave the
    // values that setPlain gives the target below.
    xml->getChildByAttribute ("id", "KICK_TUNE")->removeAttribute ("value");
    auto addChild = [&xml] (const char* tag, const char* id, const char* value)
    {
        auto* child = xml->createNewChildElement (tag);
        child->setAttribute ("id", id);
        child->setAttribute ("value", value);
    };
    addChild ("PARAM", "SNARE_TUNE", "nan");
    addChild ("OTHER", "CLAP_TUNE", "inf");

    VantrelAudioProcessor target;
    const std::pair<const char*, float> kept[] = { { "KICK_TUNE", 3.0f }, { "SNARE_TUNE", -4.0f }, { "CLAP_TUNE", 5.0f } };
    for (const auto& [id, value] : kept)
        setPlain (target, id, value);
    restore (target, blockFromXml (*xml));

    for (const auto& [id, value] : kept)
        EXPECT_NEAR (target.parameters.getRawParameterValue (id)->load(), value, 1.0e-5f) << id;
}

TEST (PluginState, AStoredKitNameThatMatchesNoKitIsKeptForDisplay)
{
    VantrelAudioProcessor source;
    auto xml = stateXml (source);
    xml->setAttribute ("kitName", "Gone user kit");
    VantrelAudioProcessor target;
    restore (target, blockFromXml (*xml));
    // A name that matches no kit gives currentKitIndex -1, while getCurrentProgram still reports
    // 0.
    EXPECT_EQ (target.currentKitIndex, -1);
    EXPECT_EQ (target.currentKitName, "Gone user kit");
    EXPECT_EQ (target.getCurrentProgram(), 0);
}

TEST (PluginState, ALengthFieldPastTheEndStillParses)
{
    VantrelAudioProcessor source;
    setPlain (source, "SNARE_TUNE", 5.0f);
    auto block = saveState (source);
    // Byte 6 is the third byte of the little-endian length, so 0x7f adds 0x7f × 65536 = 8323072 to
    // the stated length, far past the block's end. The text is still read up to its zero byte.
    static_cast<juce::uint8*> (block.getData())[6] = 0x7f;
    VantrelAudioProcessor target;
    restore (target, block);
    EXPECT_NEAR (target.parameters.getRawParameterValue ("SNARE_TUNE")->load(), 5.0f, 1.0e-5f);
}

TEST (PluginState, ARestoredMorphDoesNotApplyAgainUntilItMoves)
{
    VantrelAudioProcessor source;
    setPlain (source, "MORPH_ON", 1.0f);
    setPlain (source, "MORPH_AMT", 0.3f);
    // The morph is applied before KICK_TUNE is edited, so the saved state holds both the morphed
    // values and that later edit.
    source.applyKitMorph();
    setPlain (source, "KICK_TUNE", 7.0f);   // an edit after the morph, saved with the project
    const auto block = saveState (source);

    VantrelAudioProcessor target;
    restore (target, block);
    const auto restored = allValues (target);
    // Applying the morph right after a restore must change nothing; only moving MORPH_AMT to 0.31
    // makes it apply again.
    target.applyKitMorph();
    EXPECT_EQ (allValues (target), restored);

    setPlain (target, "MORPH_AMT", 0.31f);
    target.applyKitMorph();
    EXPECT_NE (allValues (target), restored);
}

// A host may set any normalised value, switches included, before it restores a state (pluginval's
// state test does): every parameter must read back exactly what was restored.
TEST (PluginState, EveryParameterReadsItsRestoredValueWhateverTheHostSetBefore)
{
    VantrelAudioProcessor source;
    setPlain (source, "KICK_TUNE", 3.5f);
    setPlain (source, "OHAT_MUTE", 1.0f);
    const auto block = saveState (source);
    // DLY_SYNC and DLY_PING default to 1 in the saved state, so a host value of 0 set before the
    // restore checks that switches are reset too.
    ASSERT_EQ (plainValue (source, "DLY_SYNC"), 1.0f);
    ASSERT_EQ (plainValue (source, "DLY_PING"), 1.0f);

    for (const float hostValue : { 0.0f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f })
    {
        SCOPED_TRACE (hostValue);
        VantrelAudioProcessor target;
        for (auto* parameter : target.getParameters())
            parameter->setValueNotifyingHost (hostValue);
        restore (target, block);

        const auto expected = allValues (source), restored = allValues (target);
        for (int i = 0; i < 247; ++i)
            EXPECT_EQ (restored[(size_t) i], expected[(size_t) i]) << target.getParameters()[i]->getName (64);
    }
}
