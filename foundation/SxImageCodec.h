#pragma once
#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include "SxAppDataFolder.h"

// The persistent forms shared by the colour and the alpha image:
// - the toolkit's memory-block text (juce::MemoryBlock::toBase64Encoding; not standard Base64),
// - the compressed body: a zlib stream of flag byte, int16 width, int16 height, the raw pixels,
// - the "IMAG" stream record: magic, int32 length, compressed body,
// - the raw image file: int16 width, int16 height, the raw pixels.
// All integers are little-endian. Sizes are stored as 16 bits: writers refuse larger images
// and readers refuse stored sizes outside 1 … 32767 before anything is allocated from them.
//
// Every picture that arrives inside a file or from the network (presets, layer presets,
// projects, resource packs, image stores, news pictures) is decoded here, bounded before
// anything is allocated from what it declares: 1 … 32767 pixels on a side, at most
// maxStoredPixels pixels, and every pixel byte present (a short body is refused, never
// zero-filled), so that a small file cannot make the program allocate gigabytes.
namespace SxImageCodec
{
    constexpr int maxStoredSize = 32767;
    // 2^28 pixels: one colour copy takes 1 GiB. Photographs are opened up to the same count,
    // so whatever the program saves it reads back.
    constexpr juce::int64 maxStoredPixels = (juce::int64) 1 << 28;
    // The bytes "IMAG" read as a little-endian int32.
    constexpr int imageRecordMagic = 0x47414D49;
    // zlib levels of the property-set body and of the stream record.
    constexpr int propertySetCompressionLevel = 9;
    constexpr int streamRecordCompressionLevel = 1;

    // A writer can store the size: 0 … 32767 in each direction.
    bool canStoreSize(int width, int height) noexcept;
    // A size read back may size a buffer: 1 … 32767 in each direction and at most
    // maxStoredPixels pixels.
    bool isValidStoredSize(int width, int height) noexcept;

    // Counts the pictures the calling thread refuses while it lives (beyond the limits, cut
    // short or damaged), so that the reader of a preset or a project can tell the user that
    // what it applied is not whole. Watches nest; each sees every refusal in its lifetime.
    class RefusalWatch
    {
    public:
        RefusalWatch() noexcept;
        ~RefusalWatch();
        RefusalWatch(const RefusalWatch&) = delete;
        RefusalWatch& operator=(const RefusalWatch&) = delete;

        int getRefusals() const noexcept { return refusals; }
        bool sawRefusal() const noexcept { return refusals > 0; }

        // Called by the decoders: counts one refusal on every watch of this thread.
        static void noteRefusal() noexcept;

    private:
        RefusalWatch* outer;
        int refusals = 0;
    };

    //==============================================================================
    // The memory-block text of the bytes: decimal count, ".", six bits per character.
    juce::String toMemoryBlockText(const void* data, size_t numBytes);
    // False when the text has no count or a count that its characters cannot hold; the block
    // then stays empty. Never allocates more than the text can fill.
    bool fromMemoryBlockText(const juce::String& text, juce::MemoryBlock& out);

    //==============================================================================
    // Pixels decoded from any of the forms.
    struct DecodedImage
    {
        enum class Status
        {
            ok,        // sizes valid, pixels holds width·height·bytesPerPixel bytes
            noData,    // nothing to decode (missing or empty text, no magic where one is needed)
            unusable   // zero or invalid size, truncated or corrupt data
        };

        Status status = Status::noData;
        uint8_t flag = 0;
        int width = 0, height = 0;
        // Exactly width·height·bytesPerPixel bytes when ok.
        juce::MemoryBlock pixels;

        bool isOk() const noexcept { return status == Status::ok; }
    };

    //==============================================================================
    // The compressed body: flag byte 0, sizes, pixels, deflated at the given level in the zlib
    // format. Empty when the size cannot be stored.
    juce::MemoryBlock encodeCompressedBody(const uint8_t* pixels, int width, int height, int bytesPerPixel,
                                           int compressionLevel);
    // Inflates a body held in memory. A body without all its pixels, and corrupt or truncated
    // zlib data, are unusable.
    DecodedImage decodeCompressedBody(const void* body, size_t numBytes, int bytesPerPixel);

    // The property set's compressed text: memory-block text of a level-9 body; empty when the
    // size cannot be stored.
    juce::String encodeCompressedText(const uint8_t* pixels, int width, int height, int bytesPerPixel);
    // noData for empty text; unusable for text that does not decode.
    DecodedImage decodeCompressedText(const juce::String& text, int bytesPerPixel);
    // The uncompressed property-set form: memory-block text of raw pixels whose size is
    // stored apart. noData for empty text; unusable for a size that is not valid or text that
    // holds fewer bytes than the pixels (bytes beyond them are ignored).
    DecodedImage decodeRawText(const juce::String& text, int width, int height, int bytesPerPixel);

    //==============================================================================
    // Encoded pictures (PNG, JPEG, and GIF as far as its header goes): the size the header
    // declares, read without decoding. False when the data is none of these or too short.
    bool readDeclaredPictureSize(const void* data, size_t size, int& width, int& height);
    // A PNG or JPEG decoded when its header declares a size within 32767 on a side and
    // maxPixels pixels; a null image, counted as refused, otherwise or when decoding fails.
    juce::Image decodePicture(const void* data, size_t size, juce::int64 maxPixels = maxStoredPixels);

    //==============================================================================
    // The "IMAG" record of a colour image with a level-1 body. False (nothing written) when the
    // size cannot be stored, or when a write fails.
    bool writeImageRecord(juce::OutputStream& stream, const uint8_t* pixels, int width, int height);
    // With the magic: the length and body that follow it (noData never results). Without the
    // magic: noData, and the stream is set back to where it was.
    DecodedImage readImageRecord(juce::InputStream& stream);
    // A compressed body inflated straight from the stream's position (the record without magic
    // and length). The stream may be read beyond the body.
    DecodedImage readCompressedBodyFromStream(juce::InputStream& stream, int bytesPerPixel);

    //==============================================================================
    // The raw image file, written to a temporary file in the same folder and renamed over the
    // target. False when the size cannot be stored or any step fails (the old file then stays).
    bool writeRawImageFile(const juce::File& file, const uint8_t* pixels, int width, int height, int bytesPerPixel);
    // noData when the file cannot be opened; unusable for invalid sizes or a file without all
    // its pixel bytes.
    DecodedImage readRawImageFile(const juce::File& file, int bytesPerPixel);
}
