/*
 * Tests the kit morph, which blends two kits' parameter values by MORPH_AMT once MORPH_ON is set
 * and writes the blend on timerCallback or applyKitMorph. Each test sets plain values with
 * setPlain, runs one pass, and reads the results with plainValue. The tests cover the blend rule
 * for each kind of parameter, when a pass writes at all, the two ends of the range with bad input,
 * and the point where choices switch kits. morphValuesA, morphValuesB and morphNeedsUpdate are
 * written directly to set up kits that no preset holds.
 */
#include "processor/VantrelAudioProcessor.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>

namespace
{
// Returns the kit's value for id. When the kit does not list the parameter, it falls back to the
// parameter's default in plain units, which is what the expectations below assume the morph blends
// from.
float kitValue (const KitValues& values, VantrelAudioProcessor& processor, const juce::String& id)
{
    const auto found = values.find (id);
    if (found != values.end())
        return found->second;
    auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}
} // namespace

TEST (KitMorph, HalfwayBlendsEveryKitParameterByItsKind)
{
    VantrelAudioProcessor processor;
    // Kits 0 and 10 are the pair a fresh processor morphs between, as the expected name shows.
    const auto a = processor.getKitValues (0), b = processor.getKitValues (10);
    // A mix setting moved before the morph must still read 1 afterwards, so the pass must leave
    // mute alone.
    setPlain (processor, "KICK_MUTE", 1.0f);
    setPlain (processor, "MORPH_ON", 1.0f);
    setPlain (processor, "MORPH_AMT", 0.5f);
    processor.timerCallback();

    // The name joins both kit names with the amount as a whole percent.
    EXPECT_EQ (processor.currentKitName, "NEON 808 > COLD WAVE 50%");
    // -1 because a blend is no single kit.
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_MUTE"), 1.0f);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        if (! isKitParameter (id))
            continue;
        const float va = kitValue (a, processor, id), vb = kitValue (b, processor, id);
        // Continuous values blend linearly: at 0.5, kit values 100 and 300 give 200.
        float expected = va + (vb - va) * 0.5f;
        if (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr || dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            expected = vb;
        else if (id.endsWith ("_CUTOFF"))
            expected = std::sqrt (juce::jmax (va, 20.0f) * juce::jmax (vb, 20.0f));
        // The tolerance is 0.1% of the expected value and never below 0.001, so large values such
        // as cutoffs are not held to an absolute 0.001.
        EXPECT_NEAR (plainValue (processor, id), expected, 1.0e-3f * juce::jmax (1.0f, std::abs (expected))) << id;
    }
}

// A pass should write only when the amount moves by more than a small step or the kit pair
// changes, so that hand edits made between passes survive.
TEST (KitMorph, OnlyMovesOfTheAmountOrNewKitsApplyIt)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "MORPH_ON", 1.0f);
    setPlain (processor, "MORPH_AMT", 0.3f);
    processor.timerCallback();
    EXPECT_EQ (processor.currentKitName, "NEON 808 > COLD WAVE 30%");

    // A hand edit after the first pass; the next passes show whether they overwrite it.
    setPlain (processor, "KICK_TUNE", 11.0f);
    // setValueNotifyingHost takes a normalised value, unlike setPlain.
    processor.parameters.getParameter ("MORPH_AMT")->setValueNotifyingHost (0.30005f);
    processor.timerCallback();
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), 11.0f) << "a move below the step writes nothing";

    // A move of 0.0002 is large enough, so the blend is written over the edit, while the name
    // still rounds to 30%.
    setPlain (processor, "MORPH_AMT", 0.3002f);
    processor.timerCallback();
    EXPECT_NE (plainValue (processor, "KICK_TUNE"), 11.0f);
    EXPECT_EQ (processor.currentKitName, "NEON 808 > COLD WAVE 30%");

    setPlain (processor, "KICK_TUNE", 11.0f);
    // A new pair applies on the next pass even though the amount has not moved.
    processor.setMorphKits (3, 10);
    processor.timerCallback();
    EXPECT_NE (plainValue (processor, "KICK_TUNE"), 11.0f);
    EXPECT_TRUE (processor.currentKitName.startsWith ("OUTRUN DMX > "));

    setPlain (processor, "MORPH_ON", 0.0f);
    // With the morph off, a loaded kit becomes the current kit by index and lastMorphAmount reads
    // -1.
    processor.loadKit (4);
    processor.timerCallback();
    EXPECT_EQ (processor.currentKitIndex, 4);
    EXPECT_FLOAT_EQ (processor.lastMorphAmount, -1.0f);
}

// With the amount at 1, a NaN in kit B must not land and a 5 Hz cutoff is raised to 20. With the
// amount at 0, kit A's values land whole.
TEST (KitMorph, EndsTakeEachKitAndNonFiniteValuesNeverLand)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "MORPH_ON", 1.0f);
    processor.morphValuesB["SNARE_TUNE"] = std::numeric_limits<float>::quiet_NaN();
    processor.morphValuesB["KICK_CUTOFF"] = 5.0f;
    processor.morphValuesA["KICK_CUTOFF"] = 20000.0f;
    // Set so that the next pass picks up the hand-edited maps.
    processor.morphNeedsUpdate = true;

    setPlain (processor, "MORPH_AMT", 1.0f);
    processor.timerCallback();
    EXPECT_TRUE (std::isfinite (plainValue (processor, "SNARE_TUNE")));
    EXPECT_NEAR (plainValue (processor, "KICK_CUTOFF"), 20.0f, 0.01f);   // 5 Hz counts as 20 Hz

    setPlain (processor, "MORPH_AMT", 0.0f);
    processor.timerCallback();
    EXPECT_NEAR (plainValue (processor, "KICK_CUTOFF"), 20000.0f, 1.0f);
    EXPECT_NEAR (plainValue (processor, "DLY_MS"), 375.0f, 0.01f);
}

TEST (KitMorph, ChoicesAndSwitchesTakeKitBFromTheHalfwayPointOn)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "MORPH_ON", 1.0f);

    std::vector<juce::RangedAudioParameter*> steppedParameters;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (isKitParameter (ranged->getParameterID())
            && (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr
                || dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr))
            steppedParameters.push_back (ranged);
    }
    // Eleven drums with three stepped settings each give 33, plus the three delay settings.
    ASSERT_EQ (steppedParameters.size(), 36u) << "FTYPE, MODEL and SMODE of each drum, DLY_DIV, DLY_SYNC, DLY_PING";

    struct Case
    {
        float amount;
        bool takesB;
    };
    // 0.4999 and 0.5001 bracket the switch point, and 0.5 itself already takes kit B.
    const Case cases[] = { { 0.0f, false }, { 0.25f, false }, { 0.45f, false }, { 0.4999f, false },
                           { 0.5f, true },  { 0.5001f, true }, { 0.75f, true },  { 1.0f, true } };

    // Each kit at the opposite end of every choice, one way round and the other.
    for (const bool aAtTop : { false, true })
    {
        for (const auto& c : cases)
        {
            processor.morphValuesA.clear();
            processor.morphValuesB.clear();
            for (auto* parameter : steppedParameters)
            {
                // The opposite ends of each range, 0 and the top index (1 for a switch), so kits A
                // and B always differ.
                const float top = parameter->getNormalisableRange().end;
                processor.morphValuesA[parameter->getParameterID()] = aAtTop ? top : 0.0f;
                processor.morphValuesB[parameter->getParameterID()] = aAtTop ? 0.0f : top;
            }
            processor.morphNeedsUpdate = true;
            setPlain (processor, "MORPH_AMT", c.amount);
            // Runs the pass directly rather than through the timer.
            processor.applyKitMorph();

            const auto& side = c.takesB ? processor.morphValuesB : processor.morphValuesA;
            juce::StringArray offSide;
            for (auto* parameter : steppedParameters)
                if (plainValue (processor, parameter->getParameterID()) != side.at (parameter->getParameterID()))
                    offSide.add (parameter->getParameterID());
            EXPECT_TRUE (offSide.isEmpty()) << "at " << c.amount << ", not on kit " << (c.takesB ? "B: " : "A: ")
                                            << offSide.joinIntoString (" ");
        }
    }
}
