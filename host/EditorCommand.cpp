#include "HostCommands.h"
#include "HostedPlugin.h"
#include "ParameterWatch.h"
#include "TimedSteps.h"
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

// The plug-in on another track, its editor open in a window of its own until the plug-in is removed
// from that track: the editor closes and the instance goes.
class OtherTrack
{
public:
    bool open (const HostArguments& args, juce::String& error)
    {
        plugin = loadBundle (args.bundle, args.sampleRate, args.blockSize, error);
        if (plugin.instance == nullptr)
            return false;
        editor.reset (plugin.instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            error = "the plug-in has no editor";
            return false;
        }
        window = std::make_unique<PluginEditorWindow> (plugin.description->name, *editor);
        window->setVisible (true);
        return true;
    }

    void remove()
    {
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        editor.reset();
        plugin.instance.reset();
    }

    ~OtherTrack() { remove(); }

private:
    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<PluginEditorWindow> window;
};

// After --then-set, the longest wait for the plug-in to move a parameter itself.
constexpr double pluginChangeWaitSeconds = 30.0;

// After the window is shown again, the time it is given to draw itself before the screenshot.
constexpr double redrawSeconds = 0.5;

// Before the screenshot, the longest wait for the window's pixels to settle: on a busy machine the
// plug-in may take longer than the steps gave it to draw itself.
constexpr double settleWaitSeconds = 30.0;

// Tells when a window's pixels have settled: drawn (more than one colour) and the same as when last
// looked at.
class SettledPixels
{
public:
    SettledPixels (void* nativeWindowToWatch, juce::Rectangle<int> areaToWatch)
        : nativeWindow (nativeWindowToWatch), area (areaToWatch) {}

    bool haveSettled()
    {
        juce::String ignored;
        auto now = WindowCapture::capture (nativeWindow, area, ignored);
        const bool settled = now.isValid() && isDrawn (now) && last.isValid() && isSameImage (now, last);
        last = std::move (now);
        return settled;
    }

private:
    static bool isDrawn (const juce::Image& image)
    {
        const auto first = image.getPixelAt (0, 0);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != first)
                    return true;
        return false;
    }

    static bool isSameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    void* nativeWindow;
    juce::Rectangle<int> area;
    juce::Image last;
};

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
    bool pluginChangedParameter = false;
    {
        PluginEditorWindow window (plugin.description->name, *editor);
        const bool offScreenCopy = WindowCapture::keepContentsOffScreen (window.getWindowHandle());
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
        openSeconds = (juce::Time::getMillisecondCounterHiRes() - openStart) / 1000.0;

        // The steps: another track's plug-in shown and then removed, settings changed while the editor
        // is shown, the editor's time, and hidden and shown again.
        OtherTrack otherTrack;
        std::unique_ptr<ParameterWatch> changeWatch;
        const auto nothing = [] {};
        std::vector<TimedSteps::Step> steps;
        if (args.otherRemovedSeconds >= 0.0)
        {
            if (! otherTrack.open (args, error))
                return fail (error);
            steps.push_back ({ nothing, args.otherRemovedSeconds });
            steps.push_back ({ [&otherTrack] { otherTrack.remove(); }, 0.0 });
        }
        if (! args.laterSettingOrder.isEmpty())
        {
            for (const auto& name : args.laterSettingOrder)
                if (findParameter (instance, name) == nullptr)
                    return fail ("no such parameter: " + name);
            const auto setLater = [&]
            {
                applySettings (instance, args.laterSettings, args.laterSettingOrder, error);
                changeWatch = std::make_unique<ParameterWatch> (instance);
            };
            steps.push_back ({ setLater, pluginChangeWaitSeconds, [&changeWatch] { return changeWatch->sawChange(); } });
        }
        steps.push_back ({ nothing, args.seconds >= 0.0 ? args.seconds : 1.0 });
        if (args.hiddenSeconds > 0.0)
        {
            auto* nativeWindow = window.getWindowHandle();
            steps.push_back ({ [nativeWindow] { WindowCapture::setWindowMapped (nativeWindow, false); }, args.hiddenSeconds });
            steps.push_back ({ [nativeWindow] { WindowCapture::setWindowMapped (nativeWindow, true); }, redrawSeconds });
        }
        std::unique_ptr<SettledPixels> settledPixels;
        if (args.screenshotFile != juce::File() && offScreenCopy)
        {
            settledPixels = std::make_unique<SettledPixels> (window.getWindowHandle(), window.editorArea());
            steps.push_back ({ nothing, settleWaitSeconds, [&settledPixels] { return settledPixels->haveSettled(); } });
        }
        TimedSteps (std::move (steps)).run();
        pluginChangedParameter = changeWatch != nullptr && changeWatch->sawChange();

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
    if (! args.laterSettingOrder.isEmpty())
        report->setProperty ("pluginChangedParameter", pluginChangedParameter);
    report->setProperty ("screenshot", screenshot.isValid() ? args.screenshotFile.getFullPathName() : juce::String());
    printJson (juce::var (report));
    return 0;
}
