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
} // namespace

juce::MemoryBlock formatLibraryFile (const juce::XmlElement& root)
{
    // Written straight into the block: a pack's text is large, and a copy would double it.
    juce::MemoryBlock text;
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
