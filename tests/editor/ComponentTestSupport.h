#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A left-button press or release at (x, y) of the component, as JUCE delivers it.
juce::MouseEvent mouseEventAt (juce::Component& component, int x, int y);

// The sum of the differences of red, green and blue.
int colourDistance (juce::Colour a, juce::Colour b);

// A mono sine WAV of the given length in the test's home folder.
juce::File writeSineWav (const juce::String& fileName, double seconds, double sampleRate = 44100.0);

// A 60-byte WAV whose header claims gigabytes of audio: an import must refuse it unread.
juce::File writeWavClaimingGigabytes (const juce::String& fileName);
