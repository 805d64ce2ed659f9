#include "processor/VantrelAudioProcessor.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>
#include <limits>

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
            setPlain (processor, "SNARE_TUNE", 0.0f);
            setPlain (processor, "SNARE_P3", 0.5f);
            processor.diceSound (snare);
            largestTuneMove = juce::jmax (largestTuneMove, std::abs (plainValue (processor, "SNARE_TUNE")));
            // P3 moves the fraction w of the way to a draw in [0, 1).
            EXPECT_LE (std::abs (plainValue (processor, "SNARE_P3") - 0.5f), 0.5f * c.p3Fraction + 1.0e-5f);
            EXPECT_GE (plainValue (processor, "SNARE_DECAY"), 0.03f - 1.0e-6f);
            const int type = (int) plainValue (processor, "SNARE_FTYPE");
            const float cutoff = plainValue (processor, "SNARE_CUTOFF");
            const std::pair<float, float> ranges[] = { { 1500.0f, 20000.0f }, { 20.0f, 2500.0f }, { 300.0f, 7000.0f } };
            EXPECT_GE (cutoff, ranges[type].first * 0.999f);
            EXPECT_LE (cutoff, ranges[type].second * 1.001f);
        }
        EXPECT_LE (largestTuneMove, c.maxTuneMove + 1.0e-4f);
        EXPECT_GT (largestTuneMove, 0.8f * c.maxTuneMove);
        EXPECT_EQ (processor.currentKitIndex, -1);
        EXPECT_EQ (processor.currentKitName, "(dice)");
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

    setPlain (processor, "OHAT_MUTE", 1.0f);
    setPlain (processor, "KICK_OUT", 3.0f);
    ASSERT_TRUE (processor.undoDice());
    EXPECT_EQ (processor.currentKitName, "(dice undone)");
    EXPECT_EQ (processor.diceUndoStack.size(), stackBefore);

    const auto after = allValues (processor);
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
    processor.setParameterValue ("KICK_TUNE", std::numeric_limits<float>::quiet_NaN());
    processor.setParameterValue ("NO_SUCH_ID", 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), tune);

    processor.pushUndoSnapshot();
    processor.diceUndoStack.back()[0] = std::numeric_limits<float>::infinity();
    setPlain (processor, "KICK_TUNE", 5.0f);
    EXPECT_TRUE (processor.undoDice());
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), 5.0f);
}

TEST (Dice, RollingADrumOutsideTheElevenChangesNothing)
{
    VantrelAudioProcessor processor;
    setPlain (processor, "DICE_WILD", 1.0f);
    const auto before = allValues (processor);
    for (const int drum : { -1, numDrums, std::numeric_limits<int>::max() })
        processor.diceSound (drum);

    EXPECT_EQ (allValues (processor), before);
    EXPECT_TRUE (processor.diceUndoStack.empty());
    EXPECT_EQ (processor.currentKitIndex, 0);
}
