#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Notices when a parameter state tree is replaced as a whole, which only a state restore does.
class StateRestoreWatch : private juce::ValueTree::Listener
{
public:
    explicit StateRestoreWatch (juce::ValueTree& stateToWatch);
    ~StateRestoreWatch() override;

    bool hasSeenRestore() const noexcept { return restored; }
    void forget() noexcept { restored = false; }

private:
    void valueTreeRedirected (juce::ValueTree&) override { restored = true; }

    juce::ValueTree& state;
    bool restored = false;

    JUCE_DECLARE_NON_COPYABLE (StateRestoreWatch)
};
