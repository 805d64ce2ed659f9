#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The result values of the kit menu (MENU in the header).
namespace KitMenuItem
{
inline constexpr int saveKit = 1;
inline constexpr int import = 2;
inline constexpr int deleteCurrentKit = 3;
inline constexpr int openFolder = 4;
inline constexpr int refreshLists = 5;
inline constexpr int firstExportPack = 100;   // + the pack's position in the pack names
} // namespace KitMenuItem

// The kit menu for the library's pack names; "Delete Current Kit" is enabled only while a user kit
// is current, "Export Pack" only when there is a pack.
juce::PopupMenu buildKitMenu (const juce::StringArray& packNames, bool userKitCurrent);
