/*
 * Builds the host-visible parameter layout from two constant tables, one row per parameter: the
 * drum table is applied once per drum, and the master table once. Each row's kind sends it to one
 * of the three add helpers, and choice rows take their entry list from choicesFor, with model
 * names chosen per drum. Parameters enter the layout drum by drum, each drum's in table order,
 * then the master ones, so ids and names come only from the tables, makeParamId and the
 * display-name arrays.
 */
#include "processor/VantrelAudioProcessor.h"

namespace
{
enum class Kind { floating, choice, toggle };

// Which list a choice parameter offers.
enum class ChoiceList { none, filterTypes, outputs, models, sampleModes, delayDivisions };

// One parameter's shape; minimum, maximum and skew matter only to floating rows, and defaultValue
// is a value for floating rows, an entry index for choice rows and an on/off threshold for
// toggles.
struct ParameterDefinition
{
    // Drum rows hold a suffix passed to makeParamId with the drum index; master rows hold the full
    // id, used unchanged.
    const char* idOrSuffix;
    const char* word;       // nullptr: the drum's P3 or P4 word in lower case
    Kind kind;
    float minimum, maximum, skew, defaultValue;
    ChoiceList choices = ChoiceList::none;
};

// Rows are read by index p and named from p3DisplayNames at p3Param, so a row whose word is
// nullptr at any other index takes its name from p4DisplayNames.
constexpr ParameterDefinition drumParameterDefinitions[numDrumParameters] = {
    { "TUNE",   "Tune (st)",        Kind::floating, -12.0f, 12.0f, 1.0f, 0.0f },
    { "DECAY",  "Decay",            Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "P3",     nullptr,            Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "P4",     nullptr,            Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "FTYPE",  "Filter Type",      Kind::choice,   0, 0, 0, 0, ChoiceList::filterTypes },
    { "CUTOFF", "Cutoff (Hz)",      Kind::floating, 20.0f, 20000.0f, 0.25f, 20000.0f },
    { "RESO",   "Resonance",        Kind::floating, 0.0f, 1.0f, 1.0f, 0.1f },
    { "PAN",    "Pan",              Kind::floating, -1.0f, 1.0f, 1.0f, 0.0f },
    { "REV",    "Reverb Send",      Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "DLY",    "Delay Send",       Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "LEVEL",  "Level",            Kind::floating, 0.0f, 1.0f, 1.0f, 0.8f },
    { "MUTE",   "Mute",             Kind::toggle,   0, 0, 0, 0 },
    { "SOLO",   "Solo",             Kind::toggle,   0, 0, 0, 0 },
    { "OUT",    "Output",           Kind::choice,   0, 0, 0, 0, ChoiceList::outputs },
    { "MODEL",  "Model",            Kind::choice,   0, 0, 0, 0, ChoiceList::models },
    { "SMODE",  "Sample Mode",      Kind::choice,   0, 0, 0, 0, ChoiceList::sampleModes },
    { "SLEVEL", "Sample Level",     Kind::floating, 0.0f, 1.0f, 1.0f, 0.8f },
    { "STUNE",  "Sample Tune (st)", Kind::floating, -12.0f, 12.0f, 1.0f, 0.0f },
    { "SSTART", "Sample Start",     Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "SDECAY", "Sample Decay",     Kind::floating, 0.0f, 1.0f, 1.0f, 1.0f },
};

// Master ids are written as they stand, so each must differ from every id makeParamId builds for
// the drums.
constexpr ParameterDefinition masterParameterDefinitions[numMasterParameters] = {
    { "REV_SIZE",     "Reverb Size",                  Kind::floating, 0.0f, 1.0f, 1.0f, 0.65f },
    { "REV_GATE",     "Reverb Gate (100% = no gate)", Kind::floating, 0.0f, 1.0f, 1.0f, 0.45f },
    { "REV_PREDELAY", "Reverb Pre-delay (ms)",        Kind::floating, 0.0f, 100.0f, 1.0f, 8.0f },
    { "REV_TONE",     "Reverb Tone",                  Kind::floating, 0.0f, 1.0f, 1.0f, 0.6f },
    { "REV_RETURN",   "Reverb Return",                Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "DLY_SYNC",     "Delay Tempo Sync",             Kind::toggle,   0, 0, 0, 1.0f },
    { "DLY_DIV",      "Delay Sync Time",              Kind::choice,   0, 0, 0, 3.0f, ChoiceList::delayDivisions },
    { "DLY_MS",       "Delay Time (ms)",              Kind::floating, 1.0f, 2000.0f, 0.4f, 375.0f },
    { "DLY_PING",     "Delay Ping-Pong",              Kind::toggle,   0, 0, 0, 1.0f },
    { "DLY_FB",       "Delay Feedback",               Kind::floating, 0.0f, 0.95f, 1.0f, 0.35f },
    { "DLY_TONE",     "Delay Tone",                   Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "DLY_RETURN",   "Delay Return",                 Kind::floating, 0.0f, 1.0f, 1.0f, 0.5f },
    { "EQ_LOW",       "EQ Low (dB)",                  Kind::floating, -12.0f, 12.0f, 1.0f, 0.0f },
    { "EQ_MID",       "EQ Mid (dB)",                  Kind::floating, -12.0f, 12.0f, 1.0f, 0.0f },
    { "EQ_HIGH",      "EQ High (dB)",                 Kind::floating, -12.0f, 12.0f, 1.0f, 0.0f },
    { "DRIVE",        "Drive",                        Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "PUNCH",        "Punch (compression)",          Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "TAPE",         "Tape",                         Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "GRIT",         "Grit (lo-fi)",                 Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "VOLUME",       "Volume (dB)",                  Kind::floating, -24.0f, 6.0f, 1.0f, 0.0f },
    { "MORPH_ON",     "Kit Morph On",                 Kind::toggle,   0, 0, 0, 0.0f },
    { "MORPH_AMT",    "Kit Morph",                    Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "DICE_WILD",    "Dice Wildness",                Kind::floating, 0.0f, 1.0f, 1.0f, 0.4f },
    { "HUM_VEL",      "Humanize Velocity",            Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "HUM_PITCH",    "Humanize Pitch",               Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "HUM_TONE",     "Humanize Tone",                Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
    { "HUM_TIME",     "Humanize Timing",              Kind::floating, 0.0f, 1.0f, 1.0f, 0.0f },
};

// Only choice rows reach this; drum is -1 for master rows, which ask for no model list.
const juce::StringArray& choicesFor (ChoiceList list, int drum)
{
    switch (list)
    {
        case ChoiceList::filterTypes:    return getFilterTypeNames();
        case ChoiceList::outputs:        return getOutputChoiceNames();
        case ChoiceList::models:         return getModelNames (drum);
        case ChoiceList::sampleModes:    return getSampleModeNames();
        // Delay divisions and none both fall through to the delay division list below.
        case ChoiceList::delayDivisions:
        case ChoiceList::none:           break;
    }
    return getDelayDivisionNames();
}

void addDefinedParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          const ParameterDefinition& definition, const juce::String& id, const juce::String& name,
                          int drum)
{
    switch (definition.kind)
    {
        case Kind::floating:
            addFloatParameter (layout, id, name, definition.minimum, definition.maximum, definition.defaultValue,
                               definition.skew);
            break;
        case Kind::choice:
            // The float default is truncated to an entry index: DLY_DIV's 3.0f selects its fourth
            // entry, and the drum choice rows' 0 selects the first.
            addChoiceParameter (layout, id, name, choicesFor (definition.choices, drum), (int) definition.defaultValue);
            break;
        case Kind::toggle:
            // A toggle is on only when its default exceeds 0.5, so DLY_SYNC and DLY_PING (1.0f)
            // start on and MORPH_ON (0.0f) starts off.
            addBoolParameter (layout, id, name, definition.defaultValue > 0.5f);
            break;
    }
}
} // namespace

void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                        const juce::String& name, float minimum, float maximum, float defaultValue, float skew)
{
    // Interval 0 keeps the range continuous, and a skew below 1 gives more of the control's travel
    // to low values: for cutoff (skew 0.25, 20 to 20000 Hz) the midpoint gives 20 + 19980 × 0.5^4
    // ≈ 1269 Hz, and for delay time (skew 0.4, 1 to 2000 ms) it gives about 354 ms.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                             juce::NormalisableRange<float> (minimum, maximum, 0.0f, skew),
                                                             defaultValue));
}

void addChoiceParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                         const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
}

void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                       const juce::String& name, bool defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
}

// Calls every row through addDefinedParameter, so a drum row is added numDrums times and the
// layout ends with numDrums × numDrumParameters + numMasterParameters entries, the numParameters
// of the vocabulary.
juce::AudioProcessorValueTreeState::ParameterLayout VantrelAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int drum = 0; drum < numDrums; ++drum)
    {
        // Each drum parameter's name is its drum's display name, a space, then the row's word.
        const juce::String prefix = juce::String (drumDisplayNames[drum]) + " ";

        for (int p = 0; p < numDrumParameters; ++p)
        {
            const auto& definition = drumParameterDefinitions[p];
            // Rows without a fixed word take the drum's own P3 or P4 word in lower case, so the
            // same row reads differently for each drum.
            juce::String word = definition.word != nullptr ? juce::String (definition.word)
                                                     : juce::String (p == p3Param ? p3DisplayNames[drum]
                                                                                  : p4DisplayNames[drum]).toLowerCase();
            // The drum index goes along so a Model row lists that drum's own models.
            addDefinedParameter (layout, definition, makeParamId (drum, definition.idOrSuffix), prefix + word, drum);
        }
    }

    // Master rows pass -1 as the drum, since none of them offers a per-drum list.
    for (const auto& definition : masterParameterDefinitions)
        addDefinedParameter (layout, definition, definition.idOrSuffix, definition.word, -1);

    return layout;
}
