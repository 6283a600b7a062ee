/*
 * Reads and writes hand-over files through a C stream, with one error message shared by all the
 * calls on an object. Reads are layered: readString() uses readBlock(), which takes its length
 * from readLength() and readInt32(), and the bytes all come through readBytes(), which checks them
 * against the rest of the file and moves the position. The writers end in writeBytes() in the same
 * way, but leave size and position alone. writeHandOverFileReplacing() puts creating, filling,
 * closing and renaming into one step.
 */
#include "HostExchangeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

    // Two C strings cannot be joined with +, so a label becomes a juce::String before it goes into
    // a message.
    juce::String describe(const char* what)
    {
        return juce::String(what);
    }
}

HostExchangeFile::~HostExchangeFile()
{
    if (stream != nullptr)
        std::fclose(stream);
}

bool HostExchangeFile::openExisting(const juce::File& file)
{
    // The pointer is overwritten below, so a stream still open would be lost without being closed.
    jassert(stream == nullptr);
    fileName = file.getFileName();
    stream = std::fopen(file.getFullPathName().toRawUTF8(), "r+b");
    if (stream == nullptr)
    {
        fail("cannot be opened");
        return false;
    }
    struct stat info {};
    // The later length checks rest on st_size, which means nothing for a pipe or a device. Asking
    // the open stream rather than the path makes sure the answer concerns the file that is read.
    if (::fstat(::fileno(stream), &info) != 0 || ! S_ISREG(info.st_mode))
    {
        fail("is not a readable file");
        return false;
    }
    size = (int64_t) info.st_size;
    position = 0;
    return true;
}

bool HostExchangeFile::create(const juce::File& file)
{
    jassert(stream == nullptr);
    fileName = file.getFileName();
    // A link planted in its place is not followed.
    const int descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, ownerOnly);
    if (descriptor < 0)
    {
        fail("cannot be created");
        return false;
    }
    // An existing file keeps its mode through O_CREAT; the exchange is the user's alone.
    ::fchmod(descriptor, ownerOnly);
    stream = ::fdopen(descriptor, "w+b");
    // Until fdopen() succeeds the stream does not own the descriptor, so it has to be closed by
    // hand; afterwards fclose() closes both.
    if (stream == nullptr)
    {
        ::close(descriptor);
        fail("cannot be created");
        return false;
    }
    size = position = 0;
    return true;
}

bool HostExchangeFile::close()
{
    if (stream == nullptr)
        return ok();
    // Buffered bytes may reach the disk only here, so a full disk can show up this late. fclose()
    // runs whatever the flush gave, because the stream has to be released either way.
    const bool flushed = std::fflush(stream) == 0 && ! std::ferror(stream);
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    if (! flushed || ! closed)
        fail("could not be written completely");
    return ok();
}

void HostExchangeFile::fail(const juce::String& message)
{
    // Later failures mostly follow from the first, so only that one is worth reporting.
    if (error.isEmpty())
        error = (fileName.isNotEmpty() ? "\"" + fileName + "\" " : juce::String()) + message;
}

bool HostExchangeFile::readBytes(void* buffer, size_t numBytes, const char* what)
{
    if (! ok() || stream == nullptr)
        return false;
    // Checked before anything is read: with 6 bytes left, a request for 8 fails and leaves the
    // buffer and the position as they were.
    if ((int64_t) numBytes > getBytesRemaining())
    {
        fail("ends inside its " + describe(what));
        return false;
    }
    if (numBytes > 0 && std::fread(buffer, 1, numBytes, stream) != numBytes)
    {
        fail("could not be read at its " + describe(what));
        return false;
    }
    position += (int64_t) numBytes;
    return true;
}

int32_t HostExchangeFile::readInt32(const char* what)
{
    uint8_t bytes[4] {};
    if (! readBytes(bytes, sizeof bytes, what))
        return 0;
    // Put together byte by byte, so the result does not depend on the machine's byte order: 10 27
    // 00 00 (hex) gives 10000. The casts come before the shifts because a byte of 0x80 or more,
    // shifted by 24 as an int, would not fit.
    return (int32_t) ((uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16)
                      | ((uint32_t) bytes[3] << 24));
}

int32_t HostExchangeFile::readLength(const char* what, int64_t maxBytes)
{
    const int32_t length = readInt32(what);
    if (! ok())
        return 0;
    // A length is judged before memory is set aside for it, so a damaged file cannot ask for more
    // than it holds. A length equal to the cap still passes. On failure the result is 0, which may
    // also be a real length, so callers ask ok().
    if (length < 0)
        fail("has a negative length of its " + describe(what));
    else if (length > maxBytes)
        fail("has a " + describe(what) + " too large to be one (" + juce::String(length) + " bytes)");
    else if (length > getBytesRemaining())
        fail("has a length of its " + describe(what) + " beyond the end of the file");
    return ok() ? length : 0;
}

juce::MemoryBlock HostExchangeFile::readBlock(const char* what, int64_t maxBytes)
{
    const int32_t length = readLength(what, maxBytes);
    juce::MemoryBlock block;
    // An empty block comes back both for a length of 0 and for a failure; only ok() tells them
    // apart.
    if (! ok() || length == 0)
        return block;
    block.setSize((size_t) length);
    if (! readBytes(block.getData(), block.getSize(), what))
        block.reset();
    return block;
}

juce::String HostExchangeFile::readString(const char* what, int64_t maxBytes)
{
    const auto bytes = readBlock(what, maxBytes);
    if (! ok())
        return {};
    // Even an empty text is stored with its closing zero and has length 1, so a length of 0 was
    // not written by writeString().
    if (bytes.isEmpty())
    {
        fail("has an empty " + describe(what));
        return {};
    }
    const auto* text = static_cast<const char*>(bytes.getData());
    // strnlen() stops at the end of the block, so a text without its closing zero is not read past
    // it.
    return juce::String::fromUTF8(text, (int) strnlen(text, bytes.getSize()));
}

void HostExchangeFile::writeBytes(const void* data, size_t numBytes)
{
    if (! ok() || stream == nullptr || numBytes == 0)
        return;
    if (std::fwrite(data, 1, numBytes, stream) != numBytes)
        fail("could not be written completely");
}

void HostExchangeFile::writeInt32(int32_t value)
{
    const auto bits = (uint32_t) value;
    const uint8_t bytes[4] { (uint8_t) bits, (uint8_t) (bits >> 8), (uint8_t) (bits >> 16), (uint8_t) (bits >> 24) };
    writeBytes(bytes, sizeof bytes);
}

void HostExchangeFile::writeBlock(const void* data, size_t numBytes)
{
    // The length field is a signed 32-bit value: 2147483648 bytes would be stored as a negative
    // length, which readLength() refuses.
    if (numBytes > (size_t) std::numeric_limits<int32_t>::max())
    {
        fail("cannot hold a block of " + juce::String((juce::int64) numBytes) + " bytes");
        return;
    }
    writeInt32((int32_t) numBytes);
    writeBytes(data, numBytes);
}

// "abc" becomes the length 4 followed by 61 62 63 00 (hex), eight bytes in all.
void HostExchangeFile::writeString(const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    // The block counts the closing zero.
    writeBlock(bytes, text.getNumBytesAsUTF8() + 1);
}

juce::Result writeHandOverFileReplacing(const juce::File& target, const std::function<void(HostExchangeFile&)>& writer)
{
    // In the same folder, so the rename stays within one file system and replaces the target in a
    // single step.
    const juce::File temporary = target.getSiblingFile(target.getFileName() + ".writing");
    HostExchangeFile file;
    if (file.create(temporary))
        writer(file);
    // Covers a failed create() as well as a failure inside the writer, since close() reports any
    // error kept so far.
    const bool written = file.close();
    if (! written)
    {
        temporary.deleteFile();
        return juce::Result::fail(file.getError());
    }
    if (std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return juce::Result::fail("\"" + target.getFileName() + "\" could not be replaced");
    }
    return juce::Result::ok();
}
