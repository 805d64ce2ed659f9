/*
 * Shared helpers for the editor tests. They give a fixture pairing a fresh processor with the
 * editor its createEditor returns, whole-component snapshots at scale 1, and the fixed-colour
 * points read once from a CSV in the test data. They also give the path of each kept window image,
 * a count of differing pixels, and two ways of running JUCE's message queue by hand: one until it
 * is empty, and one until a condition holds or time runs out.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's message pump for one message, defined by its Linux message loop; no header declares it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

EditorFixture::EditorFixture()
    : processor (std::make_unique<VantrelAudioProcessor>()),
      editor (dynamic_cast<VantrelAudioProcessorEditor*> (processor->createEditor()))
{
}

juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

const std::vector<FixedColourPoint>& fixedColourPoints()
{
    // Kept in the test data, where the Windows phase reads them too.
    static const std::vector<FixedColourPoint> points = []
    {
        std::vector<FixedColourPoint> read;
        juce::StringArray lines;
        juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("editor-fixed-colours.csv").readLines (lines);
        for (const auto& line : lines)
        {
            if (line.startsWith ("#") || line.isEmpty())
                continue;
            // Fields are x, y, hex ARGB and then the description; joining from field 3 back with
            // commas keeps a description that itself holds commas, so "10,20,ff000000,panel, left"
            // names "panel, left".
            const auto fields = juce::StringArray::fromTokens (line, ",", {});
            read.push_back ({ fields.joinIntoString (",", 3), fields[0].getIntValue(), fields[1].getIntValue(),
                              (juce::uint32) fields[2].getHexValue64() });
        }
        return read;
    }();
    // Checked on every call, so each test given an empty list fails rather than passing with
    // nothing compared.
    if (points.empty())
        ADD_FAILURE() << "no fixed-colour points in the test data";
    return points;
}

juce::File referenceWindowImage (const juce::String& stateName)
{
    return juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("editor-window").getChildFile (stateName + ".png");
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    // Only a's width and height are walked, so b must be at least as large as a.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

void dispatchPendingMessages()
{
    // With true the call returns false once no message waits, which ends the loop; messages posted
    // while dispatching are handled in the same loop.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Sleeps 1 ms only when the queue was empty, so waiting messages are handled without delay
        // and an idle wait doesn't spin.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
