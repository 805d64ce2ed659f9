#include "kits/LibraryFileWriter.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"

namespace
{
// Writes the bytes into a new file and tells whether all of them reached the disk. A short write (a
// nearly full disk, a file size limit) is no error to juce::FileOutputStream while the bytes still fit
// its buffer, so only the size the file has on the disk tells.
bool writeNewFile (const juce::File& file, const juce::MemoryBlock& content)
{
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! out.write (content.getData(), content.getSize()))
            return false;

        out.flush();   // also syncs the file to the disk, so the replacement never exposes a partial file
        if (out.getStatus().failed())
            return false;
    }
    return file.getSize() == (juce::int64) content.getSize();
}

// A little more than the text of the element takes: its attributes' names and values and room for
// the markup, indentation and line ends around them (escaped characters may need more).
size_t estimateTextSize (const juce::XmlElement& element)
{
    constexpr size_t roomPerElement = 64, roomPerAttribute = 32;
    auto size = roomPerElement + 2 * element.getTagName().getNumBytesAsUTF8();
    for (int i = 0; i < element.getNumAttributes(); ++i)
        size += roomPerAttribute + element.getAttributeName (i).getNumBytesAsUTF8()
              + element.getAttributeValue (i).getNumBytesAsUTF8();

    for (auto* child : element.getChildIterator())
        size += estimateTextSize (*child);
    return size;
}
} // namespace

juce::MemoryBlock formatLibraryFile (const juce::XmlElement& root)
{
    // A pack's text is large: it is written straight into a block of about its size, which otherwise
    // would grow a megabyte at a time, each step a copy of all before it.
    juce::MemoryBlock text (estimateTextSize (root));
    {
        juce::MemoryOutputStream out (text, false);
        root.writeTo (out, juce::XmlElement::TextFormat());
    }
    return text;
}

juce::File temporaryFileFor (const juce::File& target)
{
    return target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName(), ".partial", false);
}

bool writeFileWhole (const juce::File& target, const juce::MemoryBlock& content)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory() || content.isEmpty())
        return false;

    // juce::XmlElement::writeTo (File) would name its temporary file after the target's extension. The
    // temporary file goes when this returns, so a failed write leaves nothing behind.
    const juce::TemporaryFile temporary (target, temporaryFileFor (target));
    return writeNewFile (temporary.getFile(), content) && temporary.overwriteTargetFileWithTemporary();
}

bool writeLibraryFile (const juce::XmlElement& root, const juce::File& target)
{
    const auto content = formatLibraryFile (root);
    return (juce::int64) content.getSize() <= maxLibraryFileBytesFor (root) && writeFileWhole (target, content);
}
