#include "kits/AtomicFileMoves.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS

namespace
{
NameClaim claimFromLastError()
{
    const auto error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NameClaim::taken : NameClaim::failed;
}

// Whether a refused replacement may go through later: the target is held open for a moment (another
// instance reading it, a virus scanner, an indexer). A read-only target, a folder or a missing path
// never will.
bool mayBeHeldOpen (DWORD error, const juce::File& target)
{
    if (error == ERROR_SHARING_VIOLATION)
        return true;
    if (error != ERROR_ACCESS_DENIED)
        return false;

    const auto attributes = GetFileAttributesW (target.getFullPathName().toWideCharPointer());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}
} // namespace

NameClaim createFileExclusively (const juce::File& file)
{
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return claimFromLastError();

    CloseHandle (handle);
    return NameClaim::claimed;
}

bool replaceFileAtomically (const juce::File& source, const juce::File& target)
{
    // Such holds are short, so the replacement is tried again for a while. The wait is bounded by time,
    // not by a number of tries: a sleep lasts a whole timer tick on Windows, and far longer on a busy
    // machine. Where the system refuses to replace a file that is open at all (Wine), a reader that reads
    // the file again and again can keep a save waiting: measured with one such reader on a heavily loaded
    // machine, each try took about 50 ms and a save waited up to 2 s.
    constexpr double retryMilliseconds = 5000.0;
    constexpr DWORD millisecondsBetweenAttempts = 1;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + retryMilliseconds;
    for (;;)
    {
        if (MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
            return true;

        if (! mayBeHeldOpen (GetLastError(), target) || juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        Sleep (millisecondsBetweenAttempts);
    }
}

NameClaim moveFileToFreeName (const juce::File& source, const juce::File& target)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    if (MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                     MOVEFILE_WRITE_THROUGH) != 0)
        return NameClaim::claimed;
    return claimFromLastError();
}

#else

NameClaim createFileExclusively (const juce::File& file)
{
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return errno == EEXIST ? NameClaim::taken : NameClaim::failed;

    ::close (descriptor);
    return NameClaim::claimed;
}

bool replaceFileAtomically (const juce::File& source, const juce::File& target)
{
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

NameClaim moveFileToFreeName (const juce::File& source, const juce::File& target)
{
    // A second name for the file appears whole or not at all, and never over another file.
    if (::link (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
    {
        source.deleteFile();
        return NameClaim::claimed;
    }
    if (errno == EEXIST)
        return NameClaim::taken;

    // File systems without hard links (FAT, exFAT, some network shares): the name is claimed with an
    // empty file first, which the library never lists, and then filled in one rename.
    if (const auto claim = createFileExclusively (target); claim != NameClaim::claimed)
        return claim;
    if (replaceFileAtomically (source, target))
        return NameClaim::claimed;

    target.deleteFile();
    return NameClaim::failed;
}

#endif
