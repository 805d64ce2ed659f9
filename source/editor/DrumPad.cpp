/*
 * Drum pads that turn mouse presses into note-on and note-off messages on MIDI channel 1 of a
 * shared keyboard state, and paint a dark rounded body with a drum-coloured glow scaled by flash.
 * The editor's timer sets and fades flash; paint only reads it.
 */
#include "editor/DrumPad.h"

namespace
{
constexpr int midiChannel = 1;
constexpr float cornerSize = 5.0f;
const juce::Colour bodyTop { 0xff3a3c41 };
const juce::Colour bodyBottom { 0xff232428 };
const juce::Colour flashCentre { 0xfffff3c4 };
const juce::Colour quietRim { 0xff4a4c52 };
const juce::Colour labelGrey { 0xff8a8c91 };
} // namespace

DrumPad::DrumPad (juce::MidiKeyboardState& keyboard, int note, juce::Colour drumColour)
    : keyboardState (keyboard), noteNumber (note), colour (drumColour)
{
}

DrumPad::~DrumPad()
{
    if (noteHeld)
        releaseNote();
}

float DrumPad::velocityAt (int y, int padHeight)
{
    // Example: a 100 px pad pressed at y = 50 gives 0.7 * 0.5 + 0.3 = 0.65; jmax keeps a zero
    // height from dividing by zero, and jlimit clamps any y outside the pad.
    return juce::jlimit (0.3f, 1.0f, 0.7f * (float) y / (float) juce::jmax (padHeight, 1) + 0.3f);
}

void DrumPad::mouseDown (const juce::MouseEvent& e)
{
    keyboardState.noteOn (midiChannel, noteNumber, velocityAt (e.y, getHeight()));
    // Recorded so the destructor releases only a note that is still down.
    noteHeld = true;
}

void DrumPad::mouseUp (const juce::MouseEvent&)
{
    releaseNote();
}

void DrumPad::releaseNote()
{
    keyboardState.noteOff (midiChannel, noteNumber, 0.0f);
    noteHeld = false;
}

void DrumPad::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const juce::Rectangle<float> r (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f));

    g.setGradientFill (juce::ColourGradient (bodyTop, 0.0f, 1.0f, bodyBottom, 0.0f, height - 1.0f, false));
    g.fillRoundedRectangle (r, cornerSize);

    if (flash > 0.0f)
    {
        // Full strength at 1 maps to alpha 255; 0.5 maps to 128.
        const auto alpha = (juce::uint8) (flash >= 1.0f ? 255 : juce::roundToInt (flash * 255.0f));
        g.setGradientFill (juce::ColourGradient (flashCentre.withAlpha (alpha), width / 2.0f, height / 2.0f - 4.0f,
                                                 colour.withAlpha (alpha), 1.0f, 1.0f, true));
        g.fillRoundedRectangle (r, cornerSize);
    }

    g.setColour (flash > 0.3f ? colour : quietRim);
    g.drawRoundedRectangle (r, cornerSize, 2.0f);

    // The pad's name hides while the flash is at half strength or brighter.
    if (flash < 0.5f)
    {
        g.setColour (labelGrey);
        g.setFont (juce::Font (10.0f, juce::Font::bold));
        g.drawText ("PAD " + juce::MidiMessage::getMidiNoteName (noteNumber, true, true, 3), r,
                    juce::Justification::centred, true);
    }
}
