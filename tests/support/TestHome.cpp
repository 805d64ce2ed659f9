#include "support/TestHome.h"

#include <cstdlib>

namespace
{
juce::File& homeFolder()
{
    static juce::File folder;
    return folder;
}
} // namespace

juce::File currentTestHome() { return homeFolder(); }

void beginFreshTestHome()
{
    auto folder = juce::File::createTempFile ("vantrel-home");
    folder.createDirectory();
    homeFolder() = folder;
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
}

void endTestHome()
{
    homeFolder().deleteRecursively();
    homeFolder() = juce::File();
}
