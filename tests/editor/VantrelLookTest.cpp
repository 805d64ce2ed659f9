/*
 * Checks the custom look-and-feel: its colour table and fonts, where combo box lists open, and the
 * pixels it paints for toggles and lit text buttons. The painting tests call the look's draw
 * methods straight into a transparent image of the button's size and sample single pixels, so they
 * depend on the exact layout those methods draw.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The button gets the look, a tick colour and a state, then is painted off-screen, unhovered and
// up; the look is detached before the button goes out of scope.
juce::Image paintToggle (VantrelLook& look, bool on)
{
    juce::ToggleButton toggle ("SYNC");
    toggle.setLookAndFeel (&look);
    toggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffefc430));
    toggle.setToggleState (on, juce::dontSendNotification);
    toggle.setSize (56, 36);

    juce::Image image (juce::Image::ARGB, 56, 36, true);
    juce::Graphics g (image);
    look.drawToggleButton (g, toggle, false, false);
    toggle.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (VantrelLook, SetsTheColourSchemeAndFonts)
{
    VantrelLook look;
    const std::pair<int, juce::uint32> colours[] {
        { juce::ComboBox::backgroundColourId, 0xff0b0806 },
        { juce::ComboBox::outlineColourId, 0xff3a3c41 },
        { juce::ComboBox::textColourId, 0xffff6a30 },
        { juce::ComboBox::arrowColourId, 0xb2ff6a30 },
        { juce::PopupMenu::backgroundColourId, 0xff141517 },
        { juce::PopupMenu::textColourId, 0xffe9e7e2 },
        { juce::PopupMenu::headerTextColourId, 0xffec7a22 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffb55d1a },
        { juce::BubbleComponent::backgroundColourId, 0xff111111 },
        { juce::TooltipWindow::textColourId, 0xffffffff },
        { juce::TextButton::buttonColourId, 0xffb9bcc2 },
        { juce::TextButton::buttonOnColourId, 0xffec7a22 },
        { juce::TextButton::textColourOffId, 0xff111111 },
        { juce::TextButton::textColourOnId, 0xff111111 },
    };
    // A failing row prints its colour id in hex.
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;

    juce::ComboBox box;
    juce::TextButton button;
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 13.0f);
    EXPECT_TRUE (look.getComboBoxFont (box).isBold());
    // The text button font is asked for at a button height of 26; both fonts must be bold.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 26).getHeight(), 11.0f);
    EXPECT_TRUE (look.getTextButtonFont (button, 26).isBold());
}

TEST (VantrelLook, ComboBoxListsOpenInsideThePluginWindow)
{
    EditorFixture fixture;
    auto& look = fixture.editor->look;
    juce::Label label;

    auto* box = dynamic_cast<juce::ComboBox*> (fixture.editor->findControl ("DLY_DIV"));
    ASSERT_NE (box, nullptr);
    // A box inside the editor gets popup options parented to the editor itself, so its list opens
    // inside the plugin window; a box outside any editor gets no parent.
    EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (*box, label).getParentComponent(), fixture.editor.get());

    juce::Component plainParent;
    juce::ComboBox outsideBox;
    plainParent.addAndMakeVisible (outsideBox);
    EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (outsideBox, label).getParentComponent(), nullptr);
}

TEST (VantrelLook, ToggleIsAColouredKeyUnderARedLed)
{
    VantrelLook look;
    const auto on = paintToggle (look, true);
    const auto off = paintToggle (look, false);
    const auto tick = juce::Colour (0xffefc430);

    // Near the top centre sits the LED, lit when on and dark when off; near the bottom left, the
    // key body is the tick colour when on and that colour darkened by 0.45 when off.
    EXPECT_EQ (on.getPixelAt (28, 5), juce::Colour (0xffff4a36));
    EXPECT_EQ (off.getPixelAt (28, 5), juce::Colour (0xff3a1210));
    EXPECT_EQ (on.getPixelAt (5, 30), tick);
    EXPECT_EQ (off.getPixelAt (5, 30), tick.darker (0.45f));
}

TEST (VantrelLook, ALitTextButtonIsDrawnInItsOnColourWhateverColourJucePasses)
{
    VantrelLook look;
    const auto onColour = juce::Colour (0xff2fbfa8);
    juce::TextButton button ("NEON 808");
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setToggleState (true, juce::dontSendNotification);
    button.setSize (107, 26);

    auto paintWith = [&] (juce::Colour passed)
    {
        juce::Image image (juce::Image::ARGB, 107, 26, true);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, passed, false, false);
        return image;
    };
    // The same lit button is painted twice with different colours passed in. Equal middle pixels
    // show that the passed colour is ignored, and each channel within 20 of the on colour places
    // the gradient's middle near it.
    const auto green = paintWith (juce::Colours::green);
    const auto red = paintWith (juce::Colours::red);

    // The body is a gradient from the on colour brightened to darkened: its middle row is near it.
    const auto middle = green.getPixelAt (50, 13);
    EXPECT_EQ (middle, red.getPixelAt (50, 13));
    EXPECT_NEAR (middle.getRed(), onColour.getRed(), 20);
    EXPECT_NEAR (middle.getGreen(), onColour.getGreen(), 20);
    EXPECT_NEAR (middle.getBlue(), onColour.getBlue(), 20);
}
