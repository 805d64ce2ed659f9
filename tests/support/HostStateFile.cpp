/*
 * Converts between a plug-in's own state block and the host's state file: writing wraps the block
 * in Base64 inside a "VST3PluginState" element saved as JUCE's binary XML, and reading unwraps it.
 */
#include "support/HostStateFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

void writeHostStateFile (const juce::File& file, const juce::MemoryBlock& pluginBlock)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (pluginBlock.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    file.replaceWithData (block.getData(), block.getSize());
}

juce::MemoryBlock readPluginBlock (const juce::File& hostStateFile)
{
    juce::MemoryBlock fileData, pluginBlock;
    hostStateFile.loadFileAsData (fileData);
    // A file that won't load, isn't binary XML or has no "IComponent" child yields an empty block,
    // not an error.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (fileData.getData(), (int) fileData.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            pluginBlock.fromBase64Encoding (component->getAllSubText());
    return pluginBlock;
}
