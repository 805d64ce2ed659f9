/*
 * Checks that every editor control is bound to its parameter in both directions. A parameter
 * change moves the control, and a control change moves the parameter. The labels, colours,
 * tooltips and double-click defaults are checked for each. Further tests cover the morph slider,
 * the sample section, which follows the selected drum, and the factory kit buttons, which load
 * kits through the message loop. The controls are reached by parameter ID through findControl, and
 * by the editor's own members.
 */
#include "EditorTestSupport.h"
#include "editor/Palette.h"
#include "kits/FactoryKits.h"

#include <gtest/gtest.h>

namespace
{
// Selects which control type, and which checks, a binding gets in the first test.
enum class Kind { knob, toggle, combo };

struct MasterBinding
{
    // Also the key that findControl is asked with.
    const char* parameterId;
    const char* label;
    Kind kind;
    // Zero for the combo, whose colour is not checked.
    juce::uint32 colour;   // knob fill or toggle tick colour
};

// The 26 master controls with their labels and colours.
const MasterBinding masterBindings[] {
    { "REV_SIZE", "SIZE", Kind::knob, 0xffe0508f },     { "REV_GATE", "GATE", Kind::knob, 0xffe0508f },
    { "REV_PREDELAY", "PRE-DLY", Kind::knob, 0xffe0508f }, { "REV_TONE", "TONE", Kind::knob, 0xffe0508f },
    { "REV_RETURN", "RETURN", Kind::knob, 0xffd0d3d8 }, { "DLY_SYNC", "SYNC", Kind::toggle, 0xffefc430 },
    { "DLY_PING", "PING-PONG", Kind::toggle, 0xff2fbfa8 }, { "DLY_DIV", "SYNC TIME", Kind::combo, 0 },
    { "DLY_MS", "TIME MS", Kind::knob, 0xff2fbfa8 },    { "DLY_FB", "FEEDBACK", Kind::knob, 0xff2fbfa8 },
    { "DLY_TONE", "TONE", Kind::knob, 0xff2fbfa8 },     { "DLY_RETURN", "RETURN", Kind::knob, 0xffd0d3d8 },
    { "EQ_LOW", "LOW", Kind::knob, 0xffefc430 },        { "EQ_MID", "MID", Kind::knob, 0xffefc430 },
    { "EQ_HIGH", "HIGH", Kind::knob, 0xffefc430 },      { "DRIVE", "DRIVE", Kind::knob, 0xffec7a22 },
    { "PUNCH", "PUNCH", Kind::knob, 0xffec7a22 },       { "TAPE", "TAPE", Kind::knob, 0xffec7a22 },
    { "GRIT", "GRIT", Kind::knob, 0xffec7a22 },         { "VOLUME", "VOLUME", Kind::knob, 0xffd0d3d8 },
    { "MORPH_ON", "ON", Kind::toggle, 0xffe0508f },     { "DICE_WILD", "WILDNESS", Kind::knob, 0xffefc430 },
    { "HUM_VEL", "VELOCITY", Kind::knob, 0xff2fbfa8 },  { "HUM_PITCH", "PITCH", Kind::knob, 0xff2fbfa8 },
    { "HUM_TONE", "TONE", Kind::knob, 0xff2fbfa8 },     { "HUM_TIME", "TIMING", Kind::knob, 0xff2fbfa8 },
};

// Gives the parameter's value in its own units, such as a division index for DLY_DIV.
float plainOf (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

juce::String labelOf (const VantrelAudioProcessorEditor& editor, const juce::Component* control)
{
    // Knob and combo labels are stored next to their controls, while a toggle carries its label as
    // button text. A control found in none of these gives an empty string, which fails the label
    // check.
    for (const auto& knob : editor.knobs)
        if (knob.slider.get() == control)
            return knob.label;
    for (const auto& combo : editor.combos)
        if (combo.box.get() == control)
            return combo.label;
    if (auto* toggle = dynamic_cast<const juce::ToggleButton*> (control))
        return toggle->getButtonText();
    return {};
}

// The knob returns to the parameter's default on a double-click, and its tooltip says so.
void expectDefaultAndTooltip (juce::Slider& knob, juce::RangedAudioParameter& parameter)
{
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_NEAR (knob.getDoubleClickReturnValue(), parameter.convertFrom0to1 (parameter.getDefaultValue()), 1.0e-6);
    // The name is asked for with at most 64 characters, as the editor is expected to build the
    // tooltip.
    EXPECT_EQ (knob.getTooltip(), parameter.getName (64) + " (double-click: default)");
}
} // namespace

TEST (EditorBinding, MasterControlsFollowTheirParametersAndMoveThem)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    // The total must equal the table's 26 entries, so a control missing from the table also fails
    // the test.
    ASSERT_EQ (editor.knobs.size() + editor.toggles.size() + editor.combos.size(), std::size (masterBindings));

    for (const auto& binding : masterBindings)
    {
        SCOPED_TRACE (binding.parameterId);
        auto* parameter = fixture.processor->parameters.getParameter (binding.parameterId);
        auto* control = editor.findControl (binding.parameterId);
        ASSERT_NE (parameter, nullptr);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (labelOf (editor, control), binding.label);

        switch (binding.kind)
        {
            case Kind::knob:
            {
                auto* knob = dynamic_cast<juce::Slider*> (control);
                ASSERT_NE (knob, nullptr);
                EXPECT_EQ (knob->findColour (juce::Slider::rotarySliderFillColourId).getARGB(), binding.colour);

                // The knob is read at once with no message pumping, so the change must reach it
                // synchronously on this thread.
                parameter->setValueNotifyingHost (0.25f);
                EXPECT_NEAR (knob->getValue(), plainOf (*parameter), 1.0e-4);

                const auto before = parameter->getValue();
                // The knob is set through the normalised 0.8 so that the value lies inside the
                // parameter's range. Comparing against before shows that the parameter really
                // moved, and did not only already match.
                knob->setValue (parameter->convertFrom0to1 (0.8f), juce::sendNotificationSync);
                EXPECT_NE (parameter->getValue(), before);
                EXPECT_NEAR (plainOf (*parameter), knob->getValue(), 1.0e-4);

                expectDefaultAndTooltip (*knob, *parameter);
                break;
            }
            case Kind::toggle:
            {
                auto* toggle = dynamic_cast<juce::ToggleButton*> (control);
                ASSERT_NE (toggle, nullptr);
                EXPECT_EQ (toggle->findColour (juce::ToggleButton::tickColourId).getARGB(), binding.colour);
                EXPECT_EQ (toggle->getTooltip(), parameter->getName (64));

                // The loop ends with the parameter off, so the setToggleState (true) that follows
                // is a real change that must reach the parameter.
                for (const float value : { 1.0f, 0.0f })
                {
                    parameter->setValueNotifyingHost (value);
                    EXPECT_EQ (toggle->getToggleState(), value > 0.5f);
                }
                toggle->setToggleState (true, juce::sendNotificationSync);
                EXPECT_EQ (parameter->getValue(), 1.0f);
                break;
            }
            case Kind::combo:
            {
                auto* box = dynamic_cast<juce::ComboBox*> (control);
                ASSERT_NE (box, nullptr);
                EXPECT_EQ (box->getNumItems(), getDelayDivisionNames().size());
                EXPECT_EQ (box->getItemText (1), "1/4 dotted");
                EXPECT_TRUE (box->getTooltip().isEmpty());

                // Plain value 2 selects item index 2, and index 6 gives plain value 6, so the
                // division value and the item index stay equal.
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (2.0f));
                EXPECT_EQ (box->getSelectedItemIndex(), 2);
                box->setSelectedItemIndex (6, juce::sendNotificationSync);
                EXPECT_EQ (plainOf (*parameter), 6.0f);
                break;
            }
        }
    }
}

TEST (EditorBinding, DoubleClickValuesAndTooltipsNameTheParameterDefaults)
{
    EditorFixture fixture;
    auto* size = dynamic_cast<juce::Slider*> (fixture.editor->findControl ("REV_SIZE"));
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->getTooltip(), "Reverb Size (double-click: default)");
    // 0.65 is the plain default of the reverb size, in the units of the parameter.
    EXPECT_NEAR (size->getDoubleClickReturnValue(), 0.65, 1.0e-6);

    EXPECT_EQ (dynamic_cast<juce::Button*> (fixture.editor->findControl ("DLY_SYNC"))->getTooltip(), "Delay Tempo Sync");
    EXPECT_EQ (fixture.editor->morphSlider.getTooltip(), "Blends every setting from the FROM kit to the TO kit");
    EXPECT_EQ (fixture.editor->saveKitButton.getTooltip(), "Save the whole kit (.v52kit)");
}

TEST (EditorBinding, MorphSliderMovesTheMorphAmount)
{
    EditorFixture fixture;
    auto* amount = fixture.processor->parameters.getParameter ("MORPH_AMT");
    amount->setValueNotifyingHost (0.3f);
    EXPECT_NEAR (fixture.editor->morphSlider.getValue(), plainOf (*amount), 1.0e-4);
    fixture.editor->morphSlider.setValue (amount->convertFrom0to1 (0.9f), juce::sendNotificationSync);
    EXPECT_NEAR (amount->getValue(), 0.9f, 1.0e-3);
}

TEST (EditorBinding, SampleSectionControlsOnlyTheSelectedDrum)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& parameters = fixture.processor->parameters;
    // The section first shows drum 1.
    EXPECT_EQ (editor.sampleSectionDrum, 1);
    EXPECT_EQ (editor.sampleModeBox.getNumItems(), 3);

    editor.selectInstrument (lowTom);
    EXPECT_EQ (editor.sampleSectionDrum, lowTom);

    const char* suffixes[] { "SLEVEL", "STUNE", "SSTART", "SDECAY" };
    const char* names[] { "Sample Level", "Sample Tune (st)", "Sample Start", "Sample Decay" };
    for (size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (suffixes[k]);
        auto* selected = parameters.getParameter (makeParamId (lowTom, suffixes[k]));
        // The snare's parameter of the same kind must not move when the low tom is selected and
        // its knob is turned.
        auto* previous = parameters.getParameter (makeParamId (snare, suffixes[k]));
        const auto previousValue = previous->getValue();

        editor.sampleKnobs[k].setValue (selected->convertFrom0to1 (0.2f), juce::sendNotificationSync);
        EXPECT_NEAR (selected->getValue(), 0.2f, 1.0e-3);
        EXPECT_EQ (previous->getValue(), previousValue);
        expectDefaultAndTooltip (editor.sampleKnobs[k], *selected);
        // The tooltip is the plain one with the drum's display name in front, such as "LOW TOM
        // Sample Level (double-click: default)".
        EXPECT_EQ (editor.sampleKnobs[k].getTooltip(), juce::String ("LOW TOM ") + names[k] + " (double-click: default)");
    }

    editor.sampleModeBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    // As with the delay division, the mode's plain value equals the item index.
    EXPECT_EQ (plainOf (*parameters.getParameter ("LTOM_SMODE")), 2.0f);
    EXPECT_EQ (plainOf (*parameters.getParameter ("SNARE_SMODE")), 0.0f);
}

TEST (EditorBinding, FactoryKitButtonsShowTheKitsAndLoadThem)
{
    EditorFixture fixture;
    auto& buttons = fixture.editor->kitButtons;
    const auto& kits = getFactoryKits();
    ASSERT_EQ (buttons.size(), 12u);

    // pink, orange, purple, red, yellow, teal, blue, grey, yellow, orange, blue, purple
    const juce::uint32 colours[] { 0xffe0508f, 0xffec7a22, 0xff8a5cd6, 0xffd8392c, 0xffefc430, 0xff2fbfa8,
                                   0xff3a86d8, 0xffd0d3d8, 0xffefc430, 0xffec7a22, 0xff3a86d8, 0xff8a5cd6 };
    // Each RGB channel moves toward 255 by the distance divided by 1.35, truncated, and alpha is
    // kept. For example 0xe0 = 224 gives 255 − 31 / 1.35 = 232.04, so 232.
    auto brighterBy035 = [] (juce::uint32 argb)
    {
        juce::uint32 result = argb & 0xff000000u;
        for (const int shift : { 16, 8, 0 })
        {
            const auto channel = (int) ((argb >> shift) & 0xffu);
            result |= (juce::uint32) (int) (255.0 - (255.0 - channel) / 1.35) << shift;
        }
        return result;
    };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (buttons[i]->getButtonText(), kits[i].name);
        EXPECT_EQ (buttons[i]->getTooltip(), kits[i].genre);
        EXPECT_EQ (buttons[i]->findColour (juce::TextButton::buttonColourId).getARGB(), colours[i]);
        EXPECT_EQ (buttons[i]->findColour (juce::TextButton::buttonOnColourId).getARGB(), brighterBy035 (colours[i]));
        EXPECT_FALSE (buttons[i]->getClickingTogglesState());
    }
    // Indices outside 0 to 11 clamp to the first and the last colour.
    EXPECT_EQ (kitButtonColour (-1).getARGB(), colours[0]);
    EXPECT_EQ (kitButtonColour (12).getARGB(), colours[11]);

    buttons[3]->triggerClick();
    // The click loads the kit through the message loop, so the test pumps messages until the
    // processor reports kit 3.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return fixture.processor->currentKitIndex == 3; }));
    EXPECT_EQ (fixture.processor->currentKitName, "OUTRUN DMX");
    // The button does not toggle on a click, so it stays off after loading.
    EXPECT_FALSE (buttons[3]->getToggleState());
}
