/*
 * Draws the whole editor in each of three named states and compares it pixel for pixel with the
 * PNG kept for that state, or rewrites those PNGs when VANTREL_UPDATE_GOLDEN is 1. Each state gets
 * its own fresh fixture whose timer is stopped before the state's set-up changes the processor;
 * one timerCallback then carries that state into the window before the snapshot. On a mismatch the
 * drawing is written to the temp directory and named in the failure.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "processor/SampleFileImport.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>

// The whole window, pixel for pixel, in a few kits and states, against the images kept in
// tests/data/editor-window. After an intended change of the window's look, rewrite them with
//   VANTREL_UPDATE_GOLDEN=1 build/tests/vantrel-editor-tests --gtest_filter=EditorReferenceImages.*
// and review the images. No state shows a strip's sample badge.

namespace
{
struct WindowState
{
    const char* name;
    // Changes the processor directly; the test then ticks the editor once so the window picks the
    // changes up.
    std::function<void (VantrelAudioProcessor&)> setUp;
};

const WindowState windowStates[] {
    { "neon-808", [] (VantrelAudioProcessor&) {} },
    { "kit-5-crash-morph-no-gate",
      [] (VantrelAudioProcessor& p)
      {
          p.loadKit (5);
          setPlain (p, "MORPH_ON", 1.0f);
          setPlain (p, "REV_GATE", 1.0f);
          setPlain (p, "DLY_SYNC", 0.0f);
          p.selectedDrum = crash;
          p.hostTempo = 97.5;
          // One kick hit counted since the last tick, so this state's image shows that pad
          // flashed.
          ++p.triggerCounts[kick];
      } },
    { "kit-11-kick-sample-edited",
      [] (VantrelAudioProcessor& p)
      {
          p.loadKit (11);
          juce::String message;
          p.setDrumSample (kick, loadSampleFile (writeSineWav ("sine.wav", 0.2), message));
          setPlain (p, "REV_GATE", 0.0f);
          p.selectedDrum = kick;
          p.currentKitIndex = -1;
          p.currentKitName = "(edited)";
      } },
};

void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Deleted first because JUCE's FileOutputStream writes at the end of an existing file, so the
    // new PNG would otherwise follow the old one's bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}
} // namespace

TEST (EditorReferenceImages, TheWindowDrawsTheKeptPixels)
{
    const bool update = juce::SystemStats::getEnvironmentVariable ("VANTREL_UPDATE_GOLDEN", {}) == "1";

    for (const auto& state : windowStates)
    {
        SCOPED_TRACE (state.name);
        EditorFixture fixture;
        // Stopped before setUp so no timer tick can fall between set-up and snapshot; the explicit
        // timerCallback below is the only refresh.
        fixture.editor->stopTimer();
        state.setUp (*fixture.processor);
        fixture.editor->timerCallback();
        // Converted to RGB before both writing and comparing, so an update run and a later check
        // handle the same pixel format.
        const auto shown = snapshotOf (*fixture.editor).convertedToFormat (juce::Image::RGB);

        const auto file = referenceWindowImage (state.name);
        if (update)
        {
            writePng (shown, file);
            continue;
        }

        const auto reference = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (reference.isValid()) << "missing " << file.getFullPathName();
        // An ASSERT here ends the whole test, so the states after a wrongly sized reference are
        // not checked.
        ASSERT_EQ (reference.getBounds(), shown.getBounds());
        const int differing = differingPixels (reference, shown);
        if (differing > 0)
        {
            // Named after the state, so the drawings of different failing states don't overwrite
            // one another.
            const auto actual = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile (juce::String (state.name) + "-shown.png");
            writePng (shown, actual);
            ADD_FAILURE() << differing << " pixels differ from " << file.getFullPathName() << "; the window drew "
                          << actual.getFullPathName();
        }
    }

    // Skipped rather than passed, so an update run never counts as a check; "x" only serves to
    // reach the folder.
    if (update)
        GTEST_SKIP() << "rewrote the images in " << referenceWindowImage ("x").getParentDirectory().getFullPathName();
}
