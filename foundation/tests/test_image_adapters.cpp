/*
 * Checks three ways of handing an SxImageRgbaBytes to the toolkit: a separate premultiplied copy,
 * a view that converts the image's own buffer, and a copy into an existing juce::Image. The same
 * half-transparent orange goes through them, and its red byte tells the roundings apart: 128 for
 * the first two, 127 for the third. The last test counts change notifications.
 */
#include <gtest/gtest.h>
#include <vector>
#include "SxImageAdapters.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"

namespace
{
    // The four bytes of a toolkit pixel in memory order (blue, green, red, alpha).
    std::vector<int> toolkitBytes(const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
        const uint8_t* p = bitmap.getPixelPointer(x, y);
        return { p[0], p[1], p[2], p[3] };
    }

    // The arguments run alpha, red, green, blue.
    const PackedColor halfOrange = packed::make(128, 255, 100, 0);
}

TEST(ToolkitAdapters, CopyPremultipliesByTruncation)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel(halfOrange, 0, 0);
    image.setPixel(packed::make(255, 255, 255, 255), 1, 0);
    image.setPixel(packed::make(0, 200, 100, 50), 2, 0);

    juce::Image out;
    createJuceImage(image, out);
    ASSERT_TRUE(out.isValid());
    EXPECT_EQ(out.getFormat(), juce::Image::ARGB);
    EXPECT_EQ(out.getWidth(), 3);
    // Green becomes 100 · 128 / 255 = 50.2, cut to 50, and red 255 · 128 / 255 = 128.
    EXPECT_EQ(toolkitBytes(out, 0, 0), (std::vector<int> { 0, 50, 128, 128 }));
    EXPECT_EQ(toolkitBytes(out, 1, 0), (std::vector<int> { 255, 255, 255, 255 })); // opaque stays exact
    EXPECT_EQ(toolkitBytes(out, 2, 0), (std::vector<int> { 0, 0, 0, 0 }));

    // The copy stands apart from the image.
    image.setPixel(packed::make(255, 1, 2, 3), 0, 0);
    EXPECT_EQ(toolkitBytes(out, 0, 0), (std::vector<int> { 0, 50, 128, 128 }));

    // Clones convert the source again; drawing goes through the toolkit's renderer.
    juce::Image copy = out.createCopy();
    // The copy shows 1, 2, 3, written to the source after out was made, so it was not taken from
    // the bytes out holds.
    EXPECT_EQ(toolkitBytes(copy, 0, 0), (std::vector<int> { 3, 2, 1, 255 }));
    {
        // The inner scope ends the drawing context before the pixels are read back.
        juce::Graphics g(out);
        g.fillAll(juce::Colours::black);
    }
    EXPECT_EQ(toolkitBytes(out, 2, 0), (std::vector<int> { 0, 0, 0, 255 }));
}

TEST(ToolkitAdapters, EmptyRowsStillGetAPixelBlock)
{
    SxImageRgbaBytes flat(1, 0);
    ImageRGBAPixelData pixels(flat);
    // The stride is one pixel of 4 bytes even with no rows, and the block is still allocated.
    EXPECT_EQ(pixels.lineStride, 4);
    EXPECT_NE(pixels.pixels.get(), nullptr);
}

TEST(ToolkitAdapters, InPlaceConversionSharesTheBuffer)
{
    SxImageRgbaBytes image(2, 1);
    image.setPixel(halfOrange, 0, 0);
    image.setPixel(packed::make(255, 10, 20, 30), 1, 0);

    juce::Image view;
    // This overwrites the image's own bytes: afterwards image.data holds premultiplied blue,
    // green, red, alpha and no longer the colours set above.
    image.convertToJuceImageInPlace(view);
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(std::vector<int>(image.data, image.data + 8), (std::vector<int> { 0, 50, 128, 128, 30, 20, 10, 255 }));
    EXPECT_EQ(view.getPixelAt(1, 0), juce::Colour((uint8_t) 10, (uint8_t) 20, (uint8_t) 30, (uint8_t) 255));

    // A clone of the pixel data presents the same buffer.
    juce::ImagePixelData::Ptr twin = view.getPixelData()->clone();
    {
        juce::Image twinImage(twin);
        twinImage.setPixelAt(1, 0, juce::Colours::white);
    }
    EXPECT_EQ(view.getPixelAt(1, 0), juce::Colours::white);
    // Byte 4 is the blue of the second pixel. It was 30 and turns 255 through the twin, so view,
    // twin and image write to one buffer.
    EXPECT_EQ(image.data[4], 255);
}

TEST(ToolkitAdapters, CopyToJuceImageRoundsByShifts)
{
    SxImageRgbaBytes image(3, 2);
    image.setPixel(halfOrange, 0, 0);
    image.setPixel(packed::make(255, 255, 255, 255), 1, 0);
    image.setPixel(packed::make(0, 9, 9, 9), 2, 0);

    juce::Image canvas(juce::Image::ARGB, 3, 2, false);
    // On a red canvas the zeros expected at (2, 0) show that a transparent pixel replaces what was
    // there instead of blending with it.
    canvas.clear(canvas.getBounds(), juce::Colours::red);

    SxRectF rect { 0, 0, 0, 0 }; // all-zero: the whole image
    image.copyToJuceImage(canvas, rect, true);
    // The rectangle is also an output: it comes back as the area copied, with the right and bottom
    // edge included.
    EXPECT_EQ(rect, SxRectF(0, 0, 2, 1));
    // Colours are multiplied and shifted by 8: 255 · 128 >> 8 = 127 and 100 · 128 >> 8 = 50. Even
    // opaque white loses a level, 255 · 255 >> 8 = 254, while alpha is stored unchanged.
    EXPECT_EQ(toolkitBytes(canvas, 0, 0), (std::vector<int> { 0, 50, 127, 128 }));
    EXPECT_EQ(toolkitBytes(canvas, 1, 0), (std::vector<int> { 254, 254, 254, 255 }));
    EXPECT_EQ(toolkitBytes(canvas, 2, 0), (std::vector<int> { 0, 0, 0, 0 }));
}

TEST(ToolkitAdapters, CopyToJuceImageWritesOnlyTheClippedRectangle)
{
    SxImageRgbaBytes image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(packed::make(255, 255, 255, 255), x, y);

    juce::Image canvas(juce::Image::ARGB, 4, 4, true);
    // Clipped to the 4 × 4 image this is columns 2 to 3 and rows 0 to 1, so (3, 1) is the last
    // pixel written.
    SxRectF rect { 2, -3, 9, 1 };
    image.copyToJuceImage(canvas, rect, false);
    EXPECT_EQ(rect, SxRectF(2, 0, 3, 1));
    EXPECT_EQ(toolkitBytes(canvas, 3, 1)[3], 255);
    EXPECT_EQ(toolkitBytes(canvas, 1, 1)[3], 0);
    EXPECT_EQ(toolkitBytes(canvas, 3, 2)[3], 0);

    // A target smaller than the rectangle gets what it can hold and nothing beyond.
    juce::Image small(juce::Image::ARGB, 2, 2, true);
    SxRectF whole;
    image.copyToJuceImage(small, whole, false);
    EXPECT_EQ(toolkitBytes(small, 1, 1)[3], 255);

    // Only ARGB targets are written.
    juce::Image rgb(juce::Image::RGB, 4, 4, true);
    SxRectF all;
    image.copyToJuceImage(rgb, all, false);
    // The white source would show here if the RGB target had been written; it keeps its cleared
    // black.
    EXPECT_EQ(rgb.getPixelAt(0, 0), juce::Colours::black);
}

TEST(ToolkitAdapters, NotifyTellsTheTargetsListeners)
{
    struct Counter : juce::ImagePixelData::Listener
    {
        int changes = 0;
        void imageDataChanged(juce::ImagePixelData*) override { ++changes; }
        void imageDataBeingDeleted(juce::ImagePixelData*) override {}
    } counter;

    SxImageRgbaBytes image(1, 1);
    juce::Image canvas(juce::Image::ARGB, 1, 1, true);
    canvas.getPixelData()->listeners.add(&counter);

    SxRectF rect;
    image.copyToJuceImage(canvas, rect, false);
    const int withoutNotify = counter.changes; // the toolkit's own read-write access may report one
    counter.changes = 0;
    image.copyToJuceImage(canvas, rect, true);
    EXPECT_EQ(counter.changes, withoutNotify + 1);
    // The listener list keeps a plain pointer to the local counter, so the counter is taken out
    // again before the two go out of scope.
    canvas.getPixelData()->listeners.remove(&counter);
}
