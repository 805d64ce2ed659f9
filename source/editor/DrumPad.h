#pragma once

#include "processor/DrumVocabulary.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The MIDI note each drum's pad plays, by drum index; the processor's note map leads each back to
// its own drum.
inline constexpr int padNoteNumbers[numDrums] { 36, 38, 39, 41, 45, 48, 37, 42, 46, 49, 54 };

// The pad at the foot of a drum strip. A press plays the drum through the processor's keyboard
// state, louder the lower it lands; the pad lights up while `flash` (written by the editor's timer
// when the drum is hit) is above 0.
class DrumPad : public juce::Component
{
public:
    DrumPad (juce::MidiKeyboardState& keyboard, int note, juce::Colour drumColour);
    // A press still held when the window closes is released, so the keyboard state keeps no
    // hanging note.
    ~DrumPad() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The velocity of a press at height y of a pad of the given height: 0.3 at the top edge, growing
    // linearly downwards, within 0.3..1.0.
    static float velocityAt (int y, int padHeight);

    juce::MidiKeyboardState& keyboardState;
    const int noteNumber;
    const juce::Colour colour;
    float flash = 0.0f;

private:
    void releaseNote();

    bool noteHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumPad)
};
