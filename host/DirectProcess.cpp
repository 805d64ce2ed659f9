/*
 * Runs the plug-in's VST3 audio processor by calling its IAudioProcessor::process itself for each
 * block. create finds the VST3 component through the instance's extensions, takes its
 * IAudioProcessor and lays out the input and output buses once. Each process call then builds a
 * ProcessContext from the play head, turns the block's MIDI into note events and points the buses
 * at the block's channels before the call. carries tells a caller whether a MIDI buffer holds only
 * note on and note off messages, the only kinds fill writes out as their own kind.
 */
#include "DirectProcess.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wzero-as-null-pointer-constant",
                                     "-Wextra-semi", "-Wsign-conversion", "-Wfloat-equal")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <vector>

namespace
{
using namespace Steinberg;

// The host's event list for one block: note events only, as JUCE's hosting layer converts them. (The
// SDK's interfaces have no virtual destructor: the list lives here and is never deleted through one.)
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class NoteEventList final : public Vst::IEventList
{
public:
    // The list offers no other interface, so every query fails and clears the out pointer.
    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    // The reference count is fixed at 1 because the list is a member of Impl: nothing a plug-in
    // does with addRef or release can free it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

    // An index outside the list gives kInvalidArgument and leaves event untouched.
    tresult PLUGIN_API getEvent (int32 index, Vst::Event& event) override
    {
        if (index < 0 || index >= (int32) events.size())
            return kInvalidArgument;
        event = events[(size_t) index];
        return kResultOk;
    }

    tresult PLUGIN_API addEvent (Vst::Event& event) override
    {
        events.push_back (event);
        return kResultOk;
    }

    void fill (const juce::MidiBuffer& midi)
    {
        // Clears the previous block's events, so the list only ever holds the current block.
        events.clear();
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            Vst::Event event {};
            event.busIndex = 0;
            event.sampleOffset = metadata.samplePosition;
            // JUCE numbers channels from 1 to 16 and VST3 from 0, so channel 10 becomes 9; jlimit
            // keeps any value inside the range.
            const auto channel = (int16) juce::jlimit (0, 15, message.getChannel() - 1);
            const auto pitch = (int16) juce::jlimit (0, 127, message.getNoteNumber());
            // Scales MIDI velocity 0 to 127 into 0 to 1, so 100 becomes about 0.787.
            const auto velocity = juce::jlimit (0.0f, 1.0f, (float) message.getVelocity() / 127.0f);
            if (message.isNoteOn())
            {
                event.type = Vst::Event::kNoteOnEvent;
                // The fields are channel, pitch, tuning 0, velocity, length 0 and note id -1.
                event.noteOn = { channel, pitch, 0.0f, velocity, 0, -1 };
            }
            else
            {
                event.type = Vst::Event::kNoteOffEvent;
                event.noteOff = { channel, pitch, velocity, -1, 0.0f };
            }
            events.push_back (event);
        }
    }

private:
    std::vector<Vst::Event> events;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// The plug-in's VST3 component, if the instance is one.
struct ComponentFinder final : public juce::ExtensionsVisitor
{
    // Only called when the instance is a VST3 one; for any other format component stays nullptr
    // and create fails.
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }

    Vst::IComponent* component = nullptr;
};

// The transport as JUCE's hosting layer describes it to a VST3 plug-in.
Vst::ProcessContext describeTransport (juce::AudioPlayHead& playHead, double sampleRate)
{
    // Zero-initialised so that no state flag is set; without a position from the play head, only
    // the sample rate reaches the plug-in.
    Vst::ProcessContext context {};
    context.sampleRate = sampleRate;
    const auto position = playHead.getPosition();
    if (! position.hasValue())
        return context;

    // A missing sample position reads as 0.
    context.projectTimeSamples = position->getTimeInSamples().orFallback (0);
    if (const auto tempo = position->getBpm())
    {
        context.state |= Vst::ProcessContext::kTempoValid;
        context.tempo = *tempo;
    }
    if (const auto signature = position->getTimeSignature())
    {
        context.state |= Vst::ProcessContext::kTimeSigValid;
        context.timeSigNumerator = signature->numerator;
        context.timeSigDenominator = signature->denominator;
    }
    if (const auto ppq = position->getPpqPosition())
    {
        context.state |= Vst::ProcessContext::kProjectTimeMusicValid;
        context.projectTimeMusic = *ppq;
    }
    if (position->getIsPlaying())
        context.state |= Vst::ProcessContext::kPlaying;
    return context;
}

// One direction's buses, mapped onto the processBlock buffer as JUCE's hosting layer maps them: every
// bus with the channel count of its layout, an inactive one without channels and flagged silent. The
// layout is fixed for the render, so only the block's channel pointers change from call to call.
struct BusMapping
{
    std::vector<Vst::AudioBusBuffers> buses;
    std::vector<std::vector<float*>> channels;
    std::vector<int> firstChannels;   // in the processBlock buffer; -1 for an inactive bus

    // Sized from the last enabled layout, so a disabled bus keeps its channel count but has no
    // first channel, gets null pointers and has every silence bit set.
    void prepare (juce::AudioProcessor& processor, bool isInput)
    {
        const auto count = (size_t) processor.getBusCount (isInput);
        buses.assign (count, {});
        channels.assign (count, {});
        firstChannels.assign (count, -1);
        for (size_t i = 0; i < count; ++i)
        {
            auto* bus = processor.getBus (isInput, (int) i);
            channels[i].resize ((size_t) bus->getLastEnabledLayout().size());
            if (bus->isEnabled())
                firstChannels[i] = processor.getChannelIndexInProcessBlockBuffer (isInput, (int) i, 0);
            buses[i].numChannels = (int32) channels[i].size();
            // Points into channels[i], so these vectors must not be resized after prepare, or the
            // pointer dangles.
            buses[i].channelBuffers32 = channels[i].data();
            buses[i].silenceFlags = firstChannels[i] < 0 ? ~(uint64) 0 : 0;
        }
    }

    // A bus whose first channel is 2 with two channels gets buffer channels 2 and 3. Inputs and
    // outputs point into the same buffer, so the plug-in works in place.
    Vst::AudioBusBuffers* point (juce::AudioBuffer<float>& buffer)
    {
        for (size_t i = 0; i < buses.size(); ++i)
            for (size_t c = 0; c < channels[i].size(); ++c)
                channels[i][c] = firstChannels[i] < 0 ? nullptr : buffer.getWritePointer (firstChannels[i] + (int) c);
        return buses.data();
    }
};
} // namespace

struct DirectProcess::Impl
{
    // Holds the reference that queryInterface added, released once (no copies).
    Impl (juce::AudioPluginInstance& instanceIn, Vst::IAudioProcessor* processorIn)
        : instance (instanceIn), processor (processorIn) {}
    Impl (const Impl&) = delete;
    Impl& operator= (const Impl&) = delete;
    // Releases the one reference that create got from queryInterface; Impl cannot be copied, so
    // this release runs only once.
    ~Impl() { processor->release(); }

    juce::AudioPluginInstance& instance;
    Vst::IAudioProcessor* processor;
    NoteEventList events;
    BusMapping inputs, outputs;
};

// Returns nullptr when the instance has no VST3 component or the component has no IAudioProcessor.
std::unique_ptr<DirectProcess> DirectProcess::create (juce::AudioPluginInstance& instance)
{
    ComponentFinder finder;
    instance.getExtensions (finder);
    void* processor = nullptr;
    if (finder.component == nullptr
        || finder.component->queryInterface (Vst::IAudioProcessor_iid, &processor) != kResultOk
        || processor == nullptr)
        return nullptr;

    // Impl takes over the reference that queryInterface added.
    auto impl = std::make_unique<Impl> (instance, static_cast<Vst::IAudioProcessor*> (processor));
    // The bus layouts are read only here, so a layout change after create is not seen by process.
    impl->inputs.prepare (instance, true);
    impl->outputs.prepare (instance, false);
    return std::unique_ptr<DirectProcess> (new DirectProcess (std::move (impl)));
}

DirectProcess::DirectProcess (std::unique_ptr<Impl> implIn) : impl (std::move (implIn)) {}
DirectProcess::~DirectProcess() = default;

bool DirectProcess::carries (const juce::MidiBuffer& midi)
{
    // An empty buffer returns true; the first message that is neither note on nor note off returns
    // false.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (! message.isNoteOn() && ! message.isNoteOff())
            return false;
    }
    return true;
}

void DirectProcess::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::AudioPlayHead& playHead)
{
    auto& instance = impl->instance;
    // context lives on the stack and is only valid for this call, which is as long as data points
    // at it.
    auto context = describeTransport (playHead, instance.getSampleRate());
    impl->events.fill (midi);

    Vst::ProcessData data;
    // The process mode follows the instance's non-realtime flag, so offline renders report
    // kOffline.
    data.processMode = instance.isNonRealtime() ? Vst::kOffline : Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = (int32) buffer.getNumSamples();
    data.numInputs = (int32) impl->inputs.buses.size();
    data.numOutputs = (int32) impl->outputs.buses.size();
    // Both directions point at the block's channels before the call, because the buffer's pointers
    // may change from block to block.
    data.inputs = impl->inputs.point (buffer);
    data.outputs = impl->outputs.point (buffer);
    data.inputEvents = &impl->events;
    data.processContext = &context;
    impl->processor->process (data);
}
