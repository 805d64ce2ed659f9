/*
 * Builds the processor's fixed parts and makes it ready to render. The constructor caches raw
 * parameter pointers for the audio thread, connects the kit library to the sample slots and to
 * rescans, loads a first kit and morph pair, and starts the timer. prepareToPlay then sizes
 * voices, filters, work buffers and effects for the host's rate and block size, and the layout
 * check admits only a stereo main output with optional stereo extras and no inputs.
 */
#include "processor/VantrelAudioProcessor.h"

#include "editor/VantrelAudioProcessorEditor.h"

VantrelAudioProcessor::BusesProperties VantrelAudioProcessor::makeBusesProperties()
{
    BusesProperties buses;
    buses = buses.withOutput ("Main", juce::AudioChannelSet::stereo(), true);
    // Eleven extra outputs, "Out 2" to "Out 12", start disabled until the host turns them on.
    for (int bus = 2; bus <= 12; ++bus)
        buses = buses.withOutput ("Out " + juce::String (bus), juce::AudioChannelSet::stereo(), false);
    return buses;
}

VantrelAudioProcessor::VantrelAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      parameters (*this, nullptr, "PARAMS", createParameterLayout())
{
    // drumParameterSuffixes is indexed in DrumParameter order, so DrumParameterPointers::get can
    // index values by the enum.
    for (int drum = 0; drum < numDrums; ++drum)
        for (int p = 0; p < numDrumParameters; ++p)
            drumParams[(size_t) drum].values[(size_t) p] =
                parameters.getRawParameterValue (makeParamId (drum, drumParameterSuffixes[p]));

    auto raw = [this] (const char* id) { return parameters.getRawParameterValue (id); };
    // The ids must follow the field order of MasterParameterPointers; swapping two would feed one
    // control into another without any error.
    master = { raw ("HUM_VEL"), raw ("HUM_TIME"), raw ("REV_RETURN"), raw ("DLY_RETURN"),
               raw ("REV_SIZE"), raw ("REV_GATE"), raw ("REV_TONE"), raw ("REV_PREDELAY"),
               raw ("DLY_SYNC"), raw ("DLY_DIV"), raw ("DLY_MS"), raw ("DLY_FB"), raw ("DLY_PING"), raw ("DLY_TONE"),
               raw ("EQ_LOW"), raw ("EQ_MID"), raw ("EQ_HIGH"), raw ("DRIVE"), raw ("PUNCH"), raw ("TAPE"),
               raw ("GRIT"), raw ("VOLUME") };
    kitLibrary.setSampleCallbacks ([this] (int drum) { return getDrumSample (drum); },
                                   [this] (int drum, std::shared_ptr<const SampleData> sample)
                                   { setDrumSample (drum, std::move (sample)); });
    // The current kit and both morph sides keep naming the same kit files after a rescan, or
    // become -1 once a file is gone.
    kitLibrary.setRescanListener ([this] (const std::vector<KitEntry>& previousKits)
                                  {
                                      currentKitIndex = followKitAcrossRescan (currentKitIndex, previousKits);
                                      morphA = followKitAcrossRescan (morphA, previousKits);
                                      morphB = followKitAcrossRescan (morphB, previousKits);
                                  });
    // The callbacks are set first, so this load already reaches the sample slots.
    loadKit (0);
    setMorphKits (0, 10);
    startTimer (33);
}

VantrelAudioProcessor::~VantrelAudioProcessor()
{
    // Stopped before the members are destroyed, so no tick runs on a half-destroyed processor.
    stopTimer();
}

void VantrelAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    currentSampleRate = sampleRate;
    for (auto& voice : voices)
        voice.prepare (sampleRate);

    for (auto& filter : drumFilters)
    {
        // jmax keeps the block size at least 1 if the host reports 0.
        filter.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), 1 });
        filter.reset();
    }

    drumBus.setSize (numDrums, maximumBlockSize);
    reverbSend.setSize (2, maximumBlockSize);
    delaySend.setSize (2, maximumBlockSize);

    gatedReverb.prepare (sampleRate);
    stereoDelay.prepare (sampleRate);
    masterChain.prepare (sampleRate);
    // Hits still pending from before this call are dropped.
    hitScheduler.dropPending();
}

bool VantrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto stereo = juce::AudioChannelSet::stereo();
    // An empty output list counts as disabled and is refused.
    const auto mainOutput = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                          : layouts.outputBuses.getReference (0);
    if (mainOutput != stereo)
        return false;

    for (int bus = 1; bus < layouts.outputBuses.size(); ++bus)
    {
        const auto& set = layouts.outputBuses.getReference (bus);
        // A mono "Out 3", for example, refuses the whole layout.
        if (! set.isDisabled() && set != stereo)
            return false;
    }

    return layouts.inputBuses.isEmpty();
}

juce::AudioProcessorEditor* VantrelAudioProcessor::createEditor()
{
    return new VantrelAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantrelAudioProcessor();
}
