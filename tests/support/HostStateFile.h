#pragma once

#include <juce_core/juce_core.h>

// The state file of vantrel-host is what JUCE's VST3 hosting stores for a plug-in: an XML block
// "VST3PluginState" holding the component's state (the plug-in's own block) in Base64.
void writeHostStateFile (const juce::File& file, const juce::MemoryBlock& pluginBlock);
juce::MemoryBlock readPluginBlock (const juce::File& hostStateFile);
