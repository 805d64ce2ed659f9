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

// A file name holds at most 255 units: bytes of UTF-8 on Linux, UTF-16 units on Windows. A kit, sound
// or pack name leaves room in it for the longest extension (".v52sound") and the "_" that a device name
// gets. Temporary files are named apart from their targets, so they need none.
inline constexpr int maxFileNameUnits = 255;
inline constexpr int maxFileNameBytes = 255;   // where the units are bytes, as in the freedesktop trash
inline constexpr int maxLibraryNameUnits = maxFileNameUnits - 9 - 1;

// Names were always cut at 128 characters (JUCE's legal-name rule): a kit, sound or pack name keeps
// that cut.
inline constexpr int maxLibraryNameCharacters = 128;

// The text cut to at most maxBytes bytes of UTF-8, never inside a character.
juce::String cutToUtf8Bytes (const juce::String& text, int maxBytes);

// The text cut to at most maxUnits of the units a file name counts on this system (maxFileNameUnits),
// never inside a character.
juce::String cutToFileNameUnits (const juce::String& text, int maxUnits);

// A pack, kit or sound name as the library keeps it: trimmed and cut to maxLibraryNameCharacters and
// maxLibraryNameUnits (trimmed again, so that the cut leaves no blank at the end). Files store this name.
juce::String toLibraryName (const juce::String& name);

// Turns a pack, kit or sound name, typed by the user or read from a file, into a plain file or folder
// name that stays inside the folder it is put in. It is the name JUCE's legal-name rule has always given
// (the characters it removes gone, path separators among them, and its cut at 128 characters, which
// keeps a short dotted tail), so that a name saved before names the same file, with these further
// rules: no control characters or bidirectional overrides, no leading "~" (which juce::File reads as a
// home folder), never "", "." or ".." (the fallback instead), and cut further to maxLibraryNameUnits
// where the file name would not fit. It is a name Windows keeps as it stands, wherever the library lives
// (packs and synced folders travel): no trailing dots or blanks, which Windows drops, and a device name
// (CON, NUL, COM1 ...) before the first dot gets a "_" ("CON_").
juce::String toLibraryFileName (const juce::String& name, const juce::String& fallback);

// Whether Windows opens a device, not a file, for this file name: CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM1 to COM9 and LPT1 to LPT9 (also with a superscript digit, COM¹), in any letter case, before the
// first dot and whatever blanks Windows strips after them.
bool isWindowsDeviceName (const juce::String& fileName);

// Hands out the names that imports and exports write to: the wanted file unless something stands
// there, else the first free numbered sibling: "Funk" becomes "Funk2" (then "Funk3" ...), a name ending
// in a digit gets "_" before the number ("Kit 1" becomes "Kit 1_2"), and a number in brackets counts on
// ("Kit (3)" becomes "Kit (4)", "Kit (2147483647)" becomes "Kit (2147483648)") unless it has more
// than 18 digits, leading zeros aside: such brackets are part of the name, as brackets without a number
// are ("Kit (x)" becomes "Kit (x)(2)"); a long name is cut so that the number fits maxLibraryNameUnits.
// A numbered name that Windows takes for a device ("COM2") is passed over.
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
        juce::int64 lastNumber = 1;
    };

    // Numbers of up to 18 digits are counted on: far from the end of juce::int64, however many count.
    static constexpr int maxCountedDigits = 18;

    static Search startSearch (const juce::String& stem);
    static juce::String numberedStem (const Search& search);

    IsTaken isTaken;
    std::map<juce::String, Search> searches;   // by the wanted file's full path
};
