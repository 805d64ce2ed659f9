#pragma once

#include <juce_core/juce_core.h>

// The folder a file chooser opens in: the wanted folder, or the nearest of its parents that exists.
// Given a folder that does not exist, JUCE's own chooser opens the parent and types the missing
// folder's name in as the file to open; given an existing folder it opens that with an empty name.
// juce::File() stays juce::File().
juce::File chooserStartFolder (const juce::File& wanted);
