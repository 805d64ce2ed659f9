#include <gtest/gtest.h>

// The plug-in's own message thread as the VST3 bundle builds it: the client's patched copy of JUCE's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <utility/juce_LinuxMessageThread.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace
{
// Tells when the message thread has handled everything that was sent before a byte written to it.
class EventLoopProbe
{
public:
    EventLoopProbe()
    {
        EXPECT_EQ (::pipe (ends), 0);
        ::fcntl (ends[0], F_SETFL, O_NONBLOCK);
        juce::LinuxEventLoop::registerFdCallback (ends[0], [this] (int fd)
        {
            char byte;
            while (::read (fd, &byte, 1) > 0) {}
            threadId = ::gettid();
            handled.signal();
        });
    }

    // Returns once the thread that handled the byte sleeps in the event loop again: when it has
    // nothing left to do, a sleeping thread polls.
    void sendAndWaitUntilAsleep()
    {
        EXPECT_EQ (::write (ends[1], "x", 1), 1);
        handled.wait (-1);
        const auto stat = juce::File ("/proc/self/task/" + juce::String (threadId) + "/stat");
        while (stat.loadFileAsString().fromLastOccurrenceOf (")", false, false).trim()[0] != 'S')
            std::this_thread::yield();
    }

private:
    int ends[2] {};
    pid_t threadId = 0;
    juce::WaitableEvent handled;
};

// A wait that never ends would hold the test for ever: this ends it as a failure.
void endTheTestAfterTwoMinutes()
{
    std::thread ([] { std::this_thread::sleep_for (std::chrono::minutes (2)); std::_Exit (2); }).detach();
}

[[noreturn]] void stopTheThreadAfterTheDispatchLoop()
{
    endTheTestAfterTwoMinutes();

    ::setenv ("DISPLAY", "none", 1);   // no X connection, whose events would wake the thread
    EventLoopProbe probe;
    juce::MessageThread thread;

    // As when the plug-in's dispatch loop was stopped: from now on JUCE refuses every message. The
    // quit message itself is handled before the probe's byte, and the thread goes back to sleep.
    juce::MessageManager::getInstance()->stopDispatchLoop();
    probe.sendAndWaitUntilAsleep();

    thread.stop();
    std::_Exit (thread.isRunning() ? 1 : 0);
}
} // namespace

// Without a host's run loop, the plug-in's messages run on a thread of its own, which sleeps until an
// event comes. Stopping it (as the wrapper does before it hands the event loop to a host) ends that
// sleep even after JUCE's dispatch loop was stopped, when no message can reach the thread.
TEST (PluginMessageThread, StopsAfterTheDispatchLoopWasStopped)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (stopTheThreadAfterTheDispatchLoop(), testing::ExitedWithCode (0), "");
}

namespace
{
// The pipes open in this process, as the kernel names them ("pipe:[inode]"): both ends of one pipe
// share a name.
std::set<std::string> openPipes()
{
    std::set<std::string> pipes;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
    {
        std::error_code error;
        const auto target = std::filesystem::read_symlink (entry.path(), error).string();
        if (! error && target.rfind ("pipe:", 0) == 0)
            pipes.insert (target);
    }
    return pipes;
}

[[noreturn]] void startAProgramWhileTheThreadRuns()
{
    endTheTestAfterTwoMinutes();
    ::setenv ("DISPLAY", "none", 1);

    const auto before = openPipes();
    juce::MessageThread thread;
    std::set<std::string> threadsPipes;
    for (const auto& pipe : openPipes())
        if (before.count (pipe) == 0)
            threadsPipes.insert (pipe);

    juce::ChildProcess program;
    if (threadsPipes.empty() || ! program.start ("ls -l /proc/self/fd"))
        std::_Exit (3);
    const auto inherited = program.readAllProcessOutput();

    int exitCode = 0;
    for (const auto& pipe : threadsPipes)
        if (inherited.contains (pipe))
        {
            std::fprintf (stderr, "the program inherited %s:\n%s", pipe.c_str(), inherited.toRawUTF8());
            exitCode = 1;
        }
    thread.stop();
    std::_Exit (exitCode);
}
} // namespace

// A program that the host starts while the plug-in is loaded holds none of the thread's descriptors:
// it could keep the pipe alive after the plug-in is gone, or write to it.
TEST (PluginMessageThread, AProgramStartedMeanwhileInheritsNoneOfItsPipe)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (startAProgramWhileTheThreadRuns(), testing::ExitedWithCode (0), "");
}
