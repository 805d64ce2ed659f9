#pragma once

#include "editor/VantrelAudioProcessorEditor.h"

#include <functional>
#include <memory>

// A fresh processor and the editor its createEditor makes, as a host opens the window.
struct EditorFixture
{
    EditorFixture();

    std::unique_ptr<VantrelAudioProcessor> processor;
    std::unique_ptr<VantrelAudioProcessorEditor> editor;
};

// The whole component drawn into an image, at scale 1.
juce::Image snapshotOf (juce::Component& component);

// Window pixels whose colour depends on no font and no anti-aliasing, in a fresh editor.
struct FixedColourPoint
{
    juce::String what;
    int x, y;
    juce::uint32 argb;
};

const std::vector<FixedColourPoint>& fixedColourPoints();

// The kept image of the whole window in a named state, in tests/data/editor-window.
juce::File referenceWindowImage (const juce::String& stateName);

// The number of pixels whose colours differ between two images of the same size.
int differingPixels (const juce::Image& a, const juce::Image& b);

// Dispatches every message waiting in the queue, as a host's message loop would between events.
void dispatchPendingMessages();

// Runs the message loop until the condition holds or the time runs out; returns the condition.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
