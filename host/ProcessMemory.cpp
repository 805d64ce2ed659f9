/*
 * Reads this process's resident memory in kilobytes, from the Windows working set or from the
 * VmRSS line in /proc/self/status, and returns 0 when it cannot be read.
 */
#include "ProcessMemory.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <psapi.h>

juce::int64 residentKilobytes()
{
    PROCESS_MEMORY_COUNTERS counters {};
    if (! GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters)))
        return 0;
    return (juce::int64) (counters.WorkingSetSize / 1024);
}

#else

juce::int64 residentKilobytes()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    // The text after "VmRSS:" is a number followed by "kB"; parsing stops at the unit, and an
    // absent field yields 0.
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
}

#endif
