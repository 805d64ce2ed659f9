#include "support/HostRunner.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstdio>
#include <future>

// An X server that goes away under a headless command: X11 and Xvfb are Linux facilities.
#if ! JUCE_WINDOWS

namespace
{
constexpr int firstDisplayNumber = 352, endDisplayNumber = 372;

// An Xvfb of the test's own, named in DISPLAY while it lives. Its number lies well away from :0 (where
// the plug-in looks when DISPLAY is empty) and from xvfb-run's, so that no other test reaches it.
class OwnXServer
{
public:
    OwnXServer()
    {
        for (number = firstDisplayNumber; number < endDisplayNumber; ++number)
            if (! juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists() && start())
                return;
    }

    ~OwnXServer()
    {
        shutDown();
        if (! isRunning())
            return;
        if (previousDisplay.isEmpty())
            unsetenv ("DISPLAY");
        else
            setenv ("DISPLAY", previousDisplay.toRawUTF8(), 1);
    }

    bool isRunning() const { return number < endDisplayNumber; }

    // Killed, the server leaves its socket and lock behind; they go with it.
    void shutDown()
    {
        if (! server.isRunning())
            return;
        server.kill();
        server.waitForProcessToFinish (5000);
        // JUCE's File takes a socket for a folder, so the standard library removes it.
        std::remove (("/tmp/.X11-unix/X" + juce::String (number)).toRawUTF8());
        juce::File ("/tmp/.X" + juce::String (number) + "-lock").deleteFile();
    }

private:
    // Xvfb writes the display number to -displayfd once it accepts clients.
    bool start()
    {
        const auto display = ":" + juce::String (number);
        if (! server.start ({ "Xvfb", display, "-displayfd", "1", "-nolisten", "tcp" }, juce::ChildProcess::wantStdOut))
            return false;

        juce::String written;
        char c = 0;
        while (server.readProcessOutput (&c, 1) == 1 && c != '\n')
            written += c;
        if (":" + written != display)
            return false;

        const auto* previous = std::getenv ("DISPLAY");
        previousDisplay = previous != nullptr ? juce::String (previous) : juce::String();
        setenv ("DISPLAY", display.toRawUTF8(), 1);
        return true;
    }

    juce::ChildProcess server;
    juce::String previousDisplay;
    int number = 0;
};
} // namespace

// A headless session goes on when the X server named in the caller's DISPLAY goes away mid-run (as
// when editor.window's xvfb-run ends while the soak plays): the host's headless commands run without an
// X display, so that nothing ends them with Xlib's exit status 1.
TEST (HostHeadless, ASoakOutlivesTheXServerOfItsCaller)
{
    OwnXServer xServer;
    ASSERT_TRUE (xServer.isRunning()) << "Xvfb did not start";

    auto soak = std::async (std::launch::async, []
                            { return runHost ({ "soak", "BUNDLE", "--seconds", "120", "--seed", "7" }); });
    std::this_thread::sleep_for (std::chrono::seconds (2));
    xServer.shutDown();

    const auto run = soak.get();
    ASSERT_EQ (run.exitCode, 0) << "stdout:\n" << run.output << "\nstderr:\n" << run.errors;
    EXPECT_EQ ((double) run.json["audioSeconds"], 120.0);
}
#endif
