#pragma once

// Whether the X display that JUCE would open in this process (DISPLAY, or ":0.0" when that is empty)
// is a name that Xlib refuses before it connects anywhere. The headless editor tests run so: a display
// they did not start, such as a desktop or another job's Xvfb on :0, is out of their reach.
bool displayIsUnreachable();
