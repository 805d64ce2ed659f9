#include "kits/KitTestSupport.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryNames.h"
#include "processor/formats/CarriedText.h"
#include "processor/SampleFileImport.h"
#include "support/LinuxOnly.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <filesystem>
#include <string>

// A kit's file name may be any bytes the system allows: from an archive made on a Latin-1 system, in
// CESU-8, with controls or characters XML cannot carry. Each such kit is listed under the one form of
// its name, loads as the current kit and as both morph kits, comes back with a saved state, goes into
// a pack and back, and is saved over through its own file; so is a sound of that name.

namespace
{
std::string pathBytes (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Makes files and folders by their bytes, as an unpacked archive does, without JUCE's path functions.
void makeFolderAt (const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directory (path, ignored);
}

void moveTo (const juce::File& file, const std::string& path)
{
    ASSERT_EQ (std::rename (pathBytes (file).c_str(), path.c_str()), 0) << path;
}

juce::File writeShortWav (const juce::File& file)
{
    juce::AudioBuffer<float> buffer (1, 200);
    for (int i = 0; i < 200; ++i)
        buffer.setSample (0, i, 0.25f * std::sin (0.1f * (float) i));
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, 200);
    return file;
}

juce::MemoryBlock stateOf (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

int countKitFiles (const std::string& folder)
{
    int count = 0;
    for (const auto& file : juce::File (juce::String::fromUTF8 (folder.c_str())).findChildFiles (juce::File::findFiles, false))
        count += file.hasFileExtension (kitFileExtension) ? 1 : 0;
    return count;
}
} // namespace

TEST (NamesFromFiles, AKitOfAnyFileNameLoadsIsRestoredExportedAndSavedOverItself)
{
    VANTREL_LINUX_ONLY ("file names of any bytes");
    const std::string names[] = {
        "Cr\xe8me",                                   // Latin-1
        "Caf\xe9",                                    // Latin-1, ending in what UTF-8 reads as a lead byte
        "ctl\x01x",                                   // a control character
        "cesu\xed\xa0\xbd\xed\xb8\x80",               // CESU-8: an emoji as two surrogates
        "lone\xed\xa0\x80",                           // a lone surrogate
        "end\xef\xbf\xbe",                            // U+FFFE
        "bad\xff\xfe",                                // bytes that never start UTF-8
        "smile\xf0\x9f\x98\x80",                      // emoji
        "\xe6\xbc\xa2\xe5\xad\x97",                   // CJK
        "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe2\x80\xae" "abc",   // right-to-left, and an override
        "q\"'&<>",
    };

    int caseNumber = 0;
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const ScopedHome home (currentTestHome().getChildFile ("case" + juce::String (++caseNumber)));
        const auto carried = carriedTextFromBytes (name.data(), name.size());

        // A kit file and a sample file of that name, the kit in a pack folder of that name too.
        std::string kitPath, packPath;
        std::shared_ptr<const SampleData> sample;
        {
            VantrelAudioProcessor writer;
            ASSERT_NE (writer.kitLibrary.saveKit ("seed", "seed"), "");
            const auto kits = pathBytes (KitLibrary::getKitsFolder());
            packPath = kits + "/" + name;
            kitPath = packPath + "/" + name + ".v52kit";
            makeFolderAt (packPath);
            moveTo (KitLibrary::getKitFile ("seed", "seed"), kitPath);

            const auto wav = writeShortWav (currentTestHome().getChildFile ("seed.wav"));
            const auto wavPath = pathBytes (currentTestHome()) + "/" + name + ".wav";
            moveTo (wav, wavPath);
            juce::String message;
            for (const auto& file : currentTestHome().findChildFiles (juce::File::findFiles, false, "*.wav"))
                if (pathBytes (file) == wavPath)
                    sample = loadSampleFile (file, message);
            ASSERT_NE (sample, nullptr);
            EXPECT_EQ (sample->name, carried);
        }

        VantrelAudioProcessor processor;
        const int kit = indexOfKitFileEndingIn (processor, kitPath);
        ASSERT_GE (kit, 0);
        EXPECT_EQ (processor.getKitName (kit), carried);
        EXPECT_EQ (processor.getKitGroup (kit), carried);
        EXPECT_EQ (processor.findKitByName (carried), kit);

        moveEveryParameter (processor);
        ASSERT_TRUE (processor.loadKit (kit));
        EXPECT_EQ (processor.currentKitName, carried);
        setPlain (processor, "KICK_SMODE", 1.0f);
        processor.setDrumSample (0, sample);
        processor.setMorphKits (kit, kit);

        // Restored into a fresh instance: the same values, the same kits found.
        const auto state = stateOf (processor);
        {
            VantrelAudioProcessor restored;
            restored.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_EQ (restored.currentKitIndex, kit);
            EXPECT_EQ (restored.currentKitName, carried);
            EXPECT_EQ (restored.morphA, kit);
            EXPECT_EQ (restored.morphB, kit);
            ASSERT_NE (restored.getDrumSample (0), nullptr);
            EXPECT_EQ (restored.getDrumSample (0)->name, carried);
            for (auto* parameter : processor.getParameters())
            {
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                {
                    EXPECT_EQ (plainValue (restored, ranged->getParameterID()), plainValue (processor, ranged->getParameterID()))
                        << ranged->getParameterID();
                }
            }
            EXPECT_TRUE (stateOf (restored) == state);
        }

        // Saved under its own name and pack, as the SAVE dialog fills them in: its own file is replaced.
        setPlain (processor, "KICK_TUNE", 5.0f);
        EXPECT_TRUE (processor.kitLibrary.fileForKit (processor.getKitGroup (kit), processor.currentKitName).existsAsFile());
        const auto saved = processor.kitLibrary.saveKit (processor.currentKitName, processor.getKitGroup (kit));
        EXPECT_EQ (saved.toStdString(), kitPath);
        EXPECT_EQ (countKitFiles (packPath), 1);
        EXPECT_EQ (processor.kitLibrary.userKits.size(), 1u);

        // A sound of that name, saved under its listed name: its own file is replaced.
        {
            const auto sounds = pathBytes (KitLibrary::getSoundsFolder (0));
            ASSERT_NE (processor.kitLibrary.saveSound (0, "seed"), "");
            const auto soundPath = sounds + "/" + name + ".v52sound";
            moveTo (KitLibrary::getSoundFile (0, "seed"), soundPath);
            const auto listed = processor.kitLibrary.listSounds (0);
            ASSERT_EQ (listed.size(), 1u);
            EXPECT_EQ (listed[0].name, carried);
            EXPECT_TRUE (processor.kitLibrary.loadSound (1, listed[0].file));
            EXPECT_EQ (processor.kitLibrary.saveSound (0, listed[0].name).toStdString(), soundPath);
            EXPECT_EQ (processor.kitLibrary.listSounds (0).size(), 1u);
        }

        // Its pack exported and imported again: the imported kit loads as it was saved.
        const auto exported = processor.kitLibrary.exportPack (carried, currentTestHome().getChildFile ("out.v52pack"));
        ASSERT_TRUE (exported.existsAsFile());
        EXPECT_EQ (processor.kitLibrary.importFile (exported).imported, 1);
        ASSERT_EQ (processor.kitLibrary.userKits.size(), 2u);
        for (int index = processor.getNumPrograms(); index < processor.getNumKits(); ++index)
        {
            setPlain (processor, "KICK_TUNE", 0.0f);
            EXPECT_TRUE (processor.loadKit (index));
            EXPECT_NEAR (plainValue (processor, "KICK_TUNE"), 5.0f, 1.0e-4f);
        }
    }
}
