/*
 * Checks the per-drum strip of the editor, built through an EditorFixture. The tests cover where
 * its controls sit at the 119 by 512 design size and that each knob, slider, toggle and box
 * follows and writes its own drum's parameter. They also cover how the filter buttons keep one
 * lit, what the header, badge, outline and drop highlight draw, which file drags the strip takes
 * and what a drop loads, and where a dragged control's value bubble lands. The helpers below look
 * parameters up by drum and suffix and check each binding from the host side first, then from the
 * control side.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/Palette.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// Parameters hold a 0 to 1 value; the controls show plain units, so comparisons with a control go
// through the parameter's own range.
float plainOf (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// Looks the parameter up under the id built from the drum index and the suffix, and puts that id
// into the failure message when the lookup finds nothing.
juce::RangedAudioParameter& parameterOf (VantrelAudioProcessor& processor, int drum, const char* suffix)
{
    auto* parameter = processor.parameters.getParameter (makeParamId (drum, suffix));
    EXPECT_NE (parameter, nullptr) << makeParamId (drum, suffix);
    return *parameter;
}

// A host write moves the slider, and moving the slider writes the parameter.
void expectSliderBound (juce::Slider& slider, juce::RangedAudioParameter& parameter, float normalised)
{
    // Host side: a normalised write must reach the slider, which shows the value in plain units.
    parameter.setValueNotifyingHost (normalised);
    EXPECT_NEAR (slider.getValue(), plainOf (parameter), 1.0e-4);
    // Control side: the slider is moved to the mirror image of the host's value, so the parameter
    // cannot pass by keeping what the host wrote. For example, 0.1 from the host becomes the plain
    // value of 0.9 here, and the parameter must then read about 0.9. The looser tolerance allows
    // for the round trip through plain units.
    slider.setValue (parameter.convertFrom0to1 (1.0f - normalised), juce::sendNotificationSync);
    EXPECT_NEAR (parameter.getValue(), 1.0f - normalised, 1.0e-3);
}

// Host writes of 1 and then 0 must switch the button on and off. Clicking it on must write exactly
// 1, and the last call leaves both the button and the parameter off again.
void expectToggleBound (juce::Button& button, juce::RangedAudioParameter& parameter)
{
    for (const float value : { 1.0f, 0.0f })
    {
        parameter.setValueNotifyingHost (value);
        EXPECT_EQ (button.getToggleState(), value > 0.5f);
    }
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter.getValue(), 1.0f);
    button.setToggleState (false, juce::sendNotificationSync);
}

// The box must list exactly the given texts in order, with item index equal to the parameter's
// plain value. Writing the last index from the host selects the last item; for the outputs that is
// index 11, "OUT 12". Picking index 1 in the box must then write a plain value of 1.
void expectComboBound (juce::ComboBox& box, juce::RangedAudioParameter& parameter, const juce::StringArray& items)
{
    ASSERT_EQ (box.getNumItems(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (box.getItemText (i), items[i]);

    const int last = items.size() - 1;
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) last));
    EXPECT_EQ (box.getSelectedItemIndex(), last);
    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (parameter), 1.0f);
}

// Collects the texts of the filter buttons that are toggled on. The tests expect exactly one entry
// whenever the filter type is set.
std::vector<juce::String> filterButtonsLit (InstrumentStrip& strip)
{
    std::vector<juce::String> lit;
    for (auto& button : strip.filterButtons)
        if (button.getToggleState())
            lit.push_back (button.getButtonText());
    return lit;
}

// Counts the begin and end notifications of change gestures and ignores value changes. This lets a
// test tell a click that writes the parameter from one that writes nothing.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0;
};

// triggerClick only posts the click as a message. Dispatching the pending messages runs it, so the
// checks that follow see its effect.
void clickAndDispatch (juce::Button& button)
{
    button.triggerClick();
    dispatchPendingMessages();
}

// The file-drag callbacks take full path names in a StringArray, so the test files are turned into
// that form.
juce::StringArray pathsOf (std::initializer_list<juce::File> files)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());
    return paths;
}

// Plain SMODE value: 0 is Synth with no badge, 1 is Synth + Sample (the SMP badge), 2 is Sample
// only (the ONLY badge).
float sampleModeOf (VantrelAudioProcessor& processor, int drum)
{
    return plainOf (parameterOf (processor, drum, "SMODE"));
}

void setSampleMode (VantrelAudioProcessor& processor, int drum, float mode)
{
    auto& parameter = parameterOf (processor, drum, "SMODE");
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (mode));
}
} // namespace

// Pins every control's bounds at the design size, then shrinks the strip to check that no layout
// step goes negative.
TEST (InstrumentStrip, LaysOutItsControlsAtTheDesignSize)
{
    EditorFixture fixture;
    auto& strip = *fixture.editor->strips[kick];
    ASSERT_EQ (strip.getBounds().getWidth(), 119);
    ASSERT_EQ (strip.getBounds().getHeight(), 512);

    // The nine knobs in order TUNE, DECAY, P3, P4, CUTOFF, RESO, PAN, REV and DLY. The first six
    // sit as pairs in two columns at y 50, 104 and 208, and the last three are smaller (35 by 34)
    // and sit in one row at y 278.
    const Rect knobBounds[] { { 9, 50, 45, 41 }, { 64, 50, 46, 41 }, { 9, 104, 45, 41 }, { 64, 104, 46, 41 },
                              { 9, 208, 45, 41 }, { 64, 208, 46, 41 }, { 5, 278, 35, 34 }, { 42, 278, 35, 34 },
                              { 79, 278, 35, 34 } };
    ASSERT_EQ (strip.knobs.size(), std::size (knobBounds));
    for (size_t k = 0; k < strip.knobs.size(); ++k)
        EXPECT_EQ (strip.knobs[k].slider->getBounds(), knobBounds[k]) << strip.knobs[k].label;

    // Each bound is paired with a name so that a failing check says which control moved. The order
    // must match the expected rectangles that follow.
    const std::pair<const char*, Rect> others[] {
        { "MODEL", strip.modelBox.getBounds() }, { "LP", strip.filterButtons[0].getBounds() },
        { "HP", strip.filterButtons[1].getBounds() }, { "BP", strip.filterButtons[2].getBounds() },
        { "filter area", strip.filterArea }, { "mix area", strip.mixArea }, { "LEVEL", strip.levelSlider.getBounds() },
        { "M", strip.muteButton.getBounds() }, { "S", strip.soloButton.getBounds() }, { "OUT", strip.outputBox.getBounds() },
        { "SAVE", strip.saveSoundButton.getBounds() }, { "LOAD", strip.loadSoundButton.getBounds() },
        { "pad", strip.pad.getBounds() },
    };
    const Rect expected[] { { 4, 26, 111, 20 }, { 9, 178, 32, 28 }, { 43, 178, 32, 28 }, { 77, 178, 32, 28 },
                            { 0, 162, 119, 100 }, { 0, 262, 119, 62 }, { 16, 326, 30, 70 }, { 71, 332, 32, 34 },
                            { 71, 370, 32, 34 }, { 4, 416, 111, 22 }, { 4, 443, 53, 22 }, { 61, 443, 54, 22 },
                            { 4, 471, 111, 35 } };
    for (size_t i = 0; i < std::size (others); ++i)
        EXPECT_EQ (others[i].second, expected[i]) << others[i].first;

    // Sizes far below the design size, down to 3 by 3, must still leave every child with a width
    // and height of zero or more.
    for (const auto size : { Rect (0, 0, 30, 512), Rect (0, 0, 119, 100), Rect (0, 0, 3, 3) })
    {
        strip.setBounds (size);
        for (auto* child : strip.getChildren())
            EXPECT_FALSE (child->getWidth() < 0 || child->getHeight() < 0) << size.toString();
    }
}

TEST (InstrumentStrip, EveryControlIsBoundToItsOwnDrumsParameterBothWays)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    const char* const knobSuffixes[] { "TUNE", "DECAY", "P3", "P4", "CUTOFF", "RESO", "PAN", "REV", "DLY" };

    for (int drum = 0; drum < numDrums; ++drum)
    {
        SCOPED_TRACE (drumDisplayNames[drum]);
        auto& strip = *fixture.editor->strips[(size_t) drum];
        const auto colour = instrumentColour (drum);
        // Drum 0 gets 0.1, drum 1 gets 0.15 and so on, so a strip that reads a neighbouring drum's
        // parameter sees a different number.
        const auto value = 0.1f + 0.05f * (float) drum;   // a different value per drum

        const juce::String labels[] { "TUNE", "DECAY", p3DisplayNames[drum], p4DisplayNames[drum], "CUTOFF", "RESO",
                                      "PAN", "REV", "DLY" };
        // The six sound knobs take the drum's own colour; PAN, REV and DLY take grey, pink and
        // teal whatever the drum.
        const juce::Colour fills[] { colour, colour, colour, colour, colour, colour, Palette::grey, Palette::pink,
                                     Palette::teal };
        ASSERT_EQ (strip.knobs.size(), std::size (knobSuffixes));
        for (size_t k = 0; k < strip.knobs.size(); ++k)
        {
            SCOPED_TRACE (knobSuffixes[k]);
            auto& knob = *strip.knobs[k].slider;
            auto& parameter = parameterOf (processor, drum, knobSuffixes[k]);
            EXPECT_EQ (strip.knobs[k].label, labels[k]);
            EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId), fills[k]);
            // Only the three small knobs (index 6 and up) carry the name "small"; the others have
            // an empty name.
            EXPECT_EQ (knob.getName(), k >= 6 ? "small" : "");
            // The tooltip is the parameter's full name plus the double-click hint. For the kick's
            // first knob that gives "KICK Tune (st) (double-click: default)", as checked at the
            // end.
            EXPECT_EQ (knob.getTooltip(), parameter.getName (64) + " (double-click: default)");
            EXPECT_NEAR (knob.getDoubleClickReturnValue(), parameter.convertFrom0to1 (parameter.getDefaultValue()), 1.0e-5);
            expectSliderBound (knob, parameter, value);
        }

        expectSliderBound (strip.levelSlider, parameterOf (processor, drum, "LEVEL"), value);
        // LEVEL is checked on its own: a double-click sets it to a plain 0.8.
        EXPECT_NEAR (strip.levelSlider.getDoubleClickReturnValue(), 0.8, 1.0e-6);
        expectToggleBound (strip.muteButton, parameterOf (processor, drum, "MUTE"));
        expectToggleBound (strip.soloButton, parameterOf (processor, drum, "SOLO"));
        expectComboBound (strip.modelBox, parameterOf (processor, drum, "MODEL"), getModelNames (drum));
        expectComboBound (strip.outputBox, parameterOf (processor, drum, "OUT"), getOutputChoiceNames());

        auto& filterType = parameterOf (processor, drum, "FTYPE");
        // The order 2, 0, 1 makes each step change the filter type, so each step must move the
        // light to the button at that index and leave no other lit.
        for (const int type : { 2, 0, 1 })
        {
            filterType.setValueNotifyingHost (filterType.convertTo0to1 ((float) type));
            EXPECT_EQ (filterButtonsLit (strip), std::vector<juce::String> { strip.filterButtons[type].getButtonText() });
        }
    }
    EXPECT_EQ (getOutputChoiceNames()[0], "MAIN");
    EXPECT_EQ (getOutputChoiceNames()[11], "OUT 12");
    EXPECT_EQ (fixture.editor->strips[kick]->knobs[0].slider->getTooltip(), "KICK Tune (st) (double-click: default)");
}

// Indices above the last drum, whether just past it (11) or far past it (1000), become tambourine,
// and -1 becomes kick. The pad's note follows the clamped drum: 36 for kick, 54 for tambourine.
TEST (InstrumentStrip, ADrumIndexOutsideTheTablesIsTakenAsTheNearestDrum)
{
    EditorFixture fixture;
    for (const auto& [given, drum] : { std::pair { 11, tambourine }, { 1000, tambourine }, { -1, kick } })
    {
        InstrumentStrip strip (*fixture.processor, given, Palette::grey);
        EXPECT_EQ (strip.drumIndex, drum) << given;
        EXPECT_EQ (strip.pad.noteNumber, drum == kick ? 36 : 54) << given;
    }
}

TEST (InstrumentStrip, ClickingAFilterButtonSetsTheTypeOnceAndTheLitOneStaysLit)
{
    EditorFixture fixture;
    auto& strip = *fixture.editor->strips[rim];
    auto& filterType = parameterOf (*fixture.processor, rim, "FTYPE");
    // A local listener; it is removed at the end of the test because it is destroyed before the
    // fixture's processor.
    GestureCounter gestures;
    filterType.addListener (&gestures);

    filterType.setValueNotifyingHost (filterType.convertTo0to1 (1.0f));
    EXPECT_EQ (filterButtonsLit (strip), std::vector<juce::String> { "HP" });

    // Clicking the button that is already lit must neither unlight it nor write the parameter, so
    // no gesture begins.
    clickAndDispatch (strip.filterButtons[1]);
    EXPECT_EQ (filterButtonsLit (strip), std::vector<juce::String> { "HP" }) << "clicking the lit button keeps it lit";
    EXPECT_EQ (plainOf (filterType), 1.0f);
    EXPECT_EQ (gestures.begins, 0);

    // Clicking another button writes the new type once, wrapped in exactly one begin and end
    // gesture.
    clickAndDispatch (strip.filterButtons[2]);
    EXPECT_EQ (filterButtonsLit (strip), std::vector<juce::String> { "BP" });
    EXPECT_EQ (plainOf (filterType), 2.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    filterType.removeListener (&gestures);
}

TEST (InstrumentStrip, AClickOnTheNameHeaderSelectsTheDrum)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& closedHatStrip = *fixture.editor->strips[closedHat];
    auto& tomStrip = *fixture.editor->strips[lowTom];

    // At x 60, row 23 still lies in the name header and selects the drum, while row 24 below it
    // leaves the selection as it was.
    closedHatStrip.mouseDown (mouseEventAt (closedHatStrip, 60, 23));
    EXPECT_EQ (processor.selectedDrum.load(), closedHat);
    tomStrip.mouseDown (mouseEventAt (tomStrip, 60, 24));
    EXPECT_EQ (processor.selectedDrum.load(), closedHat) << "below the header the strip's surface does nothing";
    tomStrip.mouseDown (mouseEventAt (tomStrip, 5, 0));
    EXPECT_EQ (processor.selectedDrum.load(), lowTom);
}

TEST (InstrumentStrip, BadgeOutlineAndDropHighlightAreDrawn)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& strip = *fixture.editor->strips[kick];
    const auto red = instrumentColour (kick);
    // The corner of the strip where the SMP or ONLY badge is drawn.
    auto badgeImage = [&strip] { return strip.createComponentSnapshot ({ 81, 8, 34, 13 }, true, 1.0f); };

    strip.updateSampleMode();
    EXPECT_EQ (strip.sampleMode, 0);
    // Pixel (82, 14) lies inside the badge area; in Synth mode it shows the plain box colour.
    EXPECT_EQ (snapshotOf (strip).getPixelAt (82, 14), Palette::box) << "no badge in Synth";

    setSampleMode (processor, kick, 1.0f);
    strip.updateSampleMode();
    EXPECT_EQ (strip.sampleMode, 1);
    EXPECT_EQ (snapshotOf (strip).getPixelAt (82, 14), red);
    const auto smp = badgeImage();

    setSampleMode (processor, kick, 2.0f);
    strip.updateSampleMode();
    EXPECT_EQ (strip.sampleMode, 2);
    const auto only = badgeImage();
    // Counts the pixels that differ between the SMP and ONLY badge images. More than 10 means the
    // two badges draw different text, not just the same fill.
    int differing = 0;
    for (int y = 0; y < smp.getHeight(); ++y)
        for (int x = 0; x < smp.getWidth(); ++x)
            differing += smp.getPixelAt (x, y) != only.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 10) << "SMP and ONLY read differently";

    // The outline at the left edge uses the outline colour normally and turns to the drum's colour
    // while the strip is selected.
    EXPECT_EQ (snapshotOf (strip).getPixelAt (0, 300), Palette::outline);
    strip.selected = true;
    EXPECT_EQ (snapshotOf (strip).getPixelAt (0, 300), red);
    strip.selected = false;

    // Even an empty file list sets the drag highlight on entry.
    strip.fileDragEnter ({}, 50, 50);
    EXPECT_TRUE (strip.fileDragOver);
    const auto highlighted = snapshotOf (strip).getPixelAt (60, 48);   // between MODEL and the knobs
    // The highlight is the drum colour at alpha 0x40 laid over the box colour, measured at a point
    // between the MODEL box (y 26 to 46) and the first knobs (y 50). It is allowed a colour
    // distance of 3 for rounding.
    EXPECT_LE (colourDistance (highlighted, Palette::box.overlaidWith (red.withAlpha ((juce::uint8) 0x40))), 3)
        << highlighted.toDisplayString (true);
    strip.fileDragExit ({});
    EXPECT_FALSE (strip.fileDragOver);
    EXPECT_EQ (snapshotOf (strip).getPixelAt (60, 48), Palette::box);
}

// Checks every drum's name in all three sample modes, so the badge never squeezes the name or sits
// against it.
TEST (InstrumentStrip, WithABadgeShownEveryDrumsNameStaysWholeBesideIt)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    for (int drum = 0; drum < numDrums; ++drum)
    {
        auto& strip = *fixture.editor->strips[(size_t) drum];
        for (const float mode : { 0.0f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (drumDisplayNames[drum]) + " in mode " + juce::String (mode));
            setSampleMode (processor, drum, mode);
            strip.updateSampleMode();

            // The name laid out as drawText lays it out: every letter, no ellipsis.
            const auto area = strip.nameArea();
            juce::GlyphArrangement glyphs;
            // With the ellipsis flag set, a name too wide for the area would be cut and given
            // "...", and the letters collected below would then differ from the name.
            glyphs.addCurtailedLineOfText (InstrumentStrip::nameFont(), drumDisplayNames[drum], 0.0f, 0.0f,
                                           area.getWidth(), true);
            glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Justification::centred);
            juce::String shown;
            for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
                shown << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
            EXPECT_EQ (shown, drumDisplayNames[drum]);

            const auto text = glyphs.getBoundingBox (0, -1, true);
            EXPECT_TRUE (area.contains (text)) << text.toString() << " in " << area.toString();
            // A name that touches the badge reads as one word with it.
            constexpr float clearance = 4.0f;
            // In Synth mode no badge is drawn, so the clearance applies only in modes 1 and 2.
            if (mode > 0.0f)
            {
                EXPECT_LE (text.getRight() + clearance, strip.badgeArea().getX()) << text.toString();
            }
        }
    }
}

TEST (InstrumentStrip, ADragBehindAnOpenDialogLeavesNoHighlight)
{
    EditorFixture fixture;
    auto& strip = *fixture.editor->strips[snare];
    juce::Component dialog;
    // While any component is modal, a drag entering the strip must not light it. Once the modal
    // state ends, the same drag does light it.
    dialog.enterModalState (false);

    strip.fileDragEnter ({ "/tmp/a.wav" }, 50, 50);
    EXPECT_FALSE (strip.fileDragOver);

    dialog.exitModalState (0);
    strip.fileDragEnter ({ "/tmp/a.wav" }, 50, 50);
    EXPECT_TRUE (strip.fileDragOver);
}

TEST (InstrumentStrip, TakesOnlyDragsThatHoldAWavAiffOrFlacFile)
{
    EditorFixture fixture;
    auto& strip = *fixture.editor->strips[kick];
    // Extensions match in any case, and aif, aiff, wav and flac are taken. One sample file
    // anywhere in the list is enough. A path whose last part has no sample extension is refused
    // even if a folder on the way is named ".wav", and so is "a.wav.txt". Empty lists and mp3
    // files are refused too.
    const std::pair<juce::StringArray, bool> cases[] {
        { { "/t/a.WAV" }, true },  { { "/t/a.aif" }, true },          { { "/t/a.aiff" }, true },
        { { "/t/a.FLAC" }, true }, { { "/t/x.txt", "/t/b.wav" }, true }, { { "/t/a.txt" }, false },
        { { "/t/noext" }, false }, { { "/t/dir.wav/x" }, false },     { { "/t/a.wav.txt" }, false },
        { {}, false },             { { "/t/a.mp3" }, false },
    };
    for (const auto& [files, interested] : cases)
        EXPECT_EQ (strip.isInterestedInFileDrag (files), interested) << files.joinIntoString (", ");
}

TEST (InstrumentStrip, ADroppedFileBecomesTheDrumsSampleAndSelectsIt)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& clapStrip = *fixture.editor->strips[clap];
    ASSERT_EQ (sampleModeOf (processor, clap), 0.0f);
    const auto changesBefore = processor.sampleChangeCount.load();

    // Two seconds of sine become 88200 frames, which is 44100 frames per second.
    const auto twoSeconds = writeSineWav ("two seconds.wav", 2.0);
    clapStrip.fileDragEnter (pathsOf ({ twoSeconds }), 10, 10);
    clapStrip.filesDropped (pathsOf ({ twoSeconds }), 10, 10);

    const auto sample = processor.getDrumSample (clap);
    ASSERT_NE (sample, nullptr);
    // The sample takes the file's name without its extension.
    EXPECT_EQ (sample->name, "two seconds");
    EXPECT_EQ (sample->samples.size(), 88200u);
    EXPECT_EQ (processor.selectedDrum.load(), clap);
    // Mode 0 (Synth) becomes 1 (Synth + Sample) when a sample arrives.
    EXPECT_EQ (sampleModeOf (processor, clap), 1.0f) << "Synth + Sample";
    EXPECT_EQ (processor.sampleChangeCount.load(), changesBefore + 1);
    EXPECT_FALSE (clapStrip.fileDragOver);
    // A successful drop shows no modal message box.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no message";
    for (int drum = 0; drum < numDrums; ++drum)
        EXPECT_EQ (processor.getDrumSample (drum) != nullptr, drum == clap) << drum;
}

TEST (InstrumentStrip, OfSeveralDroppedFilesOnlyTheFirstSampleFileLoads)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& tambStrip = *fixture.editor->strips[tambourine];
    setSampleMode (processor, tambourine, 2.0f);

    // Every one of them is a readable WAV: only the names decide.
    const auto a = writeSineWav ("a.txt", 0.5);
    const auto b = writeSineWav ("b.WAV", 0.5);
    const auto c = writeSineWav ("c.flac", 0.5);
    tambStrip.filesDropped (pathsOf ({ a, b, c }), 10, 10);

    const auto sample = processor.getDrumSample (tambourine);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, "b");
    // A drum already in mode 2 stays in mode 2; a drop does not lower it to Synth + Sample.
    EXPECT_EQ (sampleModeOf (processor, tambourine), 2.0f) << "Sample only stays";
    EXPECT_EQ (processor.selectedDrum.load(), tambourine);
}

TEST (InstrumentStrip, ADraggedControlsBubbleShowsItsWholeTextInsideTheWindow)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = *fixture.processor;

    // The outermost controls of the first and the last strip, where a bubble centred on its control
    // reaches past the strip. The texts keep the parameters' own form, seven decimals.
    // knob: the index in the strip's knobs, -1 for LEVEL.
    struct Case
    {
        int drum;
        const char* suffix;
        int knob;
        float value;
        const char* text;
    };
    const Case cases[] {
        { kick, "TUNE", 0, -11.5f, "-11.5000000" },         { kick, "P3", 2, 0.25f, "0.2500000" },
        { kick, "CUTOFF", 4, 20000.0f, "20000.0000000" },   { kick, "PAN", 6, -0.5f, "-0.5000000" },
        { kick, "LEVEL", -1, 0.75f, "0.7500000" },          { tambourine, "DECAY", 1, 0.25f, "0.2500000" },
        { tambourine, "P4", 3, 0.75f, "0.7500000" },        { tambourine, "RESO", 5, 0.5f, "0.5000000" },
        { tambourine, "DLY", 8, 0.25f, "0.2500000" },       { tambourine, "LEVEL", -1, 0.5f, "0.5000000" },
    };

    // The host writes the value, the slider's text must match the parameter's seven-decimal form,
    // and a mouse-down in the slider's centre opens its value bubble.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (makeParamId (c.drum, c.suffix));
        auto& strip = *editor.strips[(size_t) c.drum];
        auto& parameter = parameterOf (processor, c.drum, c.suffix);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (c.value));

        // A knob index of -1 selects the LEVEL slider instead of a knob.
        auto& slider = c.knob >= 0 ? *strip.knobs[(size_t) c.knob].slider : strip.levelSlider;
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), c.text);

        const auto centre = slider.getLocalBounds().getCentre();
        slider.mouseDown (mouseEventAt (slider, centre.x, centre.y));
        auto* bubble = slider.getCurrentPopupDisplay();
        ASSERT_NE (bubble, nullptr);
        auto* parent = bubble->getParentComponent();
        ASSERT_NE (parent, nullptr);

        // Nothing of the bubble is cut by the component it is shown in, and it lies inside the window.
        EXPECT_TRUE (parent->getLocalBounds().contains (bubble->getBounds()))
            << bubble->getBounds().toString() << " in " << parent->getLocalBounds().toString();
        EXPECT_TRUE (editor.getLocalBounds().contains (editor.getLocalArea (parent, bubble->getBounds())));
        const auto font = slider.getLookAndFeel().getSliderPopupFont (slider);
        // The bubble must be at least as wide as its text in the popup font, so no digits are cut.
        EXPECT_GE (bubble->getWidth(), font.getStringWidth (c.text));

        // Ends the drag so the next case starts with no bubble open and no drag under way.
        slider.mouseUp (mouseEventAt (slider, centre.x, centre.y));
    }
}
