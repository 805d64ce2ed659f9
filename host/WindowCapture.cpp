/*
 * Carries out the X11 side of editor capture over one Xlib connection, opened on first use and
 * kept open for the process. A caller checks the display first and may install the error handler
 * that ignores errors. It then redirects the window off-screen before first showing it, and
 * afterwards maps, unmaps and reads it. Pixels are read in the server's own format and split into
 * channels through its colour masks, giving an opaque RGB image.
 */
#include "WindowCapture.h"

// Xlib's headers come last: they define macros (None, Bool, KeyPress...) that clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace
{
// Xlib's own connection for these calls, apart from the ones JUCE keeps.
struct DisplayConnection
{
    // XOpenDisplay with no name connects to the display named in DISPLAY and returns null when it
    // cannot; every function below checks for that.
    DisplayConnection() : display (XOpenDisplay (nullptr)) {}
    ~DisplayConnection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    DisplayConnection (const DisplayConnection&) = delete;
    DisplayConnection& operator= (const DisplayConnection&) = delete;

    Display* const display;
};

Display* sharedDisplay()
{
    // Opened on the first call; if that open fails, the display stays null for the rest of the
    // process.
    static DisplayConnection connection;
    return connection.display;
}

::Window toXWindow (void* nativeWindow)
{
    // The native handle carries the X window id as a pointer-sized integer.
    return (::Window) reinterpret_cast<juce::pointer_sized_uint> (nativeWindow);
}

// Returning instead of exiting, as Xlib's default handler does, lets the process carry on after an
// X error.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// The position of the lowest set bit of a channel mask and the channel's largest value.
struct Channel
{
    // For example, mask 0xF800 shifts 11 times, leaving maximum 0x1F (31).
    explicit Channel (unsigned long mask)
    {
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        maximum = mask;
    }

    juce::uint8 read (unsigned long pixel) const
    {
        // Scales the channel to 0–255: with maximum 31, a value of 31 gives 255 and 16 gives 131.
        // A zero mask reads as 0.
        return maximum == 0 ? 0 : (juce::uint8) (((pixel >> shift) & maximum) * 255 / maximum);
    }

    int shift = 0;
    unsigned long maximum = 0;
};
} // namespace

namespace WindowCapture
{
bool isDisplayAvailable()
{
    return sharedDisplay() != nullptr;
}

void ignoreXErrors()
{
    XSetErrorHandler (ignoreError);
}

bool keepContentsOffScreen (void* nativeWindow)
{
    auto* display = sharedDisplay();
    // major and minor go in as the version the client asks for and come back as the server's.
    int eventBase = 0, errorBase = 0, major = 0, minor = 2;
    if (display == nullptr || ! XCompositeQueryExtension (display, &eventBase, &errorBase)
        || ! XCompositeQueryVersion (display, &major, &minor))
        return false;

    // Automatic redirection keeps the server showing the window as usual while it also holds the
    // contents off-screen.
    XCompositeRedirectWindow (display, toXWindow (nativeWindow), CompositeRedirectAutomatic);
    // Waits for the server so the redirection is in place before the caller first shows the
    // window.
    XSync (display, False);
    return true;
}

void setWindowMapped (void* nativeWindow, bool mapped)
{
    if (auto* display = sharedDisplay())
    {
        if (mapped)
            XMapWindow (display, toXWindow (nativeWindow));
        else
            XUnmapWindow (display, toXWindow (nativeWindow));
        // Waits for the server so the window is mapped or unmapped by the time the function
        // returns.
        XSync (display, False);
    }
}

juce::Image capture (void* nativeWindow, juce::Rectangle<int> area, juce::String& error)
{
    auto* display = sharedDisplay();
    if (display == nullptr)
    {
        error = "no X display";
        return {};
    }

    // Makes sure this connection's earlier requests are handled before the pixels are read.
    XSync (display, False);
    auto* pixels = XGetImage (display, toXWindow (nativeWindow), area.getX(), area.getY(),
                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (pixels == nullptr)
    {
        error = "the window's pixels could not be read";
        return {};
    }

    const Channel red (pixels->red_mask), green (pixels->green_mask), blue (pixels->blue_mask);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // XGetPixel takes care of the image's depth and byte order, leaving the masks to split
            // out the channels.
            const auto pixel = XGetPixel (pixels, x, y);
            image.setPixelAt (x, y, juce::Colour (red.read (pixel), green.read (pixel), blue.read (pixel)));
        }
    }
    // The juce::Image holds its own copy, so the X image is freed here.
    XDestroyImage (pixels);
    return image;
}
} // namespace WindowCapture
