#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Skips the rest of a test where it relies on a facility of Linux alone (device files, FIFOs, ulimit,
// the freedesktop trash): the report names the facility. The test still runs everywhere else.
#if JUCE_WINDOWS
 #define VANTREL_LINUX_ONLY(facility) GTEST_SKIP() << "relies on " << facility << ", which Windows lacks"
#else
 #define VANTREL_LINUX_ONLY(facility) static_cast<void> (0)
#endif
