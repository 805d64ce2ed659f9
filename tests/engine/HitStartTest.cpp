/*
 * Checks how the drum voice engine starts a hit. Repeated runs of the same hits must render bit
 * for bit alike, and the first audible sample depends on whether a voice has noise. A closed hat
 * chokes only the open hat, and each drum alternates between its two voices. Further cases cover
 * the sample layer's modes and its fallback while the sample lock is held, per-hit seeds from a
 * wrapping serial, humanize ranges, and a running hit that keeps its sample when the drum's slot
 * is replaced. Every test builds its own VoiceEngine, so no state carries between tests.
 */
#include "engine/VoiceTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Builds a sample of numFrames frames that all hold value, so the layer's contribution is a
// constant that can be compared exactly.
std::shared_ptr<const SampleData> makeFlatSample (float value, int numFrames, double sampleRate)
{
    auto sample = std::make_shared<SampleData>();
    sample->sampleRate = sampleRate;
    sample->samples.assign ((size_t) numFrames, value);
    return sample;
}

// A few bars of several drums, one of them with a sample layer; returns every drum channel.
std::vector<float> renderGroove()
{
    VoiceEngine engine;
    // The snare plays synth plus sample (SMODE 1) with a start offset, tuning and decay, so sample
    // playback and its envelope take part in the groove.
    engine.setDrum (snare, { { "SMODE", 1.0f }, { "SSTART", 0.3f }, { "STUNE", 5.0f }, { "SDECAY", 0.4f } });
    // A 44100 Hz sample played with STUNE 5 makes the layer read between frames rather than one
    // frame per output sample.
    engine.processor.setDrumSample (snare, makeFlatSample (0.25f, 2000, 44100.0));

    std::vector<float> out;
    // Twelve drums in a fixed order; step % 12 walks the list twice over the 24 steps.
    const int pattern[] = { kick, closedHat, snare, openHat, clap, closedHat, lowTom, crash, tambourine, rim, midTom, highTom };
    for (int step = 0; step < 24; ++step)
    {
        // Velocity cycles with step % 7, from 0.3 at step 0 up to 0.6 at step 6, so a repeated
        // drum meets different velocities.
        engine.hit (pattern[step % 12], 0.3f + 0.05f * (float) (step % 7));
        for (int drum = 0; drum < numDrums; ++drum)
            engine.processor.drumBus.clear (drum, 0, VoiceEngine::blockSize);
        // Splitting the block at sample 100 makes every voice carry its state across two render
        // calls.
        engine.processor.renderVoices (0, 100);
        engine.processor.renderVoices (100, VoiceEngine::blockSize - 100);
        for (int drum = 0; drum < numDrums; ++drum)
        {
            const auto* channel = engine.processor.drumBus.getReadPointer (drum);
            // Channels are appended drum by drum for each step, giving 24 x numDrums x blockSize
            // values.
            out.insert (out.end(), channel, channel + VoiceEngine::blockSize);
        }
    }
    return out;
}
} // namespace

TEST (HitStart, SameHitsRenderBitIdenticalOnFreshInstances)
{
    const auto first = renderGroove();
    const auto second = renderGroove();
    ASSERT_EQ (first.size(), second.size());
    // memcmp compares raw bits, so even -0.0 against 0.0 counts as a difference.
    EXPECT_EQ (std::memcmp (first.data(), second.data(), first.size() * sizeof (float)), 0);
    // Rules out two renders that match only because both are silent.
    EXPECT_GT (*std::max_element (first.begin(), first.end()), 0.1f);
}

TEST (HitStart, PartialOnlySoundsStartOneSampleAfterTheHit)
{
    // firstSound is the index of the first nonzero sample in a block whose hit lands at sample
    // 100.
    struct Case { int drum; int model; float p3, p4; int firstSound; };
    const Case cases[] = {
        { lowTom, 0, 0.5f, 0.0f, 101 },   // 808 with NOISE 0: the partial ramps up from 0
        { rim, 2, 0.0f, 0.5f, 101 },      // Wood with CLICK 0
        { rim, 0, 0.0f, 0.5f, 101 },      // 808 with CLICK 0
        { snare, 0, 0.5f, 0.5f, 100 },    // noise sounds on the hit's own sample
    };
    for (const auto& c : cases)
    {
        VoiceEngine engine;
        // SMODE 0 leaves the sample layer out, so only the synthesised voice is measured.
        engine.setDrum (c.drum, { { "MODEL", (float) c.model }, { "P3", c.p3 }, { "P4", c.p4 }, { "SMODE", 0.0f } });
        const auto out = engine.renderWithHitAt (c.drum, 100, VoiceEngine::blockSize);
        // If every sample is zero this distance equals out.size(), which fails the expectation.
        const auto first = std::find_if (out.begin(), out.end(), [] (float x) { return x != 0.0f; }) - out.begin();
        EXPECT_EQ (first, c.firstSound) << drumIdPrefixes[c.drum] << " model " << c.model;
    }
}

TEST (HitStart, ClosedHatChokesTheOpenHatOnly)
{
    // At 48 kHz this is 2689 samples; exp (-0.056 / 0.006) is about 8.9e-5.
    const int chokeSamples = (int) (0.056 * 48000.0) + 1;   // below -80 dB with a 6 ms time constant
    // Drum d owns voices 2d and 2d + 1, and a drum's first hit takes 2d.
    const int closedVoice = 2 * closedHat, openVoice = 2 * openHat;

    {
        VoiceEngine engine;
        engine.setDrum (openHat, { { "DECAY", 1.0f }, { "SMODE", 0.0f } });
        engine.hit (openHat);
        // 0.1 s into a fully long open hat, so it is still sounding when the closed hat arrives.
        engine.render (openHat, 4800);
        engine.hit (closedHat);
        // The choke is set by the hit itself, before any further rendering.
        EXPECT_TRUE (engine.voice (openVoice).choking);
        engine.render (openHat, chokeSamples);
        EXPECT_FALSE (engine.voice (openVoice).active);
        const auto after = engine.render (openHat, 512);
        EXPECT_TRUE (std::all_of (after.begin(), after.end(), [] (float x) { return x == 0.0f; }));
    }
    {
        VoiceEngine engine;
        engine.setDrum (openHat, { { "DECAY", 1.0f }, { "SMODE", 0.0f } });
        engine.hit (openHat);
        engine.render (openHat, 4800);
        // The second open hat takes the other open-hat voice and must leave the first one
        // unchoked.
        engine.hit (openHat);
        engine.render (openHat, chokeSamples);
        EXPECT_TRUE (engine.voice (openVoice).active) << "open after open";
        EXPECT_FALSE (engine.voice (openVoice).choking);
    }
    {
        VoiceEngine engine;
        engine.setDrum (closedHat, { { "DECAY", 1.0f }, { "SMODE", 0.0f } });
        engine.hit (closedHat);
        engine.render (closedHat, 480);
        engine.hit (closedHat);
        engine.render (closedHat, chokeSamples);
        EXPECT_TRUE (engine.voice (closedVoice).active) << "closed after closed";
        EXPECT_FALSE (engine.voice (closedVoice).choking);
    }
}

TEST (HitStart, HitsAlternateBetweenTheDrumsTwoVoices)
{
    VoiceEngine engine;
    engine.setDrum (snare, { { "DECAY", 1.0f }, { "SMODE", 0.0f } });
    engine.hit (snare);
    // A voice's age counts samples rendered since its own hit: 300 + 200 for the first voice, 200
    // for the second.
    engine.render (snare, 300);
    engine.hit (snare);
    engine.render (snare, 200);
    EXPECT_EQ (engine.voice (2 * snare).age, 500);
    EXPECT_EQ (engine.voice (2 * snare + 1).age, 200);

    // With both voices used, the third hit wraps back to voice 2 x snare and resets its age.
    engine.hit (snare);
    engine.render (snare, 100);
    EXPECT_EQ (engine.voice (2 * snare).age, 100) << "the third hit restarts the first voice";
    EXPECT_EQ (engine.voice (2 * snare + 1).age, 300);
    // triggerCounts counts hits, not voices: three hits over two voices.
    EXPECT_EQ (engine.processor.triggerCounts[snare].load(), 3);
}

TEST (HitStart, SampleLayerPlaysByModeAndFallsBackToTheSynth)
{
    // A flat sample at unity gain adds exactly its value on top of (or instead of) the synthesised snare.
    enum Expected { synthOnly, synthPlusSample, sampleOnly };
    // lockBusy makes the hit happen while the test itself holds sampleLock.
    struct Case { const char* label; int mode; bool hasSample; bool lockBusy; Expected expected; };
    const Case cases[] = {
        { "Synth",                        0, true,  false, synthOnly },
        { "Synth + Sample",               1, true,  false, synthPlusSample },
        { "Sample only",                  2, true,  false, sampleOnly },
        { "Sample only, no sample",       2, false, false, synthOnly },
        { "Sample only, lock busy",       2, true,  true,  synthOnly },
        { "Synth + Sample, lock busy",    1, true,  true,  synthOnly },
    };

    const auto renderSnare = [] (int mode, bool hasSample, bool lockBusy)
    {
        VoiceEngine engine;
        engine.setDrum (snare, { { "SMODE", (float) mode }, { "SLEVEL", 0.8f }, { "STUNE", 0.0f },
                                 { "SSTART", 0.0f }, { "SDECAY", 1.0f } });
        if (hasSample)
            engine.processor.setDrumSample (snare, makeFlatSample (0.5f, 4800, 48000.0));
        {
            // The lock is released at the closing brace, so a busy case hits with it held and any
            // other case hits after it is free.
            const juce::SpinLock::ScopedLockType busy (engine.processor.sampleLock);
            if (lockBusy)
                engine.hit (snare);
        }
        if (! lockBusy)
            engine.hit (snare);
        return engine.render (snare, 1000);
    };

    // The plain synthesised snare with no sample loaded is the reference for every case.
    const auto synth = renderSnare (0, false, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto out = renderSnare (c.mode, c.hasSample, c.lockBusy);
        if (c.expected == synthOnly)
        {
            EXPECT_EQ (out, synth);
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i)
        {
            // Sample only expects exactly 0.5 on each sample; synth plus sample expects the
            // reference plus 0.5.
            const float expected = (c.expected == synthPlusSample ? synth[i] : 0.0f) + 0.5f;
            ASSERT_NEAR (out[i], expected, 1e-5f) << "sample " << i;
        }
    }
}

TEST (HitStart, SeedsFollowTheHitSerialAcrossItsWrap)
{
    VoiceEngine engine;
    engine.hit (kick);
    engine.hit (tambourine);
    engine.hit (kick);
    // Seeds are the hit serial times 0x9E3779B1 modulo 2^32, one serial shared by all drums: the
    // tambourine's serial 2 gives 0x13C6EF362, kept as 0x3C6EF362.
    EXPECT_EQ (engine.voice (2 * kick).seed, 0x9E3779B1u);
    EXPECT_EQ (engine.voice (2 * tambourine).seed, 0x3C6EF362u);
    EXPECT_EQ (engine.voice (2 * kick + 1).seed, 0xDAA66D13u);

    // Forcing the serial to its maximum makes the next seed 0xFFFFFFFF x 0x9E3779B1 modulo 2^32 =
    // 0x61C8864F, after which the serial reads 0.
    engine.processor.triggerSerial = 0xFFFFFFFFu;
    engine.hit (rim);
    EXPECT_EQ (engine.voice (2 * rim).seed, 0x61C8864Fu);
    EXPECT_EQ (engine.processor.triggerSerial, 0u);
    // Serial 0 multiplies to a zero seed, which must come out as 0x01234567 instead.
    engine.hit (rim);
    EXPECT_EQ (engine.voice (2 * rim + 1).seed, 0x01234567u) << "a zero seed is replaced";
}

TEST (HitStart, HumanizeMovesPitchAndToneWithinTheirRange)
{
    VoiceEngine engine;
    engine.setDrum (lowTom, { { "TUNE", 0.0f }, { "MODEL", 0.0f }, { "P4", 0.5f }, { "SMODE", 0.0f } });
    engine.setParameter ("HUM_PITCH", 1.0f);
    engine.setParameter ("HUM_TONE", 1.0f);

    // Full pitch humanize spans half a semitone either way around 82 Hz at TUNE 0: about 79.67 to
    // 84.40 Hz.
    const double lowest = 82.0 * std::pow (2.0, -0.5 / 12.0), highest = 82.0 * std::pow (2.0, 0.5 / 12.0);
    float lowestNoise = 1.0f, highestNoise = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        engine.hit (lowTom);
        // Hits alternate voices, so hit i lands on voice 2 x lowTom + i % 2.
        const auto& voice = engine.voice (2 * lowTom + (i % 2));
        EXPECT_GE (voice.partials[0].frequency, lowest - 1e-3);
        EXPECT_LE (voice.partials[0].frequency, highest + 1e-3);
        // The 808 tom's noise level is 1.5 x NOISE, NOISE being P4 plus the tone offset.
        lowestNoise = std::min (lowestNoise, voice.noiseLayers[0].level);
        highestNoise = std::max (highestNoise, voice.noiseLayers[0].level);
    }
    // P4 0.5 with a tone offset of up to 0.2 either way gives NOISE from 0.3 to 0.7, so the level
    // runs from 0.45 to 1.05.
    EXPECT_GE (lowestNoise, 1.5f * 0.3f - 1e-5f);
    EXPECT_LE (highestNoise, 1.5f * 0.7f + 1e-5f);
    // A spread above 0.1 over 64 hits shows that the tone offset varies from hit to hit.
    EXPECT_GT (highestNoise - lowestNoise, 0.1f);
}

TEST (HitStart, AHitKeepsPlayingItsSampleWhenTheSlotIsReplaced)
{
    // "Sample only" at unity gain: the snare's channel is the sample itself.
    auto ramp = std::make_shared<SampleData>();
    ramp->sampleRate = 48000.0;
    // A ramp rising from 0.1 makes each output value identify the frame it came from.
    for (int i = 0; i < 4800; ++i)
        ramp->samples.push_back (0.1f + 0.8f * (float) i / 4800.0f);

    const auto playHit = [&ramp] (VoiceEngine& engine, bool replaceMidHit)
    {
        engine.setDrum (snare, { { "SMODE", 2.0f }, { "SLEVEL", 0.8f }, { "STUNE", 0.0f },
                                 { "SSTART", 0.0f }, { "SDECAY", 1.0f } });
        engine.processor.setDrumSample (snare, ramp);
        engine.hit (snare);
        auto out = engine.render (snare, 1000);
        // After 1000 samples the drum's slot gets a different, flat sample of -0.25.
        if (replaceMidHit)
            engine.processor.setDrumSample (snare, makeFlatSample (-0.25f, 4800, 48000.0));
        const auto rest = engine.render (snare, 3000);
        out.insert (out.end(), rest.begin(), rest.end());
        return out;
    };

    VoiceEngine untouched, replaced;
    const auto reference = playHit (untouched, false);
    // Matching the untouched run sample for sample means the running hit still reads the ramp.
    EXPECT_EQ (playHit (replaced, true), reference);
    // At one frame per output sample, output 3999 is frame 3999 of the ramp.
    EXPECT_NEAR (reference.back(), ramp->samples[3999], 1e-5f);

    // 4000 + 1000 rendered samples pass the ramp's 4800 frames, so the first hit has ended.
    replaced.render (snare, 1000);   // past the end of the first hit
    replaced.hit (snare);
    for (const float v : replaced.render (snare, 100))
        ASSERT_NEAR (v, -0.25f, 1e-5f) << "the next hit plays the new sample";
}
