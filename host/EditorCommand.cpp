#include "HostCommands.h"
#include "HostedPlugin.h"
#include "WindowCapture.h"

namespace
{
// The plug-in's editor in a top-level window of its own, as a DAW shows it.
class PluginEditorWindow : public juce::DocumentWindow
{
public:
    PluginEditorWindow (const juce::String& title, juce::AudioProcessorEditor& editorToShow)
        : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton),
          editor (editorToShow)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
    }

    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }

    // The editor's area in the window's own coordinates.
    juce::Rectangle<int> editorArea() const { return getLocalArea (&editor, editor.getLocalBounds()); }

private:
    juce::AudioProcessorEditor& editor;
};

// Runs the message loop through timed steps, each ending with its action, and then ends the loop.
class TimedSteps : private juce::Timer
{
public:
    struct Step
    {
        double seconds;
        std::function<void()> atEnd;
    };

    explicit TimedSteps (std::vector<Step> stepsToRun) : steps (std::move (stepsToRun)) {}

    void run()
    {
        startStep();
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    void startStep() { startTimer (juce::jmax (1, juce::roundToInt (steps[current].seconds * 1000.0))); }

    void timerCallback() override
    {
        stopTimer();
        steps[current].atEnd();
        if (++current < steps.size())
            startStep();
        else
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    std::vector<Step> steps;
    size_t current = 0;
};

// After the window is shown again, the time it is given to draw itself before the screenshot.
constexpr double redrawSeconds = 0.5;

bool writePng (const juce::Image& image, const juce::File& file, juce::String& error)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (stream.failedToOpen() || ! png.writeImageToStream (image, stream))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
} // namespace

int runEditor (const HostArguments& args)
{
    if (! WindowCapture::isDisplayAvailable())
        return fail ("the editor needs an X display (without one, run it under xvfb-run)");
    WindowCapture::ignoreXErrors();

    juce::String error;
    auto plugin = loadConfiguredPlugin (args, false, error);
    if (plugin.instance == nullptr)
        return fail (error);

    auto& instance = *plugin.instance;
    flushParameterChanges (instance, args.sampleRate, args.blockSize);

    // Opening: creating the view and attaching it to a shown window, as a DAW does when asked.
    const auto openStart = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the plug-in has no editor");

    juce::Image screenshot;
    juce::Rectangle<int> editorArea;
    double openSeconds = 0;
    {
        PluginEditorWindow window (plugin.description->name, *editor);
        const bool offScreenCopy = WindowCapture::keepContentsOffScreen (window.getWindowHandle());
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
        openSeconds = (juce::Time::getMillisecondCounterHiRes() - openStart) / 1000.0;

        std::vector<TimedSteps::Step> steps { { args.seconds >= 0.0 ? args.seconds : 1.0, [] {} } };
        if (args.hiddenSeconds > 0.0)
        {
            auto* nativeWindow = window.getWindowHandle();
            steps.back().atEnd = [nativeWindow] { WindowCapture::setWindowMapped (nativeWindow, false); };
            steps.push_back ({ args.hiddenSeconds, [nativeWindow] { WindowCapture::setWindowMapped (nativeWindow, true); } });
            steps.push_back ({ redrawSeconds, [] {} });
        }
        TimedSteps (std::move (steps)).run();

        editorArea = window.editorArea();
        if (args.screenshotFile != juce::File())
        {
            if (! offScreenCopy)
                return fail ("the X server lacks the Composite extension: no screenshot");
            screenshot = WindowCapture::capture (window.getWindowHandle(), editorArea, error);
            if (! screenshot.isValid())
                return fail (error);
        }
        window.clearContentComponent();
    }
    editor.reset();

    if (screenshot.isValid() && ! writePng (screenshot, args.screenshotFile, error))
        return fail (error);

    auto* report = new juce::DynamicObject();
    report->setProperty ("editorWidth", editorArea.getWidth());
    report->setProperty ("editorHeight", editorArea.getHeight());
    report->setProperty ("openSeconds", openSeconds);
    report->setProperty ("screenshot", screenshot.isValid() ? args.screenshotFile.getFullPathName() : juce::String());
    printJson (juce::var (report));
    return 0;
}
