/*
 * Tests that the kit library imports kit, sound and pack files from outside the library, and
 * exports packs. Each test builds a VantrelAudioProcessor whose kitLibrary works under
 * currentTestHome(), and writes source files into a Downloads folder beside the library. It then
 * calls importFile or exportPack and checks the ImportResult counts, the text describeImport or
 * describeExport makes of them, and the exact files left below the home. Kits written directly
 * with writeKit are written before the processor is built, and that processor lists them. Round
 * trips switch to a second home with ScopedHome so that the pack lands in an empty library.
 */
#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryMessages.h"
#include "support/StoredFlacText.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace
{
// Writes the text to Downloads/<name> under the test home, creating the folder first. The source
// of an import therefore sits outside the library's Documents folder, and a listing of the whole
// home shows it beside the copies.
juce::File writeOutsideFile (const juce::String& name, const juce::String& text)
{
    const auto file = currentTestHome().getChildFile ("Downloads").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

// Builds a kit root holding one KICK_TUNE parameter. The attributes go into the opening tag as
// given, so a test chooses which of name, pack or version the importer sees. Any children, such as
// a SAMPLE, follow the parameter.
juce::String kitElement (const juce::String& attributes, const juce::String& children = {})
{
    return "<VANTREL52_KIT " + attributes + "><PARAM id=\"KICK_TUNE\" value=\"3.0\"/>" + children + "</VANTREL52_KIT>";
}

// A file of the given size: the text, then blanks up to the closing text. The blanks cost little to
// write and nothing to parse.
juce::File writePaddedFile (const juce::String& name, const juce::String& text, juce::int64 size, const juce::String& closing)
{
    const auto file = writeOutsideFile (name, text);
    // A juce::FileOutputStream opened on an existing file appends to it, so the padding follows
    // the opening text that writeOutsideFile already wrote.
    juce::FileOutputStream out (file);
    juce::MemoryBlock spaces (1 << 20);
    spaces.fillWith (' ');
    // left starts at the wanted size minus the bytes already in the file and the closing bytes.
    // Each pass writes one 1 MiB block, or only the remainder. Example: a size of 2 MiB with 26
    // bytes of opening text and 16 of closing gives one full block and then 1 MiB - 42 bytes, so
    // the file ends at exactly 2 MiB.
    for (auto left = size - file.getSize() - (juce::int64) closing.getNumBytesAsUTF8(); left > 0; left -= (juce::int64) spaces.getSize())
        out.write (spaces.getData(), (size_t) juce::jmin (left, (juce::int64) spaces.getSize()));
    out << closing;
    return file;
}
} // namespace

// An item imported into a library that already holds its name lands beside it under the next free
// name, and the original file keeps its text. "Funk" becomes Funk2, "Kit 1" already ends in a
// number and becomes Kit 1_2, and "Kit (3)" counts on inside its brackets.
TEST (LibraryImport, NeverReplacesAFileButTakesTheNextFreeName)
{
    struct Case { const char* existing; const char* imported; };
    const Case cases[] = { { "Funk", "Funk2" }, { "Kit 1", "Kit 1_2" }, { "Kit (3)", "Kit (4)" } };

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    for (const auto& [existing, imported] : cases)
    {
        SCOPED_TRACE (existing);
        // The library's own saved file is imported back, so its name and its pack "Live" are both
        // taken, and the copy must be numbered.
        const auto original = juce::File (library.saveKit (existing, "Live"));
        const auto originalText = original.loadFileAsString();

        const auto result = library.importFile (original);
        EXPECT_EQ (describeImport (result), "1 item imported.");
        EXPECT_EQ (original.loadFileAsString(), originalText);

        const auto copy = KitLibrary::getKitFile ("Live", imported);
        ASSERT_TRUE (copy.existsAsFile());
        const auto root = juce::XmlDocument::parse (copy);
        EXPECT_EQ (root->getStringAttribute ("name"), imported);   // named after the file it landed in
        // Comparing the parameter values of both loaded kits shows that the copy carries the same
        // settings, not only a new name.
        EXPECT_EQ (processor.getKitValues (processor.findKitByFile (copy)), processor.getKitValues (processor.findKitByFile (original)));
    }
    // The one library accumulates across the cases: three originals and three copies.
    EXPECT_EQ (library.userKits.size(), 6u);
}

TEST (LibraryImport, NamesAndPacksComeFromTheFileOrTheirDefaults)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;

    // Without a name attribute the name comes from the file name "Groove", and the pack falls back
    // to "Imported".
    EXPECT_EQ (library.importFile (writeOutsideFile ("Groove.v52kit", kitElement ("version=\"1\""))).imported, 1);
    EXPECT_TRUE (KitLibrary::getKitFile ("Imported", "Groove").existsAsFile());

    // Empty name and pack attributes fall back to "Kit" and "My Kits", not to the file name "x" as
    // a missing name does.
    EXPECT_EQ (library.importFile (writeOutsideFile ("x.v52kit", kitElement ("name=\"\" pack=\"\""))).imported, 1);
    EXPECT_TRUE (KitLibrary::getKitFile ("My Kits", "Kit").existsAsFile());

    // Names from a file lead nowhere outside the library.
    EXPECT_EQ (library.importFile (writeOutsideFile ("y.v52kit", kitElement ("name=\"../../../evil\" pack=\"/tmp\""))).imported, 1);
    // Instrument 9 puts the sound under Sounds/CRASH. "~/../x" loses its separators and its
    // leading tilde and becomes "..x".
    EXPECT_EQ (library.importFile (writeOutsideFile ("z.v52sound", "<VANTREL52_SOUND name=\"~/../x\" instrument=\"9\"/>")).imported, 1);
    // The listing covers the whole home, so any file that landed outside the Kits and Sounds
    // folders would show up here. For example, "../../../evil" keeps its dots but loses its
    // separators, giving "......evil", and the pack "/tmp" becomes the folder "tmp".
    const auto everything = listFilesBelow (currentTestHome());
    EXPECT_EQ (everything, juce::StringArray ({ "Documents/VANTREL 52/Kits/Imported/Groove.v52kit",
                                                "Documents/VANTREL 52/Kits/My Kits/Kit.v52kit",
                                                "Documents/VANTREL 52/Kits/tmp/......evil.v52kit",
                                                "Documents/VANTREL 52/Sounds/CRASH/..x.v52sound",
                                                "Downloads/Groove.v52kit", "Downloads/x.v52kit",
                                                "Downloads/y.v52kit", "Downloads/z.v52sound" }));
}

TEST (LibraryImport, APackBringsAllItsKitsIntoItsOwnPack)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // "Two" already exists in Road Trip, so the pack's own "Two" must come in as Two2.
    library.saveKit ("Two", "Road Trip");
    // A lowercase root tag is still read as a pack. The three kits have a name and another pack, a
    // name only, and a pack only (which falls back to the name "Kit"). The NOTES element is not an
    // item and is not counted.
    const auto pack = writeOutsideFile ("Road Trip.v52pack",
                                        "<vantrel52_pack version=\"1\">" + kitElement ("name=\"One\" pack=\"Elsewhere\"")
                                        + kitElement ("name=\"Two\"") + kitElement ("pack=\"x\"")
                                        + "<NOTES text=\"ignored\"/></vantrel52_pack>");

    const auto result = library.importFile (pack);
    EXPECT_EQ (describeImport (result), "3 items imported.");
    // The root has no name attribute, and every kit goes into the folder Road Trip, the pack
    // file's name, whatever pack its own attribute names.
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()),
               juce::StringArray ({ "Road Trip/Kit.v52kit", "Road Trip/One.v52kit", "Road Trip/Two.v52kit", "Road Trip/Two2.v52kit" }));
    // Only the folder changes: the stored file still says "Elsewhere".
    EXPECT_EQ (juce::XmlDocument::parse (KitLibrary::getKitFile ("Road Trip", "One"))->getStringAttribute ("pack"), "Elsewhere");
    // The pack names follow the folders, so "Elsewhere" and "x" are not listed.
    EXPECT_EQ (library.getPackNames(), juce::StringArray ({ "Road Trip" }));
}

TEST (LibraryImport, BadFilesImportNothing)
{
    // A valid one-item sample, used to show that a sound sample in a drum slot that does not exist
    // still damages the kit.
    const auto goodSample = makeStoredSample ("good", 1)->encoded;
    // Four seconds at 48 kHz is 192000 frames.
    const auto hugeSample = encodeSampleAsFlac (std::vector<float> (48000 * 4, 0.1f), 48000.0);   // longer than a stored sample may be
    // 100000 opening tags that are never closed.
    const auto deep = juce::String::repeatedString ("<VANTREL52_KIT>", 100000);

    // What the user is told: a file of no kit, sound or pack, or one whose only item is damaged.
    const auto nothing = juce::String (nothingToImportMessage);
    // A kit whose only SAMPLE is bad counts as one damaged item, rather than being imported
    // without the sample.
    const juce::String damaged ("1 damaged item left out.");
    // A missing or out-of-range instrument on a sound root, a wrong root tag, or a pack holding
    // only a sound means that the file has no item at all. A bad SAMPLE inside an otherwise sound
    // item marks that item as damaged.
    const std::tuple<const char*, juce::String, juce::String> cases[] = {
        { "not XML", "this is not a kit", nothing },
        { "malformed XML", "<VANTREL52_KIT name=\"A\"><PARAM id=\"KICK_TUNE\"", nothing },
        { "wrong root", "<VANTREL52_KITS name=\"A\"/>", nothing },
        { "sound without instrument", "<VANTREL52_SOUND name=\"A\"/>", nothing },
        { "sound of instrument 11", "<VANTREL52_SOUND name=\"A\" instrument=\"11\"/>", nothing },
        { "sound of instrument -1", "<VANTREL52_SOUND name=\"A\" instrument=\"-1\"/>", nothing },
        { "bogus Base64", kitElement ("name=\"A\"", "<SAMPLE instrument=\"0\" name=\"s\" data=\"!!not base64!!\"/>"), damaged },
        { "Base64 of no FLAC", kitElement ("name=\"A\"", "<SAMPLE instrument=\"0\" name=\"s\" data=\"bm90IGZsYWM=\"/>"), damaged },
        { "too long a sample", kitElement ("name=\"A\"", "<SAMPLE instrument=\"0\" name=\"s\" data=\"" + hugeSample + "\"/>"), damaged },
        { "sample without data", "<VANTREL52_SOUND name=\"A\" instrument=\"2\"><SAMPLE instrument=\"2\" name=\"s\"/></VANTREL52_SOUND>", damaged },
        { "sample of drum 11", kitElement ("name=\"A\"", "<SAMPLE instrument=\"11\" name=\"s\" data=\"" + goodSample + "\"/>"), damaged },
        { "pack without kits", "<VANTREL52_PACK name=\"P\"><VANTREL52_SOUND instrument=\"1\"/></VANTREL52_PACK>", nothing },
        // Both would take juce::XmlDocument down.
        { "nested far too deep", deep, nothing },
        { "self-referring entity", "<!DOCTYPE k [<!ENTITY a \"x&a;\">]><VANTREL52_KIT name=\"&a;\"/>", nothing },
    };

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    library.saveKit ("Keep", "Live");
    // Snapshots of the library before any import. Every case must leave both the listing and the
    // Keep kit's text unchanged.
    const auto libraryBefore = listFilesBelow (KitLibrary::getUserDataFolder());
    const auto kitText = KitLibrary::getKitFile ("Live", "Keep").loadFileAsString();

    for (const auto& [what, text, message] : cases)
    {
        SCOPED_TRACE (what);
        // The same file name is used for every case, and replaceWithText swaps in the new text.
        const auto result = library.importFile (writeOutsideFile ("bad.v52kit", text));
        // Nothing is imported and nothing is counted as failing to write, whatever the damaged
        // count.
        EXPECT_EQ (result.imported + result.notWritten, 0);
        EXPECT_EQ (describeImport (result), message);
        EXPECT_EQ (listFilesBelow (KitLibrary::getUserDataFolder()), libraryBefore);
        EXPECT_EQ (KitLibrary::getKitFile ("Live", "Keep").loadFileAsString(), kitText);
        // Only Keep is listed, so a rejected item never reaches userKits, not even briefly.
        EXPECT_EQ (library.userKits.size(), 1u);
    }
}

// A stream at a rate beyond FLAC's streamable subset, padded beyond what the plug-in's own encoding
// needs, is a sample like any other.
TEST (LibraryImport, APaddedSampleAtAnUncommonRateIsNoDamage)
{
    // The stored text of 2000 samples at 96001 Hz, with 300000 of padding asked of
    // storedTextWithPadding.
    const auto data = storedTextWithPadding (std::vector<float> (2000, 0.25f), 96001.0, 300000);
    const auto file = writeOutsideFile ("Odd.v52kit", kitElement ("name=\"Odd\"", "<SAMPLE instrument=\"0\" name=\"s\" data=\"" + data + "\"/>"));

    VantrelAudioProcessor processor;
    EXPECT_EQ (describeImport (processor.kitLibrary.importFile (file)), "1 item imported.");
    // Loading the kit and reading slot 0 shows that the rate came through unchanged, neither
    // rejected nor altered.
    ASSERT_TRUE (processor.loadKit (processor.findKitByName ("Odd")));
    ASSERT_NE (processor.getDrumSample (0), nullptr);
    EXPECT_EQ (processor.getDrumSample (0)->sampleRate, 96001.0);
}

TEST (LibraryImport, AFailedWriteIsReportedAsSuch)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    KitLibrary::getUserDataFolder().createDirectory();
    // A plain file where the Kits folder belongs makes every kit write fail, so both kits count as
    // not written rather than damaged.
    KitLibrary::getKitsFolder().replaceWithText ("a file where the Kits folder should be");

    const auto pack = writeOutsideFile ("p.v52pack", "<VANTREL52_PACK name=\"P\">" + kitElement ("name=\"A\"")
                                                     + kitElement ("name=\"B\"") + "</VANTREL52_PACK>");
    const auto result = library.importFile (pack);
    EXPECT_EQ (result.imported, 0);
    EXPECT_EQ (result.notWritten, 2);
    EXPECT_EQ (describeImport (result), "2 items could not be written to the VANTREL 52 folder.");
    // A kit whose write failed gets no entry in the list.
    EXPECT_TRUE (library.userKits.empty());

    // Only a file is numbered around; a folder where the file should be makes the write fail.
    KitLibrary::getKitsFolder().deleteFile();
    const auto blocked = KitLibrary::getKitFile ("Imported", "Groove");
    // A directory at exactly the kit's path. The free-name search skips only files, so it picks
    // this path and the write fails.
    blocked.createDirectory();
    EXPECT_EQ (library.importFile (writeOutsideFile ("Groove.v52kit", kitElement ("version=\"1\""))).notWritten, 1);
    // Empty because no file was written, Groove2 included. The blocking directories hold no files.
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray());
}

TEST (LibraryImport, TheMessageSaysWhatWasImportedAndWhatWasLeftOut)
{
    // The fields in the braces are imported, damaged and not written, with too large as the
    // fourth. Each part takes the singular or the plural from its own count, and the parts are
    // joined with a space. All zeros gives the nothing-found text, and too large gives its own
    // text.
    const std::pair<ImportResult, const char*> cases[] = {
        { { 0, 0, 0 }, "No VANTREL 52 kit, sound or pack was found in this file." },
        { { 0, 2, 0 }, "2 damaged items left out." },
        { { 1, 0, 0 }, "1 item imported." },
        { { 3, 0, 0 }, "3 items imported." },
        { { 2, 1, 0 }, "2 items imported. 1 damaged item left out." },
        { { 1, 0, 1 }, "1 item imported. 1 item could not be written to the VANTREL 52 folder." },
        { { 0, 2, 1 }, "2 damaged items left out. 1 item could not be written to the VANTREL 52 folder." },
        { { 0, 0, 0, true }, "This file is too large to import." },
    };
    for (const auto& [result, message] : cases)
        EXPECT_EQ (describeImport (result), message);
}

TEST (PackExport, APackMovesBetweenLibrariesUnchanged)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // The first kit carries a snare sample and a changed SNARE_SMODE, which makes the files large
    // enough for the size check further down.
    processor.setDrumSample (snare, makeStoredSample ("snare.wav", 2));
    setPlain (processor, "SNARE_SMODE", 1.0f);
    library.saveKit ("Alpha", "Tour");
    // beta differs from Alpha in KICK_TUNE, so the two kits are not identical files.
    setPlain (processor, "KICK_TUNE", -5.0f);
    library.saveKit ("beta", "Tour");
    // A kit in another pack, which must stay out of the export.
    library.saveKit ("Other", "Studio");

    const auto chosen = currentTestHome().getChildFile ("Shared/Tour.v52pack");
    chosen.getParentDirectory().createDirectory();
    // exportPack returns the file it wrote. For a chosen path that already ends in .v52pack, that
    // is the path itself.
    ASSERT_EQ (library.exportPack ("Tour", chosen), chosen);
    const auto packText = chosen.loadFileAsString();
    // The pack root gets a name and a version, and each kit element inside it keeps its own pack
    // attribute. Lines end in CRLF and nest by two spaces.
    EXPECT_TRUE (packText.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VANTREL52_PACK name=\"Tour\" version=\"1\">\r\n"
                                      "  <VANTREL52_KIT name=\"Alpha\" pack=\"Tour\" version=\"1\">\r\n    <PARAM id=\"CHAT_CUTOFF\""));
    EXPECT_FALSE (packText.contains ("Other"));

    std::map<juce::String, juce::MemoryBlock> importedKits;
    {
        // ScopedHome points the home elsewhere for this block, so the new processor starts with an
        // empty library.
        const ScopedHome otherHome (currentTestHome().getChildFile ("other-home"));
        VantrelAudioProcessor otherProcessor;
        EXPECT_EQ (describeImport (otherProcessor.kitLibrary.importFile (chosen)), "2 items imported.");
        EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Tour/Alpha.v52kit", "Tour/beta.v52kit" }));
        // The files are read while the other home is in effect, because getKitFile resolves
        // against the current home.
        for (const char* name : { "Alpha", "beta" })
            KitLibrary::getKitFile ("Tour", name).loadFileAsData (importedKits[name]);
    }
    for (const char* name : { "Alpha", "beta" })
    {
        juce::MemoryBlock original;
        // Back in the first home, the same call finds the originals. Byte equality means that
        // export and import together reproduce each kit file exactly, samples and line endings
        // included.
        KitLibrary::getKitFile ("Tour", name).loadFileAsData (original);
        EXPECT_GT (original.getSize(), 1000u);
        EXPECT_EQ (importedKits[name], original) << name;
    }
}

TEST (PackExport, NeverReplacesAFileTheUserDidNotChoose)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    library.saveKit ("Alpha", "Tour");
    const auto folder = currentTestHome().getChildFile ("Shared");
    folder.createDirectory();
    const auto existing = folder.getChildFile ("Drums.v52pack");
    existing.replaceWithText ("someone else's pack");

    // The user picked Drums.txt; Drums.v52pack was never confirmed.
    const auto chosen = folder.getChildFile ("Drums.txt");
    // The chosen Drums.txt gets the .v52pack extension. Drums.v52pack exists and was not the file
    // chosen, so the next free name, Drums2, is used instead.
    const auto written = library.exportPack ("Tour", chosen);
    EXPECT_EQ (written, folder.getChildFile ("Drums2.v52pack"));
    EXPECT_EQ (existing.loadFileAsString(), "someone else's pack");
    // describeExport names the saved file only when it differs from the chosen one.
    EXPECT_EQ (describeExport ("Tour", chosen, written), "The pack \"Tour\" was exported. It was saved as \"Drums2.v52pack\".");

    // A chosen .v52pack was confirmed by the save dialog: replaced.
    EXPECT_EQ (library.exportPack ("Tour", existing), existing);
    EXPECT_NE (existing.loadFileAsString(), "someone else's pack");
    EXPECT_EQ (describeExport ("Tour", existing, existing), "The pack \"Tour\" was exported.");

    // A free name without an extension just gains .v52pack.
    EXPECT_EQ (library.exportPack ("Tour", folder.getChildFile ("Fresh")), folder.getChildFile ("Fresh.v52pack"));
}

TEST (PackExport, FailsWithoutReadableKitsOrAPlaceToWrite)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kit = juce::File (library.saveKit ("Alpha", "Tour"));
    const auto folder = currentTestHome().getChildFile ("Shared");
    folder.createDirectory();

    // "tour" finds no kit, because pack names are compared including case.
    EXPECT_EQ (library.exportPack ("tour", folder.getChildFile ("a.v52pack")), juce::File());   // packs match exactly
    // The parent folder does not exist and is not created, so the export returns an empty File.
    EXPECT_EQ (library.exportPack ("Tour", currentTestHome().getChildFile ("missing/a.v52pack")), juce::File());
    kit.replaceWithText ("no longer XML");
    // One kit that no longer parses fails the whole export, rather than being left out.
    EXPECT_EQ (library.exportPack ("Tour", folder.getChildFile ("a.v52pack")), juce::File());
    // None of the failures left a file behind, partial or temporary.
    EXPECT_EQ (listFilesBelow (folder), juce::StringArray());
    // An empty written file gives the failure text.
    EXPECT_EQ (describeExport ("Tour", folder.getChildFile ("a.v52pack"), {}), "The pack could not be exported.");
}

// Each kit file is readable, but the pack of both would name more than a document may.
TEST (PackExport, APackThatCouldNotBeReadBackIsNotWritten)
{
    // Each call yields ten NOTES elements of 60 distinct attribute names, 600 in all. The prefixes
    // a and b keep the two kits' names apart, so the pack would hold 1200.
    const auto namedAttributes = [] (const char* prefix)
    {
        juce::String elements;
        for (int element = 0; element < 10; ++element)
        {
            elements << "<NOTES";
            for (int i = 0; i < 60; ++i)
                elements << " " << prefix << (element * 60 + i) << "=\"\"";
            elements << "/>";
        }
        return elements;
    };
    writeKit ("Tour/Kept.v52kit", "<PARAM id=\"KICK_TUNE\" value=\"3.0\"/>" + namedAttributes ("a"));
    writeKit ("Tour/Other.v52kit", namedAttributes ("b"));
    VantrelAudioProcessor processor;
    // Both kits are listed, so each file on its own is readable.
    ASSERT_EQ (processor.kitLibrary.userKits.size(), 2u);

    const auto chosen = currentTestHome().getChildFile ("Shared/Tour.v52pack");
    chosen.getParentDirectory().createDirectory();
    EXPECT_EQ (processor.kitLibrary.exportPack ("Tour", chosen), juce::File());
    // The chosen folder stays empty, so the pack is checked before anything reaches it.
    EXPECT_EQ (listFilesBelow (chosen.getParentDirectory()), juce::StringArray());
}

// A name from a UTF-16 file, with a character beyond the 16-bit range, names the file it is kept in.
TEST (LibraryImport, ANameFromAUtf16FileNamesItsFileInUtf8)
{
    // A name whose last character lies beyond the 16-bit range, so in UTF-16 it takes two code
    // units.
    const auto name = juce::String::fromUTF8 ("Kit \xf0\x9f\xa5\x81");
    juce::MemoryOutputStream bytes;
    // The byte order mark goes first. juce::OutputStream::writeShort writes little-endian, so the
    // file opens with FF FE.
    bytes.writeShort ((short) 0xfeff);
    const auto text = "<VANTREL52_KIT name=\"" + name + "\" pack=\"Drums\"/>";
    // Writes each UTF-16 code unit, both halves of the pair included, up to the terminating zero.
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        bytes.writeShort ((short) *unit);
    const auto file = currentTestHome().getChildFile ("Downloads/utf16.v52kit");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getDataSize());

    VantrelAudioProcessor processor;
    EXPECT_EQ (describeImport (processor.kitLibrary.importFile (file)), "1 item imported.");
    // The file name holds the name's characters as one whole character, not as two halves.
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Drums/" + name + ".v52kit" }));
    EXPECT_TRUE (KitLibrary::getKitFile ("Drums", name).existsAsFile());
}

TEST (LibraryImport, AFileTooLargeToReadSaysSoAndImportsNothing)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;

    // Larger than any pack: refused unread (the file is sparse, so it costs no disk).
    const auto huge = writeOutsideFile ("Huge.v52pack", {});
    {
        juce::FileOutputStream out (huge);
        // A write one byte past maxPackFileBytes makes the file size maxPackFileBytes + 1.
        ASSERT_TRUE (out.setPosition (maxPackFileBytes));
        out.writeByte ('>');
    }
    ASSERT_GT (huge.getSize(), maxPackFileBytes);

    // A kit larger than the library reads a kit: it could never be loaded once imported.
    const auto bigKit = writePaddedFile ("Big.v52kit", "<VANTREL52_KIT name=\"Big\">", maxKitOrSoundFileBytes + 1, "</VANTREL52_KIT>");
    ASSERT_EQ (bigKit.getSize(), maxKitOrSoundFileBytes + 1);

    for (const auto& file : { huge, bigKit })
    {
        SCOPED_TRACE (file.getFileName());
        const auto result = library.importFile (file);
        EXPECT_TRUE (result.tooLarge);
        EXPECT_EQ (describeImport (result), "This file is too large to import.");
        // The user data folder is not even created, so the refusal comes before any write.
        EXPECT_FALSE (KitLibrary::getUserDataFolder().exists());
    }
}

TEST (PackExport, APackOfTwentyKitsWithAllTheirSamplesComesBack)
{
    // Noise, which FLAC cannot shrink: a kit playing eleven 3-second samples of it is as large as
    // a user's kit at 44.1 kHz gets, and twenty of them take more than 64 MB.
    std::vector<float> noise (3 * 44100);
    // A fixed seed keeps the noise, and so the pack size, the same on every run.
    juce::Random random (52);
    for (auto& value : noise)
        value = random.nextFloat() - 0.5f;
    // Encoded once and reused for every drum of every kit.
    const auto encoded = encodeSampleAsFlac (noise, 44100.0);
    juce::String samples;
    for (int drum = 0; drum < numDrums; ++drum)
        samples << "<SAMPLE instrument=\"" << drum << "\" name=\"noise.wav\" data=\"" << encoded << "\"/>";

    constexpr int kitCount = 20;
    for (int i = 0; i < kitCount; ++i)
        writeKit ("Big/Kit " + juce::String (i) + ".v52kit", "<PARAM id=\"KICK_TUNE\" value=\"" + juce::String (i % 12) + ".0\"/>" + samples);

    VantrelAudioProcessor processor;
    const auto chosen = currentTestHome().getChildFile ("Big.v52pack");
    ASSERT_EQ (processor.kitLibrary.exportPack ("Big", chosen), chosen);
    EXPECT_GT (chosen.getSize(), 64 * 1024 * 1024);

    const ScopedHome otherHome (currentTestHome().getChildFile ("other-home"));
    VantrelAudioProcessor otherProcessor;
    // The import reads the whole pack, larger than 64 MB, and brings back every kit.
    EXPECT_EQ (describeImport (otherProcessor.kitLibrary.importFile (chosen)), juce::String (kitCount) + " items imported.");
    ASSERT_EQ (otherProcessor.kitLibrary.userKits.size(), (size_t) kitCount);
    ASSERT_TRUE (otherProcessor.loadKit (otherProcessor.findKitByName ("Kit 7")));
    EXPECT_EQ (plainValue (otherProcessor, "KICK_TUNE"), 7.0f);
    // The tambourine slot's encoded text matches the original, so samples survive export and
    // import unchanged.
    EXPECT_EQ (otherProcessor.getDrumSample (tambourine)->encoded, encoded);
}

// The writer turns every character beyond ASCII into a reference: names in CJK take eight bytes a
// character in the pack.
TEST (PackExport, APackOfNineHundredKitsNamedInCjkComesBack)
{
    // 70 characters starting at U+4E00, offset by number * 70 and wrapping within 0x5000. Starting
    // points 70 apart modulo 0x5000 repeat only after 2048 numbers, so the 900 names differ. Each
    // name takes 210 bytes of UTF-8.
    const auto cjkName = [] (int number)
    {
        juce::String name;
        for (int i = 0; i < 70; ++i)
            name += (juce::juce_wchar) (0x4e00 + (number * 70 + i) % 0x5000);
        return name;
    };
    // A pack name given as UTF-8 beyond ASCII, so the pack's own name also goes through the
    // references.
    const auto packName = juce::String::fromUTF8 ("\xe9\xbc\x93\xe7\xbb\x84 \xe5\x90\x88\xe9\x9b\x86");

    constexpr int kitCount = 900;
    // The kits are written straight into the pack folder before the processor lists them.
    for (int i = 0; i < kitCount; ++i)
        writeKit (packName + "/" + cjkName (i) + ".v52kit", "<PARAM id=\"KICK_TUNE\" value=\"" + juce::String (i % 12) + ".0\"/>");

    VantrelAudioProcessor processor;
    const auto chosen = currentTestHome().getChildFile ("Cjk.v52pack");
    ASSERT_EQ (processor.kitLibrary.exportPack (packName, chosen), chosen);

    const ScopedHome otherHome (currentTestHome().getChildFile ("other-home"));
    VantrelAudioProcessor otherProcessor;
    EXPECT_EQ (describeImport (otherProcessor.kitLibrary.importFile (chosen)), juce::String (kitCount) + " items imported.");
    ASSERT_EQ (otherProcessor.kitLibrary.userKits.size(), (size_t) kitCount);
    // Finding kit 7 by its name shows that the references read back into the same characters.
    ASSERT_TRUE (otherProcessor.loadKit (otherProcessor.findKitByName (cjkName (7))));
    EXPECT_EQ (plainValue (otherProcessor, "KICK_TUNE"), 7.0f);
}
