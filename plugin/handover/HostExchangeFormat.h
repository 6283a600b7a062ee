#pragma once
#include "HostExchangeFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <optional>

// The four files through which a host's plug-in and the application exchange one image. They
// lie in the user's profile folder; all integers are little-endian int32.
namespace HandOverFileName
{
    constexpr const char* image = ".CorvImg.dat";
    constexpr const char* flag = ".CorvFlag.dat";
    constexpr const char* done = ".CorvData.dat";
    constexpr const char* actionData = ".CorvActionData.dat";
}

namespace HostExchangeMode
{
    constexpr int grey8 = 1;
    constexpr int rgb8 = 3;
    constexpr int grey16 = 10;
    constexpr int rgb16 = 11;
}

// What the flag and done files hold; only their presence counts.
constexpr int32_t hostExchangeMarker = 32;

// The host's 16-bit samples run from 0 to 32768 (full intensity), not to 65535. Reading
// truncates; writing rounds up, so a byte read back from the sample it was written as is the
// same byte and an untouched pixel comes back to the host unchanged in its top eight bits.
constexpr int hostSampleFull = 32768;
inline uint8_t hostSampleToByte(uint16_t sample) noexcept
{
    return sample >= hostSampleFull ? 255 : (uint8_t) ((uint32_t) sample * 255u / (uint32_t) hostSampleFull);
}
inline uint16_t byteToHostSample(uint8_t value) noexcept
{
    return (uint16_t) (((uint32_t) value * (uint32_t) hostSampleFull + 254u) / 255u);
}

// Geometry and kind of the handed-over image: fourteen int32 in this order. The rectangles are
// in the host's document coordinates, right and bottom exclusive.
struct HostExchangeImageInfo
{
    int32_t inHiPlane = 0, inLoPlane = 0;
    int32_t inRectLeft = 0, inRectTop = 0, inRectRight = 0, inRectBottom = 0;
    int32_t imageMode = 0;
    int32_t inRowBytes = 0;
    int32_t haveMask = 0;
    int32_t maskRectLeft = 0, maskRectTop = 0, maskRectRight = 0, maskRectBottom = 0;
    int32_t maskRowBytes = 0;

    // The fields come from a file: every difference is taken in 64 bits, and one that an int
    // cannot hold reads as 0, which no check passes. Meaningful once checkGeometry passed.
    int width() const noexcept { return narrowed(span(inRectLeft, inRectRight)); }
    int height() const noexcept { return narrowed(span(inRectTop, inRectBottom)); }
    int planes() const noexcept { return narrowed(span(inLoPlane, inHiPlane) + 1); }
    int bytesPerSample() const noexcept;
    int bytesPerPixel() const noexcept { return narrowed((int64_t) planes() * bytesPerSample()); }
    int maskWidth() const noexcept { return narrowed(span(maskRectLeft, maskRectRight)); }
    int maskHeight() const noexcept { return narrowed(span(maskRectTop, maskRectBottom)); }
    bool hasMask() const noexcept { return haveMask != 0; }
    // What the pixel and mask blocks must hold; at most 2^31 · 2^31, so never beyond 64 bits.
    int64_t pixelDataLength() const noexcept { return (int64_t) inRowBytes * height(); }
    int64_t maskDataLength() const noexcept { return hasMask() ? (int64_t) maskRowBytes * maskHeight() : 0; }

    static int64_t span(int32_t low, int32_t high) noexcept { return (int64_t) high - (int64_t) low; }
    static int narrowed(int64_t value) noexcept
    {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? (int) value : 0;
    }

    // Empty when the values describe an image the blocks can carry; otherwise why not.
    juce::String checkGeometry() const;

    bool operator==(const HostExchangeImageInfo& other) const noexcept;
};

// ".CorvImg.dat" as the plug-in writes it.
struct HostExchangeRequest
{
    juce::String appKey;
    // The recorded action text with its closing zero, or empty for a normal run.
    juce::MemoryBlock actionData;
    HostExchangeImageInfo imageInfo;
    juce::MemoryBlock iccProfile;
    juce::MemoryBlock pixelData;
    juce::MemoryBlock maskData;
};

// ".CorvImg.dat" as the application writes it back.
struct HostExchangeResult
{
    juce::String name;
    // The action text (XML) without its closing zero.
    juce::String actionText;
    juce::MemoryBlock pixelData;
};

// The start of the request: what the application needs before the image.
struct HostExchangeHeader
{
    juce::String appKey;
    int32_t actionDataLength = 0;
};

// A record read from a file, or the message why it could not be.
template <typename Record>
struct HostExchangeRead
{
    std::optional<Record> record;
    juce::String error;

    explicit operator bool() const noexcept { return record.has_value(); }
    const Record* operator->() const { return &*record; }
    const Record& operator*() const { return *record; }
};

// Caps of the blocks that are not sized by the image; a larger value is damage.
namespace HostExchangeLimits
{
    constexpr int64_t maxTextBytes = 4096;               // application key, application name
    constexpr int64_t maxActionDataBytes = 64 << 20;
    constexpr int64_t maxIccProfileBytes = 64 << 20;
    constexpr int maxImageSide = 32767;                  // the host's 16-bit edges
}

// Whether the file exists and can be opened for reading and writing.
bool canOpenForUpdate(const juce::File& file);

HostExchangeRead<HostExchangeHeader> readHostExchangeHeader(const juce::File& imageFile);
// The whole request, every length checked against the geometry and the file's size.
HostExchangeRead<HostExchangeRequest> readHostExchangeRequest(const juce::File& imageFile);
HostExchangeRead<HostExchangeResult> readHostExchangeResult(const juce::File& imageFile);

juce::Result writeHostExchangeRequest(const juce::File& imageFile, const HostExchangeRequest& request);
// The request's fields into a file the caller has created and closes, for a writer that must
// tell a file it cannot create from a write that fails.
void writeHostExchangeRequestFields(HostExchangeFile& file, const HostExchangeRequest& request);
juce::Result writeHostExchangeResult(const juce::File& imageFile, const HostExchangeResult& result);
// The flag or done file.
juce::Result writeHostExchangeMarker(const juce::File& file);
// The recorded action text alone, without length or closing zero.
juce::Result writeHostExchangeActionData(const juce::File& file, const juce::String& actionText);

// The application's hand-back: the done file goes first, the result is written completely,
// and only then is the done file created, so the plug-in never takes a partial result.
// On failure no done file exists.
juce::Result handBackHostExchangeResult(const juce::File& imageFile, const juce::File& doneFile,
                                        const HostExchangeResult& result);
