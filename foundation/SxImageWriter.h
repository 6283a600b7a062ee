#pragma once
#include <cstdint>
#include <functional>
#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

// Writing finished pictures as JPEG (libjpeg), PNG (libpng) or TIFF (libtiff), each with the
// picture's resolution: the JFIF density in dots per inch, pHYs in pixels per metre, the TIFF
// resolution tags in inches. A file is written beside its target under a temporary name and
// renamed over it only once it is complete, so a failed save leaves the old file as it was.
namespace SxImageWriter
{
    constexpr double defaultDotsPerInch = 72.0;
    constexpr int defaultJpegQuality = 85;

    enum class FileType { unsupported, jpeg, png, tiff };

    // By the file's final extension, ignoring case: jpg/jpeg, png, tif/tiff.
    FileType fileTypeOf(const juce::File& file);

    struct Resolution
    {
        double x = defaultDotsPerInch;
        double y = defaultDotsPerInch;
    };

    // The picture row by row, each row as width straight (not premultiplied) pixels in the
    // program's byte order alpha, red, green, blue.
    struct RowSource
    {
        int width = 0, height = 0;
        std::function<void(int y, uint8_t* argbRow)> readRow;
    };

    RowSource rowsOf(const SxImageRgbaBytes& image);
    // A toolkit image of any format; premultiplied colour is un-premultiplied.
    RowSource rowsOf(const juce::Image& image);
    // "resX" and "resY" of the image's properties; 72 for a missing one.
    Resolution resolutionOf(const juce::Image& image);

    // Each false when a library reports an error or the stream refuses bytes.
    // JPEG has no alpha: pixels are flattened onto opaque white. The density is the resolution
    // rounded, 72 × 72 when either is below 1 or above 65535. Quality 1 … 100.
    bool writeJpeg(const RowSource& rows, juce::OutputStream& output, Resolution resolution,
                   int quality = defaultJpegQuality);
    // The same file from the program's image; an opaque one is encoded from its rows directly.
    bool writeJpeg(const SxImageRgbaBytes& image, juce::OutputStream& output, Resolution resolution,
                   int quality = defaultJpegQuality);
    // 8-bit RGBA; pHYs = round(dpi × 39.3701) per metre, 72 dpi where a value is not positive.
    bool writePng(const RowSource& rows, juce::OutputStream& output, Resolution resolution);
    // 8-bit RGBA with the fourth sample marked as unassociated alpha, uncompressed, one scan line
    // per row, resolution in inches. libtiff writes to a path, so this writes the file directly.
    bool writeTiffFile(const RowSource& rows, const juce::File& file, Resolution resolution);

    struct SaveResult
    {
        bool ok = false;
        juce::String message; // for the user when not ok
    };

    // Writes the image by the target's extension through a temporary file in the target's
    // folder, renamed over the target when complete. An unsupported extension writes nothing.
    SaveResult saveImageFile(const SxImageRgbaBytes& image, const juce::File& target, Resolution resolution);
}
