/*
 * Turns pictures into PNG or JPEG bytes in memory and pads finished files to an exact length.
 * Colour images go through JUCE's formats, while the grey PNG is put together here chunk by chunk,
 * with zlib packing its filtered rows. The padding functions never decode anything: they insert at
 * fixed places, so they need a PNG that ends with its 12-byte IEND chunk and a JPEG that begins
 * with its two-byte start marker. Failures are thrown as exceptions.
 */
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

    // Most significant byte first, as PNG stores its numbers: 0x01020304 becomes 01 02 03 04.
    void append32(Bytes& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(value >> shift));
    }

    // Padding costs at least one empty chunk or segment, so a file already at the wanted size is
    // refused too: 100 bytes padded to 100 with an overhead of 12 throws.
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

namespace
{
    // The array reference accepts only four-letter literals; their closing zero is not copied.
    void appendChunk(Bytes& png, const char (&type)[5], const Bytes& data)
    {
        append32(png, (uint32_t) data.size());
        // Taken after the length, because the CRC covers the type and the data but not the length.
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        append32(png, (uint32_t) crc32(0, png.data() + start, (uInt) (png.size() - start)));
    }

    // Each row behind the "up" filter (its difference from the row above): the height maps
    // change slowly down a column, so the differences compress well.
    Bytes filteredRows(int width, int height, const std::vector<uint8_t>& grey)
    {
        Bytes rows;
        rows.reserve((size_t) height * ((size_t) width + 1));
        for (int y = 0; y < height; ++y)
        {
            // Filter type 2 is "up"; every row carries its own filter byte, hence width + 1 above.
            rows.push_back(2);
            const uint8_t* row = grey.data() + (size_t) y * (size_t) width;
            // Differences wrap modulo 256: 10 below 250 is stored as 16, and the decoder's 250 +
            // 16 gives 10 again. The first row counts the row above as zeros.
            for (int x = 0; x < width; ++x)
                rows.push_back((uint8_t) (row[x] - (y > 0 ? row[x - width] : 0)));
        }
        return rows;
    }
}

Bytes encodeGreyPng(int width, int height, const std::vector<uint8_t>& grey)
{
    if (width <= 0 || height <= 0 || grey.size() != (size_t) width * (size_t) height)
        throw std::invalid_argument("grey PNG of the wrong size");
    const Bytes rows = filteredRows(width, height, grey);
    // Holds the buffer's capacity going in and the packed length coming out, so the buffer is
    // trimmed afterwards.
    uLongf packedSize = compressBound((uLong) rows.size());
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), (uLong) rows.size(), 6) != Z_OK)
        throw std::runtime_error("grey PNG compression failed");
    packed.resize(packedSize);

    Bytes png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    Bytes header;
    append32(header, (uint32_t) width);
    append32(header, (uint32_t) height);
    header.insert(header.end(), { 8, 0, 0, 0, 0 }); // 8 bits, grey, deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

void padPngToSize(Bytes& png, size_t size)
{
    // Length, type, data, CRC: 12 bytes besides the data; the chunk goes before IEND (the last 12).
    constexpr size_t chunkOverhead = 12;
    requireRoom(png.size(), size, chunkOverhead, "PNG");

    // Padding 1000 bytes to 1500 takes 488 zeros, since the chunk's own 12 bytes make up the rest.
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
        // With 65540 bytes missing, a full segment would leave 3, too few for another header. The
        // text shrinks to 65529, which leaves 7: a header and 3 spaces.
        size_t text = std::min(maxText, missing - segmentOverhead);
        // Leave enough for the last segment's own header.
        if (missing - segmentOverhead - text > 0 && missing - segmentOverhead - text < segmentOverhead)
            text -= segmentOverhead;
        // The length counts its own two bytes, so the longest text gives 65535, the most 16 bits
        // hold.
        const size_t length = text + 2;
        comments.insert(comments.end(), { 0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length) });
        comments.resize(comments.size() + text, ' ');
        missing -= text + segmentOverhead;
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
}
