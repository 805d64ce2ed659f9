/*
 * Climbs from the wanted path to its nearest existing folder; a root that is not a directory gives
 * juce::File().
 */
#include "editor/ChooserStartFolder.h"

juce::File chooserStartFolder (const juce::File& wanted)
{
    auto folder = wanted;
    while (folder != juce::File() && ! folder.isDirectory())
    {
        const auto parent = folder.getParentDirectory();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}
