/*
 * Builds the pictures a test run works on, either a computed gradient or a decoded image file, and
 * marks rectangular selections on them. Both builders set size and plane count before they fill
 * anything, because sample() works out its index from those fields. The loader reports failure
 * through a document left at width 0.
 */
#include "HostDocument.h"

#include "foundation/SxImageLoader.h"
#include "foundation/SxImageRgbaBytes.h"

#include <memory>

void HostDocument::selectRectangle(const Rect& bounds)
{
    // Rebuilding the mask from zero makes a second rectangle replace the first instead of joining
    // it. Right and bottom are exclusive, and bounds must lie inside the document.
    selection.assign((size_t) width * (size_t) height, 0);
    selectionBounds = bounds;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            selection[(size_t) y * (size_t) width + (size_t) x] = 255;
}

HostDocument makeGradientDocument(int16_t mode, int planes, int width, int height)
{
    HostDocument document;
    document.width = width;
    document.height = height;
    document.planes = planes;
    document.mode = mode;
    document.samples.resize((size_t) width * (size_t) height * (size_t) planes);
    const bool grey = mode == plugInModeGrayScale || mode == plugInModeGray16;
    const int full = document.sampleMax();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // One value per plane, so planes may be at most 5. In 8 bits with width 5, x = 2 gives
            // 2 * 255 / 4 = 127 and the last column reaches 255. jmax avoids a division by zero
            // for a single row or column.
            const int values[5] { x * full / juce::jmax(1, width - 1), y * full / juce::jmax(1, height - 1), full * 3 / 8, full, full };
            for (int plane = 0; plane < planes; ++plane)
                document.sample(x, y, plane) = (uint16_t) (grey && plane > 0 ? full : values[plane]);
        }
    return document;
}

HostDocument loadHostDocument(const juce::File& file, int planes)
{
    HostDocument document;
    std::unique_ptr<SxImageRgbaBytes, SxImageReleaser> image(loadImageFile(file));
    if (image == nullptr || image->width <= 0 || image->height <= 0 || planes < 3 || planes > 4)
        return document;
    document.width = image->width;
    document.height = image->height;
    document.planes = planes;
    document.mode = plugInModeRGBColor;
    document.samples.resize((size_t) document.width * (size_t) document.height * (size_t) planes);
    for (int y = 0; y < document.height; ++y)
        for (int x = 0; x < document.width; ++x)
        {
            // Stored alpha, red, green, blue.
            const uint8_t* pixel = image->data + ((size_t) y * (size_t) image->width + (size_t) x) * 4;
            // Alpha moves to the end, so asking for 3 planes simply drops it.
            const uint8_t values[4] { pixel[1], pixel[2], pixel[3], pixel[0] };
            for (int plane = 0; plane < planes; ++plane)
                document.sample(x, y, plane) = values[plane];
        }
    return document;
}
