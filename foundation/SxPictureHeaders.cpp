// The size an encoded picture declares, read from its header alone, so that a picture too
// large to decode is refused before a decoder allocates anything for it.
#include "SxImageCodec.h"

#include <cstring>

namespace
{
    int bigEndian16(const uint8_t* p) noexcept { return (p[0] << 8) | p[1]; }

    uint32_t bigEndian32(const uint8_t* p) noexcept
    {
        return (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
    }

    bool readPngSize(const uint8_t* p, size_t size, int& width, int& height)
    {
        static const uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        if (size < 24 || std::memcmp(p, signature, sizeof(signature)) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
            return false;
        const uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
        // The format allows 2^31 - 1 at most.
        if (w > 0x7fffffffu || h > 0x7fffffffu)
            return false;
        width = (int) w;
        height = (int) h;
        return true;
    }

    // SOF0 … SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    bool isJpegFrameMarker(int marker)
    {
        return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    }

    // The marker segments up to the frame header, which holds the size.
    bool readJpegSize(const uint8_t* p, size_t size, int& width, int& height)
    {
        if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
            return false;
        size_t at = 2;
        while (at + 4 <= size)
        {
            if (p[at] != 0xff)
                return false;
            const int marker = p[at + 1];
            if (marker == 0xff) // fill byte
            {
                ++at;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) // markers without a length
            {
                at += 2;
                continue;
            }
            if (marker == 0xd9 || marker == 0xda)
                return false; // the end or the image data before any frame header
            const auto length = (size_t) bigEndian16(p + at + 2);
            if (length < 2)
                return false;
            if (isJpegFrameMarker(marker))
            {
                if (length < 7 || at + 9 > size)
                    return false;
                height = bigEndian16(p + at + 5);
                width = bigEndian16(p + at + 7);
                return true;
            }
            at += 2 + length;
        }
        return false;
    }

    bool readGifSize(const uint8_t* p, size_t size, int& width, int& height)
    {
        if (size < 10 || std::memcmp(p, "GIF8", 4) != 0)
            return false;
        width = p[6] | (p[7] << 8);
        height = p[8] | (p[9] << 8);
        return true;
    }
}

namespace SxImageCodec
{
    bool readDeclaredPictureSize(const void* data, size_t size, int& width, int& height)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        return p != nullptr
               && (readPngSize(p, size, width, height) || readJpegSize(p, size, width, height)
                   || readGifSize(p, size, width, height));
    }
}
