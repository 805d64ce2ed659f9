#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class VantrelAudioProcessorEditor;

// The window's two small dialogs. Both are modal, belong to the editor (they close with it) and
// delete themselves when dismissed.

// A question with a button of the given text and "Cancel": the action runs only for that button, and
// only while the editor is still open.
void askToConfirm (VantrelAudioProcessorEditor& editor, const juce::String& title, const juce::String& message,
                   const juce::String& buttonText, std::function<void()> action);

// An information box with one button, "OK".
void showMessage (VantrelAudioProcessorEditor& editor, const juce::String& title, const juce::String& message);
