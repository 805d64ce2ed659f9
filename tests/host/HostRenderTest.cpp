#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock renderedMain (int blockSize, const juce::File& folder)
{
    const auto run = runHost ({ "render", "BUNDLE", "--out", folder.getFullPathName(), "--pattern", "beat",
                                "--seconds", "3", "--block", juce::String (blockSize), "--set", "KICK_REV=0.4",
                                "--set", "SNARE_DLY=0.3", "--set", "GRIT=0.2" });
    EXPECT_EQ (run.exitCode, 0) << run.errors;
    // A figure is always reported; it may be 0 where the thread clock ticks coarsely (15.6 ms on Windows).
    EXPECT_GE ((double) run.json.getProperty ("cpuPerAudioSecond", -1.0), 0.0);
    juce::MemoryBlock audio;
    folder.getChildFile ("Main.wav").loadFileAsData (audio);
    return audio;
}
} // namespace

// The render times stretches of blocks in a staging buffer between file writes: whatever the block
// size, including sizes that do not divide a stretch and a final short block, the file is the same.
TEST (HostRender, TheSameAudioAtEveryBlockSizeAndACostReported)
{
    const auto reference = renderedMain (512, currentTestHome().getChildFile ("512"));
    ASSERT_GT (reference.getSize(), (size_t) 3 * 48000 * 2 * 4);

    for (const int blockSize : { 64, 100, 4096, 20000 })
    {
        const auto audio = renderedMain (blockSize, currentTestHome().getChildFile (juce::String (blockSize)));
        EXPECT_TRUE (audio == reference) << "block size " << blockSize;
    }
}

// The render times the plug-in's own process() by calling it past JUCE's hosting layer; every output
// bus, a drum routed to another bus, and blocks with MIDI other than notes (which go through JUCE's
// processBlock) come out exactly as when every block goes through JUCE's hosting layer.
TEST (HostRender, ThePluginsOwnProcessCallsSoundAsJucesHosting)
{
    juce::MidiMessageSequence track;
    for (int beat = 0; beat < 8; ++beat)
    {
        const double time = beat * 0.25;
        track.addEvent (juce::MidiMessage::noteOn (1, beat % 2 == 0 ? 36 : 38, (juce::uint8) (40 + 10 * beat)), time);
        track.addEvent (juce::MidiMessage::noteOff (1, beat % 2 == 0 ? 36 : 38), time + 0.1);
        track.addEvent (juce::MidiMessage::noteOn (1, 42, (juce::uint8) 0), time + 0.05);
    }
    track.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0.6);
    track.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 1.1);
    track.addEvent (juce::MidiMessage::allNotesOff (1), 1.7);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    for (int i = 0; i < track.getNumEvents(); ++i)
        track.getEventPointer (i)->message.setTimeStamp (track.getEventTime (i) * 1920.0);
    file.addTrack (track);
    const auto midiFile = currentTestHome().getChildFile ("mixed.mid");
    {
        juce::FileOutputStream stream (midiFile);
        ASSERT_TRUE (stream.openedOk() && file.writeTo (stream));
    }

    juce::File folders[2];
    for (int throughJuce = 0; throughJuce < 2; ++throughJuce)
    {
        folders[throughJuce] = currentTestHome().getChildFile (throughJuce == 1 ? "juce" : "direct");
        juce::StringArray arguments { "render", "BUNDLE", "--out", folders[throughJuce].getFullPathName(), "--midi",
                                      midiFile.getFullPathName(), "--seconds", "3", "--block", "100",
                                      "--enable-buses", "--set", "SNARE_OUT=2", "--set", "KICK_REV=0.5" };
        if (throughJuce == 1)
            arguments.add ("--through-juce");
        const auto run = runHost (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.errors;
    }

    const auto files = folders[1].findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (files.size(), 12);
    for (const auto& viaJuce : files)
    {
        juce::MemoryBlock expected, direct;
        viaJuce.loadFileAsData (expected);
        folders[0].getChildFile (viaJuce.getFileName()).loadFileAsData (direct);
        EXPECT_TRUE (direct == expected) << viaJuce.getFileName();
    }
}
