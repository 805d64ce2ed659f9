/*
 * Loads a VST3 bundle into a JUCE plug-in instance and prepares it as the command line asks.
 * loadBundle creates the first type found in the bundle. loadConfiguredPlugin then, in this order,
 * enables output buses, restores a state file, selects a program and applies --set values, and it
 * drops the instance on any failure, so callers need only check instance for null. A parameter can
 * be found by the host id derived from a key, by JUCE's parameter id or by its name.
 * describeParameters reports each parameter beside the plug-in's own id, read back from its saved
 * state.
 */
#include "HostedPlugin.h"

#include <map>

namespace
{
// JUCE's VST3 hosting on Windows loads the DLL inside a bundle folder, not the folder itself.
juce::File moduleFileOf (const juce::File& bundle)
{
#if JUCE_WINDOWS
    // Foo.vst3 as a folder becomes Foo.vst3/Contents/x86_64-win/Foo.vst3. A single-file bundle is
    // used as it is.
    if (bundle.isDirectory())
        return bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
#endif
    return bundle;
}
} // namespace

HostedPlugin loadBundle (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    HostedPlugin result;

    if (! bundle.exists())
    {
        error = "no such bundle: " + bundle.getFullPathName();
        return result;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only a .vst3 path is scanned. Anything else leaves types empty and fails below.
    if (bundle.getFileExtension().equalsIgnoreCase (".vst3"))
        format.findAllTypesForFile (types, moduleFileOf (bundle).getFullPathName());

    if (types.isEmpty())
    {
        error = "not a loadable VST3 bundle: " + bundle.getFullPathName();
        return result;
    }

    // Only the first type is used. It is copied so that it outlives types.
    result.description = std::make_unique<juce::PluginDescription> (*types[0]);
    result.instance = format.createInstanceFromDescription (*result.description, sampleRate, blockSize, error);
    // Creation can fail without setting a message, so a fallback message is supplied.
    if (result.instance == nullptr && error.isEmpty())
        error = "the plug-in could not be created: " + bundle.getFullPathName();
    return result;
}

juce::String hostIdForParameterId (const juce::String& parameterId)
{
    // Masking the top bit keeps the result non-negative, so the text is plain decimal digits with
    // no sign. ownIdsByHostId keys its map by this same text.
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

// Each parameter is tried in list order, against the host id derived from key, then key as JUCE's
// parameter id, then key as the name. The first parameter that matches any of these wins.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& key)
{
    const auto hostId = hostIdForParameterId (key);
    for (auto* parameter : instance.getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();
        if (id == hostId || id == key || parameter->getName (1024) == key)
            return parameter;
    }
    return nullptr;
}

// Settings are applied in order and stop at the first unknown name, and those already applied stay
// in place. Text goes through the parameter's own parser, while "norm:0.25" sets 0.25 directly.
// Values are clamped to 0..1, so "norm:2" becomes 1.
bool applySettings (juce::AudioPluginInstance& instance, const juce::StringPairArray& settings,
                    const juce::StringArray& order, juce::String& error)
{
    for (const auto& name : order)
    {
        auto* parameter = findParameter (instance, name);
        if (parameter == nullptr)
        {
            error = "no such parameter: " + name;
            return false;
        }
        const auto text = settings[name];
        float value = parameter->getValueForText (text);
        if (text.startsWith ("norm:"))
            value = text.fromFirstOccurrenceOf ("norm:", false, false).getFloatValue();
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    }
    return true;
}

bool restoreStateFile (juce::AudioPluginInstance& instance, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
    {
        error = "cannot read state file: " + file.getFullPathName();
        return false;
    }
    // The file's bytes are handed over unchanged; nothing here checks whether the plug-in accepted
    // them.
    instance.setStateInformation (block.getData(), (int) block.getSize());
    return true;
}

// Asks for stereo on every output bus, disabled ones included. It returns false when the plug-in
// refuses that layout.
bool enableAllOutputBuses (juce::AudioPluginInstance& instance)
{
    auto layout = instance.getBusesLayout();
    for (auto& set : layout.outputBuses)
        set = juce::AudioChannelSet::stereo();
    return instance.setBusesLayout (layout);
}

// One silent block with no MIDI, between prepareToPlay and releaseResources, lets parameter
// changes still pending reach the plug-in. Callers that render afterwards call prepareToPlay
// again.
void flushParameterChanges (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    instance.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(),
                                                 instance.getTotalNumOutputChannels()), blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
    instance.releaseResources();
}

namespace
{
// VST3 knows a parameter by its number alone. The plug-in's own ids (KICK_TUNE), which --set takes,
// are those of the PARAM elements of its saved state; each is kept under the host id JUCE's plug-in
// client derives from it, so an id is only ever reported beside the parameter it names.
std::map<juce::String, juce::String> ownIdsByHostId (juce::AudioPluginInstance& instance)
{
    // Reads two layers of saved state: the host's XML, whose IComponent element holds the
    // plug-in's own state in base64, which is XML again. If any layer is missing or unreadable,
    // the map comes back empty.
    std::map<juce::String, juce::String> ids;
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock pluginState;
    if (component == nullptr || ! pluginState.fromBase64Encoding (component->getAllSubText()))
        return ids;

    if (const auto plugin = juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize()))
        for (auto* element : plugin->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = element->getStringAttribute ("id");
            // A later PARAM with the same host id replaces an earlier one.
            ids[hostIdForParameterId (id)] = id;
        }
    return ids;
}
} // namespace

// id stays empty for a parameter whose host id matches no PARAM element of the saved state, and
// for parameters that are not hosted VST3 parameters.
juce::var describeParameters (juce::AudioPluginInstance& instance)
{
    const auto ownIds = ownIdsByHostId (instance);
    juce::Array<juce::var> list;
    for (auto* parameter : instance.getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto hostId = hosted != nullptr ? hosted->getParameterID() : juce::String();
        const auto ownId = ownIds.find (hostId);
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("index", parameter->getParameterIndex());
        entry->setProperty ("id", ownId != ownIds.end() ? ownId->second : juce::String());
        entry->setProperty ("hostId", hostId);
        entry->setProperty ("name", parameter->getName (1024));
        entry->setProperty ("default", parameter->getDefaultValue());
        entry->setProperty ("defaultText", parameter->getText (parameter->getDefaultValue(), 1024));
        entry->setProperty ("value", parameter->getValue());
        entry->setProperty ("valueText", parameter->getCurrentValueAsText());
        list.add (juce::var (entry));
    }
    return list;
}

namespace
{
void settleProgramChange (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    // The plug-in runs its own message thread, so the values the new program sets reach this host only
    // as the processor's output changes of the next block, which JUCE hands to the plug-in's controller
    // alone. One block lets them land now rather than over later settings, and the plug-in's own state,
    // read and handed back, brings this host's view of every parameter in line with the plug-in.
    flushParameterChanges (instance, sampleRate, blockSize);
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    instance.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace

// The order matters. Buses come first, then the state file, then the program, whose values are
// settled before --set. Settings applied last are not overwritten by the state or the program.
HostedPlugin loadConfiguredPlugin (const HostArguments& args, bool enableBuses, juce::String& error)
{
    auto plugin = loadBundle (args.bundle, args.sampleRate, args.blockSize, error);
    if (plugin.instance == nullptr)
        return plugin;

    auto& instance = *plugin.instance;
    bool ok = true;
    if (enableBuses && ! enableAllOutputBuses (instance))
    {
        error = "the plug-in refused to enable all output buses";
        ok = false;
    }
    // Each step runs only if everything before it succeeded, so error holds the first failure.
    ok = ok && (args.stateFile == juce::File() || restoreStateFile (instance, args.stateFile, error));
    if (ok && args.program >= 0)
    {
        instance.setCurrentProgram (args.program);
        settleProgramChange (instance, args.sampleRate, args.blockSize);
    }
    ok = ok && applySettings (instance, args.settings, args.settingOrder, error);

    // The description is kept, but the instance is dropped, and callers treat a null instance as
    // failure.
    if (! ok)
        plugin.instance.reset();
    return plugin;
}
