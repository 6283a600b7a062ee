#pragma once
#include <atomic>
#include <cstdint>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxSmartPtr.h"

class SxImageAlphaByte;
class SxPropertySet;

// 8-bit colour image with straight (never premultiplied) alpha. Pixels are 4 bytes in memory
// order alpha, red, green, blue (one PackedColor each), rows of exactly width·4 bytes, top row
// first. An empty image is 0 × 0 with a null buffer.
//
// Regions are inclusive SxRectF values; a null region means the whole image. Operations that
// do not clip by contract still never touch pixels outside the images involved: they assert in
// debug builds and skip what lies outside.
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The image frees data when destroyed or when a resize replaces it.
    bool ownsData = false;
    // The pixels have been written to the swap file name + ".tmp" in the application-data folder.
    bool swappedToDisk = false;
    // The decimal text of the process-wide image counter when the image was made.
    juce::String name;

    //==============================================================================
    // Empty: no buffer.
    SxImageRgbaBytes();
    // Owned buffer, all zero (transparent black).
    SxImageRgbaBytes(int width, int height);
    // Wraps the caller's buffer of width·height·4 bytes; the caller keeps it alive and frees it.
    SxImageRgbaBytes(int width, int height, uint8_t* pixels);
    // Owned copy of a toolkit image: RGB gets alpha 255, premultiplied ARGB is un-premultiplied,
    // single channel becomes opaque grey, any other format stays zero.
    explicit SxImageRgbaBytes(const juce::Image& image);
    // Owned copy of the size and pixels.
    SxImageRgbaBytes(const SxImageRgbaBytes& other);
    SxImageRgbaBytes& operator=(const SxImageRgbaBytes&) = delete;
    // Frees an owned buffer and deletes the swap file while swappedToDisk is set.
    ~SxImageRgbaBytes() override;

    // A new image (one reference, held by the caller) with an owned copy of the pixels.
    SxImageRgbaBytes* clone() const;

    bool isEmpty() const noexcept { return data == nullptr; }
    bool contains(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t getNumBytes() const noexcept { return (size_t) width * (size_t) height * 4; }

    //==============================================================================
    // Persistence in a property set: raw bytes under name + "_data" with the sizes under
    // "_width" and "_height" (uncompressed), or the compressed body alone under "_data".
    // Nothing is stored for an image too large for the 16-bit stored sizes.
    virtual void saveToPropertySet(SxPropertySet& set, const juce::String& name, bool uncompressed) const;
    // A new image with one reference, or null when compressed data is missing or empty.
    // Unusable data gives an empty image.
    static SxImageRgbaBytes* loadFromPropertySet(const SxPropertySet& set, const juce::String& name, bool uncompressed);

    // Application-data file (int16 width, int16 height, raw pixels) in the application-data
    // folder, written through a temporary file. False when any write fails or the size cannot
    // be stored.
    bool saveToAppDataFile(const juce::String& fileName) const;
    // Replaces the pixels by the file's; false for a missing file, invalid sizes or no pixel
    // bytes (the image is then left without a buffer). Deletes the file after a successful
    // read when asked.
    bool loadFromAppDataFile(const juce::String& fileName, bool deleteAfter);
    static void deleteAppDataImageFile(const juce::String& fileName);

    // Writes the pixels to the swap file name + ".tmp" and optionally frees them.
    bool swapToDisk(bool force, bool freePixels);
    // Reads the swap file back into a new owned buffer; only when swapped and without a buffer.
    bool swapIn(bool deleteFile);

    //==============================================================================
    // Pixel access.
    PackedColor getPixel(int x, int y) const noexcept; // all zero outside the image
    void readPixel(PackedColor& out, int x, int y) const noexcept; // out unchanged outside
    void setPixel(PackedColor colour, int x, int y) noexcept; // asserts inside, no check in release
    uint8_t* getLinePointer(int y) const noexcept { return data + (size_t) y * (size_t) width * 4; }
    int getLineStride() const noexcept { return width * 4; }
    juce::Rectangle<float> getBounds() const noexcept { return { 0.0f, 0.0f, (float) width, (float) height }; }

    // Whole-image operations.
    void clear() noexcept;
    void fill(PackedColor colour) noexcept;
    // The rectangle is clipped in place to the image first (an empty one becomes the whole image).
    void fillRect(SxRectF& rect, PackedColor colour) noexcept;
    // Red, green and blue become 255 − value.
    void invert() noexcept;
    // true: mirror left to right; false: top to bottom.
    void flip(bool horizontal) noexcept;
    // Pixels from alpha, red, green, blue to red, green, blue, alpha (before GPU upload), and back.
    void convertArgbToRgba() noexcept;
    void convertRgbaToArgb() noexcept;

    //==============================================================================
    // Copying and turning. The turns return a new image with one reference.
    SxImageRgbaBytes* rotatedClockwise() const;
    SxImageRgbaBytes* rotatedCounterClockwise() const;
    SxImageRgbaBytes* rotated180() const;
    // Equal sizes: one block copy; otherwise the pixels inside both images.
    void copyPixelsFrom(const SxImageRgbaBytes& other) noexcept;
    // The same, equal sizes copied in row bands on all cores: for whole pictures a render keeps
    // and restores (megabytes every time), not for a caller that holds a lock the pool's tasks
    // may wait on.
    void copyPixelsInRowBandsFrom(const SxImageRgbaBytes& other);
    // Opaque grey from the mask, for every pixel inside both images.
    void copyFromAlphaImage(const SxImageAlphaByte& mask) noexcept;
    // Unscaled copy of a source rectangle to a destination point, clipped to both images.
    void copyRegion(const SxImageRgbaBytes& src, const SxRectF& srcRect, const PathPoint& destPoint) noexcept;

    //==============================================================================
    // Resampling.
    // Scaled copy of a source rectangle into a destination rectangle, clipped to this image.
    void drawImage(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect, int quality) noexcept;
    // The image sampled at a float position clamped into the image; zero for an empty image.
    PackedColor getInterpolatedPixel(float x, float y, int quality) const noexcept;
    // Replaces the pixels by the old picture scaled to the new size.
    void resize(int newWidth, int newHeight, int quality);
    // Replaces the image by one of the target's size, covered by the old picture at its aspect
    // ratio, centred, edges cut.
    void resizeToFill(const SxRectF& target, int quality);

    //==============================================================================
    // Compositing and mixing through masks (masks have this image's size unless stated).
    // Mask pixel (i, j) acts on pixel (x + i, y + j); the region is in mask coordinates.
    void compositeColorThroughMaskAt(PackedColor colour, const SxImageAlphaByte& mask, int x, int y,
                                     const SxRectF* region = nullptr) noexcept;
    void compositeColorThroughInverseMask(PackedColor colour, const SxImageAlphaByte& mask) noexcept;
    // This image put over a background colour, in place.
    void flattenOntoColor(PackedColor colour) noexcept;
    // alpha = trunc(m / 255 · alpha).
    void multiplyAlphaByMask(const SxImageAlphaByte& mask) noexcept;
    // alpha = trunc(otherAlpha / 255 · alpha); the region is clipped to this image.
    void multiplyAlphaByImage(const SxImageRgbaBytes& other, const SxRectF* region = nullptr) noexcept;
    // Each byte mixed toward the other image's by the amount; the region (default the other
    // image's extent) is clipped to both images.
    void mixWith(const SxImageRgbaBytes& other, float amount, const SxRectF* region = nullptr) noexcept;
    void mixWithColor(PackedColor colour, float amount) noexcept;
    // mixWith at the amount m / 255 · amount per pixel.
    void mixWithThroughMask(const SxImageRgbaBytes& other, const SxImageAlphaByte& mask, float amount) noexcept;
    // alpha = trunc((1 − amount) · alpha + amount · 255).
    void raiseAlpha(float amount) noexcept;

    // A filled and outlined (optionally rounded) rectangle drawn by the toolkit.
    void drawRectangle(const SxRectF& rect, PackedColor fillColour, PackedColor outlineColour, float cornerSize,
                       float lineThickness);

    //==============================================================================
    // Kept for the image library.
    bool isEqualTo(const SxImageRgbaBytes& other) const noexcept;
    void premultiplyInPlace() noexcept;
    void unpremultiplyInPlace() noexcept;
    // As unpremultiplyInPlace, with red and blue also exchanged.
    void unpremultiplyReversed() noexcept;
    // Bounds of the pixels whose alpha is above the threshold; none gives {width, height, 0, 0}.
    SxRectF getAlphaBoundsAbove(int threshold) const noexcept;
    // atan2 of the normalised (green − alpha, red − blue) of the pixel; zero outside.
    float getDirectionAngle(float x, float y) const noexcept;
    // Byte `channel` (0 alpha, 1 red, 2 green, 3 blue) to or from a mask of the same size.
    void copyChannelToAlphaImage(SxImageAlphaByte& mask, int channel) const noexcept;
    void copyChannelFromAlphaImage(const SxImageAlphaByte& mask, int channel) noexcept;
    void clearRect(const SxRectF& rect) noexcept;
    // One-pixel line, clipped to the image.
    void drawLine(const PathPoint& p0, const PathPoint& p1, PackedColor colour) noexcept;
    void drawCircleOutline(const PathPoint& centre, float radius, PackedColor colour) noexcept;
    void fillCircle(const PathPoint& centre, float radius, PackedColor colour) noexcept;
    // Resize (quality 4) to the largest size of this aspect ratio that fits, never enlarging.
    void resizeToFit(const SxRectF& rect);
    void shrinkToRect(const SxRectF& rect);
    // Un-premultiplies a rectangle (clipped to this image) of an ARGB toolkit image of this size.
    void copyFromJuceImageRect(const juce::Image& image, const SxRectF& rect);
    // A mask rectangle copied to a point, each byte written to all four bytes.
    void copyAlphaRegionAsGrey(const SxImageAlphaByte& mask, const SxRectF& srcRect, const PathPoint& destPoint) noexcept;
    // Every pixel = the texture sampled bilinearly at (x / scale, y / scale), wrapped.
    void tileTexture(const SxImageRgbaBytes& texture, float scale) noexcept;
    // The nine parts of a frame in the order top-left, top, top-right, left, centre, right,
    // bottom-left, bottom, bottom-right, scaled by the factor and drawn into the rectangle.
    void drawNinePartFrame(const SxImageRgbaBytes* const parts[9], float scale, const SxRectF& rect) noexcept;

    //==============================================================================
    // Toolkit adapters (defined with the toolkit image adapters).
    // Converts this buffer to premultiplied toolkit order in place and presents it without copying.
    void convertToJuceImageInPlace(juce::Image& out);
    // Writes a rectangle (clipped in place) into an existing ARGB toolkit image.
    void copyToJuceImage(juce::Image& target, SxRectF& rect, bool notify) const;

private:
    friend SxImageRgbaBytes* readImageFromStream(juce::InputStream&);

    // A view of a foreign buffer for internal drawing: takes no name from the counter.
    struct UnnamedView {};
    SxImageRgbaBytes(uint8_t* pixels, int width, int height, UnnamedView) noexcept;

    static juce::String takeNextName();
    void allocateZeroed(int newWidth, int newHeight);
    void freePixels() noexcept;
    // Takes a buffer from the malloc family (owned) and its size.
    void adoptBuffer(uint8_t* newData, int newWidth, int newHeight) noexcept;
    // An owned copy of decoded pixels of that size.
    void adoptDecoded(const void* pixels, int newWidth, int newHeight);
    juce::String getSwapFileName() const { return name + ".tmp"; }

    void drawNearest(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept;
    void drawBilinear(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept;
    void drawAreaAverage(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept;
    PackedColor sampleBilinear(float x, float y) const noexcept;
    PackedColor sampleBicubic(float x, float y) const noexcept;
    PackedColor sampleSmoothCurve(float x, float y) const noexcept;

    static std::atomic<int> imageCounter;
};

//==============================================================================
// No clipping by contract: rows int(srcRect.top) … srcRect.bottom, each one block copy of
// (srcRect.right − srcRect.left + 1) pixels to (int(dstRect.left), row − srcRect.top + dstRect.top).
void blitPixelRect(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept;

// Straight-alpha compositing of images of the same size.
void compositeImageOver(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxRectF* region = nullptr) noexcept;
// Opacity 0 … 1.
void compositeImageOverWithOpacity(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, float opacity,
                                   const SxRectF* region = nullptr) noexcept;
void compositeImageOverThroughMask(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxImageAlphaByte& mask,
                                   const SxRectF* region = nullptr) noexcept;
void compositeColorThroughMask(SxImageRgbaBytes& dst, PackedColor colour, const SxImageAlphaByte& mask,
                               const SxRectF* region = nullptr) noexcept;
// alpha = trunc((1 − amount) · alpha).
void fadeImage(SxImageRgbaBytes& image, float amount, const SxRectF* region = nullptr) noexcept;

// Kept for the image library.
// The source is premultiplied: its colour is weighted by 255 instead of its alpha.
void compositePremultipliedImageOver(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                                     const SxRectF* region = nullptr) noexcept;
// The region is clipped to the source image.
void compositeImageOverThroughMaskWithOpacity(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                                              const SxImageAlphaByte& mask, float opacity,
                                              const SxRectF* region = nullptr) noexcept;
void compositeImageOverThroughInverseMask(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                                          const SxImageAlphaByte& mask, const SxRectF* region = nullptr) noexcept;
// dst becomes the other image with the old dst over it at source alpha trunc(oldAlpha · opacity).
void compositeImageUnder(SxImageRgbaBytes& dst, const SxImageRgbaBytes& other, float opacity,
                         const SxRectF* region = nullptr) noexcept;

//==============================================================================
// The "IMAG" stream record. A new image (one reference) or null; see the codec for the rules.
SxImageRgbaBytes* readImageFromStream(juce::InputStream& stream);
// False when the image is too large for the record or a write fails.
bool writeImageToStream(const SxImageRgbaBytes& image, juce::OutputStream& stream);
