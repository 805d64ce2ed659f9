/*
 * Maps General MIDI drum note numbers to drum indices through a table that starts at note 35.
 * Notes outside the table, and the table's none entries, give -1.
 */
#include "engine/MidiNoteMap.h"
#include "processor/DrumVocabulary.h"

namespace
{
constexpr int firstMappedNote = 35;
constexpr int none = -1;

constexpr int midiNoteMap[] = {
    kick, kick, rim, snare, clap, snare, lowTom, closedHat, lowTom, closedHat,   // 35 to 44
    midTom, openHat, midTom, highTom, crash, highTom, crash, crash, none,         // 45 to 53
    tambourine, crash, none, crash, none, crash                                   // 54 to 59
};
constexpr int numMappedNotes = (int) (sizeof (midiNoteMap) / sizeof (midiNoteMap[0]));
} // namespace

int drumForNote (int noteNumber) noexcept
{
    const int index = noteNumber - firstMappedNote;
    // The table holds 25 entries, for notes 35 to 59. Note 34 gives index -1 and note 60 gives 25,
    // so both return none.
    return index >= 0 && index < numMappedNotes ? midiNoteMap[index] : none;
}
