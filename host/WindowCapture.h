#pragma once

#include <juce_graphics/juce_graphics.h>

// The X11 side of showing a plug-in's editor: the X display check, Xlib's error handling, and the
// capture of a window's pixels. The window is redirected off-screen (X Composite), so its pixels
// can be read wherever it stands and whatever covers it, even beyond the edge of a small screen.
// On Windows (windows/WindowCapture.cpp) the capture copies the window's pixels through GDI.
namespace WindowCapture
{
// True when an X display can be opened.
bool isDisplayAvailable();

// Xlib's default error handler ends the process. Without a window manager, making a top-level
// window draws an X error from JUCE's window code that is harmless; a DAW's own error handler, or a
// window manager, keeps it from ending the process. This installs a handler that ignores X errors.
void ignoreXErrors();

// Keeps the contents of the window and its children in an off-screen buffer from now on. Call it
// before the window is first shown. False when the X server lacks the Composite extension.
bool keepContentsOffScreen (void* nativeWindow);

// Hides or shows the window as a DAW hides a closed plug-in window: the native window alone is
// unmapped or mapped again, so neither the window's components nor the plug-in in it are told.
void setWindowMapped (void* nativeWindow, bool mapped);

// Reads the pixels of the given area of the window (in the window's own coordinates), opaque.
// An invalid image, with the message, when they cannot be read.
juce::Image capture (void* nativeWindow, juce::Rectangle<int> area, juce::String& error);
} // namespace WindowCapture
