#pragma once

#include <juce_core/juce_core.h>
#include <cstring>
#include <fstream>
#include <string>

// The process's memory figures on Linux: a field of /proc/self/status in kB (VmRSS, VmHWM), and the reset
// of its peak (VmHWM) to what it holds now.
inline juce::int64 statusKilobytes (const char* field)
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (field, 0) == 0)
            return std::stoll (line.substr (std::strlen (field)));
    return 0;
}

inline void resetPeakMemory() { std::ofstream ("/proc/self/clear_refs") << "5"; }
