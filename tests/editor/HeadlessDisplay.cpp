#include "HeadlessDisplay.h"

#include <cstdlib>
#include <xcb/xcb.h>

bool displayIsUnreachable()
{
    // JUCE's own fallback for an empty DISPLAY.
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        name = ":0.0";

    // Xlib takes its connection from xcb, which parses the name first and gives up on one it cannot parse.
    char* host = nullptr;
    int display = 0, screen = 0;
    const bool parsed = xcb_parse_display (name, &host, &display, &screen) != 0;
    std::free (host);
    return ! parsed;
}
