#pragma once

#include <juce_core/juce_core.h>

// The command line of vantrel-host, parsed once into plain values.
struct HostArguments
{
    juce::String command;
    juce::File bundle;
    juce::File outDir;
    juce::File midiFile;
    juce::String pattern;
    juce::File stateFile;      // --state for render, --load for state
    juce::File saveFile;       // --save for state
    juce::File screenshotFile; // --screenshot for editor
    bool saveState = false;
    bool loadState = false;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double seconds = -1.0;     // < 0: the command's default (render: the MIDI's length plus the tail)
    double hiddenSeconds = 0;  // --hide-for for editor: how long the window is hidden after --seconds
    double otherRemovedSeconds = -1.0; // --remove-other-after for editor: < 0 when no other instance is shown
    double tempo = 120.0;
    int program = -1;
    juce::int64 seed = 1;      // soak: the random MIDI and automation
    bool enableBuses = false;
    bool hostOnly = false;     // idle: the host's message loop alone, no plug-in loaded
    bool throughJuce = false;  // render: every block through JUCE's processBlock, its hosting layer timed too
    juce::StringPairArray settings;
    juce::StringArray settingOrder;
    juce::StringPairArray laterSettings; // --then-set for editor: applied once the editor is shown
    juce::StringArray laterSettingOrder;
};

// Parses argv; on a bad command line returns false and sets the message.
bool parseHostArguments (const juce::StringArray& args, HostArguments& result, juce::String& error);
