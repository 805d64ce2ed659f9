/*
 * Tests the kit browser in the editor: the kit box, the FROM and TO morph boxes, the previous and
 * next buttons, and the factory kit buttons. It also tests the timer tick that makes them show the
 * processor's state. The fixture stops the editor's timer, so the display catches up only when a
 * test calls tick(); this lets a test look at the state between a change and the next tick. Box
 * ids are the kit index plus one, with id 0 meaning nothing is selected. The twelve factory kits
 * take indices 0 to 11 and user kits follow from 12.
 */
#include "EditorTestSupport.h"
#include "KitTestSupport.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>

namespace
{
// An editor whose timer the test drives: one tick per call.
struct KitBrowserFixture : EditorFixture
{
    KitBrowserFixture() { editor->stopTimer(); }

    void tick() { editor->timerCallback(); }

    // Qualified because this function's own name hides the inherited processor member.
    VantrelAudioProcessor& processor() { return *EditorFixture::processor; }
};

// The kit box as entriesOf shows it. Headings start with "# " and items read "id name", so the
// factory kits run from "1 NEON 808" to "12 BLACK SIGNAL".
const std::vector<std::string> factoryEntries {
    "# FACTORY - SYNTHWAVE", "1 NEON 808", "2 LINN DRIVE", "3 SIMMONS NIGHT", "4 OUTRUN DMX", "5 MIDNIGHT TAPE",
    "6 RETRO ARCADE", "7 GRID RUNNER", "8 CHROME 909", "# FACTORY - POP", "9 POP 84", "10 MTV GLOSS",
    "# FACTORY - DARKWAVE", "11 COLD WAVE", "12 BLACK SIGNAL",
};

// User kits are always listed after the factory kits, so an expected list is the factory list with
// the user entries appended.
std::vector<std::string> withFactoryKits (const std::vector<std::string>& userEntries)
{
    auto entries = factoryEntries;
    entries.insert (entries.end(), userEntries.begin(), userEntries.end());
    return entries;
}

// The ids of the lit factory-kit buttons.
std::vector<int> litButtons (const VantrelAudioProcessorEditor& editor)
{
    std::vector<int> lit;
    // A button's position in kitButtons is the factory kit index it loads.
    for (size_t button = 0; button < editor.kitButtons.size(); ++button)
        if (editor.kitButtons[button]->getToggleState())
            lit.push_back ((int) button);
    return lit;
}
} // namespace

TEST (KitBrowser, BoxesListEveryKitUnderItsHeadingWithIdsOneAboveTheKitIndex)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    EXPECT_EQ (entriesOf (editor.kitBox), factoryEntries);

    // Packs "Drums" and "DRUMS" sort together and share one heading.
    saveUserKit (fixture.processor(), "b", "Drums");
    saveUserKit (fixture.processor(), "a", "Drums");
    saveUserKit (fixture.processor(), "c", "DRUMS");
    saveUserKit (fixture.processor(), "m");
    editor.refreshKitLists();

    // Pack names are grouped without regard to case and shown in capitals. Kits are sorted by name
    // within a pack, and a kit saved with no pack goes under "MY KITS". The four user kits take
    // ids 13 to 16 in that order, and all three boxes carry the same list.
    const auto expected = withFactoryKits ({ "# MY KITS - DRUMS", "13 a", "14 b", "15 c", "# MY KITS - MY KITS", "16 m" });
    EXPECT_EQ (entriesOf (editor.kitBox), expected);
    EXPECT_EQ (entriesOf (editor.fromKitBox), expected);
    EXPECT_EQ (entriesOf (editor.toKitBox), expected);
    EXPECT_EQ (editor.shownUserKitCount, 4u);
}

TEST (KitBrowser, PreviousAndNextWrapAndStartFromTheFirstKitWhileNoListedKitIsCurrent)
{
    struct Case
    {
        const char* what;
        std::function<void (VantrelAudioProcessor&)> setUp;
        int delta;
        int expectedKit;
    };
    // Next on the last factory kit wraps to kit 0, and previous on kit 0 wraps to kit 11. After a
    // dice kit, no listed kit is current, so stepping counts from kit 0: next gives 1 and previous
    // wraps to 11.
    const Case cases[] {
        { "> on BLACK SIGNAL", [] (auto& p) { p.loadKit (11); }, 1, 0 },
        { "< on NEON 808", [] (auto& p) { p.loadKit (0); }, -1, 11 },
        { "> on MIDNIGHT TAPE", [] (auto& p) { p.loadKit (4); }, 1, 5 },
        { "> after ROLL KIT", [] (auto& p) { p.diceKit(); }, 1, 1 },
        { "< after ROLL KIT", [] (auto& p) { p.diceKit(); }, -1, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KitBrowserFixture fixture;
        c.setUp (fixture.processor());
        auto& button = c.delta > 0 ? fixture.editor->nextKitButton : fixture.editor->prevKitButton;
        // Calling onClick directly runs the step at once, with no message to dispatch.
        button.onClick();
        EXPECT_EQ (fixture.processor().currentKitIndex, c.expectedKit);
    }
}

TEST (KitBrowser, AKitThatDoesNotLoadIsSteppedOverAndTheBoxGoesBackToTheCurrentKit)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    saveUserKit (fixture.processor(), "a");
    // Kit b stays in the list, at index 13, but its file no longer holds a kit, so loading it
    // fails.
    saveUserKit (fixture.processor(), "b").replaceWithText ("no kit in here");
    editor.refreshKitLists();
    ASSERT_TRUE (fixture.processor().loadKit (12));
    fixture.tick();

    // From kit 12, next meets broken kit 13 and passes on to wrap to kit 0. Previous from 0 wraps
    // back, passes 13 again and lands on 12.
    editor.nextKitButton.onClick();
    EXPECT_EQ (fixture.processor().currentKitIndex, 0) << "past the broken kit b, round to the first kit";
    editor.prevKitButton.onClick();
    EXPECT_EQ (fixture.processor().currentKitIndex, 12);
    fixture.tick();

    // Picking the broken kit's id 14 loads nothing, and the next tick puts the box back on id 13,
    // kit a.
    editor.kitBox.setSelectedId (14, juce::sendNotificationSync);
    EXPECT_EQ (fixture.processor().currentKitIndex, 12);
    fixture.tick();
    EXPECT_EQ (editor.kitBox.getSelectedId(), 13);
    EXPECT_EQ (editor.kitBox.getText(), "a");
}

TEST (KitBrowser, KitBoxAndFactoryButtonsLoadTheirKits)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;

    // Id 5 is kit index 4.
    editor.kitBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (fixture.processor().currentKitIndex, 4);
    EXPECT_EQ (fixture.processor().currentKitName, "MIDNIGHT TAPE");

    editor.kitButtons[6]->onClick();
    EXPECT_EQ (fixture.processor().currentKitIndex, 6);

    ParameterWriteCounter counter (fixture.processor());
    // Id 0 is the box showing nothing; choosing it must load no kit and write no parameter.
    editor.kitBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (fixture.processor().currentKitIndex, 6);
    EXPECT_EQ (counter.writes, 0);
}

TEST (KitBrowser, FromAndToChooseTheMorphKitsAndAPickBesideAnEmptyBoxTakesEffect)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor();
    // The defaults: FROM on id 1 (kit 0) and TO on id 11 (kit 10).
    EXPECT_EQ (editor.fromKitBox.getSelectedId(), 1);
    EXPECT_EQ (editor.toKitBox.getSelectedId(), 11);

    editor.fromKitBox.setSelectedId (2, juce::sendNotificationSync);
    editor.toKitBox.setSelectedId (9, juce::sendNotificationSync);
    EXPECT_EQ (processor.morphA, 1);
    EXPECT_EQ (processor.morphB, 8);
    EXPECT_EQ (processor.morphValuesB, processor.getKitValues (8));

    // FROM is a user kit whose file then goes: the box shows no kit, and a new TO keeps FROM's values.
    const auto kitFile = saveUserKit (processor, "x");
    editor.refreshKitLists();
    // Id 13 is user kit x at index 12; choosing it loads x's values into the FROM side of the
    // morph.
    editor.fromKitBox.setSelectedId (13, juce::sendNotificationSync);
    const auto valuesOfX = processor.morphValuesA;
    ASSERT_FALSE (valuesOfX.empty());
    kitFile.deleteFile();
    editor.refreshKitLists();
    // With x's file gone, FROM shows no kit while TO keeps id 9.
    EXPECT_EQ (editor.fromKitBox.getSelectedId(), 0);
    EXPECT_EQ (editor.toKitBox.getSelectedId(), 9);

    ASSERT_EQ (processor.morphA, -1);
    editor.toKitBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (processor.morphB, 3) << "the pick in TO is what the morph blends to";
    EXPECT_EQ (processor.morphValuesB, processor.getKitValues (3));
    // Although FROM now has no kit (morphA is -1), a new TO pick still blends from the values
    // taken from x.
    EXPECT_EQ (processor.morphValuesA, valuesOfX) << "FROM keeps blending from x, never from defaults";
    fixture.tick();
    EXPECT_EQ (editor.fromKitBox.getSelectedId(), 0);
    EXPECT_EQ (editor.toKitBox.getSelectedId(), 4);

    // A new FROM pick changes only morphA; TO's kit 3 stays.
    editor.fromKitBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor.morphA, 2);
    EXPECT_EQ (processor.morphB, 3);
}

TEST (KitBrowser, FromAndToFollowAHostRestoreAndAPickKeepsTheOtherSidesRestoredKit)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor();
    // Builds a saved state from a separate processor whose only set-up is its two morph kits.
    auto stateWithMorphKits = [] (int kitA, int kitB)
    {
        VantrelAudioProcessor saved;
        saved.setMorphKits (kitA, kitB);
        juce::MemoryBlock state;
        saved.getStateInformation (state);
        return state;
    };

    // A host preset restored with the window open: the boxes show its morph kits on the next tick,
    // without choosing them again.
    const auto preset = stateWithMorphKits (2, 11);
    processor.setStateInformation (preset.getData(), (int) preset.getSize());
    ParameterWriteCounter counter (processor);
    fixture.tick();
    // Restored kits 2 and 11 show as ids 3 and 12 after one tick. That tick neither asks for a
    // morph update nor writes a parameter.
    EXPECT_EQ (editor.fromKitBox.getSelectedId(), 3);
    EXPECT_EQ (editor.toKitBox.getSelectedId(), 12);
    EXPECT_FALSE (processor.morphNeedsUpdate);
    EXPECT_EQ (counter.writes, 0);

    editor.toKitBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (processor.morphA, 2);
    EXPECT_EQ (processor.morphB, 4);

    // A pick before the next tick: the other side keeps the restored kit, not the box's old one.
    const auto undo = stateWithMorphKits (6, 7);
    processor.setStateInformation (undo.getData(), (int) undo.getSize());
    editor.fromKitBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.morphA, 1);
    // The other side takes the restored kit 7, not the box's old kit 4. The next tick shows both
    // boxes on the restored sides: ids 2 and 8.
    EXPECT_EQ (processor.morphB, 7);
    EXPECT_EQ (processor.morphValuesB, processor.getKitValues (7));
    fixture.tick();
    EXPECT_EQ (editor.fromKitBox.getSelectedId(), 2);
    EXPECT_EQ (editor.toKitBox.getSelectedId(), 8);
}

TEST (KitBrowser, RefreshingTheListsLoadsNoKitAndChangesNoMorph)
{
    KitBrowserFixture fixture;
    auto& processor = fixture.processor();
    ASSERT_TRUE (processor.loadKit (5));
    saveUserKit (processor, "a");
    // Cleared so that the final check sees only what the refreshes and ticks set.
    processor.morphNeedsUpdate = false;
    ParameterWriteCounter counter (processor);

    fixture.editor->refreshKitLists();
    fixture.tick();
    fixture.editor->refreshKitLists();
    fixture.tick();

    EXPECT_EQ (counter.writes, 0);
    EXPECT_FALSE (processor.morphNeedsUpdate);
    EXPECT_EQ (processor.currentKitIndex, 5);
    // Kit 5 stays current and the box stays on its id, 6.
    EXPECT_EQ (fixture.editor->kitBox.getSelectedId(), 6);
}

TEST (KitBrowser, TicksShowTheCurrentKitInTheBoxAndOnItsButtonAndChangeNothing)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor();
    EXPECT_EQ (editor.kitBox.getSelectedId(), 1);
    EXPECT_EQ (litButtons (editor), std::vector<int> { 0 });

    processor.diceKit();
    ParameterWriteCounter counter (processor);
    fixture.tick();
    EXPECT_EQ (editor.kitBox.getSelectedId(), 0);
    // After a dice kit, the box selects nothing and shows "(dice kit)" as its empty text, and no
    // factory button is lit.
    EXPECT_EQ (editor.kitBox.getTextWhenNothingSelected(), "(dice kit)");
    EXPECT_TRUE (litButtons (editor).empty());

    ASSERT_TRUE (processor.loadKit (3));
    // Records the writes the load itself made, so any write by the ticks would show as a surplus.
    const int writesOfTheLoad = counter.writes;
    fixture.tick();
    // A second tick with nothing new must leave the same display and still write nothing.
    fixture.tick();
    EXPECT_EQ (editor.kitBox.getSelectedId(), 4);
    EXPECT_EQ (editor.kitBox.getText(), "OUTRUN DMX");
    EXPECT_EQ (litButtons (editor), std::vector<int> { 3 });
    EXPECT_EQ (counter.writes, writesOfTheLoad);
    EXPECT_EQ (processor.currentKitIndex, 3);

    // A user kit lights no button.
    saveUserKit (processor, "mine");
    editor.refreshKitLists();
    ASSERT_TRUE (processor.loadKit (12));
    fixture.tick();
    // User kit index 12 shows as id 13; only factory kits have a button to light.
    EXPECT_EQ (editor.kitBox.getSelectedId(), 13);
    EXPECT_TRUE (litButtons (editor).empty());
}

TEST (KitBrowser, AFreeNameNeverSelectsAUserKitOfThatName)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor();
    saveUserKit (processor, "(dice)");
    editor.refreshKitLists();

    // Gives the current kit the free name "(dice)", which is also the name of the user kit saved
    // above.
    processor.diceSound (0);
    ASSERT_EQ (processor.currentKitName, "(dice)");
    fixture.tick();
    // The box matches kits by index, not by name, so it selects nothing and shows the name as its
    // empty text.
    EXPECT_EQ (editor.kitBox.getSelectedId(), 0);
    EXPECT_EQ (editor.kitBox.getTextWhenNothingSelected(), "(dice)");

    // Picking the user kit "(dice)" from the box loads it.
    editor.kitBox.setSelectedId (13, juce::sendNotificationSync);
    EXPECT_EQ (processor.currentKitIndex, 12);
}

TEST (KitBrowser, AFreeNameIsDrawnAsASelectedKitNameIs)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    fixture.processor().diceKit();
    fixture.tick();

    // A reference box with the editor's look, the display text colour and one selected item named
    // like the free name, at the kit box's bounds.
    juce::ComboBox selected;
    selected.setLookAndFeel (&editor.look);
    selected.setColour (juce::ComboBox::textColourId, Palette::display);
    selected.addItem ("(dice kit)", 1);
    selected.setSelectedId (1, juce::dontSendNotification);
    selected.setBounds (editor.kitBox.getBounds());

    const auto shown = snapshotOf (editor.kitBox);
    const auto expected = snapshotOf (selected);
    int differing = 0, textPixels = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            differing += shown.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            textPixels += shown.getPixelAt (x, y) == Palette::display ? 1 : 0;
        }
    EXPECT_EQ (differing, 0);
    // More than 20 pixels in the display colour show the text was drawn, so the match is not
    // between two empty boxes.
    EXPECT_GT (textPixels, 20);
    selected.setLookAndFeel (nullptr);
}

TEST (KitBrowser, KitsRescannedBehindTheWindowsBackAppearWithinOneTick)
{
    KitBrowserFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor();
    saveUserKit (processor, "m");
    editor.refreshKitLists();
    ASSERT_TRUE (processor.loadKit (12));
    fixture.tick();

    // A kit sorted before the current one moves the current kit one place on.
    saveUserKit (processor, "a");
    // Saving kit a, which sorts before m, moves m from index 12 to 13 on the processor side at
    // once.
    ASSERT_EQ (processor.currentKitIndex, 13);
    fixture.tick();

    EXPECT_EQ (entriesOf (editor.kitBox), withFactoryKits ({ "# MY KITS - MY KITS", "13 a", "14 m" }));
    EXPECT_EQ (entriesOf (editor.toKitBox), entriesOf (editor.kitBox));
    // Within one tick the lists show a before m, and the box selects m at its new id 14.
    EXPECT_EQ (editor.kitBox.getSelectedId(), 14);
    EXPECT_EQ (editor.kitBox.getText(), "m");
}
