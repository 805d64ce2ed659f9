#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Opens a file for reading so that a writer may replace it meanwhile, and the reader keeps the content
// it opened. POSIX allows that to every reader; on Windows the file is opened with read, write and
// delete sharing, which juce::FileInputStream does not ask for. Null when the file cannot be opened.
std::unique_ptr<juce::InputStream> openFileSharingReplacement (const juce::File& file);
