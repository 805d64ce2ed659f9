#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>

#include "engine/DrumVoice.h"
#include "engine/GatedReverb.h"
#include "engine/HitScheduler.h"
#include "engine/MasterChain.h"
#include "engine/StereoDelay.h"
#include "kits/ParameterSnapshot.h"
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

    void timerCallback() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Sample slots: message thread only; the audio thread tries sampleLock once per hit.
    std::shared_ptr<const SampleData> getDrumSample (int drum);
    void setDrumSample (int drum, std::shared_ptr<const SampleData> sample);

    // Drum engine, audio thread only: start one hit at the current render position, and add every
    // active voice to its drum's channel of drumBus for samples startSample .. startSample + numSamples - 1.
    void startVoice (const PendingTrigger& trigger);
    void renderVoices (int startSample, int numSamples);

    // Audio thread: the effects on the send buffers and the master chain on the main output. The
    // effects return false when their output is all zeros and need not be mixed in.
    bool processReverb (int numSamples);
    bool processDelay (int numSamples, double tempo);
    void processMasterBus (juce::AudioBuffer<float>& main, int numSamples);

    // Kit morph, applied by the timer on the message thread. Choosing one side leaves the other side's
    // kit and values as they are.
    void setMorphKits (int kitA, int kitB);
    void setMorphKitA (int kit);
    void setMorphKitB (int kit);
    void applyKitMorph();

    // Dice and undo: message thread only.
    static constexpr size_t maxUndoSteps = 30;
    void diceSound (int drum);   // a drum outside 0..10 is ignored
    void diceKit();
    bool undoDice();
    void pushUndoSnapshot();
    void setParameterValue (const juce::String& parameterId, float plainValue);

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

    // Drum d plays on voices 2d and 2d + 1, alternating; nextVoice[d] is the one it uses next.
    std::array<DrumVoice, numDrums * 2> voices;
    std::array<int, numDrums> nextVoice {};

    std::array<juce::dsp::StateVariableTPTFilter<float>, numDrums> drumFilters;
    juce::AudioBuffer<float> drumBus;
    std::array<bool, numDrums> drumVoiced {};   // a voice of the drum was active in this block
    juce::AudioBuffer<float> reverbSend;
    juce::AudioBuffer<float> delaySend;
    HitScheduler hitScheduler;

    juce::Random random;
    juce::Random diceRandom;
    std::vector<ParameterSnapshot> diceUndoStack;

    // Until a host attaches its run loop, JUCE's Linux VST3 client runs the plug-in's message thread (and
    // so the morph timer) apart from the host's UI thread, which makes the state and program calls.
    // Those calls hold this lock; the timer only tries it and skips a tick when it is taken.
    juce::CriticalSection hostCallLock;

    KitValues morphValuesA;
    KitValues morphValuesB;
    float lastMorphAmount = -1.0f;
    bool morphNeedsUpdate = true;

    juce::SpinLock sampleLock;
    std::array<std::shared_ptr<const SampleData>, numDrums> drumSamples;

    std::uint32_t triggerSerial = 1;
    std::array<DrumParameterPointers, numDrums> drumParams;

    GatedReverb gatedReverb;
    StereoDelay stereoDelay;
    MasterChain masterChain;

private:
    static BusesProperties makeBusesProperties();

    // Master parameters the audio thread reads once per block.
    struct MasterParameterPointers
    {
        std::atomic<float>* humanizeVelocity;
        std::atomic<float>* humanizeTiming;
        std::atomic<float>* reverbReturn;
        std::atomic<float>* delayReturn;
        std::atomic<float>* reverbSize;
        std::atomic<float>* reverbGate;
        std::atomic<float>* reverbTone;
        std::atomic<float>* reverbPreDelay;
        std::atomic<float>* delaySync;
        std::atomic<float>* delayDivision;
        std::atomic<float>* delayTime;
        std::atomic<float>* delayFeedback;
        std::atomic<float>* delayPingPong;
        std::atomic<float>* delayTone;
        std::atomic<float>* eqLow;
        std::atomic<float>* eqMid;
        std::atomic<float>* eqHigh;
        std::atomic<float>* drive;
        std::atomic<float>* punch;
        std::atomic<float>* tape;
        std::atomic<float>* grit;
        std::atomic<float>* volume;
    };
    MasterParameterPointers master {};

    void mixDrums (juce::AudioBuffer<float>& buffer, int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessor)
};
