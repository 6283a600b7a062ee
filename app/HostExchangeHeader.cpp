/*
 * Reads the key and the action data length at the start of a hand-over image file, without
 * touching the image behind them. The file is first opened for update as a test, then read front
 * to back, and each length is compared with the bytes left before it is used.
 */
#include "HostExchangeHeader.h"

#include <cstdio>
#include <cstring>

namespace
{
    // A length read from the file that must fit in what is left of it.
    bool fitsInRest(juce::InputStream& stream, int length)
    {
        return length >= 0 && (juce::int64) length <= stream.getNumBytesRemaining();
    }

    std::optional<juce::String> readString(juce::InputStream& stream)
    {
        const int length = stream.readInt();
        // The bounds are tested before the block is allocated, so a damaged length cannot request
        // a huge buffer.
        if (length <= 0 || length > HostExchangeHeader::maxAppKeyBytes || ! fitsInRest(stream, length))
            return std::nullopt;

        juce::MemoryBlock bytes;
        if (stream.readIntoMemoryBlock(bytes, length) != (size_t) length)
            return std::nullopt;
        // The text ends at its first zero byte.
        const auto* text = static_cast<const char*>(bytes.getData());
        return juce::String::fromUTF8(text, (int) strnlen(text, (size_t) length));
    }
}

bool canOpenForUpdate(const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    std::FILE* handle = std::fopen(file.getFullPathName().toRawUTF8(), "r+b");
    if (handle == nullptr)
        return false;
    std::fclose(handle);
    return true;
}

std::optional<HostExchangeHeader> readHostExchangeHeader(const juce::File& imageFile)
{
    if (! canOpenForUpdate(imageFile))
        return std::nullopt;

    juce::FileInputStream stream(imageFile);
    if (! stream.openedOk() || stream.getNumBytesRemaining() < 4)
        return std::nullopt;

    auto appKey = readString(stream);
    // Four bytes must remain, because readInt returns 0 at the end of the stream and 0 is a valid
    // action data length.
    if (! appKey || stream.getNumBytesRemaining() < 4)
        return std::nullopt;

    const int actionDataLength = stream.readInt();
    if (! fitsInRest(stream, actionDataLength))
        return std::nullopt;
    return HostExchangeHeader { *appKey, actionDataLength };
}
