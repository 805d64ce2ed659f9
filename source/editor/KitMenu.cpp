/*
 * Builds the kit popup menu and acts on its result. showKitMenu takes a snapshot of the library's
 * pack names, builds the menu from it and shows it beside the menu button. The asynchronous
 * callback hands the chosen id and that same snapshot to kitMenuItemChosen. There, fixed ids map
 * to actions, and ids from firstExportPack upward map back to a pack name, so an export id keeps
 * naming the pack it was shown for.
 */
#include "editor/KitMenu.h"

#include "editor/VantrelAudioProcessorEditor.h"

juce::PopupMenu buildKitMenu (const juce::StringArray& packNames, bool userKitCurrent)
{
    juce::PopupMenu exportMenu;
    // Pack k gets id firstExportPack + k, so the third pack (k = 2) gets 102; kitMenuItemChosen
    // subtracts the same base.
    for (int pack = 0; pack < packNames.size(); ++pack)
        exportMenu.addItem (KitMenuItem::firstExportPack + pack, packNames[pack]);

    juce::PopupMenu menu;
    menu.addItem (KitMenuItem::saveKit, "Save Kit...");
    menu.addItem (KitMenuItem::import, "Import Kit, Sound or Pack...");
    menu.addSubMenu ("Export Pack", exportMenu, ! packNames.isEmpty());
    menu.addItem (KitMenuItem::deleteCurrentKit, "Delete Current Kit", userKitCurrent);
    menu.addSeparator();
    menu.addItem (KitMenuItem::openFolder, "Open VANTREL 52 Folder");
    menu.addItem (KitMenuItem::refreshLists, "Refresh Lists");
    return menu;
}

void VantrelAudioProcessorEditor::menuClicked()
{
    showKitMenu();
}

void VantrelAudioProcessorEditor::showKitMenu()
{
    // The export items stand for the packs as they are now: their names go with the menu.
    const auto packNames = audioProcessor.kitLibrary.getPackNames();
    // The SafePointer turns null if the editor is deleted while the menu is open, and the callback
    // then does nothing.
    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);

    buildKitMenu (packNames, currentUserKitFile() != juce::File())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton).withParentComponent (this),
                        [editor, packNames] (int result)
                        {
                            if (editor != nullptr)
                                editor->kitMenuItemChosen (result, packNames);
                        });
}

void VantrelAudioProcessorEditor::kitMenuItemChosen (int result, const juce::StringArray& packNamesWhenOpened)
{
    switch (result)
    {
        case KitMenuItem::saveKit:          showSaveKitDialog(); break;
        case KitMenuItem::import:           showImportChooser(); break;
        case KitMenuItem::deleteCurrentKit: confirmDeleteCurrentKit(); break;
        case KitMenuItem::openFolder:       openUserDataFolder(); break;
        case KitMenuItem::refreshLists:     refreshKitLists(); break;
        default:
        {
            const int pack = result - KitMenuItem::firstExportPack;
            // A dismissed menu returns 0, which gives a negative index and is ignored, as is any
            // id past the snapshot; with two packs, 101 exports packNamesWhenOpened[1].
            if (juce::isPositiveAndBelow (pack, packNamesWhenOpened.size()))
                showExportChooser (packNamesWhenOpened[pack]);
            break;
        }
    }
}
