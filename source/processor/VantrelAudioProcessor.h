#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>

#include "kits/KitLibrary.h"
#include "kits/KitValues.h"
#include "kits/StateRestoreWatch.h"
#include "processor/DrumVocabulary.h"
#include "processor/SampleData.h"

// Per drum, the raw plain values of its 20 parameters, in DrumParameter order.
struct DrumParameterPointers
{
    std::array<std::atomic<float>*, numDrumParameters> values {};

    float get (DrumParameter p) const noexcept { return values[(size_t) p]->load (std::memory_order_relaxed); }
};

void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                        const juce::String& name, float minimum, float maximum, float defaultValue, float skew);
void addChoiceParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                         const juce::String& name, const juce::StringArray& choices, int defaultIndex);
void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                       const juce::String& name, bool defaultValue);

class VantrelAudioProcessor : public juce::AudioProcessor,
                              public juce::Timer
{
public:
    VantrelAudioProcessor();
    ~VantrelAudioProcessor() override;

    const juce::String getName() const override { return "VANTREL 52"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 4.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Sample slots: message thread only; the audio thread tries sampleLock once per hit.
    std::shared_ptr<const SampleData> getDrumSample (int drum);
    void setDrumSample (int drum, std::shared_ptr<const SampleData> sample);

    // The kit list: the factory kits, then the user kits of kitLibrary. Message thread only.
    int getNumKits() const;
    bool isFactoryKit (int index) const;
    juce::String getKitName (int index) const;
    juce::String getKitGroup (int index) const;
    int findKitByName (const juce::String& name) const;   // for names read from stored state
    int findKitByFile (const juce::File& file) const;
    KitValues getKitValues (int index) const;
    // Sets every kit parameter (and a user kit's samples) and makes the kit current. False, with
    // nothing changed, for an index outside the list or a user kit file that cannot be read.
    bool loadKit (int index);
    // Where a kit index stands after a rescan replaced the given list: the same kit file, or -1 once
    // that file is gone. Factory kits and -1 stay as they are.
    int followKitAcrossRescan (int index, const std::vector<KitEntry>& previousKits) const;

    juce::AudioProcessorValueTreeState parameters;
    juce::MidiKeyboardState keyboardState;
    KitLibrary kitLibrary { parameters };

    int currentKitIndex = 0;
    juce::String currentKitName { "NEON 808" };
    StateRestoreWatch stateRestoreWatch { parameters.state };   // see getCurrentProgram
    int morphA = 0;
    int morphB = 10;

    std::atomic<int> sampleChangeCount { 0 };
    std::array<std::atomic<int>, numDrums> triggerCounts {};
    std::atomic<int> selectedDrum { 1 };
    std::atomic<double> hostTempo { 120.0 };
    double currentSampleRate = 44100.0;

    juce::AudioBuffer<float> drumBus;
    juce::AudioBuffer<float> reverbSend;
    juce::AudioBuffer<float> delaySend;

    juce::Random random;
    juce::Random diceRandom;

    juce::SpinLock sampleLock;
    std::array<std::shared_ptr<const SampleData>, numDrums> drumSamples;

    std::uint32_t triggerSerial = 1;
    std::array<DrumParameterPointers, numDrums> drumParams;

private:
    static BusesProperties makeBusesProperties();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessor)
};
