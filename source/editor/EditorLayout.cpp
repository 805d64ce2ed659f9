/*
 * Lays out the whole editor on each resize by cutting rectangles off a content area: a header, the
 * drum strips, then four rows of titled sections. Each section is recorded in sections for the
 * static layer to paint, and the cached static layer is dropped so the next paint redraws it at
 * the new sizes. Paint also reads areas set here that have no component of their own, such as
 * gateDisplayArea, sampleTitleArea and dieArea.
 */
#include "editor/VantrelAudioProcessorEditor.h"

#include "editor/LayoutTakes.h"
#include "editor/Palette.h"

namespace
{
constexpr int sideMargin = 34;
constexpr int headerHeight = 70;
constexpr int stripHeight = 512;
constexpr int rowGap = 8;
constexpr int knobCell = 56;
constexpr int logoSize = 62;
} // namespace

void VantrelAudioProcessorEditor::resized()
{
    // Cleared first because addSection appends; a second resize would otherwise draw every panel
    // twice.
    sections.clear();
    staticLayer = {};

    // The 34 px margins leave room for the wooden side panels; jmax keeps a window narrower than
    // 68 px from giving a negative width.
    auto content = juce::Rectangle<int> (sideMargin, 0, juce::jmax (0, getWidth() - 2 * sideMargin), getHeight());
    const int contentWidth = content.getWidth();

    // Takes a section of the given width off the left of a row and returns the area for its controls.
    auto addSection = [this] (juce::Rectangle<int>& row, int width, const juce::String& title, juce::Colour colour)
    {
        const auto bounds = takeLeft (row, width);
        takeLeft (row, rowGap);
        sections.push_back ({ title, colour, bounds });
        // The controls sit 10 px in from each side, 28 px down below the title bar and 4 px above
        // the bottom.
        return juce::Rectangle<int> (bounds.getX() + 10, bounds.getY() + 28,
                                     juce::jmax (0, bounds.getWidth() - 20), juce::jmax (0, bounds.getHeight() - 32));
    };

    // One 56 px cell per knob, taken off the left of the area; the 14 px under a knob hold its label.
    auto placeKnobs = [this] (juce::Rectangle<int>& area, std::initializer_list<const char*> parameterIds)
    {
        for (const auto* parameterId : parameterIds)
        {
            const auto cell = takeLeft (area, knobCell);
            if (auto* control = findControl (parameterId))
                control->setBounds (cell.getX() + 4, area.getY(), juce::jmax (0, cell.getWidth() - 8), 58 - 14);
        }
    };

    // Header: the logo, then from the right (after room for the tempo display) MENU, SAVE, ">", the
    // kit box and "<".
    auto header = takeTop (content, headerHeight);
    const auto logoCell = takeLeft (header, 64);
    logo.setBounds (logoCell.getX() + (logoCell.getWidth() - logoSize) / 2,
                    header.getY() + (header.getHeight() - logoSize) / 2, logoSize, logoSize);

    auto controlRow = juce::Rectangle<int> (header.getX(), header.getY() + 22, header.getWidth(),
                                            juce::jmax (0, header.getHeight() - 36));
    // 118 px held free at the right for the tempo display, which paint places from the window's
    // width.
    takeRight (controlRow, 118);
    menuButton.setBounds (takeRight (controlRow, 62));
    takeRight (controlRow, 6);
    saveKitButton.setBounds (takeRight (controlRow, 62));
    takeRight (controlRow, 12);
    nextKitButton.setBounds (takeRight (controlRow, 28));
    takeRight (controlRow, 4);
    kitBox.setBounds (takeRight (controlRow, 300));
    takeRight (controlRow, 4);
    prevKitButton.setBounds (takeRight (controlRow, 28));

    takeTop (content, rowGap);
    auto stripRow = takeTop (content, stripHeight);
    // 60 px of the width is held back for the 6 px gaps after the strips; the rest is split
    // evenly, and the division's remainder is left unused.
    const int stripWidth = (contentWidth - 60) / numDrums;
    for (auto& strip : strips)
    {
        strip->setBounds (takeLeft (stripRow, stripWidth));
        takeLeft (stripRow, 6);
    }

    // Row 1: GATED REVERB with its gate display, DELAY, MASTER.
    takeTop (content, rowGap);
    auto row = takeTop (content, 100);
    // Reverb and delay start at 420 and 442 px and each gain a third of any width beyond 1344 px;
    // master takes what remains. Example: a content width of 1500 gives 52 extra, so 472 and 494
    // px.
    auto reverb = addSection (row, (contentWidth - 1344) / 3 + 420, "GATED REVERB", Palette::pink);
    placeKnobs (reverb, { "REV_SIZE", "REV_GATE", "REV_PREDELAY", "REV_TONE", "REV_RETURN" });
    takeLeft (reverb, 8);
    // The gate display fills the space right of the five knobs and the 8 px gap, at most 110 px
    // wide.
    gateDisplayArea = { reverb.getX(), reverb.getY(), juce::jmin (110, reverb.getWidth()), 58 };

    auto delay = addSection (row, (contentWidth - 1344) / 3 + 442, "DELAY", Palette::teal);
    auto toggleColumn = takeLeft (delay, 88);
    if (auto* sync = findControl ("DLY_SYNC"))
        sync->setBounds (takeTop (toggleColumn, 30).withWidth (80));
    takeTop (toggleColumn, 2);
    if (auto* pingPong = findControl ("DLY_PING"))
        pingPong->setBounds (takeTop (toggleColumn, 30).withWidth (90));
    auto divisionColumn = takeLeft (delay, 100);
    takeTop (divisionColumn, 14);
    if (auto* division = findControl ("DLY_DIV"))
        division->setBounds (takeTop (divisionColumn, 24).withWidth (juce::jmax (0, divisionColumn.getWidth() - 10)));
    placeKnobs (delay, { "DLY_MS", "DLY_FB", "DLY_TONE", "DLY_RETURN" });

    auto master = addSection (row, row.getWidth(), "MASTER", Palette::grey);
    placeKnobs (master, { "EQ_LOW", "EQ_MID", "EQ_HIGH" });
    takeLeft (master, 6);
    placeKnobs (master, { "DRIVE", "PUNCH", "TAPE", "GRIT", "VOLUME" });

    // Row 2: SAMPLE.
    takeTop (content, rowGap);
    row = takeTop (content, 96);
    auto sample = addSection (row, row.getWidth(), "SAMPLE", Palette::teal);
    // Placed on the section's title line, 70 px right of its start, so the drum name follows the
    // SAMPLE title.
    sampleTitleArea = { sample.getX() + 70, sample.getY() - 26, 300, 22 };
    takeTop (sample, 6);
    auto placeInSample = [&sample] (juce::Component& control, int width, int height, int gapAfter)
    {
        control.setBounds (takeLeft (sample, width).withHeight (height));
        takeLeft (sample, gapAfter);
    };
    placeInSample (sampleModeBox, 156, 26, 8);
    placeInSample (loadSampleButton, 112, 26, 6);
    placeInSample (clearSampleButton, 64, 26, 16);
    placeInSample (sampleView, 440, 54, 22);
    for (auto& knob : sampleKnobs)
    {
        const auto cell = takeLeft (sample, knobCell);
        knob.setBounds (cell.getX() + 4, sample.getY(), juce::jmax (0, cell.getWidth() - 8), 44);
    }

    // Row 3: KIT MORPH, DICE, HUMANIZE.
    takeTop (content, rowGap);
    row = takeTop (content, 96);
    // Morph and dice take 44% and 31% of the content width; humanize takes the rest.
    auto morph = addSection (row, (int) ((float) contentWidth * 0.44f), "KIT MORPH", Palette::purple);
    const int boxY = morph.getY() + juce::jmin (14, morph.getHeight());
    fromKitBox.setBounds (takeLeft (morph, 150).withY (boxY).withHeight (26));
    takeLeft (morph, 14);
    if (auto* morphOn = findControl ("MORPH_ON"))
        morphOn->setBounds (takeRight (morph, 56).withY (boxY - 8).withHeight (36));
    takeRight (morph, 12);
    toKitBox.setBounds (takeRight (morph, 150).withY (boxY).withHeight (26));
    takeRight (morph, 14);
    morphSlider.setBounds (morph.withY (boxY - 2).withHeight (28));

    auto dice = addSection (row, (int) ((float) contentWidth * 0.31f), "DICE", Palette::yellow);
    const auto dieColumn = takeLeft (dice, 54);
    // A 50 px die centred in its 54 px column, 2 px in from the left, and raised 2 px above the
    // vertical centre.
    dieArea = { dieColumn.getX() + (54 - 50) / 2, dice.getY() + (dice.getHeight() - 50) / 2 - 2, 50, 50 };
    takeLeft (dice, 12);
    auto rollColumn = takeLeft (dice, 120);
    rollSoundButton.setBounds (takeTop (rollColumn, 26));
    takeTop (rollColumn, 6);
    rollKitButton.setBounds (takeTop (rollColumn, 26));
    takeLeft (dice, 10);
    undoButton.setBounds (takeLeft (dice, 64).withY (dice.getY() + 16).withHeight (26));
    takeLeft (dice, 8);
    placeKnobs (dice, { "DICE_WILD" });

    auto humanize = addSection (row, row.getWidth(), "HUMANIZE", Palette::teal);
    placeKnobs (humanize, { "HUM_VEL", "HUM_PITCH", "HUM_TONE", "HUM_TIME" });

    // Row 4: KITS, one button per factory kit.
    takeTop (content, rowGap);
    row = takeTop (content, 60);
    auto kits = addSection (row, row.getWidth(), "KITS", Palette::orange);
    const int buttonCount = (int) kitButtons.size();
    // N buttons share the width with N - 1 gaps of 6 px; e.g. 906 px and 8 buttons give (906 - 48
    // + 6) / 8 = 108 px. jmax keeps an empty kit list from dividing by zero.
    const int buttonWidth = (kits.getWidth() - 6 * buttonCount + 6) / juce::jmax (buttonCount, 1);
    for (auto& button : kitButtons)
    {
        button->setBounds (takeLeft (kits, buttonWidth).withY (kits.getY() - 6).withHeight (26));
        takeLeft (kits, 6);
    }
}
