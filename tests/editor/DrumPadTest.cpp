/*
 * Drives the drum pads with synthetic mouse events. Their note messages are read back from the
 * processor's keyboard state, or the processor renders a block and its trigger counts are
 * compared. Pad snapshots taken at chosen flash levels check the rim colour and when the label
 * shows.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct PadEvent
{
    bool isNoteOn;
    int note, channel, velocity;
};

// The pad messages waiting in the keyboard state, taken as the processor takes them into a block.
std::vector<PadEvent> takePadMessages (juce::MidiKeyboardState& keyboardState)
{
    juce::MidiBuffer midi;
    // Passing true injects the events the pad queued through the keyboard state, so each press and
    // release comes out as one message.
    keyboardState.processNextMidiBuffer (midi, 0, blockSize, true);

    std::vector<PadEvent> events;
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        events.push_back ({ message.isNoteOn(), message.getNoteNumber(), message.getChannel(), (int) message.getVelocity() });
    }
    return events;
}

void renderBlock (VantrelAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

void prepareWithoutHumanize (VantrelAudioProcessor& processor)
{
    // All four humanize amounts go to zero before prepareToPlay, so the one-block checks below get
    // no random change in velocity, pitch, tone or timing.
    for (const auto* id : { "HUM_VEL", "HUM_PITCH", "HUM_TONE", "HUM_TIME" })
        processor.parameters.getParameter (id)->setValueNotifyingHost (0.0f);
    processor.prepareToPlay (sampleRate, blockSize);
}

juce::Image padImage (DrumPad& pad, float flash)
{
    // Flash is set directly and not animated, so each snapshot shows exactly the given level.
    pad.flash = flash;
    return snapshotOf (pad);
}

// Pixels of the pad's middle band (where its label stands) that differ clearly between two images.
int differingLabelPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    // A 12-row band about the vertical middle, 10 px in from each side. A pixel counts when its
    // colours differ by more than 25 in sum.
    for (int y = a.getHeight() / 2 - 6; y < a.getHeight() / 2 + 6; ++y)
        for (int x = 10; x < a.getWidth() - 10; ++x)
            count += colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 25 ? 1 : 0;
    return count;
}
} // namespace

TEST (DrumPad, PressAtTheTopAndTheBottomRowPlaysTheNoteWithTheVelocityOfItsHeight)
{
    EditorFixture fixture;
    auto& keyboardState = fixture.processor->keyboardState;
    auto& pad = fixture.editor->strips[kick]->pad;
    ASSERT_EQ (pad.getHeight(), 35);

    // A press at the top row, y 0, gives velocity 38 of 127, about 0.3. The press at the bottom
    // row, y 34 of a 35 px pad, gives 124, so velocity grows toward the bottom.
    pad.mouseDown (mouseEventAt (pad, 50, 0));
    pad.mouseUp (mouseEventAt (pad, 50, 0));
    auto events = takePadMessages (keyboardState);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[0].isNoteOn);
    EXPECT_EQ (events[0].note, 36);
    EXPECT_EQ (events[0].channel, 1);
    EXPECT_EQ (events[0].velocity, 38);
    EXPECT_FALSE (events[1].isNoteOn);
    EXPECT_EQ (events[1].note, 36);

    pad.mouseDown (mouseEventAt (pad, 50, 34));
    events = takePadMessages (keyboardState);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].velocity, 124);
    pad.mouseUp (mouseEventAt (pad, 50, 34));

    // For heights of 0 and 1, even a y beyond the pad keeps the velocity within 0.3 to 1.
    for (const int height : { 0, 1 })
    {
        EXPECT_GE (DrumPad::velocityAt (0, height), 0.3f);
        EXPECT_LE (DrumPad::velocityAt (5, height), 1.0f);
    }
}

TEST (DrumPad, EveryPadPlaysItsOwnDrumThroughProcessBlock)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    prepareWithoutHumanize (processor);
    const int padNotes[numDrums] { 36, 38, 39, 41, 45, 48, 37, 42, 46, 49, 54 };

    for (int drum = 0; drum < numDrums; ++drum)
    {
        SCOPED_TRACE (drumDisplayNames[drum]);
        auto& pad = fixture.editor->strips[(size_t) drum]->pad;
        EXPECT_EQ (pad.noteNumber, padNotes[drum]);
        EXPECT_EQ (pad.colour, instrumentColour (drum));

        // Counts are compared as differences, since earlier drums in the loop have already raised
        // theirs.
        std::array<int, numDrums> countsBefore {};
        for (int d = 0; d < numDrums; ++d)
            countsBefore[(size_t) d] = processor.triggerCounts[(size_t) d].load();

        pad.mouseDown (mouseEventAt (pad, 10, 17));
        // The block is rendered before mouseUp, so the note-on is taken into it while the pad is
        // still held.
        renderBlock (processor);
        pad.mouseUp (mouseEventAt (pad, 10, 17));

        for (int d = 0; d < numDrums; ++d)
            EXPECT_EQ (processor.triggerCounts[(size_t) d].load() - countsBefore[(size_t) d], d == drum ? 1 : 0) << d;
        EXPECT_GT (processor.drumBus.getMagnitude (drum, 0, blockSize), 0.01f) << "the drum sounds";
    }
}

TEST (DrumPad, APadHeldWhileTheWindowClosesReleasesItsNote)
{
    EditorFixture fixture;
    auto& pad = fixture.editor->strips[snare]->pad;
    pad.mouseDown (mouseEventAt (pad, 10, 10));
    ASSERT_TRUE (fixture.processor->keyboardState.isNoteOn (1, 38));

    // Destroying the editor alone must send the note-off, with no mouseUp.
    fixture.editor.reset();
    EXPECT_FALSE (fixture.processor->keyboardState.isNoteOn (1, 38));
}

TEST (DrumPad, FlashLightsTheRimAndHidesTheLabelWhileItIsStrong)
{
    EditorFixture fixture;
    auto& pad = fixture.editor->strips[clap]->pad;
    const auto pink = instrumentColour (clap);
    const juce::Colour quietRim (0xff4a4c52);

    // A pixel on the rim, halfway down the left edge.
    for (const auto& [flash, rim] : { std::pair { 1.0f, pink }, { 0.52f, pink }, { 0.4f, pink }, { 0.28f, quietRim }, { 0.0f, quietRim } })
        EXPECT_EQ (padImage (pad, flash).getPixelAt (1, 17), rim) << "flash " << flash;

    const auto centre = padImage (pad, 1.0f).getPixelAt (55, 13);
    EXPECT_LE (colourDistance (centre, juce::Colour (0xfffff3c4)), 9) << centre.toDisplayString (true);

    // The label band changes by more than 20 pixels across flash 0.5 but not at all between 0.51
    // and 0.53. The label therefore vanishes at about 0.5, while the small change in fill above it
    // stays under the 25 threshold.
    EXPECT_GT (differingLabelPixels (padImage (pad, 0.49f), padImage (pad, 0.51f)), 20) << "the label shows below 0.5";
    EXPECT_EQ (differingLabelPixels (padImage (pad, 0.51f), padImage (pad, 0.53f)), 0) << "and is hidden above";
}
