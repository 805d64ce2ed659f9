/*
 * Builds a juce::XmlElement tree from XML fed to Expat in pieces, and refuses any document that
 * goes past OutsideXmlLimits or declares a doctype. Handlers owns the parser and the state that
 * its callbacks share through Expat's user data. startElement checks names and counts, then pushes
 * an open element. endElement attaches that element to its parent, or keeps it as the root and
 * stops the parser. A caller sets the encoding before the first read, then fills getBuffer and
 * calls read until it returns false, and takes the result with takeDocumentElement.
 */
#include "processor/formats/ExpatTreeReader.h"

#include "processor/formats/OutsideText.h"

#include <expat.h>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
constexpr const char* windows1252 = "windows-1252";

// Describes windows-1252 to Expat as a one-byte map with no converter; any other unknown encoding
// name fails.
int XMLCALL describeWindows1252 (void*, const XML_Char* name, XML_Encoding* info)
{
    if (std::strcmp (name, windows1252) != 0)
        return XML_STATUS_ERROR;

    for (int byte = 0; byte < 256; ++byte)
        info->map[byte] = (int) unicodeFromWindows1252 ((unsigned char) byte);
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Each distinct tag and attribute name of a document, made an identifier once: JUCE pools identifiers
// in one sorted list, and looking a name up there compares it whole.
class NamePool
{
public:
    explicit NamePool (const OutsideXmlLimits& limitsIn) : limits (limitsIn) {}

    // Null for a name longer than the cap, or a new one once the document has named the most.
    const juce::Identifier* find (const XML_Char* text)
    {
        const auto length = std::strlen (text);
        if ((juce::int64) length > limits.maxNameBytes)
            return nullptr;

        const std::string key (text, length);
        if (const auto found = names.find (key); found != names.end())
            return &found->second;

        // A name already pooled is still found at the cap; only a new one is refused.
        if ((int) names.size() >= limits.maxDistinctNames)
            return nullptr;
        // The returned pointer stays valid across later inserts, since an unordered_map keeps its
        // elements in place when it rehashes.
        return &names.emplace (key, juce::Identifier (juce::String::fromUTF8 (text, (int) length))).first->second;
    }

private:
    const OutsideXmlLimits& limits;
    std::unordered_map<std::string, juce::Identifier> names;
};
} // namespace

// The tree under construction. An open element's children wait in a list of their own and join it
// when it closes (juce::XmlElement appends by walking its children, prepends at once).
struct ExpatTreeReader::Handlers
{
    // names gets a reference to this object's own copy of limits, which is declared before it and
    // so is already built. A parser that cannot be made stays null, and every public call then
    // fails.
    explicit Handlers (const OutsideXmlLimits& limitsIn) : limits (limitsIn), names (limits), parser (XML_ParserCreate (nullptr))
    {
        if (parser == nullptr)
            return;

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetStartDoctypeDeclHandler (parser, refuseDoctype);
        XML_SetUnknownEncodingHandler (parser, describeWindows1252, nullptr);
    }

    ~Handlers()
    {
        if (parser != nullptr)
            XML_ParserFree (parser);
    }

    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    static void XMLCALL startElement (void* userData, const XML_Char* tag, const XML_Char** attributes)
    {
        auto& self = *static_cast<Handlers*> (userData);
        const auto* tagName = self.names.find (tag);
        // With the root at depth 1, this refuses an element that would open below maxNesting open
        // ones, e.g. a fourth level when maxNesting is 3.
        if (tagName == nullptr || ++self.elements > self.limits.maxElements || (int) self.open.size() == self.limits.maxNesting)
            return self.refuse();

        auto element = std::make_unique<juce::XmlElement> (*tagName);
        for (int count = 0; attributes[0] != nullptr; attributes += 2)
        {
            const auto* attributeName = self.names.find (attributes[0]);
            if (attributeName == nullptr || ++count > self.limits.maxAttributesPerElement
                || ++self.attributes > self.limits.maxAttributes || (juce::int64) std::strlen (attributes[1]) > self.limits.maxValueBytes)
                return self.refuse();

            element->setAttribute (*attributeName, juce::String::fromUTF8 (attributes[1]));
        }
        self.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        // Expat ends an empty element right after starting it, even when its start was refused.
        auto& self = *static_cast<Handlers*> (userData);
        if (self.refused)
            return;

        auto closed = std::move (self.open.back());
        self.open.pop_back();
        // Prepending in reverse keeps document order: children A, B, C are prepended as C, B, A.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (! self.open.empty())
        {
            self.open.back().children.push_back (std::move (closed.element));
            return;
        }

        // What follows the document element is not read.
        self.root = std::move (closed.element);
        // Expat then reports the stop as an error, so read sets broken, but takeDocumentElement
        // looks only at refused and still gives the root.
        XML_StopParser (self.parser, XML_FALSE);
    }

    static void XMLCALL refuseDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Handlers*> (userData)->refuse();
    }

    const OutsideXmlLimits limits;
    NamePool names;
    XML_Parser parser;
    bool refused = false, broken = false;
    int elements = 0, attributes = 0;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
};

ExpatTreeReader::ExpatTreeReader (const OutsideXmlLimits& limits) : handlers (std::make_unique<Handlers> (limits)) {}

ExpatTreeReader::~ExpatTreeReader() = default;

bool ExpatTreeReader::setEncoding (bool isWindows1252)
{
    return handlers->parser != nullptr
        && XML_SetEncoding (handlers->parser, isWindows1252 ? windows1252 : "UTF-8") == XML_STATUS_OK;
}

char* ExpatTreeReader::getBuffer (std::size_t numBytes)
{
    // Expat takes the length as an int, so a larger request gets null.
    if (handlers->parser == nullptr || numBytes >= (std::size_t) std::numeric_limits<int>::max())
        return nullptr;
    return static_cast<char*> (XML_GetBuffer (handlers->parser, (int) numBytes));
}

bool ExpatTreeReader::read (std::size_t numBytes, bool last)
{
    auto& self = *handlers;
    if (self.parser == nullptr || self.refused || self.broken || self.root != nullptr)
        return false;

    self.broken = XML_ParseBuffer (self.parser, (int) numBytes, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK;
    // Returns true only while the document is still open and more input is wanted.
    return ! (last || self.refused || self.broken || self.root != nullptr);
}

std::unique_ptr<juce::XmlElement> ExpatTreeReader::takeDocumentElement()
{
    // Also gives null when the document never closed its root, or on a second call, since the root
    // is moved out.
    return handlers->refused ? nullptr : std::move (handlers->root);
}
