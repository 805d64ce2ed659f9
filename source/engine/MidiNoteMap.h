#pragma once

// The drum a MIDI note plays (General MIDI drum notes 35 to 59, any channel), or -1 for none.
int drumForNote (int noteNumber) noexcept;
