#include "kits/SharedFileReading.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>

// A read that fails (here into memory that the system may not write) ends the stream: a reader that
// reads until the stream is exhausted stops there instead of asking again for ever.
TEST (SharedFileReading, AFailedReadExhaustsTheStream)
{
    const auto file = currentTestHome().getChildFile ("Groove.v52kit");
    ASSERT_TRUE (file.replaceWithText ("<VANTREL52_KIT/>"));
    const auto in = openFileSharingReplacement (file);
    ASSERT_NE (in, nullptr);

    auto* readOnly = VirtualAlloc (nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
    ASSERT_NE (readOnly, nullptr);
    EXPECT_EQ (in->read (readOnly, 16), 0);
    EXPECT_TRUE (in->isExhausted());
    VirtualFree (readOnly, 0, MEM_RELEASE);
}
#endif
