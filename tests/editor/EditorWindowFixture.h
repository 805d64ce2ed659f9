#pragma once

#include "XErrorsForTests.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The window tests need an X display: ctest runs the suite EditorWindow under xvfb-run.
class EditorWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "run under xvfb-run";
        ignoreXErrors();
    }
};
