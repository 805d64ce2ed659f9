#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// The dialogs a window has opened. They close with the window: a modal dialog left open would
// outlive the window its answer is for and block every window opened after it, until answered
// in vain.
class OwnedDialogs
{
public:
    // Keeps a dialog that was shown modally and deletes itself when dismissed.
    void keep (juce::Component& dialog);

    // Dismisses every dialog still open with the result 0 and deletes it at once. Their callbacks
    // run afterwards, with 0, when the window is gone.
    void dismissAll();

private:
    std::vector<juce::Component::SafePointer<juce::Component>> dialogs;
};
