/*
 * Checks the one-byte mask image: ownership, conversion, sampling, drawing, resizing, copying,
 * combining, tiling and lines. makeMask and rampMask build the inputs and bytesOf turns a result
 * back into a list, so a typical test is bytes in, one operation, bytes out, with numbers small
 * enough to work out by hand. Several conventions recur: grey averages and fades are truncated,
 * fillRect and copyRegion include the right and bottom edge of their rectangle, and areas beyond
 * an image are clipped. Drawing between equal extents copies pixels, while other extents depend on
 * the quality number.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"

namespace
{
    // Owns an image that starts with one reference.
    struct Released
    {
        // Ownership ends by giving back the one reference an image is born with, in place of a
        // delete.
        void operator()(SxSmartPtr* p) const { p->release(); }
    };
    using AlphaPtr = std::unique_ptr<SxImageAlphaByte, Released>;

    // The list is read row by row. It must not hold more than w · h values, since nothing checks
    // the index; a shorter list leaves the remaining bytes at zero.
    SxImageAlphaByte makeMask(int w, int h, std::initializer_list<int> bytes)
    {
        SxImageAlphaByte mask(w, h);
        int i = 0;
        for (int b : bytes)
            mask.data[i++] = (uint8_t) b;
        return mask;
    }

    std::vector<int> bytesOf(const SxImageAlphaByte& mask)
    {
        // Bytes are widened to int so that they compare directly with lists of int literals.
        return std::vector<int>(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height);
    }

    // A mask whose bytes differ everywhere, so misplaced copies show.
    SxImageAlphaByte rampMask(int w, int h)
    {
        SxImageAlphaByte mask(w, h);
        for (int i = 0; i < w * h; ++i)
            mask.data[i] = (uint8_t) (i * 7 + 3);
        return mask;
    }

    bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        // The sizes are compared as well, because a 2 × 3 and a 3 × 2 mask can hold the same
        // bytes.
        return a.width == b.width && a.height == b.height && bytesOf(a) == bytesOf(b);
    }
}

//==============================================================================
TEST(AlphaImage, ConstructionAndOwnership)
{
    const SxImageAlphaByte empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.width, 0);
    // The count starts at one even for a mask on the stack that is never released.
    EXPECT_EQ(empty.getReferenceCount(), 1);

    const SxImageAlphaByte zeros(3, 2);
    EXPECT_EQ(bytesOf(zeros), std::vector<int>(6, 0));

    const SxImageAlphaByte ramp = rampMask(4, 3);
    // The clone carries its own count and its own buffer, so releasing it leaves ramp untouched.
    AlphaPtr copy(ramp.clone());
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_TRUE(sameBytes(*copy, ramp));
    EXPECT_NE(copy->data, ramp.data);
}

TEST(AlphaImage, GreyFromColourImage)
{
    SxImageRgbaBytes colour(2, 1);
    colour.setPixel(packed::make(255, 30, 60, 90), 0, 0);
    colour.setPixel(packed::make(0, 255, 255, 254), 1, 0); // alpha is not looked at

    const SxImageAlphaByte grey(colour);
    // (30 + 60 + 90) / 3 = 60, and (255 + 255 + 254) / 3 = 254.67 is cut to 254, although that
    // pixel has alpha 0.
    EXPECT_EQ(bytesOf(grey), (std::vector<int> { 60, 254 }));

    SxImageAlphaByte reused = rampMask(5, 5);
    // The 5 × 5 mask takes on the 2 × 1 size of the source; none of its old bytes remain.
    reused.copyFromRgbaImage(colour);
    EXPECT_EQ(reused.width, 2);
    EXPECT_EQ(reused.height, 1);
    EXPECT_EQ(bytesOf(reused), (std::vector<int> { 60, 254 }));
}

TEST(AlphaImage, GreyFromToolkitImageByFormat)
{
    juce::Image rgb(juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt(0, 0, juce::Colour((uint8_t) 30, (uint8_t) 60, (uint8_t) 91));
    // (30 + 60 + 91) / 3 = 60.33 gives 60.
    EXPECT_EQ(SxImageAlphaByte(rgb).data[0], 60);

    juce::Image argb(juce::Image::ARGB, 2, 1, true);
    {
        const juce::Image::BitmapData bitmap(argb, juce::Image::BitmapData::writeOnly);
        // The raw pixels are written directly, which lets the first one hold colour 90 behind
        // alpha 0. The scope closes the write access before the image is converted.
        auto* p = reinterpret_cast<juce::PixelARGB*>(bitmap.data);
        p[0].setARGB(0, 90, 90, 90);   // colour bytes behind alpha 0 do not count
        p[1].setARGB(128, 30, 60, 90); // the stored premultiplied bytes are averaged
    }
    EXPECT_EQ(bytesOf(SxImageAlphaByte(argb)), (std::vector<int> { 0, 60 }));

    juce::Image single(juce::Image::SingleChannel, 1, 1, true);
    single.setPixelAt(0, 0, juce::Colour((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) 77));
    // A single-channel image hands its byte over as it is: 77 is not averaged with anything.
    EXPECT_EQ(SxImageAlphaByte(single).data[0], 77);

    EXPECT_TRUE(SxImageAlphaByte(juce::Image()).isEmpty());
}

//==============================================================================
TEST(AlphaImageSampling, BilinearIsEightBitFixedPoint)
{
    const SxImageAlphaByte ramp = makeMask(2, 1, { 0, 255 });
    // The fraction 0.5 becomes a weight of 128 out of 256: (0 · 128 + 255 · 128 + 127) >> 8 = 127.
    // At x = 1.0 the sample sits on the last column and returns its 255 exactly, though there is
    // no neighbour to the right.
    EXPECT_EQ(ramp.getInterpolatedPixel(0.5f, 0.0f, ResampleQuality::bilinear), 127);
    EXPECT_EQ(ramp.getInterpolatedPixel(1.0f, 0.0f, ResampleQuality::bilinear), 255);

    const SxImageAlphaByte square = makeMask(2, 2, { 0, 100, 200, 255 });
    // top (0·192 + 100·64 + 127) >> 8 = 25, bottom (200·192 + 255·64 + 127) >> 8 = 214,
    // then (25·128 + 214·128 + 127) >> 8 = 119.
    EXPECT_EQ(square.getInterpolatedPixel(0.25f, 0.5f, ResampleQuality::bilinear), 119);
}

TEST(AlphaImageSampling, NearestAndTruncatedPixel)
{
    const SxImageAlphaByte ramp = rampMask(8, 12);
    // Both coordinates are cut to whole pixels, 3.7 to 3 and 10.5 to 10, where rounding would have
    // given column 4. With a single position there is no area to average, so areaAverage reads the
    // same pixel.
    const uint8_t expected = ramp.getLinePointer(10)[3];
    EXPECT_EQ(ramp.getInterpolatedPixel(3.7f, 10.5f, ResampleQuality::nearest), expected);
    EXPECT_EQ(ramp.getInterpolatedPixel(3.7f, 10.5f, ResampleQuality::areaAverage), expected);
}

TEST(AlphaImageSampling, BicubicKeepsFlatAreasAndIsTheDefault)
{
    SxImageAlphaByte flat(6, 6);
    flat.fillRect(SxRectF::ofImage(6, 6), 90);
    // Numbers without a sampler of their own fall back to bicubic here, 9 included. Drawing
    // differs: there an unknown quality leaves the destination alone.
    for (int quality : { 2, 4, 5, 9 })
        EXPECT_EQ(flat.getInterpolatedPixel(2.3f, 3.6f, quality), 90) << quality;

    // On a straight ramp the cubic through the four neighbours is the ramp itself.
    SxImageAlphaByte ramp(6, 1);
    for (int x = 0; x < 6; ++x)
        ramp.data[x] = (uint8_t) (x * 40);
    // 2.5 lies midway between 80 and 120, and the outer neighbours 40 and 160 balance around the
    // same middle, so the result is 100.
    EXPECT_EQ(ramp.getInterpolatedPixel(2.5f, 0.0f, ResampleQuality::bicubic), 100);
}

TEST(AlphaImageSampling, PositionsOutsideTheImageStayInside)
{
    const SxImageAlphaByte mask = makeMask(2, 2, { 10, 20, 30, 40 });
    for (int quality : { 0, 1, 2, 3 })
    {
        // Positions are held to the nearest corner at each of the four qualities: far up and left
        // reads 10, far down and right reads 40. An empty mask has no pixel to hold on to and
        // returns 0.
        EXPECT_EQ(mask.getInterpolatedPixel(-50.0f, -50.0f, quality), 10) << quality;
        EXPECT_EQ(mask.getInterpolatedPixel(1.0e9f, 1.0e9f, quality), 40) << quality;
    }
    EXPECT_EQ(SxImageAlphaByte().getInterpolatedPixel(0.0f, 0.0f, 1), 0);
}

//==============================================================================
TEST(AlphaImageDraw, RectanglesAreTruncatedInPlace)
{
    const SxImageAlphaByte src = rampMask(12, 12);
    SxImageAlphaByte dst(12, 12);
    SxRectF srcRect { 0.9f, 0.9f, 10.7f, 10.7f };
    SxRectF dstRect { 0.2f, 0.2f, 10.9f, 10.9f };
    // Both rectangles are passed by reference and come back cut to whole numbers, 0.9 to 0 and
    // 10.7 to 10. Their right and bottom edges count as pixels, so (10, 10) is drawn and (11, 11)
    // is not.
    dst.drawImage(src, srcRect, dstRect, ResampleQuality::nearest);

    EXPECT_EQ(srcRect, SxRectF(0, 0, 10, 10));
    EXPECT_EQ(dstRect, SxRectF(0, 0, 10, 10));
    EXPECT_EQ(dst.getLinePointer(10)[10], src.getLinePointer(10)[10]);
    EXPECT_EQ(dst.getLinePointer(11)[11], 0);
}

TEST(AlphaImageDraw, EndPointMapping)
{
    const SxImageAlphaByte src = makeMask(2, 1, { 0, 200 });
    SxImageAlphaByte dst(3, 1);
    // First maps to first and last to last: destination 0 to 2 spans source 0 to 1, so the middle
    // pixel samples x = 0.5 and gets (0 · 128 + 200 · 128 + 127) >> 8 = 100.
    SxRectF from { 0, 0, 1, 0 }, to { 0, 0, 2, 0 };
    dst.drawImage(src, from, to, ResampleQuality::bilinear);
    EXPECT_EQ(bytesOf(dst), (std::vector<int> { 0, 100, 200 }));
}

TEST(AlphaImageDraw, BilinearDrawingSamplesEachPixelsEndPointPosition)
{
    // Each destination pixel is the bilinear sample at its end-point mapped position, whether
    // its row reads a new pair of source rows or the pair the row above read.
    struct Case
    {
        const char* name;
        int sourceWidth, sourceHeight;
        SxRectF from, to;
        int width, height;
    };
    const Case cases[] = {
        { "enlarged seven times", 7, 5, { 0, 0, 6, 4 }, { 0, 0, 49, 36 }, 50, 37 },
        { "shrunk", 60, 40, { 0, 0, 59, 39 }, { 0, 0, 16, 8 }, 17, 9 },
        { "wider, not as tall", 9, 30, { 0, 0, 8, 29 }, { 0, 0, 40, 11 }, 41, 12 },
        { "part of the source, clipped to the destination", 30, 30, { 5, 3, 20, 12 }, { -4, 2, 33, 40 }, 25, 30 },
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte source(c.sourceWidth, c.sourceHeight);
        // In these sizes neighbouring columns and neighbouring rows get different values, so a
        // sample taken from the wrong row pair shows up.
        for (int i = 0; i < c.sourceWidth * c.sourceHeight; ++i)
            source.data[i] = (uint8_t) ((i * 37 + (i / c.sourceWidth) * 11) % 251);
        SxImageAlphaByte dst(c.width, c.height);
        SxRectF from = c.from, to = c.to;
        dst.drawImage(source, from, to, ResampleQuality::bilinear);

        // The mapping as drawImage has to apply it. In the shrunk case i = 16 gives 16 · 59 / 16 =
        // 59, the last source column. The divisor is at least 1, so a destination one pixel wide
        // does not divide by zero.
        const auto position = [](int i, float srcLow, float srcHigh, float dstLow, float dstHigh) {
            return ((float) i - dstLow) * (srcHigh - srcLow) / std::max(dstHigh - dstLow, 1.0f) + srcLow;
        };
        // The loops cover the part of the rectangle inside the destination, while position still
        // works from the full one: in the clipped case i = 0 maps to 4 · 15 / 37 + 5 = 6.62. They
        // read c.to because drawImage may have changed its own copy.
        for (int j = std::max(0, (int) c.to.top); j <= std::min(c.height - 1, (int) c.to.bottom); ++j)
            for (int i = std::max(0, (int) c.to.left); i <= std::min(c.width - 1, (int) c.to.right); ++i)
            {
                const float x = position(i, c.from.left, c.from.right, c.to.left, c.to.right);
                const float y = position(j, c.from.top, c.from.bottom, c.to.top, c.to.bottom);
                ASSERT_EQ(dst.getLinePointer(j)[i], source.getInterpolatedPixel(x, y, ResampleQuality::bilinear))
                    << c.name << " at " << i << "," << j;
            }
    }
}

TEST(AlphaImageDraw, EqualSizesCopyAtEveryQuality)
{
    const SxImageAlphaByte src = rampMask(5, 4);
    for (int quality : { 0, 1, 2, 3, 4, 5, 7 })
    {
        SxImageAlphaByte dst(7, 6);
        // Both rectangles span 3 × 2 pixels, so the copy is taken before the quality matters; even
        // 5 and 7, which draw nothing when scaling, copy here.
        SxRectF from { 1, 1, 3, 2 }, to { 4, 3, 6, 4 };
        dst.drawImage(src, from, to, quality);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dst.getLinePointer(3 + y)[4 + x], src.getLinePointer(1 + y)[1 + x]) << quality;
        EXPECT_EQ(dst.getLinePointer(2)[4], 0);
    }
}

TEST(AlphaImageDraw, UnknownQualitiesDrawNothing)
{
    const SxImageAlphaByte src = rampMask(4, 4);
    for (int quality : { 5, 7, 50, -1 })
    {
        SxImageAlphaByte dst(8, 8);
        // The extents differ, 4 pixels to 8, so the plain copy for equal sizes does not apply and
        // the quality has to be looked up.
        SxRectF from = SxRectF::ofImage(4, 4), to = SxRectF::ofImage(8, 8);
        dst.drawImage(src, from, to, quality);
        EXPECT_EQ(bytesOf(dst), std::vector<int>(64, 0)) << quality;
    }
}

TEST(AlphaImageDraw, AreaAverageTruncates)
{
    const SxImageAlphaByte src = makeMask(4, 4, { 10, 11, 0, 0, 11, 11, 0, 0, 0, 0, 255, 255, 0, 0, 255, 254 });
    SxImageAlphaByte dst(2, 2);
    SxRectF from { 0, 0, 4, 4 }, to { 0, 0, 2, 2 };
    dst.drawImage(src, from, to, ResampleQuality::areaAverage);
    // The top left block is (10 + 11 + 11 + 11) / 4 = 10.75, cut to 10; the bottom right one is
    // (255 + 255 + 255 + 254) / 4 = 254.75, cut to 254.
    EXPECT_EQ(bytesOf(dst), (std::vector<int> { 10, 0, 0, 254 }));
}

TEST(AlphaImageDraw, SourceRectanglesOutsideTheSourceAreSafe)
{
    const SxImageAlphaByte src = makeMask(2, 2, { 100, 100, 100, 100 });
    for (int quality : { 0, 1, 2, 3 })
    {
        SxImageAlphaByte dst(4, 4);
        SxRectF from { -10, -10, 30, 30 }, to { -3, -3, 6, 6 };
        dst.drawImage(src, from, to, quality);
        SUCCEED() << quality; // reaching here without a fault is the point; ASan checks the reads
    }
}

//==============================================================================
TEST(AlphaImageResize, TableOfCases)
{
    struct Case
    {
        const char* what;
        int w, h;
        std::vector<int> from;
        int newW, newH, quality;
        std::vector<int> expected;
    };
    // Resizing maps by the size ratio, not by end points: doubling { 0, 200 } samples x = 0, 0.5,
    // 1 and 1.5, the last held at the edge, hence 0, 100, 200, 200. The area average of 31 and 40
    // is 35.5, cut to 35. Quality 50 names no sampler, so the mask takes its new size and holds
    // zeros.
    const Case cases[] = {
        { "half width, automatic: area average", 4, 1, { 10, 20, 31, 40 }, 2, 1, 4, { 15, 35 } },
        { "double width, automatic: bilinear", 2, 1, { 0, 200 }, 4, 1, 4, { 0, 100, 200, 200 } },
        { "same size: exact copy", 3, 1, { 7, 8, 9 }, 3, 1, 4, { 7, 8, 9 } },
        { "same width, taller: area average", 1, 2, { 10, 30 }, 1, 4, 4, { 10, 10, 30, 30 } },
        { "size only", 2, 1, { 5, 6 }, 3, 2, 50, { 0, 0, 0, 0, 0, 0 } },
        { "nearest doubling", 2, 1, { 5, 6 }, 4, 1, 0, { 5, 5, 6, 6 } },
    };

    for (const auto& c : cases)
    {
        SxImageAlphaByte mask(c.w, c.h);
        std::copy(c.from.begin(), c.from.end(), mask.data);
        mask.resize(c.newW, c.newH, c.quality);
        EXPECT_EQ(mask.width, c.newW) << c.what;
        EXPECT_EQ(mask.height, c.newH) << c.what;
        EXPECT_EQ(bytesOf(mask), c.expected) << c.what;
    }
}

TEST(AlphaImageResize, DoublingBicubicStaysInsideAndToEmpty)
{
    SxImageAlphaByte mask = rampMask(5, 3);
    mask.resize(10, 6, ResampleQuality::bicubic);
    EXPECT_EQ(mask.width, 10);

    // Going to 0 × 0 leaves an empty mask that can grow again; with no source pixels to sample,
    // the new ones are zero.
    mask.resize(0, 0, ResampleQuality::bilinear);
    EXPECT_TRUE(mask.isEmpty());
    mask.resize(2, 2, ResampleQuality::bilinear); // from nothing: zeros
    EXPECT_EQ(bytesOf(mask), std::vector<int>(4, 0));
}

//==============================================================================
TEST(AlphaImageCopy, RegionIsClippedToBothImages)
{
    const SxImageAlphaByte src = rampMask(4, 4);

    SxImageAlphaByte dst(4, 4);
    SxRectF whole = SxRectF::ofImage(4, 4);
    dst.copyRegion(src, whole, PathPoint(0, 0));
    EXPECT_TRUE(sameBytes(dst, src));

    SxImageAlphaByte shifted(4, 4);
    SxRectF rect { 0.5f, 0.5f, 3.9f, 3.9f };
    // The rectangle is cut to 0..3 and returned that way, not narrowed to what fitted. Placed at
    // (2, 3), its corner reaches only columns 2 and 3 of the last row.
    shifted.copyRegion(src, rect, PathPoint(2, 3));
    EXPECT_EQ(rect, SxRectF(0, 0, 3, 3));
    EXPECT_EQ(shifted.getLinePointer(3)[2], src.getLinePointer(0)[0]);
    EXPECT_EQ(shifted.getLinePointer(3)[3], src.getLinePointer(0)[1]);
    EXPECT_EQ(shifted.getLinePointer(2)[3], 0);

    SxImageAlphaByte untouched(4, 4);
    SxRectF all = SxRectF::ofImage(4, 4);
    // At −5 the four columns land on −5 to −2, and at 100 the rows start far below, so neither
    // call has a pixel to write.
    untouched.copyRegion(src, all, PathPoint(-5, 0));
    untouched.copyRegion(src, all, PathPoint(0, 100));
    EXPECT_EQ(bytesOf(untouched), std::vector<int>(16, 0));

    // A source rectangle beyond the source copies only what exists.
    SxImageAlphaByte wide(8, 8);
    SxRectF beyond { -2, -2, 20, 20 };
    // Clipping keeps the alignment: source column −2 belongs to destination column 0, so source
    // (0, 0) lands on (2, 2) and the two rows and columns before it keep their zeros.
    wide.copyRegion(src, beyond, PathPoint(0, 0));
    EXPECT_EQ(wide.getLinePointer(2)[2], src.getLinePointer(0)[0]);
    EXPECT_EQ(wide.getLinePointer(1)[1], 0);
}

TEST(AlphaImageCopy, PixelsFromDifferentSizes)
{
    const SxImageAlphaByte src = rampMask(3, 2);
    SxImageAlphaByte dst(2, 3);
    dst.fillRect(SxRectF::ofImage(2, 3), 9);
    dst.copyPixelsFrom(src);
    // The shared 2 × 2 corner is copied row by row: the second row starts at src.data[3], not at
    // data[2], and the third row keeps its 9.
    EXPECT_EQ(bytesOf(dst), (std::vector<int> { src.data[0], src.data[1], src.data[3], src.data[4], 9, 9 }));
}

TEST(AlphaImageCopy, FlipsAndTurns)
{
    SxImageAlphaByte m = makeMask(3, 2, { 1, 2, 3, 4, 5, 6 });
    // true mirrors left to right and false mirrors top to bottom. The second flip works on the
    // result of the first, so the two together equal a half turn.
    m.flip(true);
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 3, 2, 1, 6, 5, 4 }));
    m.flip(false);
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 6, 5, 4, 3, 2, 1 }));

    SxImageAlphaByte c = makeMask(3, 2, { 1, 2, 3, 4, 5, 6 });
    // Width and height trade places. The left column read upwards, 4 then 1, becomes the first
    // row, and the counter-clockwise turn undoes it exactly.
    c.rotateClockwise();
    EXPECT_EQ(c.width, 2);
    EXPECT_EQ(bytesOf(c), (std::vector<int> { 4, 1, 5, 2, 6, 3 }));
    c.rotateCounterClockwise();
    EXPECT_EQ(bytesOf(c), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    c.rotate180();
    EXPECT_EQ(bytesOf(c), (std::vector<int> { 6, 5, 4, 3, 2, 1 }));
}

TEST(AlphaImageCopy, FromFloatValues)
{
    SxImageAlphaByte m(4, 1);
    const float values[] = { -1.0f, 0.5f, 1.0f, 7.0f };
    // The array must hold width · height values. They are scaled by 255 and cut, 0.5 · 255 = 127.5
    // to 127, and those beyond 0 to 1 are held at the ends.
    m.copyFromFloatImage(values);
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 0, 127, 255, 255 }));
}

//==============================================================================
TEST(AlphaImageRegions, FillRectAndBounds)
{
    SxImageAlphaByte m(6, 5);
    // With no pixel above the threshold the result is inverted, left = width and top = height with
    // right and bottom 0, so a caller can tell it from a one-pixel area.
    EXPECT_EQ(m.getBoundsAbove(0), SxRectF(6, 5, 0, 0));

    m.fillRect({ 1, 2, 3, 3 }, 200);
    m.getLinePointer(4)[5] = 50;
    // The comparison is strict. The single 50 at (5, 4) stretches the bounds for threshold 0 but
    // not for 100, and no byte can exceed 255.
    EXPECT_EQ(m.getBoundsAbove(0), SxRectF(1, 2, 5, 4));
    EXPECT_EQ(m.getBoundsAbove(100), SxRectF(1, 2, 3, 3));
    EXPECT_EQ(m.getBoundsAbove(255), SxRectF(6, 5, 0, 0));

    // Partly outside: only the inside part is filled, nothing beyond is touched.
    SxImageAlphaByte clipped(3, 3);
    // Only columns and rows 0 to 1 of this rectangle exist in the mask, which gives a block of 2 ×
    // 2.
    clipped.fillRect({ -3, -3, 1, 1 }, 9);
    EXPECT_EQ(bytesOf(clipped), (std::vector<int> { 9, 9, 0, 9, 9, 0, 0, 0, 0 }));
    clipped.fillRect({ 2, 2, 100, 100 }, 4);
    EXPECT_EQ(clipped.getLinePointer(2)[2], 4);
}

TEST(AlphaImageRegions, InvertClipsItsRegion)
{
    SxImageAlphaByte m = makeMask(3, 1, { 0, 100, 255 });
    m.invert();
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 255, 155, 0 }));

    const SxRectF part { 1, -4, 40, 40 };
    // The region starts at x = 1, so the first pixel stays 255 while 155 and 0 turn back into 100
    // and 255.
    m.invert(&part);
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 255, 100, 255 }));
}

//==============================================================================
TEST(AlphaImageCombine, PerPixelValues)
{
    SxImageAlphaByte d = makeMask(3, 1, { 100, 0, 255 });
    const SxImageAlphaByte s = makeMask(3, 1, { 100, 255, 10 });
    // Screening gives a + b − a · b / 255: for 100 and 100 that is 200 − 39.2 = 160.8, cut to 160.
    // A 255 on either side gives 255.
    screenAlphaImage(d, s);
    EXPECT_EQ(bytesOf(d), (std::vector<int> { 160, 255, 255 }));

    SxImageAlphaByte f = makeMask(3, 1, { 255, 100, 1 });
    fadeAlphaImage(f, 0.5f);
    EXPECT_EQ(bytesOf(f), (std::vector<int> { 127, 50, 0 }));

    SxImageAlphaByte m = makeMask(3, 1, { 255, 200, 7 });
    const SxImageAlphaByte by = makeMask(3, 1, { 128, 255, 0 });
    // 255 in the second mask leaves a pixel as it is, 0 clears it, and 255 · 128 / 255 gives 128.
    multiplyAlphaImage(m, by);
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 128, 200, 0 }));
}

TEST(AlphaImageCombine, RegionsAndMismatchedPartnersStayInside)
{
    SxImageAlphaByte d(4, 4);
    const SxImageAlphaByte full = makeMask(4, 4, { 255, 255, 255, 255, 255, 255, 255, 255,
                                                   255, 255, 255, 255, 255, 255, 255, 255 });
    const SxRectF corner { 2, 2, 3, 3 };
    screenAlphaImage(d, full, &corner);
    EXPECT_EQ(d.getLinePointer(3)[3], 255);
    EXPECT_EQ(d.getLinePointer(1)[1], 0);

    // Regions partly outside and partners of another size reach neither image's outside.
    const SxRectF outside { -5, -5, 50, 50 };
    const SxImageAlphaByte small = makeMask(2, 2, { 255, 255, 255, 255 });
    SxImageAlphaByte e(4, 4);
    screenAlphaImage(e, small, &outside);
    multiplyAlphaImage(e, small, &outside);
    fadeAlphaImage(e, 0.25f, &outside);
    // The fade amount is the share taken away: 0.25 leaves 255 · 0.75 = 191.25, cut to 191. Pixel
    // (2, 2) has no partner in the 2 × 2 mask, so the screen never raised it from 0.
    EXPECT_EQ(e.getLinePointer(1)[1], 191);
    EXPECT_EQ(e.getLinePointer(2)[2], 0);
}

//==============================================================================
TEST(AlphaImageGrey, DrawsColourAsGrey)
{
    SxImageRgbaBytes colour(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            colour.setPixel(packed::make(255, (uint8_t) (x * 10), (uint8_t) (y * 10), 90), x, y);

    // Equal extents: an unscaled grey copy at the destination offset, clipped to the mask.
    SxImageAlphaByte shifted(12, 12);
    drawImageAsGrey(shifted, colour, { 0, 0, 9, 9 }, { 5, 5, 14, 14 }, ResampleQuality::bilinear);
    EXPECT_EQ(shifted.getLinePointer(5)[5], 30);          // (0 + 0 + 90) / 3
    // Destination 11 reads source 11 − 5 = 6, whose red and green are both 60.
    EXPECT_EQ(shifted.getLinePointer(11)[11], (60 + 60 + 90) / 3);
    EXPECT_EQ(shifted.getLinePointer(4)[4], 0);

    SxImageRgbaBytes one(1, 1);
    one.setPixel(packed::make(255, 30, 60, 90), 0, 0);
    SxImageAlphaByte nearest(3, 3);
    drawImageAsGrey(nearest, one, { 0, 0, 0, 0 }, { 0, 0, 2, 2 }, ResampleQuality::nearest);
    EXPECT_EQ(bytesOf(nearest), std::vector<int>(9, 60));

    // Halving with the area average of the grey values.
    SxImageAlphaByte half(5, 5);
    drawImageAsGrey(half, colour, { 0, 0, 10, 10 }, { 0, 0, 5, 5 }, ResampleQuality::areaAverage);
    // Each source pixel is turned into a truncated grey first, (10 + 90) / 3 = 33 and (10 + 10 +
    // 90) / 3 = 36, and those greys are averaged after that.
    EXPECT_EQ(half.getLinePointer(0)[0], (30 + 33 + 33 + 36) / 4);

    SxImageAlphaByte nothing(5, 5);
    // The extents differ, so quality 7 finds neither a copy nor a sampler and the mask keeps its
    // zeros.
    drawImageAsGrey(nothing, colour, { 0, 0, 9, 9 }, { 0, 0, 4, 4 }, 7);
    EXPECT_EQ(bytesOf(nothing), std::vector<int>(25, 0));
}

TEST(AlphaImageFromColourAlpha, DrawsTheAlphaChannelAtEveryQuality)
{
    // Alpha rises across, colour falls: a grey read would give another picture.
    SxImageRgbaBytes shape(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            shape.setPixel(packed::make((uint8_t) (x * 32), (uint8_t) (255 - x * 32), 10, 10), x, y);

    // Same extents: a pixel-for-pixel copy of the alpha, whatever the quality.
    SxImageAlphaByte same(8, 4);
    drawImageAsAlpha(same, shape, { 0, 0, 8, 4 }, { 0, 0, 8, 4 }, ResampleQuality::areaAverage);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(same.getLinePointer(3)[x], x * 32) << x;

    struct Case { const char* name; int quality; int width, height; SxRectF to; int firstByte; };
    // Nearest and bilinear read column 0 alone for the first pixel and give 0, while the area
    // average takes in column 1 as well. The single column gathers all eight: (0 + 32 + … + 224) /
    // 8 = 896 / 8 = 112.
    const Case cases[] = {
        { "nearest halved", ResampleQuality::nearest, 4, 2, { 0, 0, 4, 2 }, 0 },
        { "bilinear halved", ResampleQuality::bilinear, 4, 2, { 0, 0, 4, 2 }, 0 },
        { "area halved", ResampleQuality::areaAverage, 4, 2, { 0, 0, 4, 2 }, 16 }, // (0 + 32) / 2
        { "automatic reduces by area", ResampleQuality::automatic, 4, 2, { 0, 0, 4, 2 }, 16 },
        { "area into one column", ResampleQuality::areaAverage, 1, 4, { 0, 0, 1, 4 }, 112 }, // mean of 0 … 224
        // A destination rectangle of no width: the area mapping divides by one pixel, not zero.
        { "area into a zero-wide rectangle", ResampleQuality::areaAverage, 1, 1, { 0, 0, 0, 0 }, 112 },
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte out(c.width, c.height);
        drawImageAsAlpha(out, shape, { 0, 0, 8, 4 }, c.to, c.quality);
        EXPECT_EQ(out.getLinePointer(0)[0], c.firstByte) << c.name;
    }

    SxImageAlphaByte nothing(4, 2);
    drawImageAsAlpha(nothing, shape, { 0, 0, 8, 4 }, { 0, 0, 4, 2 }, 9);
    EXPECT_EQ(bytesOf(nothing), std::vector<int>(8, 0));
}

//==============================================================================
TEST(AlphaImageTile, RepeatsTheTextureAtTheScale)
{
    const SxImageAlphaByte texture = makeMask(2, 2, { 10, 20, 30, 40 });

    SxImageAlphaByte plain(5, 3);
    // Left and top of the rectangle act as the texture offset: pixel x reads texel (x + 1) mod 2,
    // so the first row starts with 20. Row 2 repeats row 0 because the texture is two rows tall.
    tileTextureIntoAlphaImage(plain, texture, 1.0f, { 1, 0, 0, 0 });
    EXPECT_EQ(bytesOf(plain), (std::vector<int> { 20, 10, 20, 10, 20, 40, 30, 40, 30, 40, 20, 10, 20, 10, 20 }));

    // Scale 2 samples bilinearly between texels: x = 0.5 lies halfway from 10 to 20.
    SxImageAlphaByte doubled(2, 1);
    tileTextureIntoAlphaImage(doubled, texture, 2.0f, { 0, 0, 0, 0 });
    EXPECT_EQ(bytesOf(doubled), (std::vector<int> { 10, 15 }));

    // Negative offsets wrap like positive ones.
    SxImageAlphaByte wrapped(2, 1);
    // Pixel 0 asks for texel −1, which wraps to texel 1 and gives 20; a bare remainder would have
    // stayed negative.
    tileTextureIntoAlphaImage(wrapped, texture, 1.0f, { -1, 0, 0, 0 });
    EXPECT_EQ(bytesOf(wrapped), (std::vector<int> { 20, 10 }));
}

TEST(AlphaImageTile, SmallScalesReduceTheTextureFirst)
{
    SxImageAlphaByte texture(8, 8);
    for (int y = 0; y < 8; ++y)
        texture.fillRect({ 0, (float) y, 7, (float) y }, (uint8_t) (y < 4 ? 40 : 200));

    SxImageAlphaByte dst(6, 6);
    // 8 · 0.25 = 2 texels each way, so the pattern repeats every second pixel and row 2 shows row
    // 0 again.
    tileTextureIntoAlphaImage(dst, texture, 0.25f, { 0, 0, 0, 0 });
    // The 2 × 2 reduction holds the first and last rows of the texture, repeated.
    EXPECT_EQ(dst.getLinePointer(0)[0], 40);
    EXPECT_EQ(dst.getLinePointer(1)[3], 200);
    EXPECT_EQ(dst.getLinePointer(2)[5], 40);

    // A reduction below one pixel keeps one; an invalid scale leaves the destination alone.
    SxImageAlphaByte tiny(3, 3);
    // 8 · 0.01 = 0.08 is raised to one pixel. It holds 40, the texture's first row, not 120, the
    // mean of both halves.
    tileTextureIntoAlphaImage(tiny, texture, 0.01f, { 0, 0, 0, 0 });
    EXPECT_EQ(bytesOf(tiny), std::vector<int>(9, 40));
    SxImageAlphaByte kept(2, 2);
    kept.fillRect(SxRectF::ofImage(2, 2), 5);
    tileTextureIntoAlphaImage(kept, texture, 0.0f, { 0, 0, 0, 0 });
    EXPECT_EQ(bytesOf(kept), std::vector<int>(4, 5));
}

// A relief texture is drawn reliefTextureDensity times smaller than its scale: its fine
// stripes average out instead of aliasing into stripes of their own, it repeats every whole
// number of texels, and it is never enlarged.
TEST(AlphaImageTile, ReliefTexturesAverageRepeatAndNeverGrow)
{
    // Stripes of one texel, 0 and 200: any reduction of them is their mean, 100.
    SxImageAlphaByte stripes(16, 16);
    for (int x = 0; x < 16; ++x)
        stripes.fillRect({ (float) x, 0, (float) x, 15 }, (uint8_t) (x % 2 == 0 ? 0 : 200));
    SxImageAlphaByte reduced(9, 3);
    // A quarter of 16 is 4 texels, each covering two dark and two bright stripes: (0 + 200 + 0 +
    // 200) / 4 = 100.
    tileReliefTextureIntoAlphaImage(reduced, stripes, 1.0f);
    EXPECT_EQ(bytesOf(reduced), std::vector<int>(27, 100)) << "scale 1 draws a quarter, averaged";

    // Scale 2 halves a 4-texel ramp into 2 texels, repeated.
    SxImageAlphaByte ramp(4, 1);
    for (int x = 0; x < 4; ++x)
        ramp.fillRect({ (float) x, 0, (float) x, 0 }, (uint8_t) (x * 40));
    SxImageAlphaByte halved(5, 1);
    // Scale 2 over a density of 4 gives half size: (0 + 40) / 2 = 20 and (80 + 120) / 2 = 100.
    tileReliefTextureIntoAlphaImage(halved, ramp, 2.0f);
    EXPECT_EQ(bytesOf(halved), (std::vector<int> { 20, 100, 20, 100, 20 }));

    // At the density's scale and beyond, the texels are copied one to one.
    for (float scale : { 4.0f, 9.0f })
    {
        SxImageAlphaByte copied(6, 2);
        tileReliefTextureIntoAlphaImage(copied, ramp, scale);
        EXPECT_EQ(bytesOf(copied), (std::vector<int> { 0, 40, 80, 120, 0, 40, 0, 40, 80, 120, 0, 40 })) << scale;
    }

    SxImageAlphaByte kept(2, 2);
    kept.fillRect(SxRectF::ofImage(2, 2), 5);
    tileReliefTextureIntoAlphaImage(kept, ramp, 0.0f);
    EXPECT_EQ(bytesOf(kept), std::vector<int>(4, 5)) << "no scale, nothing drawn";
}

// At a reduction between whole numbers each pixel is the mean of the texture under it, partly
// covered texels counting by how much of them it covers: counted whole, neighbouring pixels
// alternately share a texel and do not, and a lit relief shows lines at a fixed period. Each
// pixel against the mean of 64 points spread evenly across it, at the reductions full-size
// pictures of 4000, 3000 and 1800 pixels give.
TEST(AlphaImageTile, ReliefTexturesReduceByTheShareOfEachTexelCovered)
{
    // Waves 16 texels long across a tile of 2048 (so it wraps), alike on every row.
    SxImageAlphaByte texture(2048, 4);
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x)
            texture.getLinePointer(y)[x] = (uint8_t) std::lround(128.0 + 100.0 * std::sin(6.283185307179586 * x / 16.0));

    for (float scale : { 4000.0f / 1024.0f, 3000.0f / 1024.0f, 1800.0f / 1024.0f })
    {
        // The mask is exactly one tile wide, 2000, 1500 or 900 pixels for the three scales, so a
        // pixel covers about 1.02, 1.37 or 2.28 texels and no wrap enters the comparison.
        const int width = (int) std::lround(2048.0f * scale / 4.0f);
        SxImageAlphaByte tiled(width, 1);
        tileReliefTextureIntoAlphaImage(tiled, texture, scale);
        const double ratio = 2048.0 / width;
        int worst = 0, at = -1;
        for (int i = 0; i < width; ++i)
        {
            double sum = 0.0;
            for (int s = 0; s < 64; ++s)
                sum += texture.getLinePointer(0)[(int) ((i + (s + 0.5) / 64.0) * ratio)];
            const int off = std::abs((int) tiled.getLinePointer(0)[i] - (int) std::lround(sum / 64.0));
            if (off > worst)
                worst = off, at = i;
        }
        // Two levels leave room for rounding and for the 64 points only approximating the covered
        // shares.
        EXPECT_LE(worst, 2) << "scale " << scale << ": pixel " << at << " is " << worst << " levels from the texture under it";
    }
}

//==============================================================================
TEST(AlphaImageLines, OnePixelLineClipped)
{
    SxImageAlphaByte m(5, 3);
    // The visible columns 0 to 4 are steps 2 to 6, with y = 0.5, 0.75, 1, 1.25 and 1.5. Cut to
    // whole rows, the first two fall on row 0 and the rest on row 1.
    m.drawLine(PathPoint(-2, 0), PathPoint(6, 2), 9);
    // Along x from −2 to 6: y = 0 + step · 2 / 8.
    EXPECT_EQ(bytesOf(m), (std::vector<int> { 9, 9, 0, 0, 0, 0, 0, 9, 9, 9, 0, 0, 0, 0, 0 }));

    SxImageAlphaByte dot(2, 2);
    // Both ends are cut to (1, 1), so the line has no length and still sets its one pixel.
    dot.drawLine(PathPoint(1.2f, 1.7f), PathPoint(1.9f, 1.1f), 3);
    EXPECT_EQ(bytesOf(dot), (std::vector<int> { 0, 0, 0, 3 }));

    SxImageAlphaByte far(4, 4);
    // The line is two hundred million pixels long; what counts is that its visible part still
    // reaches the last column.
    far.drawLine(PathPoint(-1.0e8f, 1), PathPoint(1.0e8f, 1), 1);
    EXPECT_EQ(far.getLinePointer(1)[3], 1);
}

TEST(AlphaImageLines, AntialiasedLineHasACoreAndASoftEdge)
{
    SxImageAlphaByte m(9, 9);
    m.drawAntialiasedLine(PathPoint(0, 4), PathPoint(8, 4), 200, 3.0f);
    // A width of 3 around y = 4 covers rows 3 to 5 at the full value. The falloff lies outside
    // that width, so row 6 is partly set and rows 1 and 8 stay empty.
    for (int y : { 3, 4, 5 })
        EXPECT_EQ(m.getLinePointer(y)[4], 200) << y;
    EXPECT_GT(m.getLinePointer(6)[4], 0);
    EXPECT_LT(m.getLinePointer(6)[4], 200);
    EXPECT_EQ(m.getLinePointer(1)[4], 0);
    EXPECT_EQ(m.getLinePointer(8)[4], 0);
}

TEST(AlphaImageToolkit, RectangleFrameAndGreyView)
{
    SxImageAlphaByte m(10, 10);
    // 200 fills the inside and 100 draws the frame. The right and bottom edges are not included
    // here, unlike in fillRect: the frame's last row is 7 and row 8 stays empty.
    m.drawRectangle({ 2, 2, 8, 8 }, 200, 100, 0.0f, 1.0f); // frame inset by 2
    EXPECT_EQ(m.getLinePointer(1)[5], 0);
    EXPECT_EQ(m.getLinePointer(2)[5], 100);
    EXPECT_EQ(m.getLinePointer(5)[5], 200);
    EXPECT_EQ(m.getLinePointer(7)[5], 100);
    EXPECT_EQ(m.getLinePointer(8)[5], 0);

    SxImageAlphaByte rounded(20, 20);
    // The background of 33 shows what the drawing leaves alone: the row above the rectangle and
    // the corner pixel outside the rounding of 4.
    rounded.fillRect(SxRectF::ofImage(20, 20), 33);
    rounded.drawRectangle({ 1, 1, 18, 18 }, 255, 255, 4.0f, 2.0f);
    EXPECT_EQ(rounded.getLinePointer(10)[10], 255);
    EXPECT_EQ(rounded.getLinePointer(0)[10], 33);
    EXPECT_EQ(rounded.getLinePointer(1)[1], 33); // the corner is cut

    juce::Image view;
    // The mask is a temporary that is gone after this statement, yet view is read below.
    makeMask(1, 1, { 77 }).toJuceImage(view);
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(view.getFormat(), juce::Image::ARGB);
    EXPECT_EQ(view.getPixelAt(0, 0), juce::Colour((uint8_t) 77, (uint8_t) 77, (uint8_t) 77, (uint8_t) 255));

    // An empty mask replaces the valid image from before with an invalid one, so a caller has to
    // test isValid() before using the view.
    SxImageAlphaByte().toJuceImage(view);
    EXPECT_FALSE(view.isValid());
}
