#include "support/HostRunner.h"
#include "support/LinuxOnly.h"
#include "support/TestHome.h"

// bench/render-benchmark.sh renders into a temporary folder that it removes when it ends, also after
// the idle render (a minute of silence on the main bus is some 22 MB).
TEST (HostBenchmarkScripts, TheRenderBenchmarkLeavesNoTemporaryFolder)
{
    VANTREL_LINUX_ONLY ("bash");
    const auto temporary = currentTestHome().getChildFile ("tmp");
    ASSERT_TRUE (temporary.createDirectory());
    const auto buildDir = juce::File (VANTREL_HOST_PATH).getParentDirectory().getParentDirectory();

    juce::ChildProcess script;
    ASSERT_TRUE (script.start (juce::StringArray { "env", "TMPDIR=" + temporary.getFullPathName(), "bash",
                                                   VANTREL_BENCH_DIR "/render-benchmark.sh", buildDir.getFullPathName(),
                                                   "--idle" }));
    const auto output = script.readAllProcessOutput();
    ASSERT_EQ (script.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("cpuPerAudioSecond")) << output;
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
