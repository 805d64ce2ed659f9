/*
 * Answers questions about a file's name and folder from its full path taken as a string of bytes,
 * so that no JUCE name function steps through those bytes. nameStart and extensionStart find
 * offsets in the bytes. The public functions cut the bytes at those offsets and rebuild either a
 * name, through carriedTextFromBytes, or a juce::File, through fileFromBytes, which is only ever
 * handed a path ending in an ASCII byte.
 */
#include "processor/formats/FileNameBytes.h"

#include "processor/formats/CarriedText.h"
#include "processor/formats/OutsideText.h"

#include <string>

namespace
{
std::string pathBytes (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Where the last part of the path begins: after its last separator.
std::size_t nameStart (const std::string& path)
{
    const auto separator = path.find_last_of ((char) juce::File::getSeparatorChar());
    return separator == std::string::npos ? 0 : separator + 1;
}

// Where the name's extension begins: its last dot, or the end.
std::size_t extensionStart (const std::string& path)
{
    const auto start = nameStart (path);
    const auto dot = path.find_last_of ('.');
    // A dot before the name's start lies in a folder, not the name: for "/a.b/kit" nameStart is 5,
    // so the dot at 2 is passed over and the end is returned.
    return dot == std::string::npos || dot < start ? path.size() : dot;
}

// A juce::File from a path of bytes that ends in an ASCII character: JUCE reads such a path within its end.
juce::File fileFromBytes (const std::string& bytes)
{
    return juce::File (juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size())));
}
} // namespace

juce::String carriedFileName (const juce::File& file)
{
    const auto path = pathBytes (file);
    const auto start = nameStart (path);
    return carriedTextFromBytes (path.data() + start, path.size() - start);
}

juce::String carriedFileStem (const juce::File& file)
{
    const auto name = carriedFileName (file);
    const auto dot = name.lastIndexOfChar ('.');
    return dot < 0 ? name : name.substring (0, dot);
}

bool hasExtensionInBytes (const juce::File& file, const char* extension)
{
    const auto path = pathBytes (file);
    const std::string wanted (extension);
    // The extension must fit inside the name itself: "/d/kit" against ".v52kit" has 3 name bytes
    // for 7, so it is refused before any byte is compared.
    if (path.size() - nameStart (path) < wanted.size())
        return false;

    const auto ending = path.substr (path.size() - wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) ending[i])
            != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) wanted[i]))
            return false;
    return true;
}

juce::File folderOf (const juce::File& file)
{
    const auto path = pathBytes (file);
    const auto start = nameStart (path);
    // Start is 1 for a path like "/kit", whose folder is the root, and 0 for a path with no
    // separator at all.
    if (start <= 1)
        return file.getParentDirectory();   // the root, or no path

    const auto folder = path.substr (0, start - 1);
    if (isValidUtf8 (folder.data(), folder.size()))
        return juce::File (juce::String::fromUTF8 (folder.data(), (int) folder.size()));

    // Appending the separator and a dot makes the path end in an ASCII byte, which fileFromBytes
    // needs.
    return fileFromBytes (folder + (char) juce::File::getSeparatorChar() + ".");
}

juce::File withExtensionInBytes (const juce::File& file, const char* extension)
{
    const auto path = pathBytes (file);
    if (path.empty())
        return {};
    // For "/d/kit.old" with ".v52kit", the bytes up to the dot, "/d/kit", are kept and the result
    // is "/d/kit.v52kit".
    return fileFromBytes (path.substr (0, extensionStart (path)) + extension);
}
