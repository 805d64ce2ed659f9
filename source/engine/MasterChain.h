#pragma once

#include "engine/SettingsCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <array>

// The master controls for one block, as read from their parameters.
struct MasterChainSettings
{
    float eqLowDb = 0.0f;  // -12 .. 12
    float eqMidDb = 0.0f;
    float eqHighDb = 0.0f;
    float drive = 0.0f;    // 0 .. 1
    float punch = 0.0f;
    float grit = 0.0f;
    float tape = 0.0f;
    float volumeDb = 0.0f; // -24 .. 6
};

// The main output's chain: three-band EQ, DRIVE, PUNCH, GRIT, TAPE, then VOLUME as a soft clip
// that always runs, so the output never leaves -1 .. 1.
class MasterChain
{
public:
    static constexpr float stageBypassAmount = 0.001f;
    static constexpr float eqTolerance = 0.01f;
    static constexpr float unbuiltGain = -100.0f;

    MasterChain();

    // Takes the rate for the coefficients and resets (below).
    void prepare (double sampleRate);

    // Resets the EQ filters and the PUNCH envelope and forces the EQ to rebuild its coefficients
    // in the next block. The GRIT hold and the TAPE filter carry on.
    void reset() noexcept;

    // Processes channels 0 and 1 in place; does nothing on a buffer of fewer than two channels.
    void process (juce::AudioBuffer<float>& main, int numSamples, const MasterChainSettings& settings) noexcept;

    const std::array<float, 3>& getEqGainCache() const noexcept { return eqGainCache; }
    float getPunchEnvelope() const noexcept { return punchEnvelope; }
    const std::array<float, 2>& getTapeFilterState() const noexcept { return tapeFilterState; }
    const std::array<float, 2>& getGritHeld() const noexcept { return gritHeld; }
    int getGritHoldCounter() const noexcept { return gritHoldCounter; }

private:
    // What each stage needs for a block, derived from the settings and the rate.
    struct StageValues
    {
        bool driveOn;
        float driveGain;
        float driveNormaliser;

        bool punchOn;
        float attack;
        float release;
        float threshold;
        float makeUp;

        bool gritOn;
        int holdLength;
        float quantiserScale;

        bool tapeOn;
        float cubic;
        float tapeCoefficient;

        float volume;
    };

    enum EqBand { lowShelf, peak, highShelf, numBands };

    StageValues computeStageValues (const MasterChainSettings& settings) const noexcept;
    bool updateEq (const MasterChainSettings& settings) noexcept;
    void equalise (float* left, float* right, int numSamples) noexcept;
    void punch (float* left, float* right, int numSamples, const StageValues& values) noexcept;
    void grit (float* left, float* right, int numSamples, const StageValues& values) noexcept;
    void tape (float* left, float* right, int numSamples, const StageValues& values) noexcept;
    void resetNonFiniteStates() noexcept;
    static bool isSilent (const float* samples, int numSamples) noexcept;
    bool atRest (const StageValues& values, bool eqActive) const noexcept;

    // Each stage runs over the whole block before the next; the stateless tanh stages vectorise.
    double sampleRate = 44100.0;
    std::array<juce::dsp::IIR::Coefficients<float>, numBands> eqCoefficients;
    // Transposed direct form II, per band: left, then right. The state is kept in double: in float the
    // 100 Hz low shelf's rounding noise reaches -88 dB below the signal.
    std::array<std::array<double, 2>, 6> eqStates {};
    std::array<float, 3> eqGainCache { unbuiltGain, unbuiltGain, unbuiltGain };
    float punchEnvelope = 0.0f;
    std::array<float, 2> gritHeld {};
    int gritHoldCounter = 0;
    std::array<float, 2> tapeFilterState {};
    SettingsCache<MasterChainSettings, StageValues> stageValues;
};
