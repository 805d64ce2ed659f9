#include "processor/VantrelAudioProcessor.h"

#include "kits/FactoryKits.h"

// The host's program list is the factory kits.

int VantrelAudioProcessor::getNumPrograms()
{
    return (int) getFactoryKits().size();
}

// JUCE's VST3 client loads a program the host picks only when it differs from this number, so while
// no factory kit is current every program must differ from it: -1 (reporting 0 would make "NEON 808"
// unreachable after a dice roll). After a state restore, though, the client also hands this number to
// the host as the program parameter's value, which must lie within the list: a host that brought an
// out-of-range value back into it would load a kit over the restored parameters. So from a restore
// until the next kit load, no factory kit reads as program 0. For the same reason the plug-in must not call
// updateHostDisplay with programChanged while no factory kit is current.
int VantrelAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock (hostCallLock);
    if (isFactoryKit (currentKitIndex))
        return currentKitIndex;
    return stateRestoreWatch.hasSeenRestore() ? 0 : -1;
}

void VantrelAudioProcessor::setCurrentProgram (int index)
{
    const juce::ScopedLock lock (hostCallLock);
    loadKit (index);
}

const juce::String VantrelAudioProcessor::getProgramName (int index)
{
    const juce::ScopedLock lock (hostCallLock);
    return getKitName (index);
}
