#pragma once

#include <juce_core/juce_core.h>

// Every test runs with HOME pointing at a fresh temporary folder, so the user library
// (under the Documents folder) starts empty and nothing leaks between tests.
juce::File currentTestHome();
void beginFreshTestHome();
void endTestHome();
