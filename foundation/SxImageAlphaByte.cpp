/*
 * Builds, converts, stores and turns one-byte-per-pixel images. Constructors and conversions size
 * the image through allocate, which hands a new zeroed buffer to takeBuffer; the quarter turns
 * fill a buffer of their own and hand it over the same way. takeBuffer frees the old buffer, so a
 * line pointer fetched before any of these calls is dead after it. Zeroing, equal-size copies, the
 * colour-to-grey conversion and fillRect split their rows into bands; the flips, turns, bounds
 * search and float conversion are plain loops. Rows have no padding, which lets several methods
 * treat the image as a single run of bytes.
 */
#include "SxImageAlphaByte.h"
#include <algorithm>
#include <cstring>
#include "SxImageCodec.h"
#include "SxImageRegion.h"
#include "SxLargePages.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"
#include "SxPropertySet.h"
#include "SxRowBands.h"

namespace
{
    // The grey value of a colour pixel stored as alpha, red, green, blue.
    inline uint8_t greyOfArgb(const uint8_t* pixel) noexcept
    {
        // The sum is formed in int, as it can reach 765, and the division truncates: 10, 20, 31
        // give 61 / 3 = 20.
        return (uint8_t) (((int) pixel[1] + (int) pixel[2] + (int) pixel[3]) / 3);
    }

    // Grey of one toolkit pixel by its format; premultiplied ARGB with alpha 0 reads as 0.
    inline uint8_t greyOfJucePixel(const uint8_t* p, juce::Image::PixelFormat format) noexcept
    {
        switch (format)
        {
            case juce::Image::SingleChannel: return p[0];
            case juce::Image::RGB: return (uint8_t) (((int) p[0] + (int) p[1] + (int) p[2]) / 3);
            case juce::Image::ARGB:
            {
                // The colours are averaged as stored, without dividing by alpha, so white at alpha
                // 128 reads as 128 and not 255.
                const auto* argb = reinterpret_cast<const juce::PixelARGB*>(p);
                if (argb->getAlpha() == 0)
                    return 0;
                return (uint8_t) (((int) argb->getRed() + (int) argb->getGreen() + (int) argb->getBlue()) / 3);
            }
            case juce::Image::UnknownFormat:
            default: return 0;
        }
    }

    // Widened before multiplying, so the product is not limited to the range of int. Both sides
    // must be non-negative.
    inline size_t pixelCount(int width, int height) noexcept { return (size_t) width * (size_t) height; }

    // Full-size masks are copied on the render road too: in row bands, as the colour images are.
    void copyAllRows(uint8_t* destination, const uint8_t* source, int width, int height)
    {
        sx::copyRowsInBands(destination, (size_t) width, source, (size_t) width, height, (size_t) width, width);
    }
}

//==============================================================================
SxImageAlphaByte::SxImageAlphaByte(int w, int h)
{
    allocate(w, h);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageRgbaBytes& image)
{
    copyFromRgbaImage(image);
}

SxImageAlphaByte::SxImageAlphaByte(const juce::Image& image)
{
    // An invalid image leaves the member defaults: a null buffer and 0 × 0.
    if (!image.isValid())
        return;

    allocate(image.getWidth(), image.getHeight());
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        uint8_t* out = getLinePointer(y);
        for (int x = 0; x < width; ++x)
            out[x] = greyOfJucePixel(bitmap.getPixelPointer(x, y), bitmap.pixelFormat);
    }
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageAlphaByte& other) : SxSmartPtr(other)
{
    // An empty source leaves data null here, and the copy is skipped.
    allocate(other.width, other.height);
    if (data != nullptr)
        copyAllRows(data, other.data, width, height);
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    delete[] data;
}

SxImageAlphaByte* SxImageAlphaByte::clone() const
{
    // Not virtual: a derived object is cloned as a plain SxImageAlphaByte.
    return new SxImageAlphaByte(*this);
}

// Old pixels are not kept, even when the size stays the same. If either side is 0 no buffer is
// made and takeBuffer sets both sides to 0, so 0 × 5 becomes 0 × 0.
void SxImageAlphaByte::allocate(int newWidth, int newHeight)
{
    jassert(newWidth >= 0 && newHeight >= 0);
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    const size_t count = pixelCount(newWidth, newHeight);
    // The new buffer is obtained before takeBuffer frees the old one, so a failed allocation
    // leaves the image as it was.
    takeBuffer(count > 0 ? new uint8_t[count] : nullptr, newWidth, newHeight);
    // Comes before the zeroing, which is the first write to the new buffer.
    adviseLargePages(data, count);
    // Zeroed in row bands: a full-size mask's fresh pages are faulted in on every core.
    if (data != nullptr)
        sx::forEachRowBandOf(height, width, [this](int first, int end) {
            // A band is a run of whole unpadded rows, so one memset covers it; end is exclusive.
            std::memset(getLinePointer(first), 0, pixelCount(width, end - first));
        });
}

// Takes ownership of newData, which must come from new uint8_t[] and must not be the current
// buffer, since that is deleted first.
void SxImageAlphaByte::takeBuffer(uint8_t* newData, int newWidth, int newHeight) noexcept
{
    delete[] data;
    data = newData;
    width = newData != nullptr ? newWidth : 0;
    height = newData != nullptr ? newHeight : 0;
}

void SxImageAlphaByte::copyFromRgbaImage(const SxImageRgbaBytes& image)
{
    allocate(image.width, image.height);
    // A colour image with a size but no buffer leaves this mask at that size, all zero.
    if (data == nullptr || image.data == nullptr)
        return;

    // Each grey byte reads only its own pixel: the rows run in bands.
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* src = image.getLinePointer(y);
            uint8_t* out = getLinePointer(y);
            for (int x = 0; x < width; ++x, src += 4)
                out[x] = greyOfArgb(src);
        }
    });
}

//==============================================================================
namespace
{
    // A size stored as a float value: its integer part when it is a size a buffer may take, else 0.
    int storedSize(double value) noexcept
    {
        // Tested as double before the cast, because converting an out-of-range value to int is
        // undefined. NaN fails both comparisons and gives 0; 640.9 gives 640.
        return value >= 1.0 && value < (double) SxImageCodec::maxStoredSize + 1.0 ? (int) value : 0;
    }
}

void SxImageAlphaByte::saveToPropertySet(SxPropertySet& set, const juce::String& name, bool uncompressed) const
{
    // Sizes beyond 16 bits would come back as other numbers: refuse rather than store them.
    if (!SxImageCodec::canStoreSize(width, height))
    {
        // Nothing has been written yet, so entries already stored under this name stay as they
        // were.
        jassertfalse;
        juce::Logger::writeToLog("Mask \"" + name + "\" not saved: " + juce::String(width) + " x "
                                 + juce::String(height) + " exceeds the storable size");
        return;
    }

    if (uncompressed)
    {
        // Whole numbers of up to 16 bits are exact as float, so the sizes survive the round trip.
        set.setFloatValue(name + "_width", (float) width);
        set.setFloatValue(name + "_height", (float) height);
        set.setStringValue(name + "_data", SxImageCodec::toMemoryBlockText(data, pixelCount(width, height)));
        return;
    }

    // No size keys are written: the decoder gets the size from the text itself.
    set.setStringValue(name + "_data", SxImageCodec::encodeCompressedText(data, width, height, 1));
}

// The flag must match the one used for saving, as the two forms are decoded differently. The
// caller owns the returned image.
SxImageAlphaByte* SxImageAlphaByte::loadFromPropertySet(const SxPropertySet& set, const juce::String& name, bool uncompressed)
{
    const juce::String text = set.getValue(name + "_data", {});

    // Sizes from the set are checked before they size the buffer, and the text must hold
    // every pixel.
    const SxImageCodec::DecodedImage decoded =
        uncompressed ? SxImageCodec::decodeRawText(text, storedSize(set.getDoubleValue(name + "_width", 0.0)),
                                                   storedSize(set.getDoubleValue(name + "_height", 0.0)), 1)
                     : SxImageCodec::decodeCompressedText(text, 1);
    // Null comes back only for a compressed load without data. A raw load without data, and
    // damaged data in either form, give an empty image, so callers must test for both null and
    // isEmpty.
    if (decoded.status == SxImageCodec::DecodedImage::Status::noData)
        return uncompressed ? new SxImageAlphaByte() : nullptr;
    if (!decoded.isOk())
        return new SxImageAlphaByte(); // zero sizes, or data too damaged to use

    auto* image = new SxImageAlphaByte(decoded.width, decoded.height);
    std::memcpy(image->data, decoded.pixels.getData(), pixelCount(decoded.width, decoded.height));
    return image;
}

//==============================================================================
void SxImageAlphaByte::copyPixelsFrom(const SxImageAlphaByte& src)
{
    if (data == nullptr || src.data == nullptr)
        return;

    if (src.width == width && src.height == height)
    {
        copyAllRows(data, src.data, width, height);
        return;
    }

    // Both images are aligned at the top left, and pixels outside the shared part keep their
    // values: a 6 × 2 source changes the first two rows of a 4 × 3 mask and leaves the third.
    const int rows = std::min(height, src.height);
    const size_t rowBytes = (size_t) std::min(width, src.width);
    for (int y = 0; y < rows; ++y)
        std::memcpy(getLinePointer(y), src.getLinePointer(y), rowBytes);
}

void SxImageAlphaByte::flip(bool horizontal)
{
    if (data == nullptr)
        return;

    if (horizontal)
    {
        for (int y = 0; y < height; ++y)
            std::reverse(getLinePointer(y), getLinePointer(y) + width);
        return;
    }

    // Stops when the rows meet, so an odd height keeps its middle row: with 5 rows, 0 swaps with 4
    // and 1 with 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(getLinePointer(top), getLinePointer(top) + width, getLinePointer(bottom));
}

namespace
{
    // Builds the turned picture in a new buffer: pixel (x, y) goes to target(x, y) of a
    // turned image of turnedWidth columns.
    template <typename Target>
    uint8_t* turnedCopy(const SxImageAlphaByte& image, int turnedWidth, Target target)
    {
        // Not zeroed, so target must map the pixels one to one onto the turned image, or bytes
        // stay undefined. The caller owns the result.
        auto* turned = new uint8_t[pixelCount(image.width, image.height)];
        for (int y = 0; y < image.height; ++y)
        {
            const uint8_t* row = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x)
            {
                const auto [tx, ty] = target(x, y);
                turned[(size_t) ty * (size_t) turnedWidth + (size_t) tx] = row[x];
            }
        }
        return turned;
    }
}

void SxImageAlphaByte::rotateClockwise()
{
    if (data == nullptr)
        return;
    const int w = width, h = height;
    // The turned copy is finished before takeBuffer deletes the pixels it reads. In a 3 × 2 image,
    // (0, 0) goes to (1, 0), the top right of the 2 × 3 result.
    takeBuffer(turnedCopy(*this, h, [h](int x, int y) { return std::pair { h - 1 - y, x }; }), h, w);
}

void SxImageAlphaByte::rotateCounterClockwise()
{
    if (data == nullptr)
        return;
    const int w = width, h = height;
    // In a 3 × 2 image, (0, 0) goes to (0, 2), the bottom left of the 2 × 3 result.
    takeBuffer(turnedCopy(*this, h, [w](int x, int y) { return std::pair { y, w - 1 - x }; }), h, w);
}

void SxImageAlphaByte::rotate180()
{
    // A half turn is the reversed byte sequence.
    if (data != nullptr)
        std::reverse(data, data + pixelCount(width, height));
}

//==============================================================================
void SxImageAlphaByte::fillRect(const SxRectF& rect, uint8_t value)
{
    jassert(regionLiesInside(rect, width, height));
    const PixelSpan span = spanInImage(rect, width, height);
    if (span.isEmpty())
        return;

    // The span is inclusive, hence + 1, and bands count from 0, hence span.top is added back: rows
    // 10 to 12 make 3 rows, and band 0 to 3 fills y = 10, 11, 12.
    sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int first, int end) {
        for (int y = span.top + first; y < span.top + end; ++y)
            std::memset(getLinePointer(y) + span.left, value, (size_t) span.getWidth());
    });
}

SxRectF SxImageAlphaByte::getBoundsAbove(int threshold) const
{
    // Starts inside out, so the first pixel found sets all four bounds.
    int left = width, top = height, right = -1, bottom = -1;

    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = getLinePointer(y);
        for (int x = 0; x < width; ++x)
        {
            if (row[x] <= threshold)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            // Rows are visited downwards, so the latest hit is the lowest and needs no max.
            bottom = y;
        }
    }

    // For a non-empty image left then exceeds right, which no real hit produces; an empty image
    // returns all zeros.
    if (right < 0)
        return { (float) width, (float) height, 0.0f, 0.0f };
    return { (float) left, (float) top, (float) right, (float) bottom };
}

void SxImageAlphaByte::copyFromFloatImage(const float* values)
{
    if (data == nullptr || values == nullptr)
        return;

    // The caller must supply this many floats, row after row without gaps; the length cannot be
    // checked here.
    const size_t count = pixelCount(width, height);
    for (size_t i = 0; i < count; ++i)
    {
        const float v = values[i] * 255.0f;
        // Limited before the cast, so 2.0 gives 255. Fractions are cut, not rounded: 0.5 gives
        // 127.5 and is stored as 127.
        data[i] = v > 0.0f ? (uint8_t) std::min(v, 255.0f) : 0; // NaN reads as 0
    }
}
