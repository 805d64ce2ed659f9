// One libFuzzer executable per fuzz target; VANTREL_FUZZ_TARGET names it.
#include "fuzz/FuzzTargets.h"

#include <juce_events/juce_events.h>
#include <cstdio>
#include <cstdlib>

namespace
{
// A fresh temporary HOME, so that a run has a user library of its own and never touches the user's.
struct TemporaryHome
{
    TemporaryHome()
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("vantrel-fuzz-home");
};

struct FuzzSession
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    VantrelAudioProcessor processor;
};

const FuzzTarget* target = nullptr;
std::unique_ptr<FuzzSession> session;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    target = findFuzzTarget (VANTREL_FUZZ_TARGET);
    if (target == nullptr)
    {
        std::fprintf (stderr, "no fuzz target named %s in FuzzTargets.cpp\n", VANTREL_FUZZ_TARGET);
        std::exit (1);
    }

    session = std::make_unique<FuzzSession>();
    std::atexit ([] { session.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    target->run (session->processor, data, size);
    return 0;
}
