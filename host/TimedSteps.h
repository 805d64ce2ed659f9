#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

// Runs the message loop through steps, each starting with its action and lasting its seconds, or less
// when it waits for something that comes sooner; then ends the loop.
class TimedSteps : private juce::Timer
{
public:
    struct Step
    {
        std::function<void()> atStart;
        double seconds;
        std::function<bool()> endsSooner = {};
    };

    explicit TimedSteps (std::vector<Step> stepsToRun) : steps (std::move (stepsToRun)) {}

    void run()
    {
        startStep();
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    static constexpr int pollMilliseconds = 20;

    static int milliseconds (double seconds) { return juce::jmax (1, juce::roundToInt (seconds * 1000.0)); }

    void startStep()
    {
        const auto& step = steps[current];
        step.atStart();
        stepEnd = juce::Time::getMillisecondCounterHiRes() + step.seconds * 1000.0;
        startTimer (step.endsSooner != nullptr ? pollMilliseconds : milliseconds (step.seconds));
    }

    void timerCallback() override
    {
        const auto& step = steps[current];
        if (step.endsSooner != nullptr && ! step.endsSooner() && juce::Time::getMillisecondCounterHiRes() < stepEnd)
            return;

        stopTimer();
        if (++current < steps.size())
            startStep();
        else
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    std::vector<Step> steps;
    size_t current = 0;
    double stepEnd = 0;
};
