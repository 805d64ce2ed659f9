/*
 * Pins the processor's parameter list: its size of 247, the id, display name and plain default at
 * selected positions, the range details of a few parameters, and the drum vocabulary helpers that
 * build the ids and choice lists. Positions are read through getParameters and values through the
 * parameters value tree, so reordering, renaming or changing a default fails at the exact position
 * named in a row.
 */
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One row of the expected layout. index is the parameter's position in getParameters(), and id and
// name are what the host sees.
struct ExpectedParameter
{
    int index;
    const char* id;
    const char* name;
    float defaultValue;   // plain value; choices as their index, switches 0 or 1
};

// Only selected positions are listed, and not in order, since TAMB_SMODE at 215 comes before
// TAMB_P3 at 202. Each row is checked by its index field, never by its place in this array.
constexpr ExpectedParameter expectedParameters[] = {
    { 0,   "KICK_TUNE",    "KICK Tune (st)",               0.0f },
    { 2,   "KICK_P3",      "KICK punch",                   0.5f },
    { 3,   "KICK_P4",      "KICK sweep",                   0.5f },
    { 5,   "KICK_CUTOFF",  "KICK Cutoff (Hz)",             20000.0f },
    { 6,   "KICK_RESO",    "KICK Resonance",               0.1f },
    { 10,  "KICK_LEVEL",   "KICK Level",                   0.8f },
    { 19,  "KICK_SDECAY",  "KICK Sample Decay",            1.0f },
    { 20,  "SNARE_TUNE",   "SNARE Tune (st)",              0.0f },
    { 22,  "SNARE_P3",     "SNARE snappy",                 0.5f },
    { 62,  "LTOM_P3",      "LOW TOM bend",                 0.5f },
    { 143, "CHAT_P4",      "CL HAT tone",                  0.5f },
    { 215, "TAMB_SMODE",   "TAMB Sample Mode",             0.0f },
    { 202, "TAMB_P3",      "TAMB jingle",                  0.5f },
    { 220, "REV_SIZE",     "Reverb Size",                  0.65f },
    { 221, "REV_GATE",     "Reverb Gate (100% = no gate)", 0.45f },
    { 225, "DLY_SYNC",     "Delay Tempo Sync",             1.0f },
    { 226, "DLY_DIV",      "Delay Sync Time",              3.0f },
    { 227, "DLY_MS",       "Delay Time (ms)",              375.0f },
    { 228, "DLY_PING",     "Delay Ping-Pong",              1.0f },
    { 239, "VOLUME",       "Volume (dB)",                  0.0f },
    { 240, "MORPH_ON",     "Kit Morph On",                 0.0f },
    { 242, "DICE_WILD",    "Dice Wildness",                0.4f },
    { 246, "HUM_TIME",     "Humanize Timing",              0.0f },
};
} // namespace

TEST (ParameterLayout, IdsNamesAndDefaultsAtTheirPositions)
{
    VantrelAudioProcessor processor;
    const auto& list = processor.getParameters();
    // The whole list must hold exactly 247 parameters; the rows below then index into it.
    ASSERT_EQ (list.size(), 247);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.id);
        // A parameter that is not a RangedAudioParameter casts to nullptr, and the ASSERT stops on
        // that row.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (list[expected.index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        // getName (100) allows up to 100 characters, which is enough that no expected name is
        // shortened.
        EXPECT_EQ (parameter->getName (100), expected.name);
        // The default is held normalised, and convertFrom0to1 maps it back to the plain value, so
        // choices compare as their index and switches as 0 or 1.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        // A fresh instance holds the first factory kit, so go back to the default first.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // The raw value in the tree is plain, so once the parameter is reset to its default it
        // must equal the listed default.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (expected.id)->load(), expected.defaultValue);
    }
}

TEST (ParameterLayout, RangesSkewsAndChoices)
{
    VantrelAudioProcessor processor;

    auto* cutoff = processor.parameters.getParameter ("KICK_CUTOFF");
    // A skew of 0.25 on a range starting at 20 Hz gives more of the control's travel to low
    // cutoffs; DLY_MS is skewed by 0.4 in the same way.
    EXPECT_FLOAT_EQ (cutoff->getNormalisableRange().skew, 0.25f);
    EXPECT_FLOAT_EQ (cutoff->getNormalisableRange().start, 20.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("DLY_MS")->getNormalisableRange().skew, 0.4f);
    EXPECT_FLOAT_EQ (processor.parameters.getParameter ("DLY_FB")->getNormalisableRange().end, 0.95f);

    auto* output = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("HTOM_OUT"));
    ASSERT_NE (output, nullptr);
    // HTOM_OUT offers 12 output choices, and the last is named OUT 12.
    EXPECT_EQ (output->choices.size(), 12);
    EXPECT_EQ (output->choices[11], "OUT 12");

    auto* division = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("DLY_DIV"));
    EXPECT_EQ (division->choices[3], "1/8 dotted");
    // SNARE_MODEL's choices must equal the snare model list exactly, so the parameter and
    // getModelNames cannot drift apart.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("SNARE_MODEL"))->choices,
               getModelNames (snare));
}

TEST (DrumVocabulary, ParamIdsAndModelLists)
{
    // makeParamId puts the drum's prefix before the suffix with an underscore; drum 7 gives
    // CHAT_SMODE.
    EXPECT_EQ (makeParamId (7, "SMODE"), "CHAT_SMODE");
    // The address comparisons prove that some drums share one list: 3 with 5, 7 with 8, and 10, 11
    // and -1 all fall back to the tambourine list.
    EXPECT_EQ (&getModelNames (3), &getModelNames (5));
    EXPECT_EQ (&getModelNames (7), &getModelNames (8));
    EXPECT_EQ (getModelNames (4)[1], "Simmons");
    for (int drum : { 10, 11, -1 })
        EXPECT_EQ (&getModelNames (drum), &getModelNames (tambourine));
    EXPECT_EQ (getModelNames (tambourine)[0], "Classic");
    EXPECT_EQ (getSampleModeNames(), juce::StringArray ({ "Synth", "Synth + Sample", "Sample only" }));
}

TEST (DrumVocabulary, KitParameterRule)
{
    // OUT, MUTE and SOLO per drum, together with MORPH, HUM and DICE settings, are not kit
    // parameters. The rule is case-sensitive and matches whole suffixes, since kick_out and
    // KICK_OUTPUT both count as kit parameters.
    const std::pair<const char*, bool> cases[] = {
        { "KICK_OUT", false }, { "OHAT_MUTE", false }, { "TAMB_SOLO", false }, { "MORPH_AMT", false },
        { "MORPH_ON", false }, { "HUM_TIME", false }, { "DICE_WILD", false },
        { "KICK_TUNE", true }, { "DLY_SYNC", true }, { "VOLUME", true }, { "kick_out", true },
        { "KICK_OUTPUT", true },
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ (isKitParameter (id), expected) << id;

    VantrelAudioProcessor processor;
    int kitParameters = 0;
    for (auto* parameter : processor.getParameters())
        if (isKitParameter (dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID()))
            ++kitParameters;
    // 207 of the 247 parameters pass isKitParameter, and the other 40 fail it.
    EXPECT_EQ (kitParameters, 207);
}
