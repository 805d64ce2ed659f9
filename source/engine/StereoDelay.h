#pragma once

#include "engine/SettingsCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

// The delay's controls for one block, as read from their parameters.
struct StereoDelaySettings
{
    bool sync = true;        // timed by the host tempo and a division, else by timeMs
    int division = 3;        // index into StereoDelay::divisionBeats, "1/8 dotted" by default
    float timeMs = 375.0f;   // 1 .. 2000, used when not synced
    float feedback = 0.35f;  // 0 .. 0.95
    bool pingPong = true;
    float tone = 0.5f;       // 0 .. 1, low-pass 1.2 kHz .. 14.4 kHz on the taps
};

// The send effect "delay": straight stereo or ping-pong, with a one-pole low-pass on its taps
// that colours both the repeats and the output. It outputs only its wet signal. While its input,
// line and filter are all silent it only moves its write position.
class StereoDelay
{
public:
    // Length in beats of each division: "1/2", "1/4 dotted", "1/4", "1/8 dotted", "1/4 T", "1/8",
    // "1/8 T", "1/16".
    static constexpr std::array<double, 8> divisionBeats { 2.0, 1.5, 1.0, 0.75, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25 };
    static constexpr double slowestTempo = 20.0;
    static constexpr float pingPongInputGain = 0.7f;

    // Room for 4.1 s, so a synced delay at a slow tempo still fits.
    static int lineLengthFor (double sampleRate) noexcept;

    // Reallocates the delay line and resets (below).
    void prepare (double sampleRate);

    // Clears the line and its write position; the tone filter state carries on.
    void reset() noexcept;

    // Replaces channels 0 and 1 of the send with the delay's taps. A tempo that is not finite
    // counts as 120 BPM. Before prepare, or on a buffer of fewer than two channels, the output is
    // silence. Returns false when the output is known to be all zeros, so the caller can leave it
    // out of the mix.
    bool process (juce::AudioBuffer<float>& send, int numSamples, const StereoDelaySettings& settings,
                  double tempoBpm) noexcept;

    // The delay time in samples, 1 .. line length - 1.
    int getDelaySamples (const StereoDelaySettings& settings, double tempoBpm) const noexcept;
    int getLineLength() const noexcept { return delayLine.getNumSamples(); }
    const std::array<float, 2>& getToneState() const noexcept { return delayToneState; }

private:
    double sampleRate = 44100.0;
    juce::AudioBuffer<float> delayLine;
    int delayWriteIndex = 0;
    int lineSilentFor = 0;   // samples since the last non-zero sample was written into the line
    std::array<float, 2> delayToneState {};
    SettingsCache<float, float> toneCoefficient;
};
