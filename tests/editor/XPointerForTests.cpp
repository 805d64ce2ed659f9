/*
 * Warps the X pointer to the screen's bottom-left pixel on a display connection of its own, and
 * does nothing if no display opens.
 */
#include "XPointerForTests.h"

#include <X11/Xlib.h>

void movePointerBelowTheEditor()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        const auto root = DefaultRootWindow (display);
        XWarpPointer (display, 0, root, 0, 0, 0, 0, 0, DisplayHeight (display, DefaultScreen (display)) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }
}
