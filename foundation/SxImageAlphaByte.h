#pragma once
#include <cstdint>
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxSmartPtr.h"

namespace juce
{
    class Image;
    class String;
}
class SxImageRgbaBytes;
class SxPropertySet;

// 8-bit single-channel image: the masks, selections and grey images of the system.
// One byte per pixel, rows of exactly `width` bytes, top row first. The image always
// owns its buffer; an empty image is 0 × 0 with a null buffer.
class SxImageAlphaByte : public SxSmartPtr
{
public:
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    SxImageAlphaByte() noexcept = default;
    // All bytes 0.
    SxImageAlphaByte(int width, int height);
    // Grey (red + green + blue) / 3 of every pixel.
    explicit SxImageAlphaByte(const SxImageRgbaBytes& image);
    // Grey of a toolkit image: RGB and premultiplied ARGB give (R + G + B) / 3 of the stored
    // bytes (0 where alpha is 0), a single-channel image is copied.
    explicit SxImageAlphaByte(const juce::Image& image);
    SxImageAlphaByte(const SxImageAlphaByte& other);
    SxImageAlphaByte& operator=(const SxImageAlphaByte&) = delete;
    ~SxImageAlphaByte() override;

    // A new image (one reference, held by the caller) with the same size and bytes.
    SxImageAlphaByte* clone() const;
    // Takes the colour image's size and fills every byte with its grey (red + green + blue) / 3.
    void copyFromRgbaImage(const SxImageRgbaBytes& image);

    // Stores the image under `name` in the set: raw bytes with "_width"/"_height" keys, or
    // the compressed body alone.
    virtual void saveToPropertySet(SxPropertySet& set, const juce::String& name, bool uncompressed) const;
    // A new image with one reference, or null when the data is missing or unusable.
    static SxImageAlphaByte* loadFromPropertySet(const SxPropertySet& set, const juce::String& name, bool uncompressed);

    bool isEmpty() const noexcept { return data == nullptr; }
    uint8_t* getLinePointer(int y) const noexcept { return data + (size_t) y * (size_t) width; }
    bool contains(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < width && y < height; }

    // Scaled copy of a source rectangle into a destination rectangle, mapped end point to end
    // point. Both rectangles are truncated toward zero in place first.
    void drawImage(const SxImageAlphaByte& src, SxRectF& srcRect, SxRectF& dstRect, int quality);
    // Unscaled copy clipped to both images; the source rectangle is truncated in place first.
    void copyRegion(const SxImageAlphaByte& src, SxRectF& srcRect, const PathPoint& destPoint);
    // Equal sizes: the whole buffer; otherwise the pixels inside both images.
    void copyPixelsFrom(const SxImageAlphaByte& src);
    // true: mirror left to right; false: top to bottom.
    void flip(bool horizontal);
    // The image sampled at a float position inside it.
    uint8_t getInterpolatedPixel(float x, float y, int quality) const;
    // Replaces the bytes by the old picture scaled to the new size.
    void resize(int newWidth, int newHeight, int quality);
    // Sets the bytes of an inclusive rectangle that lies inside the image.
    void fillRect(const SxRectF& rect, uint8_t value);
    // Inclusive bounds of the pixels above the threshold; none gives {width, height, 0, 0}.
    SxRectF getBoundsAbove(int threshold) const;
    // Moves this mask towards the other by the amount 0 … 1: with c = int(amount · 256),
    // v = ((256 − c) · v + c · o + 127) >> 8, over the extent the two masks share.
    void mixWith(const SxImageAlphaByte& other, float amount) noexcept;
    // v = 255 − v inside the region (whole image when null), clipped to the image.
    void invert(const SxRectF* region = nullptr);
    // A filled and outlined (optionally rounded) rectangle in two grey levels, drawn by the toolkit.
    void drawRectangle(const SxRectF& rect, uint8_t fillLevel, uint8_t outlineLevel, float cornerSize, float lineThickness);
    // The mask as an opaque grey ARGB toolkit image (a null image when the mask is empty).
    void toJuceImage(juce::Image& out) const;

    // Bytes = value · 255 clamped to 0 … 255, from one float per pixel of this image's size.
    void copyFromFloatImage(const float* values);
    // Quarter and half turns in place.
    void rotateClockwise();
    void rotate180();
    void rotateCounterClockwise();
    // One-pixel line of one value, clipped to the image.
    void drawLine(const PathPoint& p0, const PathPoint& p1, uint8_t value);
    // A line of the given thickness whose value falls off over the last pixel of each side.
    void drawAntialiasedLine(const PathPoint& p0, const PathPoint& p1, uint8_t value, float thickness);

private:
    void allocate(int newWidth, int newHeight);
    void takeBuffer(uint8_t* newData, int newWidth, int newHeight) noexcept;
    uint8_t byteAtOrZero(int x, int y) const noexcept { return contains(x, y) ? data[(size_t) y * (size_t) width + (size_t) x] : 0; }
    uint8_t sampleBilinear(float x, float y) const noexcept;
    uint8_t sampleBicubic(float x, float y) const noexcept;
};

// v = trunc((1 − amount) · v) inside the region (whole mask when null), clipped to the mask.
void fadeAlphaImage(SxImageAlphaByte& mask, float amount, const SxRectF* region = nullptr);
// d = d + (255 − d) · s / 255 inside the region; the images have the same size.
void screenAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxRectF* region = nullptr);
// d = trunc(s / 255 · d) inside the region; the images have the same size.
void multiplyAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxRectF* region = nullptr);
// A rectangle of a colour image drawn scaled into a rectangle of a mask as grey (R + G + B) / 3.
void drawImageAsGrey(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect, int quality);
// The same with the colour image's alpha (a border's shape) in place of its grey.
void drawImageAsAlpha(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect, int quality);
// Fills the whole destination with the texture repeated at the scale, shifted by the
// offset's left and top.
void tileTextureIntoAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& texture, float scale, const SxRectF& offset);
// Fills the whole destination with a relief texture (SxReliefTextureDensity.h) repeated at the
// size a texture of the usual density would have at that scale: reduced by area averaging, so
// its fine threads and ridges average instead of aliasing, and never enlarged.
void tileReliefTextureIntoAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& texture, float scale);
