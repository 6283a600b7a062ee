#include "ImageEncoding.h"
#include <algorithm>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace
{
    Bytes toBytes(const juce::MemoryOutputStream& stream)
    {
        const auto* data = static_cast<const uint8_t*>(stream.getData());
        return Bytes(data, data + stream.getDataSize());
    }

    void append32(Bytes& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(value >> shift));
    }

    void requireRoom(size_t have, size_t want, size_t overhead, const char* what)
    {
        if (have + overhead > want)
            throw std::runtime_error(std::string(what) + " of " + std::to_string(have) + " bytes cannot be padded to "
                                     + std::to_string(want));
    }
}

Bytes encodePng(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    if (! juce::PNGImageFormat().writeImageToStream(image, out))
        throw std::runtime_error("PNG encoding failed");
    return toBytes(out);
}

Bytes encodeJpeg(const juce::Image& image, float quality)
{
    juce::JPEGImageFormat format;
    format.setQuality(quality);
    juce::MemoryOutputStream out;
    if (! format.writeImageToStream(image, out))
        throw std::runtime_error("JPEG encoding failed");
    return toBytes(out);
}

void padPngToSize(Bytes& png, size_t size)
{
    // Length, type, data, CRC: 12 bytes besides the data; the chunk goes before IEND (the last 12).
    constexpr size_t chunkOverhead = 12;
    requireRoom(png.size(), size, chunkOverhead, "PNG");

    const size_t dataLength = size - png.size() - chunkOverhead;
    Bytes chunk;
    append32(chunk, (uint32_t) dataLength);
    // Ancillary, private, safe to copy: every decoder skips it.
    const char type[4] = { 'p', 'a', 'D', 'd' };
    chunk.insert(chunk.end(), type, type + 4);
    chunk.resize(chunk.size() + dataLength, 0);
    const auto crc = (uint32_t) crc32(0, chunk.data() + 4, (uInt) (chunk.size() - 4));
    append32(chunk, crc);

    png.insert(png.end() - 12, chunk.begin(), chunk.end());
}

void padJpegToSize(Bytes& jpeg, size_t size)
{
    // Each comment segment: marker (2), length (2), up to 65533 bytes of text.
    constexpr size_t segmentOverhead = 4;
    constexpr size_t maxText = 65533;
    requireRoom(jpeg.size(), size, segmentOverhead, "JPEG");

    Bytes comments;
    size_t missing = size - jpeg.size();
    while (missing > 0)
    {
        size_t text = std::min(maxText, missing - segmentOverhead);
        // Leave enough for the last segment's own header.
        if (missing - segmentOverhead - text > 0 && missing - segmentOverhead - text < segmentOverhead)
            text -= segmentOverhead;
        const size_t length = text + 2;
        comments.insert(comments.end(), { 0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length) });
        comments.resize(comments.size() + text, ' ');
        missing -= text + segmentOverhead;
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
}
