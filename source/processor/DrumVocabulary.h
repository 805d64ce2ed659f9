#pragma once

#include <juce_core/juce_core.h>

// The names of the eleven drums and of their parameters, shared by every part of the plug-in.
constexpr int numDrums = 11;
constexpr int numDrumParameters = 20;
constexpr int numMasterParameters = 27;
constexpr int numParameters = numDrums * numDrumParameters + numMasterParameters;

enum DrumIndex
{
    kick, snare, clap, lowTom, midTom, highTom, rim, closedHat, openHat, crash, tambourine
};

extern const char* const drumIdPrefixes[numDrums];
extern const char* const drumDisplayNames[numDrums];
extern const char* const p3DisplayNames[numDrums];
extern const char* const p4DisplayNames[numDrums];

// Per-drum parameter suffixes, in the order each drum adds its parameters.
enum DrumParameter
{
    tuneParam, decayParam, p3Param, p4Param, filterTypeParam, cutoffParam, resonanceParam,
    panParam, reverbSendParam, delaySendParam, levelParam, muteParam, soloParam, outputParam,
    modelParam, sampleModeParam, sampleLevelParam, sampleTuneParam, sampleStartParam, sampleDecayParam
};

extern const char* const drumParameterSuffixes[numDrumParameters];

juce::String makeParamId (int drum, const char* suffix);
const juce::StringArray& getModelNames (int drum);
const juce::StringArray& getSampleModeNames();
const juce::StringArray& getFilterTypeNames();
const juce::StringArray& getOutputChoiceNames();
const juce::StringArray& getDelayDivisionNames();
bool isKitParameter (const juce::String& parameterId);
