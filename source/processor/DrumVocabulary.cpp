/*
 * Holds the fixed vocabulary of the drums and their parameters, all indexed by drum number. It
 * provides ID prefixes, display names, per-drum labels for the P3 and P4 controls, and parameter
 * suffixes. It also provides the choice lists for models, sample modes, filter types, outputs and
 * delay divisions, and the rule for which parameter IDs belong to a kit.
 */
#include "processor/DrumVocabulary.h"

// The prefixes form the parameter IDs, so changing one renames every parameter stored under it.
const char* const drumIdPrefixes[numDrums] = {
    "KICK", "SNARE", "CLAP", "LTOM", "MTOM", "HTOM", "RIM", "CHAT", "OHAT", "CRASH", "TAMB"
};

const char* const drumDisplayNames[numDrums] = {
    "KICK", "SNARE", "CLAP", "LOW TOM", "MID TOM", "HI TOM", "RIM", "CL HAT", "OP HAT", "CRASH", "TAMB"
};

// Labels of the P3 control per drum: the three toms share BEND, and the hats and crash share
// METAL.
const char* const p3DisplayNames[numDrums] = {
    "PUNCH", "SNAPPY", "SPREAD", "BEND", "BEND", "BEND", "CLICK", "METAL", "METAL", "METAL", "JINGLE"
};

const char* const p4DisplayNames[numDrums] = {
    "SWEEP", "TONE", "TONE", "NOISE", "NOISE", "NOISE", "TONE", "TONE", "TONE", "TONE", "TONE"
};

// Joined to a drum prefix by makeParamId to form each parameter ID.
const char* const drumParameterSuffixes[numDrumParameters] = {
    "TUNE", "DECAY", "P3", "P4", "FTYPE", "CUTOFF", "RESO", "PAN", "REV", "DLY",
    "LEVEL", "MUTE", "SOLO", "OUT", "MODEL", "SMODE", "SLEVEL", "STUNE", "SSTART", "SDECAY"
};

juce::String makeParamId (int drum, const char* suffix)
{
    // The drum is not range-checked, so callers must pass an index below numDrums. For example,
    // makeParamId (3, "DECAY") gives "LTOM_DECAY".
    return juce::String (drumIdPrefixes[drum]) + "_" + suffix;
}

const juce::StringArray& getModelNames (int drum)
{
    static const juce::StringArray kickModels { "808", "Linn", "909", "Simmons", "Rock" };
    static const juce::StringArray snareModels { "808", "Linn", "DMX", "Simmons", "909", "Acoustic" };
    static const juce::StringArray clapModels { "808", "Linn", "909", "Big", "Snap" };
    static const juce::StringArray tomModels { "808", "Simmons", "Linn", "Rock" };
    static const juce::StringArray rimModels { "808", "Linn", "Wood" };
    static const juce::StringArray hatModels { "808", "909", "Linn", "CR-78", "Dark" };
    static const juce::StringArray crashModels { "808", "909", "Dark" };
    static const juce::StringArray tambourineModels { "Classic", "Shaker", "Jingle" };

    // Every drum not matched by a case, an out-of-range index among them, gets the tambourine
    // list.
    switch (drum)
    {
        case kick:      return kickModels;
        case snare:     return snareModels;
        case clap:      return clapModels;
        case lowTom:
        case midTom:
        case highTom:   return tomModels;
        case rim:       return rimModels;
        case closedHat:
        case openHat:   return hatModels;
        case crash:     return crashModels;
        default:        return tambourineModels;
    }
}

const juce::StringArray& getSampleModeNames()
{
    static const juce::StringArray names { "Synth", "Synth + Sample", "Sample only" };
    return names;
}

const juce::StringArray& getFilterTypeNames()
{
    static const juce::StringArray names { "LP", "HP", "BP" };
    return names;
}

const juce::StringArray& getOutputChoiceNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray choices { "MAIN" };
        // Index 0 is MAIN, followed by OUT 2 through OUT 12, twelve choices in all.
        for (int bus = 2; bus <= 12; ++bus)
            choices.add ("OUT " + juce::String (bus));
        return choices;
    }();
    return names;
}

const juce::StringArray& getDelayDivisionNames()
{
    static const juce::StringArray names { "1/2", "1/4 dotted", "1/4", "1/8 dotted", "1/4 T", "1/8", "1/8 T", "1/16" };
    return names;
}

// Output, mute and solo IDs and the MORPH_, HUM_ and DICE_ families are left out of kits. Every
// other ID, including an unknown one, counts as a kit parameter.
bool isKitParameter (const juce::String& parameterId)
{
    for (auto* suffix : { "_OUT", "_MUTE", "_SOLO" })
        if (parameterId.endsWith (suffix))
            return false;

    for (auto* prefix : { "MORPH_", "HUM_", "DICE_" })
        if (parameterId.startsWith (prefix))
            return false;

    return true;
}
