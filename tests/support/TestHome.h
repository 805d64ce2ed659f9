#pragma once

#include <juce_core/juce_core.h>

// Every test runs with its home pointing at a fresh temporary folder, so the user library (under the
// Documents folder, <home>/Documents) starts empty and nothing leaks between tests.
juce::File currentTestHome();
void beginFreshTestHome();
void endTestHome();

// Points the home, and so the Documents folder, at another folder (created when missing). On Linux
// that is HOME (and the trash follows); Windows finds the Documents folder through the user's shell
// folder settings instead, which point at <folder>\Documents until the test ends.
void useHomeFolder (const juce::File& folder);

// Makes the system name no usable Documents folder until the test ends: on Linux the user's
// XDG_DOCUMENTS_DIR names the root folder, on Windows the Documents folder setting names a missing one.
void loseDocumentsFolder();

// Sets an environment variable of this process, or removes it for nullptr.
void setTestEnvironment (const char* name, const char* value);
