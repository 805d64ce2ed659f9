#include "EditorTestSupport.h"
#include "EditorWindowFixture.h"
#include "XPointerForTests.h"
#include "support/HostRunner.h"
#include "support/TestHome.h"

TEST_F (EditorWindow, DialogsCloseWithTheEditorThatOpenedThem)
{
    EditorFixture fixture;
    juce::Component::SafePointer<juce::Component> editorSeen (fixture.editor.get());
    int result = -1;
    bool editorAliveInCallback = true;

    auto* dialog = new juce::AlertWindow ("Save Kit", "Give your kit a name and choose a pack.",
                                          juce::MessageBoxIconType::NoIcon, fixture.editor.get());
    dialog->addButton ("Save", 1);
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([&, editorSeen] (int r)
                                                                        {
                                                                            result = r;
                                                                            editorAliveInCallback = editorSeen != nullptr;
                                                                        }),
                             true);
    fixture.editor->dialogs.keep (*dialog);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    fixture.editor.reset();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return result != -1; }));
    EXPECT_EQ (result, 0);
    EXPECT_FALSE (editorAliveInCallback);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);

    fixture.editor.reset (dynamic_cast<VantrelAudioProcessorEditor*> (fixture.processor->createEditor()));
    EXPECT_FALSE (fixture.editor->saveKitButton.isCurrentlyBlockedByAnotherModalComponent());
}

TEST_F (EditorWindow, HostShowsThePluginsOwnEditorAndItsScreenshotMatchesTheSnapshot)
{
    const auto screenshotFile = currentTestHome().getChildFile ("editor.png");
    const auto run = runHost ({ "editor", "BUNDLE", "--screenshot", screenshotFile.getFullPathName(), "--seconds", "1" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ ((int) run.json["editorWidth"], 1440);
    EXPECT_EQ ((int) run.json["editorHeight"], 1000);

    const auto screenshot = juce::ImageFileFormat::loadFrom (screenshotFile);
    ASSERT_TRUE (screenshot.isValid());
    ASSERT_EQ (screenshot.getWidth(), 1440);
    ASSERT_EQ (screenshot.getHeight(), 1000);

    EditorFixture fixture;
    const auto snapshot = snapshotOf (*fixture.editor);
    for (const auto& point : fixedColourPoints())
    {
        const auto shown = screenshot.getPixelAt (point.x, point.y).getARGB();
        EXPECT_EQ (shown, point.argb) << point.what << " at " << point.x << ", " << point.y;
        EXPECT_EQ (shown, snapshot.getPixelAt (point.x, point.y).getARGB()) << point.what;
    }
}

// The window a host shows draws the kept pixels of the default state, also after the host hid it for a
// while as a DAW hides a closed plug-in window (unmapped, its editor kept and not told) and showed it again.
TEST_F (EditorWindow, HostWindowDrawsTheKeptPixelsShownAndAfterBeingHidden)
{
    movePointerBelowTheEditor();
    const auto reference = juce::ImageFileFormat::loadFrom (referenceWindowImage ("neon-808"));
    ASSERT_TRUE (reference.isValid());

    const juce::StringArray runs[] { { "--seconds", "1" }, { "--seconds", "0.5", "--hide-for", "1" } };
    for (const auto& timing : runs)
    {
        SCOPED_TRACE (timing.joinIntoString (" "));
        const auto screenshotFile = currentTestHome().getChildFile ("editor.png");
        juce::StringArray arguments { "editor", "BUNDLE", "--screenshot", screenshotFile.getFullPathName() };
        arguments.addArray (timing);
        const auto run = runHost (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.errors;

        const auto screenshot = juce::ImageFileFormat::loadFrom (screenshotFile);
        ASSERT_EQ (screenshot.getBounds(), reference.getBounds());
        EXPECT_EQ (differingPixels (screenshot, reference), 0);
    }
}

TEST_F (EditorWindow, HostSetsUpThePluginAsToldBeforeShowingTheEditor)
{
    // Inside the body of the KIT MORPH "ON" key: its tick colour when on, darker when off.
    constexpr int keyX = 576, keyY = 874;
    const auto pink = juce::Colour (0xffe0508f);

    EditorFixture fixture;
    EXPECT_EQ (snapshotOf (*fixture.editor).getPixelAt (keyX, keyY), pink.darker (0.45f));

    const auto screenshotFile = currentTestHome().getChildFile ("morph-on.png");
    const auto run = runHost ({ "editor", "BUNDLE", "--seconds", "0.5", "--screenshot", screenshotFile.getFullPathName(),
                                "--program", "3", "--set", "MORPH_ON=On" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (screenshotFile).getPixelAt (keyX, keyY), pink);
}

// Two tracks hold the plug-in, both editors open on the host's one run loop, and the plug-in leaves one
// track. This one keeps running its messages and timers: its kit morph, switched on afterwards, moves the
// kit's parameters from its timer and tells the host.
TEST_F (EditorWindow, EditorKeepsRunningAfterThePluginLeavesAnotherTrack)
{
    const auto run = runHost ({ "editor", "BUNDLE", "--seconds", "0", "--remove-other-after", "0.5",
                                "--then-set", "MORPH_ON=On", "--then-set", "MORPH_AMT=1" });
    ASSERT_EQ (run.exitCode, 0) << run.errors;
    EXPECT_TRUE ((bool) run.json["pluginChangedParameter"]) << run.output;
}
