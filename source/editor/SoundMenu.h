#pragma once

#include "kits/KitLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// The sound menu that a strip's LOAD opens: the drum's saved sounds (result k for the k-th sound of
// the list, from 1) and "Load from file...".
namespace SoundMenuItem
{
inline constexpr int noSavedSound = -1;   // the disabled placeholder shown when the drum has no sound
// "Load from file..." is 1000, or the first id after the sounds when a drum has 1000 of them or more,
// so that no sound shares its id.
int loadFromFile (int numSounds);
} // namespace SoundMenuItem

// The heading "MY <DRUM> SOUNDS", one item per sound (or the disabled placeholder), a separator and
// "Load from file...".
juce::PopupMenu buildSoundMenu (int drum, const std::vector<SoundEntry>& sounds);

// What the editor says about sound files.
inline constexpr const char* notASoundMessage = "This file is not a VANTREL 52 sound.";
// "This sound was made for the SNARE. It was loaded anyway: it may sound different here."
juce::String soundMadeForOtherDrumMessage (int madeForDrum);
