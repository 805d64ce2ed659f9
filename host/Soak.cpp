// vantrel-host soak: a long, hostile session. A thread of its own plays the audio as a host's audio
// thread does: random MIDI on every note and channel, random automation of every parameter of the
// plug-in (its program included), tempo changes and uneven block sizes, all from a seed. The main
// thread meanwhile runs the message loop, so the plug-in's timers and the host's parameter traffic
// go on beside the audio. The report says whether every output sample stayed finite, how loud the
// main output got and how the process' resident memory went along the run.
#include "HostCommands.h"
#include "HostedPlugin.h"
#include "ProcessMemory.h"
#include "SteadyPlayHead.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr double defaultSoakSeconds = 600.0;
constexpr int memoryCheckpoints = 10;   // resident memory is read at the start and after each tenth
constexpr double secondsPerTempoChange = 5.0;

bool isAutomatable (juce::AudioProcessorParameter& parameter)
{
    // The VST3 client adds Bypass and, for hosts that send no MIDI controllers, one parameter per
    // controller; the random MIDI sends those directly.
    const auto name = parameter.getName (64);
    return name != "Bypass" && ! name.startsWith ("MIDI CC");
}

struct BusResult
{
    juce::String name;
    int firstChannel = 0;
    int channels = 0;
    float peak = 0.0f;
    bool allFinite = true;
};

class SoakSession : public juce::Thread
{
public:
    SoakSession (juce::AudioPluginInstance& instanceToRun, const HostArguments& args)
        : juce::Thread ("soak audio"), instance (instanceToRun), random (args.seed),
          playHead (args.tempo, args.sampleRate), sampleRate (args.sampleRate), maxBlock (args.blockSize),
          totalFrames ((juce::int64) std::llround ((args.seconds >= 0.0 ? args.seconds : defaultSoakSeconds)
                                                   * args.sampleRate))
    {
        for (auto* parameter : instance.getParameters())
            if (isAutomatable (*parameter))
                automated.push_back (parameter);

        for (int bus = 0; bus < instance.getBusCount (false); ++bus)
            if (auto* output = instance.getBus (false, bus); output->isEnabled() && output->getNumberOfChannels() > 0)
                buses.push_back ({ output->getName(), instance.getChannelIndexInProcessBlockBuffer (false, bus, 0),
                                   output->getNumberOfChannels() });
    }

    void run() override
    {
        instance.setPlayHead (&playHead);
        const int numChannels = juce::jmax (instance.getTotalNumOutputChannels(), instance.getTotalNumInputChannels());
        juce::AudioBuffer<float> buffer (numChannels, maxBlock);
        juce::MidiBuffer midi;
        const auto framesPerCheckpoint = totalFrames / memoryCheckpoints;
        const auto framesPerTempoChange = (juce::int64) (secondsPerTempoChange * sampleRate);

        residentMemory.add (residentKilobytes());

        for (juce::int64 start = 0; start < totalFrames;)
        {
            // Hosts may hand over any block size up to the prepared one.
            const int blockFrames = random.nextInt (10) == 0 ? 1 + random.nextInt (maxBlock) : maxBlock;
            const int frames = (int) juce::jmin ((juce::int64) blockFrames, totalFrames - start);
            buffer.setSize (numChannels, frames, false, false, true);
            buffer.clear();
            addRandomMidi (midi, frames);
            automate();

            if (start / framesPerTempoChange != (start + frames) / framesPerTempoChange)
                playHead.tempo = 40.0 + 260.0 * random.nextDouble();
            playHead.samplePosition = start;

            const double before = threadCpuSeconds();
            instance.processBlock (buffer, midi);
            cpuSeconds += threadCpuSeconds() - before;

            measure (buffer, frames);

            if (framesPerCheckpoint > 0 && start / framesPerCheckpoint != (start + frames) / framesPerCheckpoint)
                residentMemory.add (residentKilobytes());
            start += frames;
        }

        instance.setPlayHead (nullptr);
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    juce::var report() const
    {
        juce::Array<juce::var> busReports;
        for (const auto& bus : buses)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("name", bus.name);
            entry->setProperty ("peak", bus.peak);
            entry->setProperty ("finite", bus.allFinite);
            busReports.add (juce::var (entry));
        }

        juce::Array<juce::var> memory;
        for (auto kilobytes : residentMemory)
            memory.add (kilobytes);

        auto* result = new juce::DynamicObject();
        result->setProperty ("audioSeconds", (double) totalFrames / sampleRate);
        result->setProperty ("cpuSeconds", cpuSeconds);
        result->setProperty ("midiEvents", midiEvents);
        result->setProperty ("parameterChanges", parameterChanges);
        result->setProperty ("automatedParameters", (int) automated.size());
        result->setProperty ("buses", busReports);
        result->setProperty ("residentKilobytes", memory);
        return juce::var (result);
    }

private:
    // Notes on every key and channel with any velocity (0 being a note-off), note-offs, controllers,
    // pitch bend and program changes, at random positions in the block.
    void addRandomMidi (juce::MidiBuffer& midi, int frames)
    {
        midi.clear();
        for (int count = random.nextInt (4); --count >= 0;)
        {
            const int channel = 1 + random.nextInt (16);
            const auto kind = random.nextInt (20);
            const auto number = random.nextInt (128);
            const auto value = random.nextInt (128);
            const auto message = kind < 14 ? juce::MidiMessage::noteOn (channel, number, (juce::uint8) value)
                               : kind < 17 ? juce::MidiMessage::noteOff (channel, number)
                               : kind < 19 ? juce::MidiMessage::controllerEvent (channel, number, value)
                               : random.nextBool() ? juce::MidiMessage::pitchWheel (channel, random.nextInt (16384))
                                                   : juce::MidiMessage::programChange (channel, number);
            midi.addEvent (message, random.nextInt (frames));
            ++midiEvents;
        }
    }

    // One parameter in turn, so that every one moves within a few seconds, and a few more at random;
    // one value in five at an end of the range.
    void automate()
    {
        auto setRandomly = [this] (juce::AudioProcessorParameter& parameter)
        {
            const auto value = random.nextInt (5) == 0 ? (float) random.nextInt (2) : random.nextFloat();
            parameter.setValue (value);
            ++parameterChanges;
        };

        setRandomly (*automated[(size_t) (nextInTurn++ % automated.size())]);
        for (int count = random.nextInt (4); --count >= 0;)
            setRandomly (*automated[(size_t) random.nextInt ((int) automated.size())]);
    }

    void measure (const juce::AudioBuffer<float>& buffer, int frames)
    {
        for (auto& bus : buses)
        {
            for (int channel = bus.firstChannel; channel < bus.firstChannel + bus.channels; ++channel)
            {
                const auto* samples = buffer.getReadPointer (channel);
                for (int i = 0; i < frames; ++i)
                {
                    if (std::isfinite (samples[i]))
                        bus.peak = juce::jmax (bus.peak, std::abs (samples[i]));
                    else
                        bus.allFinite = false;
                }
            }
        }
    }

    juce::AudioPluginInstance& instance;
    juce::Random random;
    SteadyPlayHead playHead;
    const double sampleRate;
    const int maxBlock;
    const juce::int64 totalFrames;

    std::vector<juce::AudioProcessorParameter*> automated;
    size_t nextInTurn = 0;
    std::vector<BusResult> buses;

    double cpuSeconds = 0.0;
    juce::int64 midiEvents = 0;
    juce::int64 parameterChanges = 0;
    juce::Array<juce::int64> residentMemory;
};
} // namespace

int runSoak (const HostArguments& args)
{
    juce::String error;
    auto plugin = loadConfiguredPlugin (args, true, error);
    if (plugin.instance == nullptr)
        return fail (error);

    auto& instance = *plugin.instance;
    instance.setRateAndBufferSizeDetails (args.sampleRate, args.blockSize);
    instance.prepareToPlay (args.sampleRate, args.blockSize);

    SoakSession session (instance, args);
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    session.startThread();
    juce::MessageManager::getInstance()->runDispatchLoop();
    session.stopThread (-1);
    instance.releaseResources();

    auto report = session.report();
    report.getDynamicObject()->setProperty ("seed", args.seed);
    report.getDynamicObject()->setProperty ("wallSeconds", (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0);
    printJson (report);
    return 0;
}
