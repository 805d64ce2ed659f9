#include "processor/outside/OutsideXml.h"

#include "processor/outside/OutsideText.h"
#include "processor/outside/TagAttributeCounter.h"

#include <expat.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
constexpr const char* windows1252 = "windows-1252";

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
} // namespace

// The tree under construction. An open element's children wait in a list of their own and join it
// when it closes (juce::XmlElement appends by walking its children, prepends at once).
struct OutsideXmlParser::Parse
{
    explicit Parse (const OutsideXmlLimits& limitsIn) : limits (limitsIn), parser (XML_ParserCreate (nullptr))
    {
        if (parser == nullptr)
            return;

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetStartDoctypeDeclHandler (parser, refuseDoctype);
        XML_SetUnknownEncodingHandler (parser, describeWindows1252, nullptr);
    }

    ~Parse()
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

    // The pooled name, or null once the document has named too many.
    const juce::Identifier* name (const XML_Char* text)
    {
        auto found = names.find (text);
        if (found != names.end())
            return &found->second;

        if ((int) names.size() == limits.maxDistinctNames)
            return nullptr;
        return &names.emplace (text, juce::Identifier (juce::String::fromUTF8 (text))).first->second;
    }

    static void XMLCALL startElement (void* userData, const XML_Char* tag, const XML_Char** attributes)
    {
        auto& self = *static_cast<Parse*> (userData);
        const auto* tagName = self.name (tag);
        if (tagName == nullptr || ++self.elements > self.limits.maxElements || (int) self.open.size() == self.limits.maxNesting)
            return self.refuse();

        auto element = std::make_unique<juce::XmlElement> (*tagName);
        for (int count = 0; attributes[0] != nullptr; attributes += 2)
        {
            const auto* attributeName = self.name (attributes[0]);
            if (attributeName == nullptr || ++count > self.limits.maxAttributesPerElement
                || ++self.attributes > self.limits.maxAttributes
                || (juce::int64) std::strlen (attributes[1]) > self.limits.maxValueBytes)
                return self.refuse();

            element->setAttribute (*attributeName, juce::String::fromUTF8 (attributes[1]));
        }
        self.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        // Expat ends an empty element right after starting it, even when its start was refused.
        auto& self = *static_cast<Parse*> (userData);
        if (self.refused)
            return;

        auto closed = std::move (self.open.back());
        self.open.pop_back();
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (! self.open.empty())
        {
            self.open.back().children.push_back (std::move (closed.element));
            return;
        }

        // What follows the document element is not read.
        self.root = std::move (closed.element);
        XML_StopParser (self.parser, XML_FALSE);
    }

    static void XMLCALL refuseDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Parse*> (userData)->refuse();
    }

    // Points at the text to read: UTF-16 is read as the UTF-8 it converts to; other bytes end at their
    // first zero byte and are UTF-8 when that is valid, else Windows-1252.
    bool start (const char*& data, std::size_t& numBytes)
    {
        if (parser == nullptr || started)
            return false;

        started = true;
        if (startsWithUtf16ByteOrderMark (data, numBytes))
        {
            auto utf8 = utf8FromUtf16 (data, numBytes);
            if (! utf8)
                return false;
            fromUtf16 = std::move (*utf8);
            data = fromUtf16.data();
            numBytes = fromUtf16.size();
        }
        else
        {
            numBytes = strnlen (data, numBytes);
        }

        return numBytes < (std::size_t) std::numeric_limits<int>::max()
            && XML_SetEncoding (parser, isValidUtf8 (data, numBytes) ? "UTF-8" : windows1252) == XML_STATUS_OK;
    }

    std::unique_ptr<juce::XmlElement> result() { return refused ? nullptr : std::move (root); }

    std::unique_ptr<juce::XmlElement> parseBuffer (std::size_t numBytes)
    {
        const char* data = buffer;
        if (buffer == nullptr || numBytes > bufferBytes || ! start (data, numBytes))
            return {};

        if (data != buffer)
            return feedInPieces (data, numBytes);

        if (! tagAttributes.accepts (data, numBytes))
            return {};

        XML_ParseBuffer (parser, (int) numBytes, XML_TRUE);
        return result();
    }

    std::unique_ptr<juce::XmlElement> parseInPieces (const char* data, std::size_t numBytes)
    {
        return start (data, numBytes) ? feedInPieces (data, numBytes) : nullptr;
    }

    // Text held elsewhere goes to the parser in pieces, so that it is not copied whole and a text
    // refused early is never read to its end. The pieces double: a token that spans several (a long
    // value) is scanned again from its start with each, at most about twice its length in all.
    std::unique_ptr<juce::XmlElement> feedInPieces (const char* data, std::size_t numBytes)
    {
        std::size_t piece = 1 << 16;
        for (std::size_t done = 0; root == nullptr && ! refused; done += piece, piece *= 2)
        {
            const auto size = std::min (piece, numBytes - done);
            const auto last = done + size == numBytes;
            if (! tagAttributes.accepts (data + done, size))
                return {};
            if (XML_Parse (parser, data + done, (int) size, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK || last)
                break;
        }
        return result();
    }

    const OutsideXmlLimits limits;
    XML_Parser parser;
    TagAttributeCounter tagAttributes { limits.maxAttributesPerElement };
    std::string fromUtf16;
    char* buffer = nullptr;
    std::size_t bufferBytes = 0;
    bool started = false, refused = false;
    int elements = 0, attributes = 0;
    std::unordered_map<std::string, juce::Identifier> names;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
};

OutsideXmlParser::OutsideXmlParser (const OutsideXmlLimits& limits) : state (std::make_unique<Parse> (limits)) {}

OutsideXmlParser::~OutsideXmlParser() = default;

char* OutsideXmlParser::getBuffer (std::size_t numBytes)
{
    if (state->parser == nullptr || state->started || numBytes >= (std::size_t) std::numeric_limits<int>::max())
        return nullptr;

    state->buffer = static_cast<char*> (XML_GetBuffer (state->parser, (int) numBytes));
    state->bufferBytes = state->buffer != nullptr ? numBytes : 0;
    return state->buffer;
}

std::unique_ptr<juce::XmlElement> OutsideXmlParser::parse (std::size_t numBytes)
{
    return state->parseBuffer (numBytes);
}

std::unique_ptr<juce::XmlElement> parseOutsideXml (const void* data, std::size_t numBytes, const OutsideXmlLimits& limits)
{
    if (data == nullptr)
        return {};

    return OutsideXmlParser::Parse (limits).parseInPieces (static_cast<const char*> (data), numBytes);
}

juce::ValueTree valueTreeFromOutsideXml (const juce::XmlElement& element)
{
    juce::ValueTree tree (element.getTagName());
    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);

    for (const auto* child : element.getChildIterator())
        tree.appendChild (valueTreeFromOutsideXml (*child), nullptr);
    return tree;
}
