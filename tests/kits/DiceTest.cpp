/*
 * Tests the processor's dice: diceSound rolls one drum's settings, diceKit rolls the whole kit,
 * undoDice pops snapshots off diceUndoStack, and setParameterValue guards every write. Expected
 * moves live in two tables, moves towards a draw and moves by a spread. The tests check these
 * statistically: a setting is reset to a fixed start before each roll, and the extremes of many
 * rolls must cover the span the table predicts. Seeding diceRandom makes runs repeatable, and one
 * test replays the same seed in its own juce::Random to predict the roll's choices.
 */
#include "processor/VantrelAudioProcessor.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace
{
// How a roll moves a setting towards a drawn target: the fraction speed x w of the way from its value
// to targetScale x r (r a draw in [0, 1)), then limited to lowest .. highest.
struct MoveTowardsDraw
{
    const char* id;   // a drum parameter's suffix, or a master ID
    // k = speed x w is the fraction moved. Example for REV from 0.9 at wildness 1: k = 0.5, so the
    // result runs from 0.45 (r = 0) towards 0.45 + 0.5 x 0.5 = 0.7.
    float targetScale, speed, lowest, highest;
};

// ROLL SOUND. The delay send's target is 0.4 r' when the roll gives the drum a delay send at all.
constexpr MoveTowardsDraw soundRollMoves[] = {
    { "DECAY", 1.0f, 1.0f, 0.03f, 1.0f },
    { "P3",    1.0f, 1.0f, 0.0f,  1.0f },
    { "P4",    1.0f, 1.0f, 0.0f,  1.0f },
    { "RESO",  0.6f, 1.0f, 0.0f,  1.0f },
    { "REV",   0.5f, 0.5f, 0.0f,  1.0f },
    { "DLY",   0.4f, 0.5f, 0.0f,  1.0f },
};

// What ROLL KIT moves besides the drums.
constexpr MoveTowardsDraw kitRollMoves[] = {
    { "REV_SIZE", 1.0f, 1.0f, 0.0f, 1.0f },
    { "REV_GATE", 1.0f, 1.0f, 0.0f, 1.0f },
    { "DLY_FB",   0.6f, 1.0f, 0.0f, 0.95f },
};

// A move by a random amount either way: cur + (2r - 1) x spread x w, limited.
struct MoveBySpread
{
    const char* suffix;
    float spread, lowest, highest;
};

// Both settings start each roll at 0, so the span is simply -spread x w .. spread x w, limited.
// For example, TUNE at wildness 0.5 spans -4.5 .. 4.5 semitones.
constexpr MoveBySpread soundRollSpreads[] = {
    { "TUNE", 9.0f, -12.0f, 12.0f },
    { "PAN",  0.3f, -1.0f,  1.0f },
};

// Two wildnesses, so a speed that ignored w would miss one of the predicted spans.
constexpr float rollWildnesses[] = { 0.5f, 1.0f };
constexpr float startValues[] = { 0.0f, 0.9f };   // two starts tell the target from the speed

// Running minimum and maximum; they start at the opposite extremes so the first add sets both.
struct Observed
{
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();

    void add (float v)
    {
        lowest = juce::jmin (lowest, v);
        highest = juce::jmax (highest, v);
    }
};

// Over many draws r the values fill the whole span of the move, from r = 0 up to r close to 1: the
// extremes of a thousand draws lie within a hundredth of the span from its ends.
void expectSpan (const Observed& observed, float fromValue, float toValue, const juce::String& what)
{
    // Allows float error past the exact ends of the span.
    constexpr float rounding = 1.0e-5f;
    // With a thousand uniform draws, both extremes land within 1% of the span's ends almost
    // surely. For a span 0 .. 0.5 that gap is 0.005.
    const float drawGap = 0.01f * (toValue - fromValue);
    EXPECT_GE (observed.lowest, fromValue - rounding) << what;
    EXPECT_LE (observed.lowest, fromValue + drawGap) << what;
    EXPECT_LE (observed.highest, toValue + rounding) << what;
    EXPECT_GE (observed.highest, toValue - drawGap) << what;
}

// Predicts the span from r = 0 to r near 1 and limits each end; limiting is monotonic, so the
// limited ends bound the limited values. DECAY from 0 at wildness 0.5 gives 0 .. 0.5, limited to
// 0.03 .. 0.5.
void expectTowardsDraw (const MoveTowardsDraw& move, const Observed& observed, float start, float w,
                        const juce::String& id)
{
    const float k = move.speed * w;
    auto limit = [&] (float v) { return juce::jlimit (move.lowest, move.highest, v); };
    expectSpan (observed, limit (start * (1.0f - k)), limit (start * (1.0f - k) + move.targetScale * k),
                id + " from " + juce::String (start) + " at wildness " + juce::String (w));
}
} // namespace

// The wildness-0 row expects what wildness 0.05 would give (9 x 0.05 = 0.45 semitones), so even
// wildness 0 is expected to move settings a little.
TEST (Dice, WildnessBoundsHowFarARollMoves)
{
    struct Case
    {
        float wildness, maxTuneMove, p3Fraction;
    };
    for (const auto& c : { Case { 0.0f, 0.45f, 0.05f }, Case { 1.0f, 9.0f, 1.0f } })
    {
        VantrelAudioProcessor processor;
        setPlain (processor, "DICE_WILD", c.wildness);
        float largestTuneMove = 0.0f;
        for (int roll = 0; roll < 200; ++roll)
        {
            // Each roll starts from the same values, so the tune's absolute value is that roll's
            // move.
            setPlain (processor, "SNARE_TUNE", 0.0f);
            setPlain (processor, "SNARE_P3", 0.5f);
            processor.diceSound (snare);
            largestTuneMove = juce::jmax (largestTuneMove, std::abs (plainValue (processor, "SNARE_TUNE")));
            // P3 moves the fraction w of the way to a draw in [0, 1).
            EXPECT_LE (std::abs (plainValue (processor, "SNARE_P3") - 0.5f), 0.5f * c.p3Fraction + 1.0e-5f);
            EXPECT_GE (plainValue (processor, "SNARE_DECAY"), 0.03f - 1.0e-6f);
            // Each filter type keeps its own cutoff range, with 0.1% slack, and the type indexes
            // the matching pair.
            const int type = (int) plainValue (processor, "SNARE_FTYPE");
            const float cutoff = plainValue (processor, "SNARE_CUTOFF");
            const std::pair<float, float> ranges[] = { { 1500.0f, 20000.0f }, { 20.0f, 2500.0f }, { 300.0f, 7000.0f } };
            EXPECT_GE (cutoff, ranges[type].first * 0.999f);
            EXPECT_LE (cutoff, ranges[type].second * 1.001f);
        }
        EXPECT_LE (largestTuneMove, c.maxTuneMove + 1.0e-4f);
        // Across 200 rolls the largest move should come within 80% of the bound, so the bound is
        // actually reached near, not just respected.
        EXPECT_GT (largestTuneMove, 0.8f * c.maxTuneMove);
        EXPECT_EQ (processor.currentKitIndex, -1);
        EXPECT_EQ (processor.currentKitName, "(dice)");
        // Rolling a sound leaves the drum's level untouched.
        EXPECT_FLOAT_EQ (plainValue (processor, "SNARE_LEVEL"), 0.8f);
    }
}

TEST (Dice, RollKitThenUndoRestoresEveryKitParameter)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "DICE_WILD", 1.0f);
    processor.diceSound (kick);
    const auto before = allValues (processor);
    const auto stackBefore = processor.diceUndoStack.size();

    processor.diceKit();
    EXPECT_EQ (processor.currentKitName, "(dice kit)");
    EXPECT_EQ (processor.diceUndoStack.size(), stackBefore + 1);
    EXPECT_NE (allValues (processor), before);

    // These two are not kit parameters, so the undo that follows must keep these later edits.
    setPlain (processor, "OHAT_MUTE", 1.0f);
    setPlain (processor, "KICK_OUT", 3.0f);
    ASSERT_TRUE (processor.undoDice());
    EXPECT_EQ (processor.currentKitName, "(dice undone)");
    EXPECT_EQ (processor.diceUndoStack.size(), stackBefore);

    const auto after = allValues (processor);
    // The index pairs each parameter with the entry at the same position of allValues.
    int index = 0;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        if (isKitParameter (id))
        {
            EXPECT_EQ (after[(size_t) index], before[(size_t) index]) << id;
        }
        ++index;
    }
    EXPECT_FLOAT_EQ (plainValue (processor, "OHAT_MUTE"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_OUT"), 3.0f);
}

TEST (Dice, UndoStackKeepsThirtySteps)
{
    VantrelAudioProcessor processor;
    processor.diceSound (0);
    const auto afterFirstRoll = allValues (processor);
    // 31 snapshots are pushed into a stack capped at 30, so the oldest one (taken before the first
    // roll) is dropped. Thirty undos therefore end at the state after the first roll, and a
    // thirty-first fails.
    for (int roll = 1; roll < 31; ++roll)
        processor.diceSound (roll % numDrums);
    EXPECT_EQ (processor.diceUndoStack.size(), 30u);

    for (int undo = 0; undo < 30; ++undo)
        EXPECT_TRUE (processor.undoDice());
    EXPECT_EQ (allValues (processor), afterFirstRoll);
    EXPECT_FALSE (processor.undoDice());
}

TEST (Dice, NonFiniteValuesNeverReachAParameter)
{
    VantrelAudioProcessor processor;
    const float tune = plainValue (processor, "KICK_TUNE");
    // A NaN and an unknown ID are both ignored without a write.
    processor.setParameterValue ("KICK_TUNE", std::numeric_limits<float>::quiet_NaN());
    processor.setParameterValue ("NO_SUCH_ID", 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), tune);

    processor.pushUndoSnapshot();
    processor.diceUndoStack.back()[0] = std::numeric_limits<float>::infinity();
    setPlain (processor, "KICK_TUNE", 5.0f);
    // Undo still succeeds, and KICK_TUNE keeps the 5 set after the snapshot, which means the
    // non-finite entry was left unwritten.
    EXPECT_TRUE (processor.undoDice());
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), 5.0f);
}

TEST (Dice, RollSoundMovesEachSettingByItsTargetAndSpeed)
{
    VantrelAudioProcessor processor;
    processor.diceRandom.setSeed (52);
    constexpr int rolls = 1000;
    int rollsWithoutDelaySend = 0, allRolls = 0;

    for (const float w : rollWildnesses)
    {
        setPlain (processor, "DICE_WILD", w);
        for (const float start : startValues)
        {
            std::map<juce::String, Observed> observed;
            for (int roll = 0; roll < rolls; ++roll)
            {
                for (const auto& move : soundRollMoves)
                    setPlain (processor, makeParamId (snare, move.id), start);
                for (const auto& move : soundRollSpreads)
                    setPlain (processor, makeParamId (snare, move.suffix), 0.0f);

                processor.diceSound (snare);

                for (const auto& move : soundRollMoves)
                    observed[move.id].add (plainValue (processor, makeParamId (snare, move.id)));
                for (const auto& move : soundRollSpreads)
                    observed[move.suffix].add (plainValue (processor, makeParamId (snare, move.suffix)));

                // With no delay send, DLY moves towards 0 at speed 0.5 w. Example: from 0.9 at
                // wildness 0.5 it lands on 0.675. Rolls that give a send land elsewhere almost
                // surely.
                const float noDelaySend = start * (1.0f - 0.5f * w);
                rollsWithoutDelaySend += std::abs (plainValue (processor, "SNARE_DLY") - noDelaySend) < 1.0e-6f ? 1 : 0;
                ++allRolls;
            }

            for (const auto& move : soundRollMoves)
                expectTowardsDraw (move, observed[move.id], start, w, move.id);
            for (const auto& move : soundRollSpreads)
                expectSpan (observed[move.suffix], juce::jmax (move.lowest, -move.spread * w),
                            juce::jmin (move.highest, move.spread * w),
                            juce::String (move.suffix) + " at wildness " + juce::String (w));
        }
    }

    // Seven rolls in ten give the drum no delay send at all.
    EXPECT_NEAR ((float) rollsWithoutDelaySend / (float) allRolls, 0.7f, 0.03f);
}

// DLY_FB's upper limit is 0.95 and its target 0.6, so from 0.9 at wildness 1 the span is 0 .. 0.6.
TEST (Dice, RollKitMovesTheReverbAndDelayFeedbackByTheirTargets)
{
    VantrelAudioProcessor processor;
    processor.diceRandom.setSeed (1052);
    constexpr int rolls = 700;

    for (const float w : rollWildnesses)
    {
        setPlain (processor, "DICE_WILD", w);
        for (const float start : startValues)
        {
            std::map<juce::String, Observed> observed;
            for (int roll = 0; roll < rolls; ++roll)
            {
                for (const auto& move : kitRollMoves)
                    setPlain (processor, move.id, start);
                processor.diceKit();
                for (const auto& move : kitRollMoves)
                    observed[move.id].add (plainValue (processor, move.id));
            }
            for (const auto& move : kitRollMoves)
                expectTowardsDraw (move, observed[move.id], start, w, move.id);
        }
    }
}

TEST (Dice, ModelIsDrawnAnewOnlyWhenTheFirstDrawFallsBelowSevenTenthsOfTheWildness)
{
    // The roll's first draw decides whether MODEL is drawn anew, by the integer draw that comes next:
    // a generator seeded like the dice's tells what the roll must do.
    VantrelAudioProcessor processor;
    const float w = 0.5f;
    setPlain (processor, "DICE_WILD", w);
    const int models = getModelNames (snare).size();
    juce::Random seeds (52);   // spread seeds: small ones all give a small first draw
    int redrawn = 0, wrongModels = 0;

    for (int roll = 0; roll < 400; ++roll)
    {
        // Each roll takes a fresh seed, so diceRandom and the local generator below produce the
        // same draws.
        const auto seed = seeds.nextInt64();
        const int current = roll % models;
        setPlain (processor, "SNARE_MODEL", (float) current);
        processor.diceRandom.setSeed (seed);

        processor.diceSound (snare);

        juce::Random draws (seed);
        // Replays the roll's first draw: at w = 0.5 the model is redrawn with probability 0.35.
        const bool drawsModel = 0.7f * w > draws.nextFloat();
        const int expected = drawsModel ? draws.nextInt (models) : current;
        wrongModels += (int) plainValue (processor, "SNARE_MODEL") != expected ? 1 : 0;
        redrawn += drawsModel ? 1 : 0;
    }
    EXPECT_EQ (wrongModels, 0);
    // The expectation is 400 x 0.35 = 140 redraws, give or take 40.
    EXPECT_NEAR (redrawn, 0.35 * 400, 40) << "both ways of the first draw were taken";
}

TEST (Dice, OnlyAMoveOfMoreThanOneHundredThousandthIsWritten)
{
    struct Case
    {
        const char* id;
        float start, plainMove;
        bool written;
    };
    // The test is on the normalised value: TUNE spans 24 semitones.
    const Case cases[] = {
        { "KICK_P3",   0.5f, 0.0f,     false },
        { "KICK_P3",   0.5f, 0.5e-5f,  false },
        { "KICK_P3",   0.5f, 2.0e-5f,  true },
        { "KICK_P3",   0.5f, -2.0e-5f, true },
        { "KICK_TUNE", 0.0f, 1.2e-4f,  false },
        { "KICK_TUNE", 0.0f, 4.8e-4f,  true },
    };

    // Counts each value change the parameter reports. It is attached only after the start is set,
    // and removed before it goes out of scope ahead of the processor.
    struct CountWrites : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
        int writes = 0;
    };

    for (const auto& c : cases)
    {
        VantrelAudioProcessor processor;
        setPlain (processor, c.id, c.start);
        CountWrites counter;
        auto* parameter = processor.parameters.getParameter (c.id);
        parameter->addListener (&counter);
        processor.setParameterValue (c.id, c.start + c.plainMove);
        parameter->removeListener (&counter);
        EXPECT_EQ (counter.writes, c.written ? 1 : 0) << c.id << " moved by " << c.plainMove;
    }
}

TEST (Dice, RollingADrumOutsideTheElevenChangesNothing)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "DICE_WILD", 1.0f);
    const auto before = allValues (processor);
    // Below zero, one past the last drum, and the largest int: no value changes, no snapshot is
    // pushed, and the kit index keeps the fresh instance's 0.
    for (const int drum : { -1, numDrums, std::numeric_limits<int>::max() })
        processor.diceSound (drum);

    EXPECT_EQ (allValues (processor), before);
    EXPECT_TRUE (processor.diceUndoStack.empty());
    EXPECT_EQ (processor.currentKitIndex, 0);
}
