#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

// File extensions of the user library, matched in any letter case (juce::File::hasFileExtension).
inline constexpr const char* kitFileExtension = ".v52kit";
inline constexpr const char* soundFileExtension = ".v52sound";
inline constexpr const char* packFileExtension = ".v52pack";

// The pack of kits lying directly in Kits, and of kits saved without a pack name.
inline constexpr const char* defaultPackName = "My Kits";

// A file name holds at most 255 bytes (UTF-8 on Linux; the 255 UTF-16 units of Windows never take more
// bytes). A kit, sound or pack name leaves room in it for the longest extension (".v52sound") and the
// "_" that a device name gets. Temporary files are named apart from their targets, so they need none.
inline constexpr int maxFileNameBytes = 255;
inline constexpr int maxLibraryNameBytes = maxFileNameBytes - 9 - 1;

// Names were always cut at 128 characters (JUCE's legal-name rule), and files saved so are named so:
// a longer name keeps that cut, so that saving it again replaces its file instead of adding another.
inline constexpr int maxLibraryNameCharacters = 128;

// The text cut to at most maxBytes bytes of UTF-8, never inside a character.
juce::String cutToUtf8Bytes (const juce::String& text, int maxBytes);

// A pack, kit or sound name as the library keeps it: trimmed and cut to maxLibraryNameCharacters and
// maxLibraryNameBytes (trimmed again, so that the cut leaves no blank at the end). Files store this name and are named after it.
juce::String toLibraryName (const juce::String& name);

// Turns a pack, kit or sound name, typed by the user or read from a file, into a plain file or folder
// name that stays inside the folder it is put in: the library name (toLibraryName) without the
// characters JUCE's legal-name rule removes (path separators among them), control characters and
// bidirectional overrides, without a leading "~" (which juce::File reads as a home folder) and never
// "", "." or ".." (the fallback instead). It is a name Windows keeps as it stands, wherever the library
// lives (packs and synced folders travel): no trailing dots or blanks, which Windows drops, and a
// device name (CON, NUL, COM1 ...) before the first dot gets a "_" ("CON_").
juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback);

// Hands out the names that imports and exports write to: the wanted file unless something stands
// there, else the first free numbered sibling: "Funk" becomes "Funk2" (then "Funk3" ...), a name ending
// in a digit gets "_" before the number ("Kit 1" becomes "Kit 1_2"), and a number in brackets counts on
// ("Kit (3)" becomes "Kit (4)"); a long name is cut so that the number fits maxLibraryNameBytes.
// It remembers where each search ended: the next name for the same wanted file is looked for after the
// last one handed out (which its writer has claimed, or failed to), so that a pack of many kits of one
// name costs one probe per kit, not one per kit already written.
class FreeFileNames
{
public:
    using IsTaken = std::function<bool (const juce::File&)>;

    // By default a name is taken when a file or folder stands there.
    explicit FreeFileNames (IsTaken isTaken = [] (const juce::File& file) { return file.exists(); });

    juce::File next (const juce::File& wanted);

private:
    struct Search
    {
        juce::String prefix;
        bool inBrackets = false;
        int lastNumber = 1;
    };

    static Search startSearch (const juce::String& stem);
    static juce::String numberedStem (const Search& search);

    IsTaken isTaken;
    std::map<juce::String, Search> searches;   // by the wanted file's full path
};
