/*
 * Runs the info, state and render commands and holds the helpers every command shares: fail writes
 * to stderr and returns exit code 1, and printJson writes one JSON object to stdout. info reports
 * a freshly loaded bundle, while state and render first restore state, select a program and apply
 * settings through loadConfiguredPlugin. render builds its MIDI from a file or a named pattern,
 * drives the plug-in block by block under a steady play head and writes one 32-bit WAV per enabled
 * output bus. Its report gives peak and RMS for each bus and the thread CPU time spent in
 * processing.
 */
#include "HostCommands.h"
#include "DirectProcess.h"
#include "HostedPlugin.h"
#include "NotePatterns.h"
#include "SteadyPlayHead.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <ctime>
#include <iostream>

namespace
{
// The channel count comes from the bus's last enabled layout, so a disabled bus still reports the
// channels it would have.
juce::var describeBuses (juce::AudioProcessor& processor, bool isInput)
{
    juce::Array<juce::var> list;
    for (int i = 0; i < processor.getBusCount (isInput); ++i)
    {
        auto* bus = processor.getBus (isInput, i);
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("name", bus->getName());
        entry->setProperty ("channels", bus->getLastEnabledLayout().size());
        entry->setProperty ("enabled", bus->isEnabled());
        list.add (juce::var (entry));
    }
    return list;
}

juce::var describePrograms (juce::AudioProcessor& processor)
{
    juce::Array<juce::var> list;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        list.add (processor.getProgramName (i));
    return list;
}

// Gathered over every channel written for a bus. A non-finite sample clears allFinite and is left
// out of peak and sumOfSquares, so one NaN does not poison the RMS.
struct BusStats
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    bool allFinite = true;
};

juce::var describeRenderedBus (const juce::String& name, const BusStats& stats, juce::int64 frames,
                               int channels, const juce::File& file)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("name", name);
    entry->setProperty ("peak", stats.peak);
    // RMS over every sample: a stereo bus of 48000 frames with sumOfSquares 9600 gives sqrt(9600 /
    // 96000) ≈ 0.316. Zero frames give 0 rather than a division by zero.
    entry->setProperty ("rms", frames > 0 ? std::sqrt (stats.sumOfSquares / (double) (frames * channels)) : 0.0);
    entry->setProperty ("finite", stats.allFinite);
    entry->setProperty ("file", file.getFullPathName());
    return juce::var (entry);
}
} // namespace

int fail (const juce::String& message)
{
    std::cerr << "vantrel-host: " << message.toStdString() << std::endl;
    return 1;
}

void printJson (const juce::var& value)
{
    std::cout << juce::JSON::toString (value).toStdString() << std::endl;
}

// Size of the staging buffer in frames: about 0.34 s at 48 kHz, which is 32 blocks of 512.
constexpr int stagingFrames = 16384;

// CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so work the plug-in does on threads of
// its own is not included.
double threadCpuSeconds()
{
    timespec time {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
    return (double) time.tv_sec + (double) time.tv_nsec * 1.0e-9;
}

// Uses loadBundle alone, with no state file, program or settings, so every value reported is the
// plug-in's own default.
int runInfo (const HostArguments& args)
{
    juce::String error;
    auto plugin = loadBundle (args.bundle, args.sampleRate, args.blockSize, error);
    if (plugin.instance == nullptr)
        return fail (error);

    auto& instance = *plugin.instance;
    auto* report = new juce::DynamicObject();
    report->setProperty ("name", plugin.description->name);
    report->setProperty ("vendor", plugin.description->manufacturerName);
    report->setProperty ("version", plugin.description->version);
    report->setProperty ("category", plugin.description->category);
    report->setProperty ("isInstrument", plugin.description->isInstrument);
    report->setProperty ("acceptsMidi", instance.acceptsMidi());
    report->setProperty ("producesMidi", instance.producesMidi());
    report->setProperty ("tailSeconds", instance.getTailLengthSeconds());
    report->setProperty ("outputBuses", describeBuses (instance, false));
    report->setProperty ("inputBuses", describeBuses (instance, true));
    report->setProperty ("parameters", describeParameters (instance));
    report->setProperty ("programs", describePrograms (instance));
    report->setProperty ("currentProgram", instance.getCurrentProgram());
    printJson (juce::var (report));
    return 0;
}

int runState (const HostArguments& args)
{
    juce::String error;
    auto plugin = loadConfiguredPlugin (args, false, error);
    if (plugin.instance == nullptr)
        return fail (error);

    auto& instance = *plugin.instance;
    // One processed block hands the settings made during loading to the plug-in before its state
    // is read back, so the saved file and the values reported include them.
    flushParameterChanges (instance, args.sampleRate, args.blockSize);

    if (args.saveState)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        if (! args.saveFile.replaceWithData (block.getData(), block.getSize()))
            return fail ("cannot write state file: " + args.saveFile.getFullPathName());
    }

    auto* report = new juce::DynamicObject();
    report->setProperty ("parameters", describeParameters (instance));
    report->setProperty ("currentProgram", instance.getCurrentProgram());
    printJson (juce::var (report));
    return 0;
}

int runRender (const HostArguments& args)
{
    juce::String error;
    TimedMidi midi;
    if (args.midiFile != juce::File())
    {
        if (! loadMidiFile (args.midiFile, midi, error))
            return fail (error);
    }
    else if (! makePattern (args.pattern.isEmpty() ? "beat" : args.pattern, args.tempo, midi, error))
    {
        return fail (error);
    }

    auto plugin = loadConfiguredPlugin (args, args.enableBuses, error);
    if (plugin.instance == nullptr)
        return fail (error);

    auto& instance = *plugin.instance;

    if (! args.outDir.createDirectory())
        return fail ("cannot create output folder: " + args.outDir.getFullPathName());

    // Without --seconds, the length is the MIDI's plus the plug-in's tail: 4 s of MIDI and a 1.5 s
    // tail at 48 kHz give 264000 frames.
    const double seconds = args.seconds >= 0.0 ? args.seconds : midi.lengthSeconds + instance.getTailLengthSeconds();
    const auto totalFrames = (juce::int64) std::llround (seconds * args.sampleRate);
    const int blockSize = args.blockSize;

    SteadyPlayHead playHead (args.tempo, args.sampleRate);
    // The play head is attached and the rate set before prepareToPlay, so the plug-in prepares
    // with the values it will run with.
    instance.setPlayHead (&playHead);
    instance.setRateAndBufferSizeDetails (args.sampleRate, blockSize);
    instance.prepareToPlay (args.sampleRate, blockSize);

    // processBlock uses one buffer for input and output, so the buffer needs the larger of the two
    // channel counts.
    const int numChannels = juce::jmax (instance.getTotalNumOutputChannels(), instance.getTotalNumInputChannels());

    struct OutputFile
    {
        juce::String name;
        int firstChannel, channels;
        juce::File file;
        std::unique_ptr<juce::AudioFormatWriter> writer;
        BusStats stats;
    };
    std::vector<OutputFile> outputs;
    juce::WavAudioFormat wav;

    for (int busIndex = 0; busIndex < instance.getBusCount (false); ++busIndex)
    {
        auto* bus = instance.getBus (false, busIndex);
        if (! bus->isEnabled() || bus->getNumberOfChannels() == 0)
            continue;

        // firstChannel is where this bus starts in the shared buffer, and the writing code after
        // each stretch reads the bus from that offset.
        OutputFile output { bus->getName(), instance.getChannelIndexInProcessBlockBuffer (false, busIndex, 0),
                            bus->getNumberOfChannels(), {}, {}, {} };
        output.file = args.outDir.getChildFile (juce::File::createLegalFileName (output.name) + ".wav");
        // The old file is removed first, because JUCE's file output stream appends to an existing
        // file.
        output.file.deleteFile();
        auto stream = output.file.createOutputStream();
        if (stream == nullptr)
            return fail ("cannot write " + output.file.getFullPathName());
        output.writer.reset (wav.createWriterFor (stream.get(), args.sampleRate, (unsigned int) output.channels,
                                                  32, {}, 0));
        if (output.writer == nullptr)
            return fail ("cannot write " + output.file.getFullPathName());
        // Released only after the writer was created, since the writer then owns the stream. On
        // failure the unique_ptr still deletes it.
        stream.release();
        outputs.push_back (std::move (output));
    }

    // Blocks are rendered into a staging buffer of about a third of a second, and the thread's CPU
    // clock is read once around each stretch: read around every block, the clock's own system calls
    // (over a microsecond each here) would be counted as the plug-in's cost, eight times as often
    // with 64-sample blocks as with 512. The files are written between stretches, outside the count.
    const auto direct = args.throughJuce ? nullptr : DirectProcess::create (instance);
    // With 512-sample blocks: 16384 / 512 = 32 blocks per stretch. A block of 65536 gives jmax(1,
    // 0) = 1, so the staging buffer grows to one whole block.
    const int blocksPerStretch = juce::jmax (1, stagingFrames / blockSize);
    juce::AudioBuffer<float> staging (numChannels, blocksPerStretch * blockSize);
    double cpuSeconds = 0.0;
    int nextEvent = 0;
    juce::MidiBuffer blockMidi;

    for (juce::int64 stretchStart = 0; stretchStart < totalFrames; stretchStart += staging.getNumSamples())
    {
        // Only the last stretch is shorter than the buffer, and only its first stretchFrames
        // frames are processed and written.
        const int stretchFrames = (int) juce::jmin ((juce::int64) staging.getNumSamples(), totalFrames - stretchStart);
        const double before = threadCpuSeconds();

        for (int offset = 0; offset < stretchFrames; offset += blockSize)
        {
            const auto start = stretchStart + offset;
            // The last block of a stretch may be short: 1000 frames with 512-sample blocks run as
            // 512 and then 488.
            const int frames = juce::jmin (blockSize, stretchFrames - offset);
            blockMidi.clear();
            // nextEvent carries over between blocks, so each event is sent once, in time order. An
            // event whose rounded frame falls before this block's start is placed at offset 0
            // rather than dropped.
            while (nextEvent < midi.events.getNumEvents())
            {
                const auto& message = midi.events.getEventPointer (nextEvent)->message;
                const auto eventFrame = (juce::int64) std::llround (message.getTimeStamp() * args.sampleRate);
                if (eventFrame >= start + frames)
                    break;
                blockMidi.addEvent (message, (int) juce::jmax ((juce::int64) 0, eventFrame - start));
                ++nextEvent;
            }

            // A view into the staging buffer at this block's offset, not a copy, so what the
            // plug-in writes lands in place for the files.
            juce::AudioBuffer<float> block (staging.getArrayOfWritePointers(), numChannels, offset, frames);
            // Cleared because the same buffer is both input and output: the plug-in gets silent
            // input and any output it leaves untouched stays zero.
            block.clear();
            playHead.samplePosition = start;
            // The first block, and any block whose MIDI is more than notes, go through JUCE's
            // processBlock, since DirectProcess hands over only note events and not the settings
            // made before the first block.
            if (direct != nullptr && start > 0 && DirectProcess::carries (blockMidi))
                direct->process (block, blockMidi, playHead);
            else
                instance.processBlock (block, blockMidi);
        }

        // Read before the file writes, so disk time is not counted as the plug-in's cost.
        cpuSeconds += threadCpuSeconds() - before;

        for (auto& output : outputs)
        {
            // Only the first two channels of a bus are written and measured, so the files are mono
            // or stereo.
            const float* channels[2] {};
            for (int c = 0; c < output.channels && c < 2; ++c)
            {
                channels[c] = staging.getReadPointer (output.firstChannel + c);
                for (int i = 0; i < stretchFrames; ++i)
                {
                    const float sample = channels[c][i];
                    if (! std::isfinite (sample))
                        output.stats.allFinite = false;
                    else
                    {
                        output.stats.peak = juce::jmax (output.stats.peak, std::abs (sample));
                        output.stats.sumOfSquares += (double) sample * sample;
                    }
                }
            }
            output.writer->writeFromFloatArrays (channels, juce::jmin (2, output.channels), stretchFrames);
        }
    }

    // The play head is a local, so the instance is detached from it before it goes out of scope.
    instance.releaseResources();
    instance.setPlayHead (nullptr);

    juce::Array<juce::var> busReports;
    for (auto& output : outputs)
    {
        // Resetting the writer finishes the WAV file before it is reported.
        output.writer.reset();
        busReports.add (describeRenderedBus (output.name, output.stats, totalFrames, output.channels, output.file));
    }

    auto* report = new juce::DynamicObject();
    report->setProperty ("sampleRate", args.sampleRate);
    report->setProperty ("blockSize", blockSize);
    report->setProperty ("audioSeconds", (double) totalFrames / args.sampleRate);
    report->setProperty ("cpuSeconds", cpuSeconds);
    // For example, 0.55 CPU seconds over 264000 frames at 48 kHz (5.5 s of audio) gives 0.1, a
    // tenth of real time.
    report->setProperty ("cpuPerAudioSecond", totalFrames > 0 ? cpuSeconds * args.sampleRate / (double) totalFrames : 0.0);
    report->setProperty ("buses", busReports);
    printJson (juce::var (report));
    return 0;
}
