#pragma once

#include "HostArguments.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Loads a VST3 bundle by path through JUCE's VST3 hosting, as a DAW does.
struct HostedPlugin
{
    std::unique_ptr<juce::PluginDescription> description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Returns an empty instance and sets the message when the bundle cannot be loaded.
HostedPlugin loadBundle (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

// The VST3 parameter id JUCE's plug-in client gives a parameter with this string id.
juce::String hostIdForParameterId (const juce::String& parameterId);

// Finds a parameter by string id (KICK_TUNE), host id or name; nullptr when none matches.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& key);

// Applies NAME=VALUE settings (VALUE as the parameter shows it, e.g. "3", "On", "1/8 dotted").
bool applySettings (juce::AudioPluginInstance& instance, const juce::StringPairArray& settings,
                    const juce::StringArray& order, juce::String& error);

// Restores the plug-in state saved in a file; false, with a message, when the file cannot be read.
bool restoreStateFile (juce::AudioPluginInstance& instance, const juce::File& file, juce::String& error);

// Turns every output bus on, in stereo; false when the plug-in refuses that layout.
bool enableAllOutputBuses (juce::AudioPluginInstance& instance);

// Runs one silent block so that parameter changes reach the plug-in's processor.
void flushParameterChanges (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);

// Every parameter: index, the plug-in's own id (empty for those JUCE's client adds), host id, name,
// and the default and current values, normalised and as text.
juce::var describeParameters (juce::AudioPluginInstance& instance);

// Loads the bundle and sets it up as the command line asks: every output bus when enableBuses, then
// the state file, the program and the settings. Empty, with the message, when a step fails.
HostedPlugin loadConfiguredPlugin (const HostArguments& args, bool enableBuses, juce::String& error);
