/*
 * Turns straight A, R, G, B images and alpha masks into JUCE images. createJuceImage makes a
 * premultiplied copy, convertToJuceImageInPlace rewrites the image's own bytes and wraps them, and
 * copyToJuceImage refreshes a rectangle of an existing image; a mask becomes an opaque grey
 * picture. Both pixel data classes remember their source by address and use it again in clone(),
 * so the source must outlive them. They give JUCE's software renderer access to their pixels
 * through pointBitmapAt.
 */
#include "SxImageAdapters.h"
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxToolkitPixels.h"

namespace
{
    void pointBitmapAt(juce::Image::BitmapData& bitmap, uint8_t* base, const juce::ImagePixelData& image,
                       int pixelStride, int lineStride, int x, int y) noexcept
    {
        const size_t offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = base + offset;
        // The size is what remains from the requested pixel to the buffer's end: for 10 × 10
        // pixels at (2, 1) the offset is 48, leaving 400 − 48 = 352 bytes.
        bitmap.size = (size_t) lineStride * (size_t) image.height - offset;
        bitmap.pixelFormat = image.pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
    }

    // Toolkit order for the canvas, rounded by shifts instead of divided (an opaque 255 becomes 254).
    inline void writeToolkitPixel(const uint8_t* argb, uint8_t* bgra) noexcept
    {
        const int a = argb[0];
        if (a == 0)
        {
            bgra[0] = bgra[1] = bgra[2] = bgra[3] = 0;
            return;
        }
        // The byte order is reversed as well as multiplied: colour 200 at alpha 128 becomes (25600
        // + 127) >> 8 = 100. Alpha itself is stored unchanged.
        bgra[0] = (uint8_t) ((argb[3] * a + 127) >> 8);
        bgra[1] = (uint8_t) ((argb[2] * a + 127) >> 8);
        bgra[2] = (uint8_t) ((argb[1] * a + 127) >> 8);
        bgra[3] = (uint8_t) a;
    }

    // Straight A, R, G, B pixels to premultiplied toolkit order; src and dst may be one buffer.
    void premultiplyPixels(const uint8_t* src, uint8_t* dst, size_t count) noexcept
    {
        for (size_t i = 0; i < count; ++i, src += 4, dst += 4)
        {
            const uint8_t pixel[4] = { src[0], src[1], src[2], src[3] }; // read whole before dst overwrites it
            toolkitpixels::premultiplyToBgra(pixel, dst);
        }
    }
}

//==============================================================================
ImageRGBAPixelData::ImageRGBAPixelData(const SxImageRgbaBytes& image)
    : juce::ImagePixelData(juce::Image::ARGB, image.width, image.height),
      lineStride(image.width * 4),
      pixels((size_t) lineStride * (size_t) std::max(image.height, 1), image.data == nullptr),
      source(&image)
{
    // A source without data leaves the block as it was allocated, cleared, which shows as fully
    // transparent.
    if (image.data != nullptr)
        premultiplyPixels(image.data, pixels.get(), (size_t) image.width * (size_t) image.height);
}

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelData::createLowLevelContext()
{
    // juce::Image takes a counted reference to this object, so the object must live on the heap
    // under reference counting.
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    // The clone is made from the source's present pixels, so anything drawn into this copy is not
    // carried over.
    return new ImageRGBAPixelData(*source);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelData::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelData::initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode)
{
    pointBitmapAt(bitmap, pixels.get(), *this, pixelStride, lineStride, x, y);
}

//==============================================================================
ImageRGBAPixelDataNoCopy::ImageRGBAPixelDataNoCopy(SxImageRgbaBytes& image)
    : juce::ImagePixelData(juce::Image::ARGB, image.width, image.height),
      lineStride(image.width * 4),
      source(&image)
{
}

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelDataNoCopy::createLowLevelContext()
{
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelDataNoCopy::clone()
{
    // The clone wraps the same buffer, so drawing through either one shows in both.
    return new ImageRGBAPixelDataNoCopy(*source);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelDataNoCopy::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelDataNoCopy::initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode)
{
    // The data pointer is read afresh on each access, but the size and stride date from
    // construction; the source must keep its dimensions while this object is in use.
    pointBitmapAt(bitmap, source->data, *this, pixelStride, lineStride, x, y);
}

//==============================================================================
void createJuceImage(const SxImageRgbaBytes& image, juce::Image& out)
{
    out = juce::Image(new ImageRGBAPixelData(image));
}

void SxImageRgbaBytes::convertToJuceImageInPlace(juce::Image& out)
{
    // Afterwards the image's own bytes are premultiplied B, G, R, A. Code that expects straight A,
    // R, G, B must not read them, and a second call would reorder and multiply them again.
    if (data != nullptr)
        premultiplyPixels(data, data, (size_t) width * (size_t) height);
    out = juce::Image(new ImageRGBAPixelDataNoCopy(*this));
}

void SxImageRgbaBytes::copyToJuceImage(juce::Image& target, SxRectF& rect, bool notify) const
{
    // Clipping comes before the early returns, so the caller's rectangle is changed even when
    // nothing is copied.
    rect.clipTo(SxRectF::ofImage(width, height));
    if (data == nullptr || !target.isValid())
        return;

    // The target must cover the rectangle; whatever it does not cover is left out.
    jassert(regionLiesInside(rect, target.getWidth(), target.getHeight()));
    const PixelSpan span = spanInImage(rect, std::min(width, target.getWidth()), std::min(height, target.getHeight()));

    {
        // readWrite keeps the pixels outside the rectangle. The enclosing block ends the bitmap
        // access before listeners are told of the change.
        const juce::Image::BitmapData bitmap(target, juce::Image::BitmapData::readWrite);
        if (bitmap.pixelFormat != juce::Image::ARGB)
            return;

        for (int y = span.top; y <= span.bottom; ++y)
        {
            const uint8_t* in = getLinePointer(y) + (size_t) span.left * 4;
            uint8_t* out = bitmap.getPixelPointer(span.left, y);
            for (int x = span.left; x <= span.right; ++x, in += 4, out += 4)
                writeToolkitPixel(in, out);
        }
    }

    if (notify)
        target.getPixelData()->sendDataChangeMessage();
}

void SxImageAlphaByte::toJuceImage(juce::Image& out) const
{
    if (data == nullptr)
    {
        out = juce::Image();
        return;
    }

    // The new image need not be cleared, because the loops below write each of its pixels.
    out = juce::Image(juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData bitmap(out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = getLinePointer(y);
        // The line address comes from the bitmap, since JUCE chooses the stride of its own images.
        auto* pixel = reinterpret_cast<juce::PixelARGB*>(bitmap.getLinePointer(y));
        for (int x = 0; x < width; ++x)
            pixel[x].setARGB(255, row[x], row[x], row[x]); // opaque: premultiplied equals straight
    }
}
