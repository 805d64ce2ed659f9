#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one place where XML from outside (the host's state, library files) is parsed: null when the text
// is not XML, nests deeper than any of these documents, or declares a document type, either of which
// could take JUCE's parser down.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);
