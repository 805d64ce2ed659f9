#include "../WindowCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The Windows side of showing a plug-in's editor. There is no X server: a window is always there to
// show, and its pixels are the ones JUCE paints, taken from the window's own component.
namespace WindowCapture
{
bool isDisplayAvailable() { return true; }

void ignoreXErrors() {}

bool keepContentsOffScreen (void*) { return true; }

namespace
{
juce::ComponentPeer* peerOf (void* nativeWindow)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer->getNativeHandle() == nativeWindow)
            return peer;
    return nullptr;
}
} // namespace

void setWindowMapped (void* nativeWindow, bool mapped)
{
    if (auto* peer = peerOf (nativeWindow))
        peer->setVisible (mapped);
}

juce::Image capture (void* nativeWindow, juce::Rectangle<int> area, juce::String& error)
{
    if (auto* peer = peerOf (nativeWindow))
        return peer->getComponent().createComponentSnapshot (area, true, 1.0f).convertedToFormat (juce::Image::RGB);

    error = "the editor's window was not found";
    return {};
}
} // namespace WindowCapture
