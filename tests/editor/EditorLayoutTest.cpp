/*
 * Checks the editor's fixed 1440 × 1000 window against a table of design rectangles. Each
 * rectangle is keyed by a name that boundsOf resolves to a component, a recorded area, or a
 * control found by parameter ID. The section frames are checked in order. Shrinking the window
 * must leave no negative sizes, and restoring the design size must give back the exact layout.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Every control and recorded area of the window at its design size, by name.
std::vector<std::pair<juce::String, Rect>> designLayout()
{
    std::vector<std::pair<juce::String, Rect>> layout {
        { "logo", { 35, 4, 62, 62 } },
        { "<", { 782, 22, 28, 34 } },
        { "kit box", { 814, 22, 300, 34 } },
        { ">", { 1118, 22, 28, 34 } },
        { "SAVE", { 1158, 22, 62, 34 } },
        { "MENU", { 1226, 22, 62, 34 } },
        { "gate display", { 332, 626, 110, 58 } },
        { "DLY_SYNC", { 481, 626, 80, 30 } },
        { "DLY_PING", { 481, 658, 90, 30 } },
        { "DLY_DIV", { 569, 640, 90, 24 } },
        { "sample title", { 114, 708, 300, 22 } },
        { "sample mode", { 44, 740, 156, 26 } },
        { "LOAD SAMPLE", { 208, 740, 112, 26 } },
        { "CLEAR", { 326, 740, 64, 26 } },
        { "sample view", { 406, 740, 440, 54 } },
        { "FROM", { 44, 852, 150, 26 } },
        { "morph slider", { 208, 850, 187, 28 } },
        { "TO", { 409, 852, 150, 26 } },
        { "MORPH_ON", { 571, 844, 56, 36 } },
        { "die", { 657, 843, 50, 50 } },
        { "ROLL SOUND", { 721, 838, 120, 26 } },
        { "ROLL KIT", { 721, 870, 120, 26 } },
        { "UNDO", { 851, 854, 64, 26 } },
        { "DICE_WILD", { 927, 838, 48, 44 } },
    };

    // Knobs stand in 56 px cells, 4 px in: GATED REVERB from x 44, DELAY after its two columns from
    // 669, MASTER from 940 with a 6 px gap after the EQ, HUMANIZE from 1088.
    auto knobRow = [&layout] (int x, int y, std::initializer_list<const char*> ids)
    {
        for (const auto* id : ids)
        {
            // Each knob is 48 wide at 4 px into its cell. REV_SIZE at x 44 lands at 48, and
            // REV_RETURN, four cells on, at 44 + 4 × 56 + 4 = 272.
            layout.push_back ({ id, { x + 4, y, 48, 44 } });
            x += 56;
        }
    };
    knobRow (44, 626, { "REV_SIZE", "REV_GATE", "REV_PREDELAY", "REV_TONE", "REV_RETURN" });
    knobRow (669, 626, { "DLY_MS", "DLY_FB", "DLY_TONE", "DLY_RETURN" });
    knobRow (940, 626, { "EQ_LOW", "EQ_MID", "EQ_HIGH" });
    // The three EQ cells end at 940 + 3 × 56 = 1108, and the 6 px gap puts DRIVE's row at 1114.
    knobRow (1114, 626, { "DRIVE", "PUNCH", "TAPE", "GRIT", "VOLUME" });
    knobRow (1088, 838, { "HUM_VEL", "HUM_PITCH", "HUM_TONE", "HUM_TIME" });

    for (int k = 0; k < 4; ++k)
        layout.push_back ({ "sample knob " + juce::String (k), { 872 + 56 * k, 740, 48, 44 } });
    for (int drum = 0; drum < numDrums; ++drum)
        layout.push_back ({ "strip " + juce::String (drum), { 34 + 125 * drum, 78, 119, 512 } });
    for (int kit = 0; kit < 12; ++kit)
        layout.push_back ({ "kit button " + juce::String (kit), { 44 + 113 * kit, 936, 107, 26 } });
    return layout;
}

// The same names, looked up in the editor.
Rect boundsOf (VantrelAudioProcessorEditor& e, const juce::String& name)
{
    const std::map<juce::String, const juce::Component*> named {
        { "logo", &e.logo }, { "<", &e.prevKitButton }, { "kit box", &e.kitBox }, { ">", &e.nextKitButton },
        { "SAVE", &e.saveKitButton }, { "MENU", &e.menuButton }, { "sample mode", &e.sampleModeBox },
        { "LOAD SAMPLE", &e.loadSampleButton }, { "CLEAR", &e.clearSampleButton }, { "sample view", &e.sampleView },
        { "FROM", &e.fromKitBox }, { "morph slider", &e.morphSlider }, { "TO", &e.toKitBox },
        { "ROLL SOUND", &e.rollSoundButton }, { "ROLL KIT", &e.rollKitButton }, { "UNDO", &e.undoButton },
    };
    // These three are rectangles the editor records and not components, so they are returned as
    // they stand.
    if (name == "gate display")  return e.gateDisplayArea;
    if (name == "sample title")  return e.sampleTitleArea;
    if (name == "die")           return e.dieArea;
    // The prefixed names are checked before the map. The index is read from the trailing number
    // and is used unchecked, so it must lie within the design table's range.
    if (name.startsWith ("sample knob "))
        return e.sampleKnobs[(size_t) name.getTrailingIntValue()].getBounds();
    if (name.startsWith ("strip "))
        return e.strips[(size_t) name.getTrailingIntValue()]->getBounds();
    if (name.startsWith ("kit button "))
        return e.kitButtons[(size_t) name.getTrailingIntValue()]->getBounds();
    if (const auto entry = named.find (name); entry != named.end())
        return entry->second->getBounds();
    // Any remaining name is taken as a parameter ID. An unknown name gives (−1, −1, −1, −1), which
    // matches no design rectangle, so the test fails with the name shown.
    auto* control = e.findControl (name);
    return control != nullptr ? control->getBounds() : Rect (-1, -1, -1, -1);
}

void expectDesignLayout (VantrelAudioProcessorEditor& editor)
{
    for (const auto& [name, expected] : designLayout())
        EXPECT_EQ (boundsOf (editor, name), expected) << name;

    const std::vector<std::pair<juce::String, Rect>> expectedSections {
        { "GATED REVERB", { 34, 598, 429, 100 } }, { "DELAY", { 471, 598, 451, 100 } },
        { "MASTER", { 930, 598, 476, 100 } }, { "SAMPLE", { 34, 706, 1372, 96 } },
        { "KIT MORPH", { 34, 810, 603, 96 } }, { "DICE", { 645, 810, 425, 96 } },
        { "HUMANIZE", { 1078, 810, 328, 96 } }, { "KITS", { 34, 914, 1372, 60 } },
    };
    ASSERT_EQ (editor.sections.size(), expectedSections.size());
    // Sections are compared by position, so their order in the editor is part of the design.
    for (size_t i = 0; i < expectedSections.size(); ++i)
    {
        EXPECT_EQ (editor.sections[i].title, expectedSections[i].first);
        EXPECT_EQ (editor.sections[i].bounds, expectedSections[i].second) << expectedSections[i].first;
    }
}
} // namespace

TEST (EditorLayout, CreateEditorMakesTheFixedSizeWindow)
{
    EditorFixture fixture;
    ASSERT_NE (fixture.editor, nullptr);
    EXPECT_EQ (fixture.editor->getWidth(), 1440);
    EXPECT_EQ (fixture.editor->getHeight(), 1000);
    EXPECT_FALSE (fixture.editor->isResizable());
}

TEST (EditorLayout, EveryControlAndAreaStandsWhereTheDesignPutsIt)
{
    EditorFixture fixture;
    expectDesignLayout (*fixture.editor);
}

TEST (EditorLayout, SmallerWindowsGiveNothingANegativeSizeAndTheDesignSizeComesBack)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;

    // One window is narrower than the design, and another smaller than the margins themselves.
    for (const auto size : { Rect (0, 0, 600, 1000), Rect (0, 0, 100, 100) })
    {
        editor.setSize (size.getWidth(), size.getHeight());
        for (auto* child : editor.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << size.toString();
            EXPECT_GE (child->getHeight(), 0) << size.toString();
        }
        for (const auto& area : { editor.gateDisplayArea, editor.sampleTitleArea, editor.dieArea })
            EXPECT_FALSE (area.getWidth() < 0 || area.getHeight() < 0) << size.toString();
        for (const auto& section : editor.sections)
        {
            EXPECT_FALSE (section.bounds.getWidth() < 0 || section.bounds.getHeight() < 0)
                << section.title << " at " << size.toString();
            // The right edge may not pass the 34 px right margin. jmax keeps the limit at 34 when
            // the width is under 68, as at width 100, where 100 − 34 = 66.
            EXPECT_LE (section.bounds.getRight(), juce::jmax (34, size.getWidth() - 34))
                << section.title << " at " << size.toString();
        }
    }

    // The layout must be worked out from the current size alone, so returning to the design size
    // restores every rectangle exactly.
    editor.setSize (1440, 1000);
    expectDesignLayout (editor);
}
