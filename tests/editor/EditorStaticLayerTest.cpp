#include "EditorTestSupport.h"

#include <gtest/gtest.h>

// The window's static layer is drawn once and copied on later paints. The copy must never show a
// stale or resampled layer: a paint at another scale draws the layer anew, and so does one after the
// window changed size. (The kept images of EditorReferenceImages hold the copy to the direct drawing.)

TEST (EditorStaticLayer, AScaledPaintDrawsTheLayerAtItsOwnScale)
{
    constexpr float scale = 2.0f;
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    snapshotOf (editor);
    ASSERT_TRUE (editor.staticLayer.isValid());

    const auto shown = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
    juce::Image drawnAtScale (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
    {
        juce::Graphics g (drawnAtScale);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintStaticLayer (g);
    }

    // The left wooden panel, where no control and nothing drawn later lies.
    const juce::Rectangle<int> woodPanel (0, 0, (int) (24 * scale), shown.getHeight());
    EXPECT_EQ (differingPixels (shown.getClippedImage (woodPanel), drawnAtScale.getClippedImage (woodPanel)), 0);
}

TEST (EditorStaticLayer, AResizedWindowDrawsTheLayerOfItsNewSize)
{
    EditorFixture paintedFirst, fresh;
    snapshotOf (*paintedFirst.editor);
    for (auto* editor : { paintedFirst.editor.get(), fresh.editor.get() })
        editor->setSize (1300, 940);

    const auto shown = snapshotOf (*paintedFirst.editor);
    EXPECT_EQ (differingPixels (shown, snapshotOf (*fresh.editor)), 0);
}
