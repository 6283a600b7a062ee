// libFuzzer entry for the JPEG metadata reader. The first input byte chooses how the rest is
// read: with its top bit set as a whole JPEG header stream, otherwise as the TIFF-structured
// block of an EXIF section, so that most runs reach the EXIF walker directly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "../JpegMetadata.h"

namespace
{
    constexpr size_t maxBlockBytes = 65535 - 2 - 6;

    std::vector<uint8_t> wrapAsExifSection(const uint8_t* block, size_t size)
    {
        size = size < maxBlockBytes ? size : maxBlockBytes;
        const size_t length = size + 2 + 6;
        std::vector<uint8_t> jpeg { 0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0 };
        jpeg.insert(jpeg.end(), block, block + size);
        jpeg.insert(jpeg.end(), { 0xFF, 0xDA, 0x00, 0x02 });
        return jpeg;
    }

    volatile size_t messageBytes = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    JpegMetadataReader reader;
    // Messages are formatted but not printed, so the formatting runs too.
    reader.setMessageSink([](const char* text) { messageBytes = messageBytes + std::strlen(text); });

    const uint8_t selector = data[0];
    if ((selector & 0x80) != 0)
    {
        const int mode = (selector & 1) != 0 ? JpegReadMode::any : JpegReadMode::metadata | JpegReadMode::imageData;
        reader.readJpegMetadata(data + 1, size - 1, mode, "fuzz");
    }
    else
    {
        const std::vector<uint8_t> jpeg = wrapAsExifSection(data + 1, size - 1);
        reader.readJpegMetadata(jpeg.data(), jpeg.size(), JpegReadMode::metadata, "fuzz");
    }
    return 0;
}
