/*
 * A stereo delay line with a one-pole low-pass on its taps. The tap runs a fixed delay behind the
 * write position and wraps with it. While the line, the tone filter and the input are all zero, a
 * block only moves the write position and returns false. Otherwise one loop, instantiated for
 * straight or ping-pong routing, filters the taps, writes input plus feedback and tracks how long
 * the line has held zeros. The tone coefficient is cached per tone value and invalidated by
 * prepare, because it also depends on the rate.
 */
#include "engine/StereoDelay.h"

#include "engine/FiniteGuard.h"
#include "engine/HostTempo.h"

#include <cmath>
#include <type_traits>

namespace
{
constexpr double lineSeconds = 4.1;
constexpr int lineMargin = 4;
constexpr float toneBaseHz = 1200.0f;
constexpr float toneRange = 12.0f;
} // namespace

int StereoDelay::lineLengthFor (double sampleRate) noexcept
{
    // At 48 kHz the line is 4.1 × 48000 + 4 = 196804 samples.
    return (int) (lineSeconds * sampleRate) + lineMargin;
}

void StereoDelay::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The cache is keyed on tone alone, so a new rate has to force a recomputation.
    toneCoefficient.invalidate();
    delayLine.setSize (2, lineLengthFor (sampleRate));
    reset();
}

void StereoDelay::reset() noexcept
{
    delayLine.clear();
    delayWriteIndex = 0;
    // Counts the cleared line as silent for its full length, so the idle shortcut applies at once.
    lineSilentFor = getLineLength();
}

int StereoDelay::getDelaySamples (const StereoDelaySettings& settings, double tempoBpm) const noexcept
{
    const auto division = (size_t) juce::jlimit (0, (int) divisionBeats.size() - 1, settings.division);
    // At 120 BPM, "1/8 dotted" (0.75 beat) gives 0.375 s, which is 18000 samples at 48 kHz. At 20
    // BPM, "1/2" gives 6 s and is clamped to the line.
    const auto seconds = settings.sync ? 60.0 / juce::jmax (usableTempo (tempoBpm), slowestTempo) * divisionBeats[division]
                                       : (double) settings.timeMs / 1000.0;
    const auto samples = seconds * sampleRate;
    const auto longest = juce::jmax (1, getLineLength() - 1);
    // Also catches NaN, which fails every comparison.
    if (! (samples >= 1.0))
        return 1;
    return samples >= (double) longest ? longest : (int) samples;
}

bool StereoDelay::process (juce::AudioBuffer<float>& send, int numSamples, const StereoDelaySettings& settings,
                           double tempoBpm) noexcept
{
    numSamples = juce::jmin (numSamples, send.getNumSamples());
    if (numSamples <= 0 || send.getNumChannels() < 2)
        return true;

    auto* left = send.getWritePointer (0);
    auto* right = send.getWritePointer (1);
    const auto length = getLineLength();

    // Only an unprepared delay has a line this short.
    if (length < 2)
    {
        juce::FloatVectorOperations::clear (left, numSamples);
        juce::FloatVectorOperations::clear (right, numSamples);
        return false;
    }

    // Requires silence for a whole line length, so no earlier non-zero write can still reach the
    // tap.
    if (lineSilentFor >= length && delayToneState[0] == 0.0f && delayToneState[1] == 0.0f)
    {
        bool silentInput = true;
        for (int i = 0; i < numSamples && silentInput; ++i)
            silentInput = left[i] == 0.0f && right[i] == 0.0f;
        if (silentInput)
        {
            delayWriteIndex = (delayWriteIndex + numSamples) % length;
            return false;
        }
    }

    const auto delay = getDelaySamples (settings, tempoBpm);
    const auto feedback = settings.feedback;
    // k = 1 − exp(−2π f / rate) with f = 1200 × 12^tone. Tone 0.5 gives about 4157 Hz.
    const auto k = toneCoefficient.get (settings.tone, [this] (float tone)
    { return 1.0f - std::exp (-juce::MathConstants<float>::twoPi * toneBaseHz * std::pow (toneRange, tone) / (float) sampleRate); });
    auto* lineLeft = delayLine.getWritePointer (0);
    auto* lineRight = delayLine.getWritePointer (1);

    // The state lives in locals for the loop: the audio pointers could alias the members.
    int writeIndex = delayWriteIndex;
    // Wraps the read position behind the write position: writeIndex 10 with delay 18000 in a
    // 196804-sample line taps 178814.
    int tap = writeIndex - delay < 0 ? writeIndex - delay + length : writeIndex - delay;
    int silentFor = lineSilentFor;
    float toneLeft = delayToneState[0], toneRight = delayToneState[1];

    const auto run = [&] (auto pingPong)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The tap is read before this sample's write. Because the delay stays between 1 and
            // length − 1, the tap never equals writeIndex.
            toneLeft += (lineLeft[tap] - toneLeft) * k;
            toneRight += (lineRight[tap] - toneRight) * k;

            const auto inLeft = finiteOrZero (left[i]);
            const auto inRight = finiteOrZero (right[i]);

            // Ping-pong feeds the summed input to the left only and crosses every repeat to the other side.
            const float writeLeft = pingPong ? pingPongInputGain * (inLeft + inRight) + feedback * toneRight
                                             : inLeft + feedback * toneLeft;
            const float writeRight = pingPong ? feedback * toneLeft : inRight + feedback * toneRight;
            lineLeft[writeIndex] = writeLeft;
            lineRight[writeIndex] = writeRight;

            left[i] = toneLeft;
            right[i] = toneRight;

            // Capped at length, so a long silence cannot overflow the counter.
            silentFor = (writeLeft == 0.0f && writeRight == 0.0f) ? juce::jmin (length, silentFor + 1) : 0;

            if (++writeIndex >= length)
                writeIndex = 0;
            if (++tap >= length)
                tap = 0;
        }
    };
    if (settings.pingPong)
        run (std::true_type {});
    else
        run (std::false_type {});

    delayWriteIndex = writeIndex;
    lineSilentFor = silentFor;
    delayToneState = { toneLeft, toneRight };

    // Inputs are made finite on the way in, so only an overflow in the loop can get here; a
    // non-finite value stays in the tone state once it arrives, so one check per block suffices.
    if (resetIfNonFinite (delayToneState))
    {
        reset();
        juce::FloatVectorOperations::clear (left, numSamples);
        juce::FloatVectorOperations::clear (right, numSamples);
    }
    return true;
}
