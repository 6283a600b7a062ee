#pragma once
#include "SxJuce.h"

class SxImageRgbaBytes;

// The bridge between the system's straight-alpha A, R, G, B images and the toolkit's
// premultiplied B, G, R, A images. The reverse direction is the converting constructors of
// the image types.

// A toolkit image on a premultiplied copy of a colour image: later changes to either side
// are not shared. The source is not retained; it is read again only by clone.
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelData(const SxImageRgbaBytes& source);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    // Converted again from the source, which must still exist.
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = 4;
    const int lineStride;
    juce::HeapBlock<uint8_t> pixels;
    const SxImageRgbaBytes* source;
};

// A toolkit image directly on a colour image's buffer, which convertToJuceImageInPlace has
// turned into toolkit order. The source must outlive every toolkit image on it.
class ImageRGBAPixelDataNoCopy : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelDataNoCopy(SxImageRgbaBytes& source);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    // Shares the same buffer.
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = 4;
    const int lineStride;
    SxImageRgbaBytes* source;
};

// out = a toolkit image on a new premultiplied copy of the colour image.
void createJuceImage(const SxImageRgbaBytes& image, juce::Image& out);
