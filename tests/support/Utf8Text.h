#pragma once

#include <juce_core/juce_core.h>

// Text written in a test as UTF-8 bytes ("Cr\xc3\xa8me").
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
