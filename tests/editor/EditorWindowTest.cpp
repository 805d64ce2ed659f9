#include "EditorTestSupport.h"
#include "XErrorsForTests.h"
#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// These tests need an X display: ctest runs them under xvfb-run.
class EditorWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "run under xvfb-run";
        ignoreXErrors();
    }
};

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
