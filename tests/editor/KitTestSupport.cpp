/*
 * Helpers for the editor tests. One saves a user kit by calling the processor's kit library
 * directly. One flattens a combo box's popup menu into strings that are easy to compare. One
 * counts parameter writes by listening to every parameter from its construction to its
 * destruction.
 */
#include "KitTestSupport.h"

juce::File saveUserKit (VantrelAudioProcessor& processor, const juce::String& name, const juce::String& pack)
{
    return juce::File (processor.kitLibrary.saveKit (name, pack));
}

std::vector<std::string> entriesOf (juce::ComboBox& box)
{
    std::vector<std::string> entries;
    for (juce::PopupMenu::MenuItemIterator item (*box.getRootMenu()); item.next();)
    {
        const auto& entry = item.getItem();
        // A heading becomes "# " plus its text, and an item becomes its id, a space, then its
        // text, so an item with id 3 and text "A" reads "3 A".
        entries.push_back ((entry.isSectionHeader ? juce::String ("# ") : juce::String (entry.itemID) + " ")
                               .toStdString() + entry.text.toStdString());
    }
    return entries;
}

ParameterWriteCounter::ParameterWriteCounter (juce::AudioProcessor& processorToWatch)
    : processor (processorToWatch)
{
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
}

ParameterWriteCounter::~ParameterWriteCounter()
{
    // The counter must leave every parameter it joined, or a later write would call into a
    // destroyed listener.
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}
