/*
 * Three paint checks on a fresh editor's window. The 1440 by 1000 snapshot must hold each
 * fixed-colour pixel read from the test data. Two snapshots taken in a row must match byte for
 * byte. The sample section's title must turn from the snare's orange to the crash's blue only
 * after a timer tick rebinds the section.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>
#include <cstring>

TEST (EditorPainting, FixedColoursStandWhereTheWindowDrawsThem)
{
    EditorFixture fixture;
    const auto image = snapshotOf (*fixture.editor);
    ASSERT_EQ (image.getWidth(), 1440);
    ASSERT_EQ (image.getHeight(), 1000);

    // Whole ARGB words are compared, so alpha must match as well as colour, and EXPECT keeps the
    // loop going after a miss so every wrong point is reported.
    for (const auto& point : fixedColourPoints())
        EXPECT_EQ (image.getPixelAt (point.x, point.y).getARGB(), point.argb)
            << point.what << " at " << point.x << ", " << point.y;
}

TEST (EditorPainting, TwoPaintsAreIdentical)
{
    EditorFixture fixture;
    const auto first = snapshotOf (*fixture.editor);
    const auto second = snapshotOf (*fixture.editor);

    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        differing += std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) a.lineStride) != 0 ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST (EditorPainting, SampleTitleNamesTheDrumTheSectionIsBoundToInItsColour)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto titleColourCount = [&editor] (juce::Colour colour)
    {
        // A fresh snapshot of the title area on every call, so each count reflects the editor's
        // state at that moment; only exact colour matches count, so anti-aliased edge pixels add
        // nothing.
        const auto image = editor.createComponentSnapshot (editor.sampleTitleArea, true, 1.0f);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;
        return count;
    };

    const juce::Colour snareOrange (0xffec7a22), crashBlue (0xff3a86d8);
    EXPECT_GT (titleColourCount (snareOrange), 20);   // SNARE, the default drum

    // Until the tick that binds the knobs to the new drum, the title names the drum they still control.
    fixture.processor->selectedDrum = crash;
    EXPECT_GT (titleColourCount (snareOrange), 20);
    EXPECT_EQ (titleColourCount (crashBlue), 0);

    // This single tick does the rebinding: after it sampleSectionDrum is crash and not one
    // snare-orange pixel is left in the title.
    editor.timerCallback();
    EXPECT_EQ (editor.sampleSectionDrum, crash);
    EXPECT_EQ (titleColourCount (snareOrange), 0);
    EXPECT_GT (titleColourCount (crashBlue), 20);
}
