#include "HeadlessDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

// The headless editor tests open no X connection, even where an X server listens where JUCE looks by
// default: one that goes away would end the test process (Xlib's fatal IO error), and windows would
// appear on a developer's desktop.
TEST (EditorHeadless, ReachesNoXDisplay)
{
    EXPECT_TRUE (displayIsUnreachable()) << "DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    // JUCE, asked for its displays, finds none to ask.
    EXPECT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
}
