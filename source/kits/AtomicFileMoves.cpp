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
    // Windows refuses to replace a file that someone holds open at that moment (another instance
    // reading it, a virus scanner); such holds are short, so the replacement is tried for a while.
    constexpr int attempts = 50, millisecondsBetweenAttempts = 2;
    for (int attempt = 1;; ++attempt)
    {
        if (MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
            return true;

        const auto error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == attempts)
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
