#include "kits/KitLibrary.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileWriter.h"
#include "kits/LibraryNames.h"

juce::File KitLibrary::exportPack (const juce::String& packName, const juce::File& chosenFile)
{
    juce::XmlElement root (packRootTag);
    root.setAttribute ("name", packName);
    root.setAttribute ("version", libraryFileVersion);

    for (const auto& kit : userKits)
    {
        if (kit.pack != packName)
            continue;

        if (auto element = readLibraryFile (kit.file))
        {
            element->setAttribute ("name", kit.name);
            element->setAttribute ("pack", packName);
            root.addChildElement (element.release());
        }
    }

    if (root.getNumChildElements() == 0)
        return {};

    // A pack larger than an import reads could not be brought back.
    const auto content = formatLibraryFile (root);
    if (content.getSize() > (size_t) maxLibraryFileBytes)
        return {};

    const auto file = chosenFile.hasFileExtension (packFileExtension)
                          ? chosenFile
                          : firstFreeFileLike (chosenFile.withFileExtension (packFileExtension));
    return writeFileWhole (file, content) ? file : juce::File();
}
