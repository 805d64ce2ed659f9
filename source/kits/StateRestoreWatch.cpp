/*
 * Listens on the watched tree from construction until destruction.
 */
#include "kits/StateRestoreWatch.h"

StateRestoreWatch::StateRestoreWatch (juce::ValueTree& stateToWatch)
    : state (stateToWatch)
{
    state.addListener (this);
}

StateRestoreWatch::~StateRestoreWatch()
{
    state.removeListener (this);
}
