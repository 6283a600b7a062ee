#pragma once
#include <cstddef>
#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

// The JPEG and PNG decoders the program reads images with. The toolkit's own decoders, built
// on the system libraries, let the codecs carry on after a fatal error (a truncated or damaged
// file gives uninitialised rows, or crashes); these stop at the first fatal error and give a
// null image instead, and they refuse pictures larger than 32767 pixels in either direction
// (the program's stored image sizes are 16-bit) or of more pixels than the program stores
// (SxImageCodec::maxStoredPixels). Pictures from inside files go through
// SxImageCodec::decodePicture, which also refuses them before decoding from their header.
//
// Decoded images carry the properties "originalImageHadAlpha" and, when the file states them,
// "resX" and "resY" in dots per inch (JPEG: the JFIF density, times 2.54 for centimetre units,
// when both densities exceed 1; PNG: pHYs in pixels per metre divided by 39.3701).
// Encoding writes "resX"/"resY" back as the JFIF density and pHYs (SxImageWriter).
class SxJpegImageFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override { return "JPEG"; }
    bool usesFileExtension(const juce::File& file) override { return file.hasFileExtension("jpeg;jpg"); }
    bool canUnderstand(juce::InputStream& input) override;
    juce::Image decodeImage(juce::InputStream& input) override;
    bool writeImageToStream(const juce::Image& image, juce::OutputStream& output) override;

    static bool hasSignature(const void* data, size_t size) noexcept;
    static juce::Image decode(const void* data, size_t size);
    // The same pixels straight into the program's image (alpha 255), without a toolkit image
    // between; the properties a decoded image would carry go into properties. Null on failure.
    static SxImageRgbaBytes* decodeToImage(const void* data, size_t size, juce::NamedValueSet& properties);
};

class SxPngImageFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override { return "PNG"; }
    bool usesFileExtension(const juce::File& file) override { return file.hasFileExtension("png"); }
    bool canUnderstand(juce::InputStream& input) override;
    juce::Image decodeImage(juce::InputStream& input) override;
    bool writeImageToStream(const juce::Image& image, juce::OutputStream& output) override;

    static bool hasSignature(const void* data, size_t size) noexcept;
    static juce::Image decode(const void* data, size_t size);
};

// Decodes an image with the format its content shows, JPEG or PNG, with the decoders above.
// A null image when neither understands the data or decoding fails.
juce::Image decodeToolkitImage(const void* data, size_t size);
juce::Image decodeToolkitImage(juce::InputStream& input);
