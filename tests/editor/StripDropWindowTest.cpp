/*
 * Drops files on the editor's drum strips, either directly or through the window's desktop peer,
 * and checks the processor state and the modal message box that each drop leaves. Helpers find the
 * one open alert, check its title, icon, text and single button, close it and wait for the modal
 * stack to empty, and aim desktop drag info at a pad's centre. A test that leaves a box open
 * closes it before the next drop, since openMessageBox finds a box only while it is the sole modal
 * component.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "EditorWindowFixture.h"
#include "support/TestHome.h"

// Drops that end in a message box, and drops delivered by the window as a desktop delivers them:
// these need an X display (suite EditorWindow, run under xvfb-run).

namespace
{
const juce::String cutNotice = "The file is longer than 3 seconds: only the first 3 seconds are used.";
const juce::String unreadable = "This file could not be read. Use a WAV, AIFF or FLAC file.";

// Gives nullptr when no modal is open, when several are open, or when the modal is not an
// AlertWindow.
juce::AlertWindow* openMessageBox()
{
    auto& modals = *juce::ModalComponentManager::getInstance();
    return modals.getNumModalComponents() == 1 ? dynamic_cast<juce::AlertWindow*> (modals.getModalComponent (0)) : nullptr;
}

// The description is the box title, a full stop and a space, then the message; the ASSERT_NE ends
// this helper early when no box is open, so the later checks are skipped.
void expectMessageBox (juce::MessageBoxIconType icon, const juce::String& message)
{
    auto* box = openMessageBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "VANTREL 52");
    EXPECT_EQ (box->getAlertType(), icon);
    EXPECT_EQ (box->getDescription(), "VANTREL 52. " + message);
    EXPECT_EQ (box->getNumButtons(), 1);
}

void answerMessageBox()
{
    if (auto* box = openMessageBox())
        box->triggerButtonClick ("OK");
    // The click closes the box through the message loop, so the wait is on the modal count
    // reaching zero rather than on the box.
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

float sampleModeOf (VantrelAudioProcessor& processor, int drum)
{
    auto* parameter = processor.parameters.getParameter (makeParamId (drum, "SMODE"));
    return parameter->convertFrom0to1 (parameter->getValue());
}

// A drag over the window's point, and the drop there, as the desktop delivers them to the window.
juce::ComponentPeer::DragInfo dragOf (const juce::File& file, juce::Point<int> position)
{
    juce::ComponentPeer::DragInfo info;
    info.files.add (file.getFullPathName());
    info.position = position;
    return info;
}

juce::Point<int> padCentreOf (VantrelAudioProcessorEditor& editor, int drum)
{
    auto& strip = *editor.strips[(size_t) drum];
    // Adds the strip's position to the pad's centre within the strip, giving the point the drags
    // carry as window coordinates.
    return strip.getPosition() + strip.pad.getBounds().getCentre();
}
} // namespace

TEST_F (EditorWindow, ALongDroppedFileIsCutFadedAndNoted)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    const auto fiveSeconds = writeSineWav ("five seconds.wav", 5.0);
    // The strip's handler is called directly and the sample is read straight afterwards, so this
    // path loads without waiting for a message.
    fixture.editor->strips[openHat]->filesDropped ({ fiveSeconds.getFullPathName() }, 10, 10);

    const auto sample = processor.getDrumSample (openHat);
    ASSERT_NE (sample, nullptr);
    // 132300 frames is 3 s at 44100 frames per second: the five-second file keeps only its first
    // three seconds, and its last frame ends the fade.
    ASSERT_EQ (sample->samples.size(), 132300u);
    EXPECT_EQ (sample->samples.back(), 0.0f) << "faded out";
    EXPECT_EQ (processor.selectedDrum.load(), openHat);
    EXPECT_EQ (sampleModeOf (processor, openHat), 1.0f);
    expectMessageBox (juce::MessageBoxIconType::InfoIcon, cutNotice);

    // Destroying the editor must close the open info box with it, so no answerMessageBox is needed
    // here.
    fixture.editor.reset();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the box closes with the window";
}

TEST_F (EditorWindow, AnUnreadableDroppedFileOnlyShowsTheWarning)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    auto& kickStrip = *fixture.editor->strips[kick];
    kickStrip.filesDropped ({ writeSineWav ("kept.wav", 1.0).getFullPathName() }, 10, 10);
    const auto kept = processor.getDrumSample (kick);
    ASSERT_NE (kept, nullptr);

    // A header claiming gigabytes and a missing file must both be refused the same way, leaving
    // the loaded kick sample in place.
    const juce::File unreadableFiles[] { writeWavClaimingGigabytes ("crafted.wav"),
                                         currentTestHome().getChildFile ("missing.wav") };
    for (const auto& file : unreadableFiles)
    {
        SCOPED_TRACE (file.getFileName());
        // Crash selected and kick mode 0 differ from what an accepted drop sets, so any change a
        // refused drop made would show.
        processor.selectedDrum = crash;
        auto* mode = processor.parameters.getParameter (makeParamId (kick, "SMODE"));
        mode->setValueNotifyingHost (0.0f);
        const auto changes = processor.sampleChangeCount.load();

        kickStrip.filesDropped ({ file.getFullPathName() }, 10, 10);
        EXPECT_EQ (processor.getDrumSample (kick), kept);
        EXPECT_EQ (processor.sampleChangeCount.load(), changes);
        EXPECT_EQ (processor.selectedDrum.load(), crash);
        EXPECT_EQ (sampleModeOf (processor, kick), 0.0f);
        expectMessageBox (juce::MessageBoxIconType::WarningIcon, unreadable);
        // Closing each box keeps a single modal open on the next pass, which openMessageBox needs.
        answerMessageBox();
    }
}

TEST_F (EditorWindow, DropsArriveAfterTheEventAndNotOnceTheWindowHasClosed)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    const auto file = writeSineWav ("clap.wav", 0.5);
    // Only a window on the desktop has a peer, and the peer's drag handlers are the path a desktop
    // drop takes.
    fixture.editor->addToDesktop (0);
    fixture.editor->setVisible (true);
    auto* peer = fixture.editor->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto onClap = dragOf (file, padCentreOf (*fixture.editor, clap));
    EXPECT_TRUE (peer->handleDragMove (onClap));
    EXPECT_TRUE (fixture.editor->strips[clap]->fileDragOver);
    peer->handleDragDrop (onClap);
    // The drop arrives as a queued message, so the sample appears only once messages are pumped,
    // and by then the highlight is cleared.
    EXPECT_EQ (processor.getDrumSample (clap), nullptr) << "the drop arrives as a message";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor.getDrumSample (clap) != nullptr; }));
    EXPECT_FALSE (fixture.editor->strips[clap]->fileDragOver);

    const auto onRim = dragOf (file, padCentreOf (*fixture.editor, rim));
    peer->handleDragMove (onRim);
    peer->handleDragDrop (onRim);
    // The rim drop is still queued when the editor is destroyed; the pending delivery must load
    // nothing, and the selection stays on clap from the first drop.
    fixture.editor.reset();
    dispatchPendingMessages();
    EXPECT_EQ (processor.getDrumSample (rim), nullptr);
    EXPECT_EQ (processor.selectedDrum.load(), clap);
}

TEST_F (EditorWindow, ADropRefusedBehindAnOpenMessageLeavesNoHighlight)
{
    EditorFixture fixture;
    auto& processor = *fixture.processor;
    fixture.editor->addToDesktop (0);
    fixture.editor->setVisible (true);
    auto* peer = fixture.editor->getPeer();
    ASSERT_NE (peer, nullptr);

    fixture.editor->strips[kick]->filesDropped ({ writeWavClaimingGigabytes ("crafted.wav").getFullPathName() }, 10, 10);
    ASSERT_NE (openMessageBox(), nullptr);

    const auto onSnare = dragOf (writeSineWav ("snare.wav", 0.5), padCentreOf (*fixture.editor, snare));
    peer->handleDragMove (onSnare);
    // With the warning open, the snare strip neither lights nor loads, even after pending messages
    // run.
    EXPECT_FALSE (fixture.editor->strips[snare]->fileDragOver);
    peer->handleDragDrop (onSnare);
    dispatchPendingMessages();
    EXPECT_EQ (processor.getDrumSample (snare), nullptr);
    EXPECT_FALSE (fixture.editor->strips[snare]->fileDragOver);

    answerMessageBox();
}
