#pragma once
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <functional>

// One hand-over file opened for the exchange: little-endian int32 values, blocks and text
// blocks. Every read is checked against the bytes the file still holds and every write and the
// close against the stream's result; the first failure is kept (getError) and later calls do
// nothing, so a caller may read or write a whole record and check once.
class HostExchangeFile
{
public:
    HostExchangeFile() = default;
    ~HostExchangeFile();   // closes a stream still open, ignoring its result
    HostExchangeFile(const HostExchangeFile&) = delete;
    HostExchangeFile& operator=(const HostExchangeFile&) = delete;

    // An existing file, for reading and writing ("r+b"): fails when the file is missing.
    bool openExisting(const juce::File& file);
    // Created or emptied for reading and writing, readable and writable by the owner only.
    bool create(const juce::File& file);

    bool isOpen() const noexcept { return stream != nullptr; }
    // Closes the stream; false when the close or any earlier step failed.
    bool close();

    bool ok() const noexcept { return error.isEmpty(); }
    const juce::String& getError() const noexcept { return error; }
    // Marks the file as failed (the first message is kept).
    void fail(const juce::String& message);

    // Bytes between the read position and the end of the file.
    int64_t getBytesRemaining() const noexcept { return size - position; }

    int32_t readInt32(const char* what);
    // A block length read as int32 that must fit in the rest of the file and below the cap.
    int32_t readLength(const char* what, int64_t maxBytes);
    bool readBytes(void* buffer, size_t numBytes, const char* what);
    // The length, then that many bytes.
    juce::MemoryBlock readBlock(const char* what, int64_t maxBytes);
    // A text block: the length counts a closing zero; the text ends at its first zero byte.
    juce::String readString(const char* what, int64_t maxBytes);

    void writeInt32(int32_t value);
    void writeBytes(const void* data, size_t numBytes);
    // The int32 length, then the bytes when the length is not 0.
    void writeBlock(const void* data, size_t numBytes);
    // The int32 length + 1, then the UTF-8 bytes and one zero byte.
    void writeString(const juce::String& text);

private:
    std::FILE* stream = nullptr;
    int64_t size = 0;
    int64_t position = 0;
    juce::String error;
    juce::String fileName;
};

// Writes a file through a temporary file in its folder that replaces it only when every write
// and the close succeeded, so a reader never sees a half-written hand-over file. The writer
// fills the open file; its failure (or any failed write) leaves the target untouched.
juce::Result writeHandOverFileReplacing(const juce::File& target,
                                        const std::function<void(HostExchangeFile&)>& writer);
