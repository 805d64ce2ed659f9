#include "../WindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <windows.h>

// The Windows side of showing a plug-in's editor. There is no X server: a window is always there to
// show. The editor is a child window that the plug-in's own copy of JUCE paints, out of reach of this
// host's components, so its pixels are copied from the window itself.
namespace
{
// The window's device context and a 32-bit bitmap of the given size to copy it into, released in turn.
class WindowPixels
{
public:
    WindowPixels (HWND windowToRead, int width, int height)
        : window (windowToRead), windowContext (GetDC (window)), copyContext (CreateCompatibleDC (windowContext))
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;   // rows from the top down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection (windowContext, &info, DIB_RGB_COLORS, reinterpret_cast<void**> (&bits), nullptr, 0);
        if (bitmap != nullptr)
            previousBitmap = SelectObject (copyContext, bitmap);
    }

    ~WindowPixels()
    {
        if (bitmap != nullptr)
        {
            SelectObject (copyContext, previousBitmap);
            DeleteObject (bitmap);
        }
        DeleteDC (copyContext);
        ReleaseDC (window, windowContext);
    }

    WindowPixels (const WindowPixels&) = delete;
    WindowPixels& operator= (const WindowPixels&) = delete;

    // Copies the area of the window's client area that starts at (x, y); false when it cannot.
    bool copy (int x, int y, int width, int height)
    {
        if (bitmap == nullptr || ! BitBlt (copyContext, 0, 0, width, height, windowContext, x, y, SRCCOPY))
            return false;
        GdiFlush();
        return true;
    }

    // Blue, green, red and an unused byte per pixel, row by row.
    const juce::uint8* pixels() const { return bits; }

private:
    HWND window;
    HDC windowContext, copyContext;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    juce::uint8* bits = nullptr;
};

juce::ComponentPeer* peerOf (void* nativeWindow)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer->getNativeHandle() == nativeWindow)
            return peer;
    return nullptr;
}
} // namespace

namespace WindowCapture
{
bool isDisplayAvailable() { return true; }

void ignoreXErrors() {}

bool keepContentsOffScreen (void*) { return true; }

void setWindowMapped (void* nativeWindow, bool mapped)
{
    if (auto* peer = peerOf (nativeWindow))
        peer->setVisible (mapped);
}

juce::Image capture (void* nativeWindow, juce::Rectangle<int> area, juce::String& error)
{
    auto* peer = peerOf (nativeWindow);
    if (peer == nullptr)
    {
        error = "the editor's window was not found";
        return {};
    }

    // The area counts JUCE's logical pixels, the window's device context physical ones.
    const auto physical = (area.toDouble() * peer->getPlatformScaleFactor()).getSmallestIntegerContainer();
    WindowPixels window (static_cast<HWND> (nativeWindow), physical.getWidth(), physical.getHeight());
    if (! window.copy (physical.getX(), physical.getY(), physical.getWidth(), physical.getHeight()))
    {
        error = "the window's pixels could not be read";
        return {};
    }

    juce::Image image (juce::Image::RGB, physical.getWidth(), physical.getHeight(), false);
    const auto* pixel = window.pixels();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x, pixel += 4)
            image.setPixelAt (x, y, juce::Colour (pixel[2], pixel[1], pixel[0]));
    return image;
}
} // namespace WindowCapture
