/*
 * Creates, copies and rearranges 4-byte pixel buffers whose rows lie back to back without padding.
 * Allocation funnels through allocateZeroed into adoptBuffer, which releases the previous buffer
 * before it takes the new one together with its size. The ownsData flag then decides whether that
 * buffer is freed later. Whole-image work is split into row bands or block copies, while the turns
 * build a new image through one shared template. The partial copies first reduce their rectangles
 * to rows and columns present in both images, because the raw row pointers they use carry no
 * bounds check.
 */
#include "SxImageRgbaBytes.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include "SxAppDataFolder.h"
#include "SxImageAlphaByte.h"
#include "SxImageCopyRange.h"
#include "SxImageRegion.h"
#include "SxLargePages.h"
#include "SxRowBands.h"
#include "SxToolkitPixels.h"

// Construction, ownership, pixel access, whole-image operations, copies and turns.

static_assert(JUCE_LITTLE_ENDIAN, "PackedColor words are read straight from the pixel bytes");

std::atomic<int> SxImageRgbaBytes::imageCounter { 1 };

namespace
{
    constexpr size_t pixelBytes = 4;

    uint8_t* allocatePixels(size_t numBytes)
    {
        // A zero size gives null instead of a calloc(0) pointer, so an empty image can be
        // recognised by its null buffer.
        if (numBytes == 0)
            return nullptr;
        // The buffer must come from the malloc family because freePixels hands it to std::free.
        // calloc also supplies the zeroed pixels that allocateZeroed promises.
        auto* pixels = static_cast<uint8_t*>(std::calloc(numBytes, 1));
        if (pixels == nullptr)
            throw std::bad_alloc();
        adviseLargePages(pixels, numBytes);
        return pixels;
    }

    // A full-size picture is tens of megabytes, copied (and its fresh pages faulted in) several
    // times a render: in row bands, not on one core.
    void copyAllRows(uint8_t* destination, const uint8_t* source, int width, int height)
    {
        const size_t stride = (size_t) width * 4;
        sx::copyRowsInBands(destination, stride, source, stride, height, stride, width);
    }

    // Asserts in debug builds and clamps in release, so a width of -5 becomes 0 and the byte count
    // cannot wrap to a huge size_t.
    int nonNegative(int size) noexcept
    {
        jassert(size >= 0);
        return std::max(size, 0);
    }
}

//==============================================================================
juce::String SxImageRgbaBytes::takeNextName()
{
    // fetch_add returns the value before the increment, so the first name is "1". Relaxed order is
    // enough because the number has to be unique but orders no other memory. The uniqueness
    // matters since the name also forms the swap file name.
    return juce::String(imageCounter.fetch_add(1, std::memory_order_relaxed));
}

SxImageRgbaBytes::SxImageRgbaBytes() : name(takeNextName()) {}

SxImageRgbaBytes::SxImageRgbaBytes(int w, int h) : name(takeNextName())
{
    allocateZeroed(w, h);
}

// ownsData keeps its default of false, so freePixels leaves the caller's buffer alone. If
// adoptBuffer later replaces the pixels, the image owns the new buffer and the caller still has to
// free the old one.
SxImageRgbaBytes::SxImageRgbaBytes(int w, int h, uint8_t* pixels)
    : data(pixels), width(nonNegative(w)), height(nonNegative(h)), name(takeNextName())
{
}

// The name stays empty, which the destructor tests before it deletes a swap file. The sizes are
// taken as given, without the clamp of the public constructors.
SxImageRgbaBytes::SxImageRgbaBytes(uint8_t* pixels, int w, int h, UnnamedView) noexcept
    : data(pixels), width(w), height(h)
{
}

SxImageRgbaBytes::SxImageRgbaBytes(const juce::Image& image) : name(takeNextName())
{
    if (image.isNull())
        return;

    allocateZeroed(image.getWidth(), image.getHeight());
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    const auto format = image.getFormat();

    for (int y = 0; y < height; ++y)
    {
        uint8_t* out = getLinePointer(y);
        for (int x = 0; x < width; ++x, out += pixelBytes)
        {
            // The address is asked for per pixel because a toolkit bitmap may pad its rows or use
            // a pixel size other than 4 bytes. A format matched by none of the branches leaves the
            // zeros from allocateZeroed.
            const uint8_t* in = bitmap.getPixelPointer(x, y);
            if (format == juce::Image::ARGB)
                toolkitpixels::unpremultiplyBgra(in, out);
            else if (format == juce::Image::RGB)
                toolkitpixels::fromBgr(in, out);
            else if (format == juce::Image::SingleChannel)
                out[0] = 255, out[1] = out[2] = out[3] = in[0];
        }
    }
}

// The copy takes its own name and leaves swappedToDisk false, so destroying it does not delete the
// source's swap file. A source that has a size but no buffer yields a zeroed image of that size.
SxImageRgbaBytes::SxImageRgbaBytes(const SxImageRgbaBytes& other) : SxSmartPtr(other), name(takeNextName())
{
    allocateZeroed(other.width, other.height);
    if (data != nullptr && other.data != nullptr)
        copyAllRows(data, other.data, width, height);
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    freePixels();
    if (swappedToDisk && name.isNotEmpty())
        SxAppDataFolder::getFile(getSwapFileName()).deleteFile();
}

SxImageRgbaBytes* SxImageRgbaBytes::clone() const
{
    return new SxImageRgbaBytes(*this);
}

void SxImageRgbaBytes::allocateZeroed(int newWidth, int newHeight)
{
    // Both sizes are clamped before the multiplication, which runs in size_t: 30000 × 30000 pixels
    // need 3,600,000,000 bytes, more than an int holds. The new buffer is allocated before
    // adoptBuffer frees the old one, so a thrown bad_alloc leaves the image as it was.
    newWidth = nonNegative(newWidth);
    newHeight = nonNegative(newHeight);
    adoptBuffer(allocatePixels((size_t) newWidth * (size_t) newHeight * pixelBytes), newWidth, newHeight);
}

// Clears the pointer even for a foreign buffer, but keeps width, height and ownsData. Code that
// runs afterwards therefore has to test data, not the size, to know whether pixels exist.
void SxImageRgbaBytes::freePixels() noexcept
{
    if (ownsData)
        std::free(data);
    data = nullptr;
}

void SxImageRgbaBytes::adoptBuffer(uint8_t* newData, int newWidth, int newHeight) noexcept
{
    freePixels();
    data = newData;
    width = newWidth;
    height = newHeight;
    ownsData = true;
}

void SxImageRgbaBytes::adoptDecoded(const void* pixels, int newWidth, int newHeight)
{
    // The old buffer may be freed here, before the copy, so the decoded pixels must not lie inside
    // this image's own buffer.
    allocateZeroed(newWidth, newHeight);
    if (data != nullptr)
        copyAllRows(data, static_cast<const uint8_t*>(pixels), width, height);
}

//==============================================================================
PackedColor SxImageRgbaBytes::getPixel(int x, int y) const noexcept
{
    // readPixel leaves its output untouched outside the image, so this start value is what such a
    // position returns.
    PackedColor colour = 0;
    readPixel(colour, x, y);
    return colour;
}

void SxImageRgbaBytes::readPixel(PackedColor& out, int x, int y) const noexcept
{
    if (contains(x, y))
        std::memcpy(&out, getLinePointer(y) + (size_t) x * pixelBytes, pixelBytes);
}

void SxImageRgbaBytes::setPixel(PackedColor colour, int x, int y) noexcept
{
    jassert(contains(x, y));
    // memcpy moves the word without alignment or aliasing demands. On a little-endian machine
    // alpha, the first byte, is the lowest byte of the word: opaque red is stored as 255, 255, 0,
    // 0 and reads as 0x0000FFFF.
    std::memcpy(getLinePointer(y) + (size_t) x * pixelBytes, &colour, pixelBytes);
}

void SxImageRgbaBytes::clear() noexcept
{
    if (data == nullptr)
        return;
    // The end row is exclusive, and since rows have no gaps one memset covers a whole band. Bands
    // share no row, so they can run independently.
    sx::forEachRowBandOf(height, width, [this](int first, int end) {
        std::memset(getLinePointer(first), 0, (size_t) (end - first) * (size_t) getLineStride());
    });
}

void SxImageRgbaBytes::fill(PackedColor colour) noexcept
{
    if (data == nullptr)
        return;
    sx::forEachRowBandOf(height, width, [this, colour](int first, int end) {
        uint8_t* pixel = getLinePointer(first);
        const size_t count = (size_t) (end - first) * (size_t) width;
        for (size_t i = 0; i < count; ++i, pixel += pixelBytes)
            std::memcpy(pixel, &colour, pixelBytes);
    });
}

void SxImageRgbaBytes::fillRect(SxRectF& rect, PackedColor colour) noexcept
{
    // Clipping changes the caller's rectangle. The span derived from it is inclusive on all four
    // sides, hence the <= loops, and it must lie inside the image because setPixel does not check
    // in release builds.
    rect.clipTo(SxRectF::ofImage(width, height));
    const auto span = spanInImage(rect, width, height);

    for (int y = span.top; y <= span.bottom; ++y)
        for (int x = span.left; x <= span.right; ++x)
            setPixel(colour, x, y);
}

void SxImageRgbaBytes::invert() noexcept
{
    if (data == nullptr)
        return;
    sx::forEachRowBandOf(height, width, [this](int first, int end) {
        // For the last band this points one past the buffer, which is valid as a limit but must
        // not be read. The channel loop starts at 1 to leave alpha alone; a value of 10 becomes
        // 245, and a second call restores it.
        uint8_t* const endByte = getLinePointer(end);
        for (uint8_t* pixel = getLinePointer(first); pixel < endByte; pixel += pixelBytes)
            for (size_t c = 1; c < pixelBytes; ++c)
                pixel[c] = (uint8_t) (255 - pixel[c]);
    });
}

void SxImageRgbaBytes::flip(bool horizontal) noexcept
{
    if (data == nullptr)
        return;

    if (horizontal)
    {
        for (int y = 0; y < height; ++y)
        {
            // Reversing whole 32-bit words mirrors the pixels while keeping the byte order inside
            // each one; reversing bytes would also turn alpha, red, green, blue around.
            auto* row = reinterpret_cast<uint32_t*>(getLinePointer(y));
            std::reverse(row, row + width);
        }
        return;
    }

    // Stops at half the height, since going further would swap the rows back. With 5 rows, 0 swaps
    // with 4 and 1 with 3, while row 2 stays in place.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(getLinePointer(y), getLinePointer(y) + getLineStride(), getLinePointer(height - 1 - y));
}

void SxImageRgbaBytes::convertArgbToRgba() noexcept
{
    const size_t numPixels = (size_t) width * (size_t) height;
    for (size_t i = 0; i < numPixels; ++i)
    {
        uint8_t* p = data + i * pixelBytes;
        // Alpha is saved first because the shift overwrites byte 0: 255, 10, 20, 30 becomes 10,
        // 20, 30, 255. Until convertRgbaToArgb is called, methods that expect alpha first, such as
        // invert, would treat red as alpha.
        const uint8_t alpha = p[0];
        p[0] = p[1], p[1] = p[2], p[2] = p[3], p[3] = alpha;
    }
}

void SxImageRgbaBytes::convertRgbaToArgb() noexcept
{
    const size_t numPixels = (size_t) width * (size_t) height;
    for (size_t i = 0; i < numPixels; ++i)
    {
        uint8_t* p = data + i * pixelBytes;
        // The mirror of the shift above: bytes move from the end towards the front, so each is
        // read before it is overwritten.
        const uint8_t alpha = p[3];
        p[3] = p[2], p[2] = p[1], p[1] = p[0], p[0] = alpha;
    }
}

//==============================================================================
namespace
{
    // A new image of the given size whose pixel at target(x, y) is the source's (x, y).
    template <typename Target>
    SxImageRgbaBytes* turned(const SxImageRgbaBytes& source, int newWidth, int newHeight, Target target)
    {
        // The target function must map each source pixel to its own place inside the new size,
        // because the write below is unchecked.
        auto* result = new SxImageRgbaBytes(newWidth, newHeight);
        for (int y = 0; y < source.height; ++y)
        {
            const uint8_t* in = source.getLinePointer(y);
            for (int x = 0; x < source.width; ++x, in += pixelBytes)
            {
                const auto [tx, ty] = target(x, y);
                std::memcpy(result->getLinePointer(ty) + (size_t) tx * pixelBytes, in, pixelBytes);
            }
        }
        return result;
    }
}

SxImageRgbaBytes* SxImageRgbaBytes::rotatedClockwise() const
{
    // Width and height trade places. In a 3 × 2 image the top-left pixel (0, 0) goes to (1, 0),
    // the top-right corner of the 2 × 3 result, and (2, 1) goes to (0, 2).
    return turned(*this, height, width, [this](int x, int y) { return std::pair { height - 1 - y, x }; });
}

SxImageRgbaBytes* SxImageRgbaBytes::rotatedCounterClockwise() const
{
    // In a 3 × 2 image the top-left pixel (0, 0) goes to (0, 2), the bottom-left corner of the 2 ×
    // 3 result.
    return turned(*this, height, width, [this](int x, int y) { return std::pair { y, width - 1 - x }; });
}

SxImageRgbaBytes* SxImageRgbaBytes::rotated180() const
{
    return turned(*this, width, height, [this](int x, int y) { return std::pair { width - 1 - x, height - 1 - y }; });
}

void SxImageRgbaBytes::copyPixelsFrom(const SxImageRgbaBytes& other) noexcept
{
    if (data == nullptr || other.data == nullptr || &other == this)
        return;

    if (width == other.width && height == other.height)
    {
        copyAllRows(data, other.data, width, height);
        return;
    }

    // Different sizes are aligned at the top-left corner. Copying an 80 × 60 image into a 100 × 50
    // one moves 50 rows of 320 bytes, and columns 80 to 99 keep their old pixels.
    const int rows = std::min(height, other.height);
    const size_t rowBytes = (size_t) std::min(width, other.width) * pixelBytes;
    for (int y = 0; y < rows; ++y)
        std::memcpy(getLinePointer(y), other.getLinePointer(y), rowBytes);
}

void SxImageRgbaBytes::copyPixelsInRowBandsFrom(const SxImageRgbaBytes& other)
{
    // Null buffers, self-copies and unequal sizes go to copyPixelsFrom, so one shared stride is
    // valid for both images below.
    if (width != other.width || height != other.height || data == nullptr || other.data == nullptr || &other == this)
        return copyPixelsFrom(other);
    const size_t stride = (size_t) getLineStride();
    sx::copyRowsInBands(data, stride, other.data, stride, height, stride, width);
}

void SxImageRgbaBytes::copyFromAlphaImage(const SxImageAlphaByte& mask) noexcept
{
    // Pixels beyond the mask's extent keep their old values.
    const int rows = std::min(height, mask.height), columns = std::min(width, mask.width);
    for (int y = 0; y < rows; ++y)
    {
        uint8_t* out = getLinePointer(y);
        const uint8_t* in = mask.getLinePointer(y);
        for (int x = 0; x < columns; ++x, out += pixelBytes)
            out[0] = 255, out[1] = out[2] = out[3] = in[x];
    }
}

void SxImageRgbaBytes::copyRegion(const SxImageRgbaBytes& src, const SxRectF& srcRect, const PathPoint& destPoint) noexcept
{
    if (data == nullptr || src.data == nullptr)
        return;

    // The range holds an inclusive destination rectangle and the offset from source to
    // destination, so the source position is the destination minus the offset.
    const auto range = copyRangeFor(src.width, src.height, srcRect, destPoint.x, destPoint.y, width, height);
    if (range.isEmpty())
        return;

    const auto& d = range.destination;
    const bool wholeImage = src.width == width && src.height == height && d.left == 0 && d.top == 0
                         && d.right == width - 1 && d.bottom == height - 1 && destPoint.x == 0.0f && destPoint.y == 0.0f;
    if (wholeImage)
    {
        if (&src != this)
            copyAllRows(data, src.data, width, height);
        return;
    }

    // Copying within one image: rows run against the shift so that no row is read after
    // it was overwritten.
    const size_t rowBytes = (size_t) d.getWidth() * pixelBytes;
    // With offsetY 2 and destination rows 2 to 5, row 5 is filled from 3, then 4 from 2, 3 from 1
    // and 2 from 0. Top-down order would overwrite row 2 before row 4 reads it. A purely sideways
    // shift overlaps within a row, which memmove handles.
    const bool upward = &src == this && range.offsetY > 0;
    for (int i = 0; i <= d.bottom - d.top; ++i)
    {
        const int row = upward ? d.bottom - i : d.top + i;
        std::memmove(getLinePointer(row) + (size_t) d.left * pixelBytes,
                     src.getLinePointer(row - range.offsetY) + (size_t) (d.left - range.offsetX) * pixelBytes, rowBytes);
    }
}

void blitPixelRect(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept
{
    const int srcLeft = truncToInt(srcRect.left), dstLeft = truncToInt(dstRect.left);
    // The right edge is inclusive, hence the + 1: left 2 and right 5 make 4 columns.
    const int count = truncToInt(srcRect.right - srcRect.left + 1.0f);

    // The caller guarantees both rectangles lie inside their images; whatever does not is skipped.
    jassert(regionLiesInside(srcRect, src.width, src.height));
    // Columns count from the rectangles' left edges, so one range serves both images. With srcLeft
    // -2 and dstLeft 3 the first usable column is 2, which reads source column 0 and writes
    // destination column 5.
    const int firstColumn = std::max({ 0, -srcLeft, -dstLeft });
    const int lastColumn = std::min({ count, src.width - srcLeft, dst.width - dstLeft }); // exclusive
    jassert(firstColumn == 0 && lastColumn == count);
    if (lastColumn <= firstColumn || src.data == nullptr || dst.data == nullptr)
        return;

    const size_t rowBytes = (size_t) (lastColumn - firstColumn) * pixelBytes;
    for (int row = std::max(truncToInt(srcRect.top), 0); (float) row <= srcRect.bottom && row < src.height; ++row)
    {
        // Keeps the row's distance from the top of the source rectangle: with source top 10 and
        // destination top 4, row 12 lands on row 6.
        const int dstRow = truncToInt((float) row - srcRect.top + dstRect.top);
        jassert(dstRow >= 0 && dstRow < dst.height);
        // Skips the row instead of ending the loop, because rows above the destination can be
        // followed by rows inside it.
        if (dstRow < 0 || dstRow >= dst.height)
            continue;

        std::memmove(dst.getLinePointer(dstRow) + (size_t) (dstLeft + firstColumn) * pixelBytes,
                     src.getLinePointer(row) + (size_t) (srcLeft + firstColumn) * pixelBytes, rowBytes);
    }
}
