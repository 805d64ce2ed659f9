#pragma once

#include <juce_core/juce_core.h>

// The memory this process holds in RAM, in kilobytes: the resident set on Linux (VmRSS), the working
// set on Windows; 0 where it cannot be read.
juce::int64 residentKilobytes();
