/*
 * Builds the MIDI a run plays, as note events timed in seconds: either a built-in pattern laid out
 * at the given tempo, or the note and controller events of a standard MIDI file. Both paths clear
 * the result first, sort the events by time and set lengthSeconds to the span that is played.
 */
#include "NotePatterns.h"

namespace
{
struct PatternHit
{
    double beat;
    int note;
    int velocity;
};

// Two bars of a beat: kick, snare, clap, closed and open hat, a tom fill and a crash.
constexpr PatternHit beatPattern[] = {
    { 0.0, 49, 110 }, { 0.0, 36, 120 }, { 1.0, 38, 110 }, { 1.0, 39, 80 }, { 1.5, 36, 90 }, { 2.0, 36, 120 },
    { 3.0, 38, 110 }, { 3.5, 46, 90 }, { 4.0, 36, 120 }, { 5.0, 38, 110 }, { 5.75, 37, 70 }, { 6.0, 36, 120 },
    { 6.5, 54, 80 }, { 7.0, 50, 100 }, { 7.25, 47, 100 }, { 7.5, 43, 100 }, { 7.75, 41, 110 },
};

// Each drum once, on the pads' notes, half a second apart.
constexpr int padNotes[] = { 36, 38, 39, 41, 45, 48, 37, 42, 46, 49, 54 };

// Every note goes on channel 10 and is released a fixed 50 ms later, whatever the tempo.
void addNote (TimedMidi& result, double seconds, int note, int velocity)
{
    result.events.addEvent (juce::MidiMessage::noteOn (10, note, (juce::uint8) velocity), seconds);
    result.events.addEvent (juce::MidiMessage::noteOff (10, note), seconds + 0.05);
}
} // namespace

juce::StringArray getPatternNames() { return { "beat", "each-drum" }; }

bool makePattern (const juce::String& name, double tempo, TimedMidi& result, juce::String& error)
{
    // Tempo is in beats per minute: 120 gives 0.5 s per beat.
    const double secondsPerBeat = 60.0 / tempo;
    result = {};

    if (name == "beat")
    {
        // The eight-beat table plays twice, so the second pass's hit at beat 7.75 lands at beat
        // 15.75, which is 7.875 s at 120 BPM.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            for (const auto& hit : beatPattern)
                addNote (result, (repeat * 8.0 + hit.beat) * secondsPerBeat, hit.note, hit.velocity);
            // Sixteen eighth-note hits per pass, loud on even eighths (100) and soft on odd ones
            // (70); eighth 7 falls at beat 3.5, where the table already has its own hit.
            for (int eighth = 0; eighth < 16; ++eighth)
                if (eighth != 7)
                    addNote (result, (repeat * 8.0 + eighth * 0.5) * secondsPerBeat, 42, eighth % 2 == 0 ? 100 : 70);
        }
        // Sixteen beats, for example 8 s at 120 BPM.
        result.lengthSeconds = 16.0 * secondsPerBeat;
    }
    else if (name == "each-drum")
    {
        int index = 0;
        // Eleven notes at 0, 0.5, …, 5.0 s, so the length comes out at 5.5 s, leaving half a
        // second after the last.
        for (int note : padNotes)
            addNote (result, 0.5 * index++, note, 100);
        result.lengthSeconds = 0.5 * index;
    }
    else
    {
        error = "unknown pattern: " + name + " (known: " + getPatternNames().joinIntoString (", ") + ")";
        return false;
    }

    // The table and the hat loop add events out of time order, so they must be sorted;
    // updateMatchedPairs then links each note-on to its note-off.
    result.events.sort();
    result.events.updateMatchedPairs();
    return true;
}

bool loadMidiFile (const juce::File& file, TimedMidi& result, juce::String& error)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;
    if (! stream.openedOk() || ! midiFile.readFrom (stream))
    {
        error = "cannot read MIDI file: " + file.getFullPathName();
        return false;
    }

    // Converting ticks to seconds here makes file timestamps match the seconds the built-in
    // patterns use.
    midiFile.convertTimestampTicksToSeconds();
    result = {};
    // All tracks are merged into one sequence; tempo and other meta events are dropped once they
    // have served the conversion.
    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        for (auto* event : *midiFile.getTrack (track))
            if (event->message.isNoteOnOrOff() || event->message.isController())
                result.events.addEvent (event->message);

    result.events.sort();
    // The length is taken from the file's last event of any kind, including ones that were not
    // kept.
    result.lengthSeconds = midiFile.getLastTimestamp();
    return true;
}
