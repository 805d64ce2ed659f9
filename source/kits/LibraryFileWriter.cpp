#include "kits/LibraryFileWriter.h"

juce::MemoryBlock formatLibraryFile (const juce::XmlElement& root)
{
    juce::MemoryOutputStream text;
    root.writeTo (text, juce::XmlElement::TextFormat());
    return text.getMemoryBlock();
}

juce::File temporaryFileFor (const juce::File& target)
{
    return target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName(), ".partial", false);
}

bool writeFileWhole (const juce::File& target, const juce::MemoryBlock& content)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory() || content.isEmpty())
        return false;

    // juce::XmlElement::writeTo (File) would name its temporary file after the target's extension.
    const juce::TemporaryFile temporary (target, temporaryFileFor (target));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (content.getData(), content.getSize()))
            return false;

        out.flush();   // also syncs the file to the disk, so the replacement below never exposes a partial file
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

bool writeLibraryFile (const juce::XmlElement& root, const juce::File& target)
{
    return writeFileWhole (target, formatLibraryFile (root));
}
