#include "EditorTestSupport.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>
#include <vector>

// The repaints the editor asks of its window, recorded by a stand-in for the native window: an idle
// window asks for none, and a display asks to repaint only itself, once, when what it shows changes.

namespace
{
// A window that draws nothing and records the areas it is asked to repaint.
class RecordingPeer : public juce::ComponentPeer
{
public:
    RecordingPeer (juce::Component& shown, int windowStyle, std::vector<juce::Rectangle<int>>& areas)
        : juce::ComponentPeer (shown, windowStyle), repaintedAreas (areas)
    {
    }

    void repaint (const juce::Rectangle<int>& area) override { repaintedAreas.push_back (area); }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    std::vector<juce::Rectangle<int>>& repaintedAreas;
    juce::Rectangle<int> bounds;
};

struct RecordedEditor : VantrelAudioProcessorEditor
{
    using VantrelAudioProcessorEditor::VantrelAudioProcessorEditor;

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new RecordingPeer (*this, styleFlags, repaintedAreas);
    }

    std::vector<juce::Rectangle<int>> repaintedAreas;
};
} // namespace

TEST (EditorRepaints, AnIdleWindowAsksForNoneAndADisplayOnlyWhenWhatItShowsChanges)
{
    VantrelAudioProcessor processor;
    RecordedEditor editor (processor);
    editor.stopTimer();
    editor.addToDesktop (0);
    editor.setVisible (true);

    auto repaintedByTicks = [&editor] (int ticks)
    {
        editor.repaintedAreas.clear();
        for (int i = 0; i < ticks; ++i)
            editor.timerCallback();
        return editor.repaintedAreas;
    };

    EXPECT_TRUE (repaintedByTicks (30).empty());

    processor.hostTempo = 97.5;
    EXPECT_EQ (repaintedByTicks (3), std::vector { editor.tempoDisplayArea() });
    processor.hostTempo = 97.51;   // the display shows one decimal: the same text
    EXPECT_TRUE (repaintedByTicks (3).empty());

    setPlain (processor, "REV_GATE", 0.0f);   // its knob follows at once, as from the host
    editor.repaintedAreas.clear();
    EXPECT_EQ (repaintedByTicks (3), std::vector { editor.gateDisplayArea });

    editor.removeFromDesktop();
}
