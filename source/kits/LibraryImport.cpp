#include "kits/KitLibrary.h"

#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileReader.h"
#include "kits/LibraryNames.h"
#include "processor/formats/FileNameBytes.h"

namespace
{
// An attribute that is there counts even when empty; only a missing one takes the fallback.
juce::String attributeOr (const juce::XmlElement& element, const char* name, const juce::String& fallback)
{
    return element.hasAttribute (name) ? element.getStringAttribute (name) : fallback;
}
} // namespace

ImportResult KitLibrary::importFile (const juce::File& file)
{
    ImportResult result;

    // Until it is read the file may be a pack, so it may be as large as a pack.
    const auto root = readLibraryFile (file, maxPackFileBytes);
    if (root == nullptr)
    {
        result.tooLarge = isFileWithContent (file) && file.getSize() > maxPackFileBytes;
        return result;
    }

    // One search for free names over the whole file, so that many kits of one name are numbered in one pass.
    FreeFileNames names;
    auto importItem = [&result, &names] (const juce::XmlElement& item, const juce::File& wantedFile)
    {
        if (! hasOnlyIntactSamples (item))
            ++result.damaged;
        else if (saveElementToFile (item, wantedFile, names))
            ++result.imported;
        else
            ++result.notWritten;
    };
    const auto fileName = carriedFileStem (file);

    // A kit or sound file is refused whole when the library could not read it once it is there.
    if (file.getSize() > maxLibraryFileBytesFor (*root))
    {
        result.tooLarge = true;
    }
    else if (hasTagIgnoringCase (*root, packRootTag))
    {
        // Each kit goes into the pack the file names; its own "pack" attribute is copied, not followed.
        const auto pack = attributeOr (*root, "name", fileName);
        for (auto* kit : root->getChildIterator())
            if (hasTagIgnoringCase (*kit, kitRootTag))
                importItem (*kit, getKitFile (pack, attributeOr (*kit, "name", "Kit")));
    }
    else if (hasTagIgnoringCase (*root, kitRootTag))
    {
        importItem (*root, getKitFile (attributeOr (*root, "pack", "Imported"), attributeOr (*root, "name", fileName)));
    }
    else if (hasTagIgnoringCase (*root, soundRootTag))
    {
        if (const auto drum = readDrumIndex (*root); drum >= 0)
            importItem (*root, getSoundFile (drum, attributeOr (*root, "name", fileName)));
    }

    rescanKits();
    return result;
}
