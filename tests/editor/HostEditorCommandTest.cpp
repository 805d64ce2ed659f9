#include "HeadlessDisplay.h"
#include "support/HostRunner.h"

#include <gtest/gtest.h>

// Without an X display the editor command refuses with a message instead of crashing.
TEST (HostEditorCommand, NeedsADisplay)
{
    ASSERT_TRUE (displayIsUnreachable());
    const auto run = runHost ({ "editor", "BUNDLE" });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.isEmpty());
    EXPECT_TRUE (run.errors.contains ("the editor needs an X display")) << run.errors;
}
