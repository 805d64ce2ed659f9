/*
 * Helpers shared by the editor tests: a synthetic left-button mouse event, a colour difference
 * measure, and two WAV files written into the test's home folder. One is a real sine tone and the
 * other only a header that overstates its data.
 */
#include "ComponentTestSupport.h"

#include "support/TestHome.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <cmath>

juce::MouseEvent mouseEventAt (juce::Component& component, int x, int y)
{
    const juce::Point<float> position ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    // Pressure is 1 and click count 1. The component is both the event's target and its
    // originator, so the position stays in its own coordinates, and both event times are now.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false };
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // The alpha is ignored. Black against white gives 255 × 3 = 765.
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

juce::File writeSineWav (const juce::String& fileName, double seconds, double sampleRate)
{
    const auto numFrames = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> audio (1, numFrames);
    for (int i = 0; i < numFrames; ++i)
        audio.setSample (0, i, 0.5f * std::sin (0.07f * (float) i));

    auto file = currentTestHome().getChildFile (fileName);
    // An output stream to an existing file writes on after its old contents, so the file is
    // removed first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 1, 16, {}, 0));
    // The writer owns the stream from here, and both are flushed and closed when writer leaves
    // scope at the end of the function.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, numFrames);
    return file;
}

juce::File writeWavClaimingGigabytes (const juce::String& fileName)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts all that follows it: 4 bytes of "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header, plus 16 data bytes, 52 in all. The whole file is then 60 bytes.
    out.writeInt (36 + 16);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);       // PCM
    out.writeShort (1);       // mono
    out.writeInt (44100);
    // The byte rate is 44100 frames × 2 bytes per mono 16-bit frame.
    out.writeInt (88200);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    // The data chunk claims nearly 4 GB although only 16 bytes follow.
    out.writeInt ((int) 0xfffffff0u);
    out.writeRepeatedByte (0x11, 16);

    auto file = currentTestHome().getChildFile (fileName);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}
