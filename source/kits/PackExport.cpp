/*
 * Exports every user kit of one pack as a single pack file. Each kit's library file is read, given
 * the library's kit name and the pack name, and gathered under one pack root carrying the file
 * version. A chosen file that already ends in the pack extension is written as it stands; any
 * other gets the extension and the first free numbered name.
 */
#include "kits/KitLibrary.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileWriter.h"
#include "kits/LibraryNames.h"
#include "processor/formats/CarriedText.h"
#include "processor/formats/FileNameBytes.h"

juce::File KitLibrary::exportPack (const juce::String& packNameAsGiven, const juce::File& chosenFile)
{
    // Kits are matched against this converted name, and the same converted name is written into
    // every element.
    const auto packName = withCharactersXmlCarries (packNameAsGiven);
    juce::XmlElement root (packRootTag);
    root.setAttribute ("name", packName);
    root.setAttribute ("version", libraryFileVersion);

    for (const auto& kit : userKits)
    {
        if (kit.pack != packName)
            continue;

        if (auto element = readLibraryFile (kit.file))
        {
            // The library's name for the kit wins over whatever name its file holds.
            element->setAttribute ("name", kit.name);
            element->setAttribute ("pack", packName);
            root.addChildElement (element.release());
        }
    }

    // A pack with no readable kits writes nothing and gives an empty File.
    if (root.getNumChildElements() == 0)
        return {};

    // The writer refuses a pack larger than an import reads, so every pack written can be brought back.
    if (hasExtensionInBytes (chosenFile, packFileExtension))
        return writeLibraryFile (root, chosenFile) ? chosenFile : juce::File();

    // A fresh search with the default rule: a name is taken when anything exists there.
    FreeFileNames names;
    // Formatted once, so the same text is written to whichever free name is claimed.
    const auto text = formatLibraryFile (root);
    return writeLibraryFileToFreeName (withExtensionInBytes (chosenFile, packFileExtension), names,
                                       [&text] (const juce::File&) { return text; });
}
