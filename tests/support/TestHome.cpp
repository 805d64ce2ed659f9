/*
 * Gives each test a throwaway home: beginFreshTestHome makes a temporary folder, keeps it in a
 * function-local static, and points the platform's home at it; endTestHome deletes it. On Linux
 * that means setting HOME and removing XDG_CONFIG_HOME and XDG_DATA_HOME. On Windows the registry
 * value behind the Documents folder is rewritten, its first-read value saved once and written back
 * at each test's end. A failure to read or move that setting ends the process with status 3.
 */
#include "support/TestHome.h"

#include <cstdlib>
#include <iostream>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
juce::File& homeFolder()
{
    // Empty until beginFreshTestHome assigns it, and empty again after endTestHome.
    static juce::File folder;
    return folder;
}

#if JUCE_WINDOWS
// The setting behind the Documents folder (CSIDL_PERSONAL). Changing it changes the signed-in user's
// Documents folder for every program, so the tests do it only where that user is a throwaway one:
// under Wine (a fresh WINEPREFIX) or where VANTREL_TESTS_OWN_WINDOWS_USER is set. The original value
// goes back at the end of every test.
const wchar_t* const shellFoldersKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t* const documentsValue = L"Personal";

struct RegistryValue
{
    DWORD type = 0;
    std::wstring data;
};

bool readDocumentsSetting (RegistryValue& value)
{
    // Room for 2048 wide characters; a longer setting makes the read fail, which stops the tests.
    wchar_t buffer[2048] {};
    DWORD size = sizeof (buffer);
    // RRF_NOEXPAND keeps environment references such as %USERPROFILE% as written, so the exact
    // text and type can be put back later.
    if (RegGetValueW (HKEY_CURRENT_USER, shellFoldersKey, documentsValue, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ
                      | RRF_NOEXPAND, &value.type, buffer, &size) != ERROR_SUCCESS)
        return false;
    value.data = buffer;
    return true;
}

bool writeDocumentsSetting (const RegistryValue& value)
{
    // The size is in bytes and counts the terminating null: a 10-character path takes 22 bytes.
    return RegSetKeyValueW (HKEY_CURRENT_USER, shellFoldersKey, documentsValue, value.type, value.data.c_str(),
                            (DWORD) ((value.data.size() + 1) * sizeof (wchar_t))) == ERROR_SUCCESS;
}

bool runsUnderWine()
{
    const auto ntdll = GetModuleHandleW (L"ntdll.dll");
    // Only Wine's ntdll exports wine_get_version.
    return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
}

[[noreturn]] void stopTests (const char* reason)
{
    std::cerr << "vantrel tests: " << reason << std::endl;
    // std::_Exit leaves at once, without running destructors or atexit handlers.
    std::_Exit (3);
}

RegistryValue& originalDocumentsSetting()
{
    // The lambda runs only on the first call, so the saved value is the one read before any test
    // changed it.
    static RegistryValue original = []
    {
        if (! runsUnderWine() && std::getenv ("VANTREL_TESTS_OWN_WINDOWS_USER") == nullptr)
            stopTests ("the tests move the Documents folder of the signed-in user: run them under Wine or as a "
                       "throwaway user with VANTREL_TESTS_OWN_WINDOWS_USER=1");
        RegistryValue value;
        if (! readDocumentsSetting (value))
            stopTests ("the Documents folder setting cannot be read");
        return value;
    }();
    return original;
}
#endif
} // namespace

juce::File currentTestHome() { return homeFolder(); }

void setTestEnvironment (const char* name, const char* value)
{
#if JUCE_WINDOWS
    _putenv_s (name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv (name, value, 1);
    else
        unsetenv (name);
#endif
}

void useHomeFolder (const juce::File& folder)
{
    folder.createDirectory();
#if JUCE_WINDOWS
    const auto documents = folder.getChildFile ("Documents");
    documents.createDirectory();
    // Called before the write so the guard runs and the original value is captured while it is
    // still untouched.
    originalDocumentsSetting();
    // Asking JUCE for the Documents folder afterwards checks that the new setting really took
    // effect.
    if (! writeDocumentsSetting ({ REG_SZ, documents.getFullPathName().toWideCharPointer() })
        || juce::File::getSpecialLocation (juce::File::userDocumentsDirectory) != documents)
        stopTests ("the Documents folder could not be moved into the test's folder");
#else
    setTestEnvironment ("HOME", folder.getFullPathName().toRawUTF8());
#endif
}

void loseDocumentsFolder()
{
#if JUCE_WINDOWS
    originalDocumentsSetting();
    const auto missing = currentTestHome().getChildFile ("no such folder");
    if (! writeDocumentsSetting ({ REG_SZ, missing.getFullPathName().toWideCharPointer() }))
        stopTests ("the Documents folder setting cannot be changed");
#else
    currentTestHome().getChildFile (".config/user-dirs.dirs").create();
    // The root folder as XDG_DOCUMENTS_DIR is what the header calls no usable Documents folder.
    currentTestHome().getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"/\"\n");
#endif
}

void beginFreshTestHome()
{
    auto folder = juce::File::createTempFile ("vantrel-home");
    homeFolder() = folder;
    useHomeFolder (folder);
    // Removed so configuration and data lookups fall back to folders under the new HOME instead of
    // folders from the outer environment.
    setTestEnvironment ("XDG_CONFIG_HOME", nullptr);
    setTestEnvironment ("XDG_DATA_HOME", nullptr);
}

void endTestHome()
{
#if JUCE_WINDOWS
    writeDocumentsSetting (originalDocumentsSetting());
#endif
    homeFolder().deleteRecursively();
    // Reset so currentTestHome gives an empty File between tests.
    homeFolder() = juce::File();
}
