/*
 * Holds SafePointers to modal dialogs. keep first drops entries whose dialogs already deleted
 * themselves, and dismissAll closes and deletes whatever is left.
 */
#include "editor/OwnedDialogs.h"

void OwnedDialogs::keep (juce::Component& dialog)
{
    dialogs.erase (std::remove_if (dialogs.begin(), dialogs.end(), [] (const auto& kept) { return kept == nullptr; }),
                   dialogs.end());
    dialogs.emplace_back (&dialog);
}

void OwnedDialogs::dismissAll()
{
    for (auto& dialog : dialogs)
    {
        if (auto* open = dialog.getComponent())
        {
            open->exitModalState (0);
            delete open;
        }
    }
    dialogs.clear();
}
