#pragma once

#include <cstddef>
#include <cstdint>

// Counts the attributes of each tag in XML text, piece by piece, before expat reads it. Expat gathers a
// tag's attributes whole before it hands the tag on, holding many bytes for each and checking them
// against each other: a tag of ever new attributes would cost many times its size before any cap
// could refuse it. An "=" outside quotes within a tag counts as an attribute; comments, CDATA sections
// and processing instructions are passed over where expat passes over them, and what follows the
// document element is not read, as expat does not read it. The text is UTF-8 or Windows-1252, whose
// markup characters are ASCII.
class TagAttributeCounter
{
public:
    explicit TagAttributeCounter (int maxAttributesPerTag) : maxPerTag (maxAttributesPerTag) {}

    // False once a tag of the text so far holds more attributes than allowed.
    bool accepts (const char* text, std::size_t numBytes) noexcept;

private:
    enum class State { text, afterLess, afterBang, afterBangDash, inTag, inQuotes, passingOver, afterDocument };
    enum class Tag { start, end, declaration };

    void passOverUntil (const char* end) noexcept;
    void beginTag (Tag kind) noexcept;
    void endTag() noexcept;

    const int maxPerTag;
    State state = State::text;
    Tag tag = Tag::start;
    int attributes = 0;
    int depth = 0;          // of open elements
    char quote = 0, previous = 0;
    std::uint32_t recent = 0, endMark = 0, endMask = 0;   // the last bytes seen, and the text that ends a passing over
};
