/*
 * Holds the sound parameter suffixes in one static list, built at the first call and shared by
 * every caller.
 */
#include "kits/LibraryFileFormat.h"

const juce::StringArray& getSoundParameterSuffixes()
{
    static const juce::StringArray suffixes { "TUNE", "DECAY", "P3", "P4", "FTYPE", "CUTOFF", "RESO", "PAN", "REV",
                                              "DLY", "LEVEL", "MODEL", "SMODE", "SLEVEL", "STUNE", "SSTART", "SDECAY" };
    return suffixes;
}
