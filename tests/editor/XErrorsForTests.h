#pragma once

// Xlib's default error handler ends the process, and without a window manager JUCE's top-level
// windows draw a harmless X error. The window tests run on a bare Xvfb with this handler, which
// ignores X errors, as a DAW's own handler does.
void ignoreXErrors();
