/*
 * A stereo reverb of parallel combs into series all-passes, with its delay lines interleaved so
 * SSE registers process several lines at once. setSampleRate scales the tunings and resets, and
 * setParameters sets the smoothing targets. processStereo alternates two modes: asleep, it skips
 * silent input and only advances the smoothing; awake, it hands processRun stretches that no ring
 * wraps within. processRun keeps a run of consecutive quiet samples and, once the run is long
 * enough, checks whether every stored value is below sleepBelow. If so, it resets and sleeps.
 */
#include "engine/ReverbCore.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

namespace
{
// The tunings at 44.1 kHz, in samples; the right channel's delays are stereoSpread longer.
constexpr int combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr int allPassTunings[] = { 556, 441, 341, 225 };
// The right channel's lines are 23 samples longer than the left's, which decorrelates the two
// channels.
constexpr int stereoSpread = 23;
constexpr double smoothingSeconds = 0.01;

} // namespace

ReverbCore::ReverbCore()
{
    // Gives every smoothed gain a target before setSampleRate resets the smoothers, so they start
    // at those targets.
    setParameters ({});
    setSampleRate (44100.0);
}

void ReverbCore::setParameters (const juce::Reverb::Parameters& parameters) noexcept
{
    // width splits the wet gain between straight and crossed channels. With wetLevel 0.33 the wet
    // gain is 0.99: width 1 gives wetGain1 0.99 and wetGain2 0 (no cross-mix), and width 0 gives
    // 0.495 to each.
    const float wet = parameters.wetLevel * 3.0f;
    dryGain.setTargetValue (parameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + parameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - parameters.width));

    const bool frozen = parameters.freezeMode >= 0.5f;
    // Freezing takes the input gain to 0 at once, not smoothed, and uses feedback 1 with no
    // damping, so the combs recirculate what they hold.
    gain = frozen ? 0.0f : 0.015f;
    damping.setTargetValue (frozen ? 0.0f : parameters.damping * 0.4f);
    // roomSize 0 gives feedback 0.7 and roomSize 1 gives 0.98.
    feedback.setTargetValue (frozen ? 1.0f : parameters.roomSize * 0.28f + 0.7f);
}

void ReverbCore::setSampleRate (double sampleRate)
{
    const int rate = (int) sampleRate;
    std::array<int, 2 * numCombs> combLengths {};
    std::array<int, 2 * numAllPasses> allPassLengths {};
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const int spread = channel == 0 ? 0 : stereoSpread;
        for (size_t i = 0; i < (size_t) numCombs; ++i)
            combLengths[2 * i + channel] = (rate * (combTunings[i] + spread)) / 44100;
        for (size_t i = 0; i < (size_t) numAllPasses; ++i)
            allPassLengths[2 * i + channel] = (rate * (allPassTunings[i] + spread)) / 44100;
    }
    combs.setLengths (combLengths);
    allPasses.setLengths (allPassLengths);

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothingSeconds);
    reset();
}

void ReverbCore::reset() noexcept
{
    combs.clear();
    combLast.fill (0.0f);
    allPasses.clear();
    quietSamples = 0;
    // A reset reverb starts asleep, so the first non-zero input wakes it.
    asleep = true;
}

bool ReverbCore::everythingBelowSleepLevel() const noexcept
{
    const auto quiet = [] (float x) { return std::abs (x) < sleepBelow; };
    // The full scan covers both rings and all sixteen damping states. A value at or above
    // sleepBelow anywhere keeps the reverb awake.
    return std::all_of (combs.values.begin(), combs.values.end(), quiet)
           && std::all_of (combLast.begin(), combLast.end(), quiet)
           && std::all_of (allPasses.values.begin(), allPasses.values.end(), quiet);
}

void ReverbCore::advanceSmoothing (int numSamples) noexcept
{
    // Moves the gains on while asleep, as if the samples had been processed, so wake-up sees the
    // same gains whatever the block size.
    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        if (value->isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                value->getNextValue();
}

void ReverbCore::processStereo (float* left, float* right, int numSamples) noexcept
{
    int i = 0;
    while (i < numSamples)
    {
        if (asleep)
        {
            // Silence in gives silence out: the output samples stay 0 until input arrives.
            int end = i;
            while (end < numSamples && left[end] == 0.0f && right[end] == 0.0f)
                ++end;
            advanceSmoothing (end - i);
            i = end;
            if (i == numSamples)
                break;
            asleep = false;
            quietSamples = 0;
        }

        // Limits the run to the samples in which neither the comb ring nor the all-pass ring
        // wraps. processRun may return fewer if the reverb falls asleep, and the loop then goes
        // back to skipping silence.
        const int run = allPasses.rowsWithoutWrap (combs.rowsWithoutWrap (numSamples - i));
        i += processRun (left + i, right + i, run);
    }
}

// numSamples samples in which no comb row wraps, or fewer if the reverb falls asleep on the way;
// returns how many it processed.
int ReverbCore::processRun (float* left, float* right, int numSamples) noexcept
{
    constexpr int combLanes = 2 * numCombs, allPassLanes = 2 * numAllPasses;
    // Each ring row holds one sample for every lane. Lane k's next value therefore sits combLanes
    // floats further on per sample.
    const float* combReads[combLanes];
    for (int k = 0; k < combLanes; ++k)
        combReads[k] = combs.read (k);
    const float* allPassReads[allPassLanes];
    for (int k = 0; k < allPassLanes; ++k)
        allPassReads[k] = allPasses.read (k);
    float* const combWrites = combs.write();
    float* const allPassWrites = allPasses.write();

    const auto tiny = _mm_set1_ps (0.1f);
    // Adding and then subtracting 0.1 rounds values far below 0.1's precision to exactly zero, so
    // the feedback loops never carry denormals.
    const auto undenormaliseLanes = [tiny] (__m128 x) { return _mm_sub_ps (_mm_add_ps (x, tiny), tiny); };
    __m128 last[4];
    for (int v = 0; v < 4; ++v)
        last[v] = _mm_loadu_ps (combLast.data() + 4 * v);

    const float inputGain = gain;
    const auto zero = _mm_setzero_ps(), half = _mm_set1_ps (0.5f);
    // swapChannels exchanges lanes 0 and 1, and upperPair brings lanes 2 and 3 down to 0 and 1.
    const auto swapChannels = [] (__m128 x) { return _mm_shuffle_ps (x, x, _MM_SHUFFLE (3, 2, 0, 1)); };
    const auto upperPair = [] (__m128 x) { return _mm_movehl_ps (x, x); };

    // Mostly the gains hold still: then they are read once for the run, and the loop has no branch on it.
    const auto samplesWith = [&] (auto smoothing) noexcept
    {
        const float steady[] = { damping.getTargetValue(), feedback.getTargetValue(), dryGain.getTargetValue(),
                                 wetGain1.getTargetValue(), wetGain2.getTargetValue() };
        const auto next = [&] (juce::SmoothedValue<float>& value, int index) noexcept
        {
            if constexpr (decltype (smoothing)::value)
                return value.getNextValue();
            else
                return steady[index];
        };

        // The full state scan runs at most once per quietLimit consecutive quiet samples.
        const int quietLimit = combs.rows;
        int quiet = quietSamples;
        int i = 0;
        for (; i < numSamples; ++i)
        {
            const float inLeft = left[i], inRight = right[i];
            // Both channels feed every comb with the same mono input.
            const float input = (inLeft + inRight) * inputGain;
            const float damp = next (damping, 0);
            const float feedbackLevel = next (feedback, 1);

            // Lanes 0 and 1 carry the left and the right channel: each comb sum adds its lines in order.
            __m128 read[4];
            for (int v = 0; v < 4; ++v)
                read[v] = _mm_setr_ps (combReads[4 * v][(size_t) i * combLanes], combReads[4 * v + 1][(size_t) i * combLanes],
                                       combReads[4 * v + 2][(size_t) i * combLanes], combReads[4 * v + 3][(size_t) i * combLanes]);
            auto out = zero;
            // Lane 0 gathers the left lines and lane 1 the right lines, in comb order. Lanes 2 and
            // 3 end up with leftovers that are never stored.
            for (int v = 0; v < 4; ++v)
                out = _mm_add_ps (_mm_add_ps (out, read[v]), upperPair (read[v]));

            const auto damping1 = _mm_set1_ps (1.0f - damp), damping2 = _mm_set1_ps (damp);
            const auto feedbackLanes = _mm_set1_ps (feedbackLevel), inputLanes = _mm_set1_ps (input);
            float* row = combWrites + (size_t) i * combLanes;
            for (int v = 0; v < 4; ++v)
            {
                // A one-pole low-pass inside each comb's loop: damping 0 passes the delayed sample
                // unchanged. The filtered value, times feedback and plus the input, is written
                // back into the line.
                last[v] = undenormaliseLanes (_mm_add_ps (_mm_mul_ps (read[v], damping1), _mm_mul_ps (last[v], damping2)));
                _mm_storeu_ps (row + 4 * v, undenormaliseLanes (_mm_add_ps (inputLanes, _mm_mul_ps (last[v], feedbackLanes))));
            }

            float* allPassRow = allPassWrites + (size_t) i * allPassLanes;
            for (int k = 0; k < numAllPasses; ++k)
            {
                const auto buffered = _mm_unpacklo_ps (_mm_load_ss (allPassReads[2 * k] + (size_t) i * allPassLanes),
                                                       _mm_load_ss (allPassReads[2 * k + 1] + (size_t) i * allPassLanes));
                // The all-pass stores its input plus half the delayed sample, then outputs the
                // delayed sample minus its input. Only lanes 0 and 1 are stored.
                _mm_storel_pi (reinterpret_cast<__m64*> (allPassRow + 2 * k),
                               undenormaliseLanes (_mm_add_ps (out, _mm_mul_ps (buffered, half))));
                out = _mm_sub_ps (buffered, out);
            }

            const auto dry = _mm_set1_ps (next (dryGain, 2));
            const auto wet1 = _mm_set1_ps (next (wetGain1, 3));
            const auto wet2 = _mm_set1_ps (next (wetGain2, 4));
            const auto in = _mm_unpacklo_ps (_mm_set_ss (inLeft), _mm_set_ss (inRight));
            // Left output = outL × wet1 + outR × wet2 + inL × dry. Swapping the lanes then yields
            // the right output in lane 0.
            const auto mixed = _mm_add_ps (_mm_add_ps (_mm_mul_ps (out, wet1), _mm_mul_ps (swapChannels (out), wet2)),
                                           _mm_mul_ps (in, dry));
            _mm_store_ss (left + i, mixed);
            _mm_store_ss (right + i, swapChannels (mixed));

            const float outLeft = _mm_cvtss_f32 (out), outRight = _mm_cvtss_f32 (swapChannels (out));
            const bool silent = inLeft == 0.0f && inRight == 0.0f && std::abs (outLeft) < sleepBelow
                               && std::abs (outRight) < sleepBelow;
            quiet = silent ? quiet + 1 : 0;
            // After quietLimit quiet samples in a row, the counter restarts whether or not the
            // scan finds everything quiet.
            if (quiet >= quietLimit)
            {
                quiet = 0;
                if (everythingBelowSleepLevel())
                {
                    reset();
                    asleep = true;
                    // Counts the current sample as processed before leaving, because its output is
                    // already written.
                    ++i;
                    break;
                }
            }
        }
        quietSamples = quiet;
        return i;
    };
    const bool smoothing = damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing()
                           || wetGain1.isSmoothing() || wetGain2.isSmoothing();
    const int i = smoothing ? samplesWith (std::true_type {}) : samplesWith (std::false_type {});

    // reset has already cleared the rings and the damping states. Storing last or advancing the
    // rings would carry stale state into the sleep.
    if (asleep)
        return i;
    for (int v = 0; v < 4; ++v)
        _mm_storeu_ps (combLast.data() + 4 * v, last[v]);
    // Moves both rings on by exactly the samples processed, so the next run reads where this one
    // stopped.
    combs.advance (i);
    allPasses.advance (i);
    return i;
}
