/*
 * Lays out and paints an InstrumentStrip. resized cuts the content area from the top down, each
 * takeTop or takeLeft slice going to a control or left empty as a gap, and records filterArea and
 * mixArea. paint then draws the frame, header, badge, drop tint, the two box titles over those
 * recorded areas and the labels under the placed sliders, so it relies on resized having run
 * first. nameArea and badgeArea let other code measure the header exactly as paint draws it.
 */
#include "editor/InstrumentStrip.h"

#include "editor/ControlLabel.h"
#include "editor/LayoutTakes.h"
#include "editor/Palette.h"

namespace
{
// This is the margin at each side of the strip; FILTER and MIX are widened back by it, so their
// separator lines span almost the full strip.
constexpr int sideInset = 4;
// One row of two knobs, including the 13 px left for their labels.
constexpr int knobRowHeight = 54;
constexpr int knobLabelHeight = 13;
constexpr int boxTitleHeight = 16;

const juce::Colour separatorGrey { 0xff33353a };
const juce::Colour captionGrey { 0xff8a8c91 };
const juce::Colour levelLabelColour { 0xffd8d6d0 };

juce::Font boldFont (float height)
{
    return juce::Font (height, juce::Font::bold);
}

// Two knobs side by side: the left cell is half the row, the right one the rest; each knob is 5 px
// in at both sides, with the 13 px under it left for its painted label.
void placeKnobRow (juce::Rectangle<int> row, juce::Slider& left, juce::Slider& right)
{
    // The knob is the row height, capped at 54, less 13 and never negative. A 54 px row gives 41
    // px knobs, and a 10 px row gives 0.
    const int knobHeight = juce::jmax (0, juce::jmin (row.getHeight(), knobRowHeight) - knobLabelHeight);
    auto placeIn = [knobHeight] (juce::Rectangle<int> cell, juce::Slider& knob)
    {
        knob.setBounds (cell.getX() + 5, cell.getY(), juce::jmax (0, cell.getWidth() - 10), knobHeight);
    };
    // With an odd width the right cell gets the extra pixel: 75 px splits into 37 and 38.
    placeIn (takeLeft (row, row.getWidth() / 2), left);
    placeIn (row, right);
}

// The box's title and the separator line above it.
void drawBoxTitle (juce::Graphics& g, juce::Rectangle<int> r, const char* title)
{
    g.setColour (separatorGrey);
    // The separator is 1 px high, inset 4 px at each end.
    g.fillRect (r.getX() + 4, r.getY(), r.getWidth() - 8, 1);
    g.setColour (captionGrey);
    g.setFont (boldFont (8.5f));
    g.drawText (title, juce::Rectangle<float> ((float) r.getX(), (float) r.getY() + 2.0f, (float) r.getWidth(), 14.0f),
                juce::Justification::centred, true);
}
} // namespace

void InstrumentStrip::resized()
{
    // The content area lies between the side insets; a strip narrower than 8 px gets zero width,
    // not a negative one.
    auto area = juce::Rectangle<int> (sideInset, 0, juce::jmax (0, getWidth() - 2 * sideInset), getHeight());
    const int contentWidth = area.getWidth();
    // Knobs are reached by index, so this depends on the order in which the constructor calls
    // addKnob.
    auto slider = [this] (size_t k) -> juce::Slider& { return *knobs[k].slider; };

    // The top 26 px hold the header that paint draws: the colour bar, the name and the badge.
    takeTop (area, 26);
    modelBox.setBounds (takeTop (area, 20));
    takeTop (area, 4);
    placeKnobRow (takeTop (area, knobRowHeight), slider (0), slider (1));
    placeKnobRow (takeTop (area, knobRowHeight), slider (2), slider (3));
    takeTop (area, 4);

    // FILTER is 100 px: a 16 px title, 28 px of buttons, a 2 px gap and the 54 px left for CUTOFF
    // and RESO.
    auto filterBox = takeTop (area, 100);
    filterArea = filterBox.expanded (sideInset, 0);
    takeTop (filterBox, boxTitleHeight);
    auto buttonRow = takeTop (filterBox, 28);
    // Each button cell is a third of the width, capped at 34, and the row is centred. At a content
    // width of 120 the cells are 34 px and 9 px are skipped on the left.
    const int buttonCell = juce::jmin (contentWidth / 3, 34);
    takeLeft (buttonRow, (contentWidth - 3 * buttonCell) / 2);
    for (auto& button : filterButtons)
    {
        const auto cell = takeLeft (buttonRow, buttonCell);
        button.setBounds (cell.getX() + 1, cell.getY(), juce::jmax (0, cell.getWidth() - 2), cell.getHeight());
    }
    takeTop (filterBox, 2);
    placeKnobRow (filterBox, slider (4), slider (5));

    // MIX is 62 px: a 16 px title, then a 34 px row of three knobs, each a third of the width less
    // 1 px per side, leaving 12 px below.
    auto mixBox = takeTop (area, 62);
    mixArea = mixBox.expanded (sideInset, 0);
    takeTop (mixBox, boxTitleHeight);
    auto mixCells = takeTop (mixBox, 34);
    for (size_t k = 6; k < 9; ++k)
        slider (k).setBounds (takeLeft (mixCells, contentWidth / 3).reduced (1, 0));

    // In this 88 px block, LEVEL sits on the left half with 14 px under it for its painted
    // caption. M and S, 34 px each with a 4 px gap, are centred in the right half.
    auto levelBlock = takeTop (area, 88);
    auto levelHalf = takeLeft (levelBlock, contentWidth / 2);
    const auto sliderArea = levelHalf.withTrimmedBottom (juce::jmin (14, levelHalf.getHeight()));
    levelSlider.setBounds (sliderArea.withSizeKeepingCentre (juce::jmin (30, sliderArea.getWidth()),
                                                             juce::jmin (70, sliderArea.getHeight())));
    auto togglePair = levelBlock.withSizeKeepingCentre (juce::jmin (32, levelBlock.getWidth()),
                                                        juce::jmin (72, levelBlock.getHeight()));
    muteButton.setBounds (takeTop (togglePair, 34));
    takeTop (togglePair, 4);
    soloButton.setBounds (takeTop (togglePair, 34));

    takeTop (area, 4);
    outputBox.setBounds (takeTop (area, 22));
    takeTop (area, 5);
    auto buttonsRow = takeTop (area, 22);
    saveSoundButton.setBounds (takeLeft (buttonsRow, contentWidth / 2).withTrimmedRight (2));
    loadSoundButton.setBounds (buttonsRow.withTrimmedLeft (2));
    takeTop (area, 6);
    // The pad gets at most 50 px and leaves 6 px under it when the strip is shorter.
    pad.setBounds (takeTop (area, juce::jmin (50, area.getHeight() - 6)));
}

juce::Font InstrumentStrip::nameFont()
{
    return boldFont (12.5f);
}

juce::Rectangle<float> InstrumentStrip::badgeArea() const
{
    // The badge is 34 by 13 px, its right side 4 px in from the strip's right edge, on the name's
    // row.
    return { (float) getWidth() - 38.0f, 8.0f, 34.0f, 13.0f };
}

juce::Rectangle<float> InstrumentStrip::nameArea() const
{
    // With a badge the name is centred in the room left of it, so the badge covers no letter.
    const float right = sampleMode > 0 ? badgeArea().getX() : (float) getWidth();
    // The width is clamped so that a strip under 38 px, where the badge's x goes negative, gives
    // an empty name area rather than a negative one.
    return { 0.0f, 8.0f, juce::jmax (0.0f, right), 16.0f };
}

void InstrumentStrip::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // Drawing order sets what covers what: the fill, frame, 5 px colour bar, name and badge come
    // first, then the drop tint over them, then box titles and labels on top of the tint.
    g.setColour (Palette::box);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 3.0f);
    // A selected strip is framed in its drum colour at 2 px, any other in the outline colour at 1
    // px; the 0.5 px offset keeps the thin line on whole pixels.
    g.setColour (selected ? colour : Palette::outline);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 3.0f,
                            selected ? 2.0f : 1.0f);
    g.setColour (colour);
    g.fillRect (0.0f, 0.0f, width, 5.0f);

    g.setColour (Palette::text);
    g.setFont (nameFont());
    g.drawText (drumDisplayNames[drumIndex], nameArea(), juce::Justification::centred, true);

    // Any positive sample mode shows the badge. Mode 2 reads ONLY and every other positive mode
    // reads SMP.
    if (sampleMode > 0)
    {
        const auto badge = badgeArea();
        g.setColour (colour);
        g.fillRoundedRectangle (badge, 3.0f);
        g.setColour (Palette::black);
        g.setFont (boldFont (8.5f));
        g.drawText (sampleMode == 2 ? "ONLY" : "SMP", badge, juce::Justification::centred, true);
    }

    if (fileDragOver)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, 3.0f);
        g.setColour (Palette::text);
        g.setFont (boldFont (11.0f));
        // The text is fitted inside the strip less 10 px on each side, on at most two lines.
        g.drawFittedText ("Drop the sample here",
                          juce::Rectangle<int> (10, 10, juce::jmax (getWidth() - 20, 0), juce::jmax (getHeight() - 20, 0)),
                          juce::Justification::centred, 2);
    }

    drawBoxTitle (g, filterArea, "FILTER");
    drawBoxTitle (g, mixArea, "MIX");

    for (const auto& knob : knobs)
        drawControlLabel (g, *knob.slider, knob.label);

    g.setColour (levelLabelColour);
    g.setFont (boldFont (9.0f));
    // The caption is placed from the slider's bounds, 1 px below it and 10 px wider on each side,
    // so it follows wherever resized put the slider.
    g.drawText ("LEVEL",
                juce::Rectangle<float> ((float) levelSlider.getX() - 10.0f, (float) levelSlider.getBottom() + 1.0f,
                                        (float) levelSlider.getWidth() + 20.0f, 12.0f),
                juce::Justification::centred, true);
}
