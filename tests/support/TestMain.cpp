/*
 * Runs the googletest suite inside a JUCE GUI initialiser, with a listener that gives each test a
 * fresh home folder as it starts and removes it when it ends.
 */
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
class FreshHomeListener : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override { beginFreshTestHome(); }
    void OnTestEnd (const testing::TestInfo&) override { endTestHome(); }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::UnitTest::GetInstance()->listeners().Append (new FreshHomeListener());
    return RUN_ALL_TESTS();
}
