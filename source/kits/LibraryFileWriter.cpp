#include "kits/LibraryFileWriter.h"

#include "kits/LibraryFileReader.h"
#include "kits/LibraryNames.h"
#include "processor/formats/FileNameBytes.h"
#include "processor/formats/WrittenXml.h"

namespace
{
// A temporary's name: a hidden file named by a random 64-bit number in hexadecimal.
constexpr const char* temporaryPrefix = ".v52-";
constexpr const char* temporarySuffix = ".partial";

// Writes the bytes into the file and tells whether all of them reached the disk. A short write (a
// nearly full disk, a file size limit) is no error to juce::FileOutputStream while the bytes still fit
// its buffer, so only the size the file has on the disk tells.
bool writeIntoEmptyFile (const juce::File& file, const juce::MemoryBlock& content)
{
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || out.getPosition() != 0 || ! out.write (content.getData(), content.getSize()))
            return false;

        out.flush();   // also syncs the file to the disk, so the replacement never exposes a partial file
        if (out.getStatus().failed())
            return false;
    }
    return file.getSize() == (juce::int64) content.getSize();
}

// A new file beside the target holding the bytes, under a name no other writer holds: created only
// where nothing stands yet. juce::File() when it could not be written (and then none is left behind).
juce::File writeTemporarySibling (const juce::File& target, const juce::MemoryBlock& content)
{
    if (target.isDirectory() || ! folderOf (target).isDirectory() || content.isEmpty())
        return {};

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto temporary = makeTemporaryFileFor (target);
        const auto claim = createFileExclusively (temporary);
        if (claim == NameClaim::failed)
            return {};
        if (claim == NameClaim::taken)
            continue;

        if (writeIntoEmptyFile (temporary, content))
            return temporary;

        temporary.deleteFile();
        return {};
    }
    return {};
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
    // Every file written is read again.
    if (! fitsOutsideXmlLimits (measureWrittenElement (root), libraryXmlLimitsFor (root)))
        return {};

    // A pack's text is large: it is written straight into a block of about its size, which otherwise
    // would grow a megabyte at a time, each step a copy of all before it.
    juce::MemoryBlock text (estimateTextSize (root));
    {
        juce::MemoryOutputStream out (text, false);
        root.writeTo (out, juce::XmlElement::TextFormat());
    }
    if ((juce::int64) text.getSize() > maxLibraryFileBytesFor (root))
        return {};
    return text;
}

juce::File makeTemporaryFileFor (const juce::File& target)
{
    // Random enough that writers seldom meet on one name; createFileExclusively settles it when they do.
    juce::Random random;
    return folderOf (target).getChildFile (temporaryPrefix + juce::String::toHexString (random.nextInt64()) + temporarySuffix);
}

bool isTemporaryFileName (const juce::String& fileName)
{
    if (! fileName.startsWith (temporaryPrefix) || ! fileName.endsWith (temporarySuffix))
        return false;

    const auto number = fileName.fromFirstOccurrenceOf (temporaryPrefix, false, false).upToLastOccurrenceOf (temporarySuffix, false, false);
    return number.length() >= 1 && number.length() <= 16 && number.containsOnly ("0123456789abcdef");
}

bool writeFileWhole (const juce::File& target, const juce::MemoryBlock& content)
{
    const auto temporary = writeTemporarySibling (target, content);
    if (temporary == juce::File())
        return false;

    if (replaceFileAtomically (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}

NameClaim writeFileIfFree (const juce::File& target, const juce::MemoryBlock& content)
{
    const auto temporary = writeTemporarySibling (target, content);
    if (temporary == juce::File())
        return NameClaim::failed;

    const auto claim = moveFileToFreeName (temporary, target);
    if (claim != NameClaim::claimed)
        temporary.deleteFile();
    return claim;
}

bool writeLibraryFile (const juce::XmlElement& root, const juce::File& target)
{
    return writeFileWhole (target, formatLibraryFile (root));
}

juce::File writeLibraryFileToFreeName (const juce::File& wanted, FreeFileNames& names, const LibraryFileForName& fileFor)
{
    if (wanted.isDirectory())
        return {};

    for (;;)
    {
        // Another writer may claim the name between the look and the write: then the next one.
        const auto file = names.next (wanted);
        const auto claim = writeFileIfFree (file, fileFor (file));
        if (claim == NameClaim::claimed)
            return file;
        if (claim == NameClaim::failed)
            return {};
    }
}
