/*
 * Tests the editor's sample and dice actions without a display. A chosen sample file lands on a
 * drum and may switch its sample mode, and unusable choices change nothing. Clear empties the
 * selected drum. Dice rolls rename the kit and are undone one step at a time. Each test builds an
 * EditorFixture, calls editor methods or clicks its buttons directly, then reads the processor's
 * state.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "processor/SampleFileImport.h"
#include "support/ParameterAccess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// The SAMPLE and DICE buttons' actions that show nothing, with no display.

namespace
{
void click (juce::Button& button)
{
    // In JUCE, triggerClick posts the click as a message, so pending messages are dispatched
    // before the test reads its effect.
    button.triggerClick();
    dispatchPendingMessages();
}

void clickHeaderOf (InstrumentStrip& strip)
{
    // A press near the top left of the strip makes that strip's drum the selected one; the dice
    // test relies on this to aim the sound roll at the kick.
    strip.mouseDown (mouseEventAt (strip, 20, 5));
}

// Every kit parameter's normalised value by its ID.
std::map<juce::String, float> kitParameterValues (VantrelAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged && isKitParameter (ranged->paramID))
            values[ranged->paramID] = ranged->getValue();
    return values;
}
} // namespace

TEST (SampleActions, AChosenSampleGoesToTheDrumAndSwitchesOnlySynthToSynthPlusSample)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    const auto file = writeSineWav ("short.wav", 0.5);

    // Each pair is the mode set before the sample is chosen and the mode expected afterwards: 0
    // becomes 1, while 1 and 2 stay as they are.
    const std::pair<float, float> modes[] { { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 2.0f, 2.0f } };
    for (const auto& [before, after] : modes)
    {
        // Emptying the drum first makes each round prove the sample was loaded again rather than
        // left over from the previous round.
        processor.setDrumSample (clap, nullptr);
        setPlain (processor, "CLAP_SMODE", before);
        fixture.editor->sampleFileChosen (file, clap);
        ASSERT_NE (processor.getDrumSample (clap), nullptr);
        EXPECT_EQ (processor.getDrumSample (clap)->name, "short");
        EXPECT_EQ (plainValue (processor, "CLAP_SMODE"), after) << "mode before " << before;
    }
    // Choosing a sample keeps the loaded kit's index and name and opens no modal window.
    EXPECT_EQ (processor.currentKitIndex, 0);
    EXPECT_EQ (processor.currentKitName, "NEON 808");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (SampleActions, ACancelledChooserOrAFolderChangesNothing)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    const auto changes = processor.sampleChangeCount.load();
    // An empty File, a folder and a path that does not exist must all be ignored: the change
    // counter and the kick's mode stay as they were.
    for (const auto& file : { juce::File(), currentTestHome(), currentTestHome().getChildFile ("gone.wav") })
        fixture.editor->sampleFileChosen (file, kick);
    EXPECT_EQ (processor.sampleChangeCount.load(), changes);
    EXPECT_EQ (plainValue (processor, "KICK_SMODE"), 0.0f);
}

TEST (SampleActions, ClearEmptiesTheSelectedDrumAndSetsSynth)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    fixture.editor->sampleFileChosen (writeSineWav ("hat.wav", 0.3), openHat);
    setPlain (processor, "OHAT_SMODE", 2.0f);
    processor.selectedDrum = openHat;
    // Running the timer by hand refreshes the buttons from the selected drum; only then is the
    // clear button enabled.
    fixture.editor->timerCallback();
    ASSERT_TRUE (fixture.editor->clearSampleButton.isEnabled());

    click (fixture.editor->clearSampleButton);
    EXPECT_EQ (processor.getDrumSample (openHat), nullptr);
    EXPECT_EQ (plainValue (processor, "OHAT_SMODE"), 0.0f);
    EXPECT_EQ (processor.currentKitName, "NEON 808");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (DiceActions, RollsNameTheKitAndUndoTakesThemBackOneAtATime)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& editor = *fixture.editor;
    const auto original = kitParameterValues (processor);

    clickHeaderOf (*editor.strips[kick]);
    click (editor.rollSoundButton);
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_EQ (processor.currentKitName, "(dice)");
    const auto afterSound = kitParameterValues (processor);
    for (const auto& [id, value] : afterSound)
    {
        if (! id.startsWith ("KICK_"))
        {
            EXPECT_EQ (value, original.at (id)) << id << " is not the kick's";
        }
    }
    // Besides the other drums staying put, at least one kick value must have moved, or the roll
    // would pass without doing anything.
    EXPECT_NE (afterSound, original);

    // The undo button is enabled by a later update, so messages are pumped until it is on or the
    // limit of 1000 runs out.
    pumpMessagesUntil ([&] { return editor.undoButton.isEnabled(); }, 1000);
    EXPECT_TRUE (editor.undoButton.isEnabled());

    click (editor.rollKitButton);
    EXPECT_EQ (processor.currentKitName, "(dice kit)");
    EXPECT_NE (kitParameterValues (processor), afterSound);

    click (editor.undoButton);
    EXPECT_EQ (processor.currentKitName, "(dice undone)");
    // The kit roll was pushed as one undo step, so a single undo returns exactly to the state
    // after the sound roll.
    EXPECT_EQ (kitParameterValues (processor), afterSound) << "the whole kit roll is one step";

    click (editor.undoButton);
    EXPECT_EQ (kitParameterValues (processor), original);
    ASSERT_TRUE (processor.diceUndoStack.empty());

    // Once the stack is empty, the timer disables undo. Calling undoClicked directly must still
    // change nothing, not even the kit name set just before.
    editor.timerCallback();
    EXPECT_FALSE (editor.undoButton.isEnabled());
    processor.currentKitName = "NEON 808";
    editor.undoClicked();
    EXPECT_EQ (processor.currentKitName, "NEON 808") << "nothing to undo";
    EXPECT_EQ (kitParameterValues (processor), original);
}
