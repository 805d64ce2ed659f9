/*
 * Gives readers a stream that leaves the file free to be replaced while it is read. On Windows a
 * small InputStream wraps a handle opened with read, write and delete sharing, and keeps its own
 * position and end state. Elsewhere a plain juce::FileInputStream is returned.
 */
#include "kits/SharedFileReading.h"

#if JUCE_WINDOWS
 #include <windows.h>

namespace
{
class SharedFileInputStream final : public juce::InputStream
{
public:
    explicit SharedFileInputStream (HANDLE fileToRead) : handle (fileToRead) {}
    // The stream owns the handle from construction and closes it exactly once.
    ~SharedFileInputStream() override { CloseHandle (handle); }

    juce::int64 getTotalLength() override
    {
        LARGE_INTEGER size {};
        // -1 when the size cannot be queried.
        return GetFileSizeEx (handle, &size) != 0 ? (juce::int64) size.QuadPart : -1;
    }

    int read (void* destination, int maxBytesToRead) override
    {
        if (maxBytesToRead <= 0)
            return 0;

        // A failed read ends the stream too: a reader that loops until it is exhausted stops there,
        // short of the file's length, instead of asking again and again.
        DWORD bytesRead = 0;
        if (ReadFile (handle, destination, (DWORD) maxBytesToRead, &bytesRead, nullptr) == 0)
        {
            exhausted = true;
            return 0;
        }
        position += bytesRead;
        // Only a zero-byte read marks the end. Any read that returns data clears the mark again.
        exhausted = bytesRead == 0;
        return (int) bytesRead;
    }

    bool isExhausted() override { return exhausted; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        LARGE_INTEGER distance {};
        distance.QuadPart = newPosition;
        // The kept position changes only when the seek succeeds. A seek also clears the end mark,
        // even one set by a failed read.
        if (SetFilePointerEx (handle, distance, nullptr, FILE_BEGIN) == 0)
            return false;
        position = newPosition;
        exhausted = false;
        return true;
    }

private:
    HANDLE handle;
    juce::int64 position = 0;
    bool exhausted = false;
};
} // namespace

std::unique_ptr<juce::InputStream> openFileSharingReplacement (const juce::File& file)
{
    // OPEN_EXISTING fails on a missing file instead of creating it. The sequential-scan flag suits
    // readers that go from start to end.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    return std::make_unique<SharedFileInputStream> (handle);
}

#else

std::unique_ptr<juce::InputStream> openFileSharingReplacement (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);
    // A file that cannot be opened gives null, as on Windows, rather than a stream that reads
    // nothing.
    if (! stream->openedOk())
        return {};
    return stream;
}

#endif
