#pragma once

#include <juce_core/juce_core.h>

// The name under which earlier versions listed a kit file whose name is not UTF-8, as a state they
// saved names it once it is read again. They took JUCE's getFileNameWithoutExtension of the path's
// bytes, which counts characters one way and steps over them another, so the name could lose or
// gain bytes on either side ("Cr\xe8me.v52kit" became U+0008 "me.v52"); each character that XML cannot
// carry comes back from such a state as U+FFFD. Found by stepping through the bytes as JUCE did, never
// past their end: empty where those steps would have run past it, or where the path is UTF-8 (then
// the name is the kit's name as listed now).
juce::String formerKitFileStem (const juce::File& file);
