/*
 * Drives the editor's timer by hand on fresh fixtures and checks what each tick carries from the
 * processor into the window. Covered are pad flashes from trigger counts, the sample section's
 * enablement, its shown sample and start marker, the selected drum's marks and roll caption, and
 * controls that follow their switches. Two tests check what ticks must not do: take the sample
 * lock when no sample changed, or write any parameter back. Each test changes processor state
 * directly, ticks, then reads editor members.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "processor/SampleFileImport.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>
#include <thread>

// The timer's drum steps, driven tick by tick with no display: the timer is stopped and
// timerCallback called by hand.

namespace
{
struct TickedEditor : EditorFixture
{
    // Stops the timer the editor runs, so only the tests' explicit tick() calls refresh it.
    TickedEditor() { editor->stopTimer(); }

    void tick() { editor->timerCallback(); }

    VantrelAudioProcessor& p() { return *processor; }
    VantrelAudioProcessorEditor& e() { return *editor; }
};

// Writes a sine WAV under the given name and loads it; the load message is discarded, so a caller
// sees a failure only in what loadSampleFile returns.
std::shared_ptr<const SampleData> sineSample (const juce::String& fileName)
{
    juce::String message;
    return loadSampleFile (writeSineWav (fileName, 0.2), message);
}

// Counts every parameter change the processor reports to a host.
struct ParameterWriteCounter : juce::AudioProcessorListener
{
    explicit ParameterWriteCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ParameterWriteCounter() override { processor.removeListener (this); }

    // Counts once per reported change, whatever the parameter or value, so any host-visible write
    // during the ticks makes the count nonzero.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++writes; }
    // Changes other than parameter values are not counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    int writes = 0;
};
} // namespace

TEST (EditorRefresh, AHitFlashesItsPadOnceAndFadesInNineTicks)
{
    TickedEditor fixture;
    fixture.tick();
    for (auto& strip : fixture.e().strips)
        EXPECT_EQ (strip->pad.flash, 0.0f) << "no hit yet, so no flash on the first ticks";

    // Two hits still give a single flash of 1.0: the tick reacts to the count having grown, not to
    // by how much.
    fixture.p().triggerCounts[kick] += 2;   // two hits between ticks
    fixture.tick();
    EXPECT_EQ (fixture.e().strips[kick]->pad.flash, 1.0f);
    EXPECT_EQ (fixture.e().strips[snare]->pad.flash, 0.0f);

    // The flash falls by 0.12 per tick from 1.0: 1.0 - 0.12 = 0.88, down to 1.0 - 8 × 0.12 = 0.04;
    // the ninth tick gives 0.0 instead of -0.08, and the tenth shows it stays there.
    const float fades[] { 0.88f, 0.76f, 0.64f, 0.52f, 0.40f, 0.28f, 0.16f, 0.04f, 0.0f, 0.0f };
    for (const auto expected : fades)
    {
        fixture.tick();
        EXPECT_NEAR (fixture.e().strips[kick]->pad.flash, expected, 1.0e-6);
    }

    fixture.p().triggerCounts[kick] += 1;
    fixture.tick();
    EXPECT_EQ (fixture.e().strips[kick]->pad.flash, 1.0f) << "a later hit lights it again";
}

TEST (EditorRefresh, TheSampleSectionIsEnabledBySampleAndMode)
{
    struct Case
    {
        bool hasSample;
        float mode;
        bool clearEnabled;
        bool knobsEnabled;
    };
    // Clear follows the sample alone, while the knobs need a sample and a mode above 0; in the row
    // with a sample and mode 0, clear is enabled but the knobs are not.
    const Case cases[] { { false, 0.0f, false, false }, { false, 1.0f, false, false }, { false, 2.0f, false, false },
                         { true, 0.0f, true, false },   { true, 1.0f, true, true },    { true, 2.0f, true, true } };

    TickedEditor fixture;
    auto& editor = fixture.e();
    const auto sample = sineSample ("tom.wav");
    fixture.p().selectedDrum = lowTom;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("sample ") + (c.hasSample ? "yes" : "no") + ", mode " + juce::String (c.mode));
        // nullptr removes the low tom's sample; the low tom stays selected throughout, so the
        // section stays bound to it.
        fixture.p().setDrumSample (lowTom, c.hasSample ? sample : nullptr);
        setPlain (fixture.p(), "LTOM_SMODE", c.mode);
        fixture.tick();

        EXPECT_EQ (editor.sampleSectionDrum, lowTom);
        EXPECT_EQ (editor.sampleView.sample != nullptr, c.hasSample);
        EXPECT_EQ (editor.clearSampleButton.isEnabled(), c.clearEnabled);
        for (auto& knob : editor.sampleKnobs)
            EXPECT_EQ (knob.isEnabled(), c.knobsEnabled);
        // sampleActive follows the mode alone, with or without a sample, and the strip's badge
        // holds the mode as an integer, 0, 1 or 2.
        EXPECT_EQ (editor.sampleView.sampleActive, c.mode > 0.0f);
        EXPECT_EQ (editor.strips[lowTom]->sampleMode, (int) c.mode) << "the strip's badge";
        EXPECT_TRUE (editor.sampleModeBox.isEnabled());
        EXPECT_TRUE (editor.loadSampleButton.isEnabled());
    }
}

TEST (EditorRefresh, TheShownSampleFollowsEveryChangeAndTheStartMarkerItsParameter)
{
    TickedEditor fixture;
    auto& editor = fixture.e();
    fixture.p().selectedDrum = snare;
    fixture.tick();
    ASSERT_EQ (editor.sampleView.sample, nullptr);

    const auto sample = sineSample ("snare.wav");
    fixture.p().setDrumSample (snare, sample);
    fixture.tick();
    EXPECT_EQ (editor.sampleView.sample, sample);

    // Another drum's change refreshes the view once; its content stays the snare's.
    fixture.p().setDrumSample (clap, sineSample ("clap.wav"));
    fixture.tick();
    EXPECT_EQ (editor.sampleView.sample, sample);
    // The editor keeps the processor's change counter as of its last refresh; equality after the
    // tick means the clap's change was taken up although the shown sample stayed the snare's.
    EXPECT_EQ (editor.shownSampleChangeCount, fixture.p().sampleChangeCount.load());

    setPlain (fixture.p(), "SNARE_SSTART", 0.25f);
    fixture.tick();
    EXPECT_NEAR (editor.sampleView.startPosition, 0.25f, 1.0e-6);
}

TEST (EditorRefresh, TicksWithoutASampleChangeLeaveTheSampleLockToTheAudioThread)
{
    TickedEditor fixture;
    fixture.p().setDrumSample (snare, sineSample ("snare.wav"));
    // This tick takes up the snare's sample change, so the twenty ticks below see no new change.
    fixture.tick();

    // The lock is held elsewhere, as by the audio thread starting a hit; ticks that take it would
    // wait until it is released, which happens only after they ran or after five seconds.
    std::atomic<bool> lockHeld { false }, ticksDone { false }, ticksDoneWhileHeld { false };
    std::thread holder ([&]
                        {
                            const juce::SpinLock::ScopedLockType lock (fixture.p().sampleLock);
                            lockHeld = true;
                            const auto end = juce::Time::getMillisecondCounter() + 5000;
                            while (! ticksDone && juce::Time::getMillisecondCounter() < end)
                                juce::Thread::sleep (1);
                            // Read while the lock is still held: true only if all twenty ticks
                            // finished before the holder gave up, so none of them waited on the
                            // lock.
                            ticksDoneWhileHeld = ticksDone.load();
                        });
    // Spins until the holder owns the lock, so every tick below runs while it is held.
    while (! lockHeld)
        juce::Thread::yield();
    for (int i = 0; i < 20; ++i)
        fixture.tick();
    ticksDone = true;
    holder.join();
    EXPECT_TRUE (ticksDoneWhileHeld);
}

TEST (EditorRefresh, TheSelectedDrumIsMarkedAndNamedOnRollSound)
{
    TickedEditor fixture;
    auto& editor = fixture.e();
    EXPECT_EQ (editor.rollSoundButton.getButtonText(), "ROLL SNARE") << "shown from the constructor's tick";

    // 42 lies beyond the last drum and is clamped to it, so it shows as TAMB, like tambourine.
    const std::pair<int, const char*> selections[] { { closedHat, "ROLL CL HAT" }, { kick, "ROLL KICK" },
                                                     { tambourine, "ROLL TAMB" }, { 42, "ROLL TAMB" } };
    for (const auto& [drum, caption] : selections)
    {
        fixture.p().selectedDrum = drum;
        fixture.tick();
        EXPECT_EQ (editor.rollSoundButton.getButtonText(), caption);
        for (int i = 0; i < numDrums; ++i)
            EXPECT_EQ (editor.strips[(size_t) i]->selected, i == juce::jmin (drum, numDrums - 1)) << caption << ", strip " << i;
        EXPECT_EQ (editor.sampleSectionDrum, juce::jmin (drum, numDrums - 1));
    }
}

TEST (EditorRefresh, DelayMorphAndUndoControlsFollowTheirSwitches)
{
    TickedEditor fixture;
    auto& editor = fixture.e();
    auto* syncTime = editor.findControl ("DLY_DIV");
    auto* timeMs = editor.findControl ("DLY_MS");

    EXPECT_TRUE (syncTime->isEnabled()) << "SYNC is on by default";
    EXPECT_FALSE (timeMs->isEnabled());
    EXPECT_FALSE (editor.morphSlider.isEnabled());
    EXPECT_FALSE (editor.undoButton.isEnabled());

    // Set together, so a single tick must update the delay time controls, the morph slider and
    // undo at once.
    setPlain (fixture.p(), "DLY_SYNC", 0.0f);
    setPlain (fixture.p(), "MORPH_ON", 1.0f);
    // Dicing gives undo something to restore, which enables its button; undoDice below empties it
    // again.
    fixture.p().diceSound (kick);
    fixture.tick();
    EXPECT_FALSE (syncTime->isEnabled());
    EXPECT_TRUE (timeMs->isEnabled());
    EXPECT_TRUE (editor.morphSlider.isEnabled());
    EXPECT_TRUE (editor.undoButton.isEnabled());

    fixture.p().undoDice();
    fixture.tick();
    EXPECT_FALSE (editor.undoButton.isEnabled());
}

TEST (EditorRefresh, NoTickWritesAParameter)
{
    TickedEditor fixture;
    ParameterWriteCounter counter (fixture.p());
    fixture.p().setDrumSample (rim, sineSample ("rim.wav"));
    // A sample and a hit on rim, then ticks with rim, crash and kick selected, take the flash,
    // sample view and rebinding paths; none may report a parameter change to the host.
    fixture.p().triggerCounts[rim] += 1;
    for (const int drum : { rim, crash, kick })
    {
        fixture.p().selectedDrum = drum;
        // Twelve ticks per drum outlast the pad flash, whose fade ends within ten.
        for (int i = 0; i < 12; ++i)
            fixture.tick();
    }
    EXPECT_EQ (counter.writes, 0);
}
