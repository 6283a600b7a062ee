/*
 * Loads a TIFF through libtiff's RGBA reader into the program's image. The size is checked before
 * a full raster is allocated, the raster is then flipped and reordered into the image, and
 * unassociated alpha is finally divided back out. Failures to open, size, allocate or read are
 * logged with the messages gathered for the file and give null.
 */
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>
#include <tiffio.h>
#include "SxImageLoader.h"
#include "SxImageRgbaBytes.h"
#include "SxTiffFile.h"

namespace
{
    constexpr uint32_t maxPictureSize = 32767;

    SxTiffHandle openTiff(const juce::File& file, juce::String& messages)
    {
        return openTiffFile(file, "r", &messages);
    }

    void logTiffFailure(const juce::File& file, const juce::String& reason, const juce::String& messages)
    {
        juce::Logger::writeToLog("Cannot load the TIFF image " + file.getFullPathName() + ": " + reason
                                 + (messages.isEmpty() ? juce::String() : " (" + messages + ")"));
    }

    // The RGBA reader delivers the bottom row first, each pixel as red, green, blue, alpha.
    SxImageRgbaBytes* imageFromRaster(const std::vector<uint32_t>& raster, uint32_t width, uint32_t height)
    {
        auto* image = new SxImageRgbaBytes((int) width, (int) height);
        for (uint32_t y = 0; y < height; ++y)
        {
            // Raster row 0 is the picture's bottom: with height 3, image row 0 comes from raster
            // row 2. The cast keeps the product from being computed in 32 bits.
            const uint32_t* source = raster.data() + (size_t) (height - 1 - y) * width;
            uint8_t* destination = image->getLinePointer((int) y);
            for (uint32_t x = 0; x < width; ++x, destination += 4)
            {
                // The macros pick channels by shifting, so the result does not depend on the
                // machine's byte order.
                destination[0] = (uint8_t) TIFFGetA(source[x]);
                destination[1] = (uint8_t) TIFFGetR(source[x]);
                destination[2] = (uint8_t) TIFFGetG(source[x]);
                destination[3] = (uint8_t) TIFFGetB(source[x]);
            }
        }
        return image;
    }
}

SxImageRgbaBytes* loadTiffImageFile(const juce::File& file)
{
    // Declared before the handle, which was given its address, so it is destroyed after the
    // handle.
    juce::String messages;
    const auto tiff = openTiff(file, messages);
    if (tiff == nullptr)
    {
        logTiffFailure(file, "libtiff cannot open it", messages);
        return nullptr;
    }

    // A missing tag leaves its zero in place, which the size test then refuses.
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > maxPictureSize || height > maxPictureSize)
    {
        logTiffFailure(file, "unusable size " + juce::String(width) + " x " + juce::String(height), messages);
        return nullptr;
    }

    std::vector<uint32_t> raster;
    try
    {
        // At the largest size this asks for about 4.3 GB, so running out of memory is treated as
        // an ordinary failure.
        raster.resize((size_t) width * height);
    }
    catch (const std::bad_alloc&)
    {
        logTiffFailure(file, "not enough memory", messages);
        return nullptr;
    }

    // Damaged strips are read as far as they go rather than failing the whole picture.
    if (TIFFReadRGBAImage(tiff.get(), width, height, raster.data(), 0) == 0)
    {
        logTiffFailure(file, "libtiff cannot read its pixels", messages);
        return nullptr;
    }
    SxImageRgbaBytes* image = imageFromRaster(raster, width, height);
    // The RGBA reader premultiplies unassociated alpha; the program's pixels are straight.
    uint16_t extraCount = 0;
    // Points into libtiff's own storage, valid while the file is open and not to be freed here.
    const uint16_t* extraSamples = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraSamples) == 1 && extraCount > 0
        && extraSamples[0] == EXTRASAMPLE_UNASSALPHA)
        image->unpremultiplyInPlace();
    return image;
}
