#pragma once

#include <juce_core/juce_core.h>

// The three kinds of library file: a kit (every kit parameter and the drums' samples), a sound
// (one drum's settings and sample) and a pack (several kits in one file, for sharing).
inline constexpr const char* kitRootTag = "VANTREL52_KIT";
inline constexpr const char* soundRootTag = "VANTREL52_SOUND";
inline constexpr const char* packRootTag = "VANTREL52_PACK";

// Written into every file, read nowhere.
inline constexpr int libraryFileVersion = 1;

// The per-drum suffixes a sound stores: all but MUTE, SOLO and OUT, which belong to the mix, not the sound.
const juce::StringArray& getSoundParameterSuffixes();
