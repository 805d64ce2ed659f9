/*
 * Tests loading factory kits by index. A fresh processor holds kit 0, NEON 808. Loading any
 * factory kit sets all 207 kit parameters to that kit's values and sets the current index and
 * name. The other 40 parameters and the drum samples stay as they were. An index outside the kit
 * list returns false and changes nothing. plainValuesOf splits the processor's parameters by
 * isKitParameter, so the two groups can be compared before and after a load.
 */
#include "kits/FactoryKits.h"
#include "kits/KitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Relies on every parameter being a juce::RangedAudioParameter, since the cast's result is used
// unchecked.
std::map<juce::String, float> plainValuesOf (VantrelAudioProcessor& processor, bool kitParameters)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        if (isKitParameter (id) == kitParameters)
            values[id] = plainValue (processor, id);
    }
    return values;
}
} // namespace

TEST (KitLoading, AFreshInstanceHoldsNeon808)
{
    VantrelAudioProcessor processor;
    EXPECT_EQ (processor.currentKitIndex, 0);
    EXPECT_EQ (processor.currentKitName, "NEON 808");
    EXPECT_FLOAT_EQ (plainValue (processor, "KICK_TUNE"), -2.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "VOLUME"), -3.56f);
    EXPECT_FLOAT_EQ (plainValue (processor, "DLY_MS"), 375.0f);
}

TEST (KitLoading, EveryFactoryKitSetsAllKitParametersAndNothingElse)
{
    const auto& kits = getFactoryKits();
    for (int k = 0; k < (int) kits.size(); ++k)
    {
        SCOPED_TRACE (kits[(size_t) k].name);
        VantrelAudioProcessor processor;
        // Every parameter is moved first, so a kit parameter only reaches its expected value
        // through the load.
        moveEveryParameter (processor);
        const auto kickSample = makeSample ("kick"), hatSample = makeSample ("hat");
        processor.setDrumSample (kick, kickSample);
        processor.setDrumSample (closedHat, hatSample);
        const auto setUpBefore = plainValuesOf (processor, false);

        ASSERT_TRUE (processor.loadKit (k));

        const auto kitAfter = plainValuesOf (processor, true);
        ASSERT_EQ (kitAfter.size(), 207u);
        for (const auto& [id, value] : kits[(size_t) k].values)
            EXPECT_NEAR (kitAfter.at (id), value, 1.0e-4f * std::max (1.0f, std::abs (value))) << id;
        // Every factory kit is expected to leave DLY_MS at 375.
        EXPECT_FLOAT_EQ (kitAfter.at ("DLY_MS"), 375.0f);

        EXPECT_EQ (setUpBefore.size(), 40u);
        EXPECT_EQ (plainValuesOf (processor, false), setUpBefore);
        EXPECT_EQ (processor.getDrumSample (kick), kickSample);
        EXPECT_EQ (processor.getDrumSample (closedHat), hatSample);
        // The snare never had a sample, and a kit load must not give it one.
        EXPECT_EQ (processor.getDrumSample (snare), nullptr);
        EXPECT_EQ (processor.currentKitIndex, k);
        EXPECT_EQ (processor.currentKitName, kits[(size_t) k].name);
    }
}

TEST (KitLoading, AnIndexOutsideTheListChangesNothing)
{
    // One user kit makes getNumKits() 13, so the loop also tries the first index past the user
    // kits.
    writeKit ("Funk.v52kit", "<PARAM id=\"KICK_TUNE\" value=\"5\"/>");
    VantrelAudioProcessor processor;
    processor.loadKit (3);
    moveEveryParameter (processor);
    const auto before = plainValuesOf (processor, true);

    for (int index : { -1, processor.getNumKits(), 1000 })
    {
        EXPECT_FALSE (processor.loadKit (index)) << index;
        EXPECT_EQ (plainValuesOf (processor, true), before) << index;
        // Kit 3, OUTRUN DMX, stays current after every failed load.
        EXPECT_EQ (processor.currentKitIndex, 3);
        EXPECT_EQ (processor.currentKitName, "OUTRUN DMX");
    }
}
