#include "EditorTestSupport.h"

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
    static const std::vector<FixedColourPoint> points {
        { "top trim line", 720, 1, 0xff9a9ea5 },
        { "bottom trim line", 720, 998, 0xff6d7076 },
        { "header rule", 720, 69, 0xff3a3c41 },
        { "host tempo box", 1305, 50, 0xff0b0705 },
        { "logo band, left of the sticks", 51, 44, 0xff16171a },
        { "logo band, right of the sticks", 81, 44, 0xff16171a },
        { "GATED REVERB bar", 200, 600, 0xffe0508f },
        { "DELAY bar", 700, 600, 0xff2fbfa8 },
        { "MASTER bar", 1100, 600, 0xffd0d3d8 },
        { "SAMPLE bar", 700, 708, 0xff2fbfa8 },
        { "KIT MORPH bar", 300, 812, 0xff8a5cd6 },
        { "DICE bar", 860, 812, 0xffefc430 },
        { "HUMANIZE bar", 1200, 812, 0xff2fbfa8 },
        { "KITS bar", 700, 916, 0xffec7a22 },
        { "GATED REVERB panel", 38, 690, 0xff1d1e22 },
        { "HUMANIZE panel", 1390, 880, 0xff1d1e22 },
        { "KITS panel", 40, 965, 0xff1d1e22 },
        { "gate display", 336, 630, 0xff050c08 },
        { "die, top left pip", 669, 855, 0xffd8392c },
        { "die, middle pip", 682, 868, 0xffd8392c },
    };
    return points;
}

juce::File referenceWindowImage (const juce::String& stateName)
{
    return juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("editor-window").getChildFile (stateName + ".png");
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

void dispatchPendingMessages()
{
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
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}
