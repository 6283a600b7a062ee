/*
 * Tests the 32-bit image that the rest of the program paints on, and the rectangle and pixel
 * values that go with it. Most tests build a picture whose pixels encode their own position, run
 * one operation and compare coordinates, so a pixel that lands in the wrong place shows up as a
 * wrong number. New images start as zero bytes, which lets 0 stand for "not written". Pixels lie
 * in memory as alpha, red, green, blue, and a rectangle's right and bottom edges are usually its
 * last pixels, not one past them. Images are reference counted; ImagePtr takes over the reference
 * that a new image starts with.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "RgbaTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxJuce.h"

using namespace rgbatest;

namespace
{
    // A toolkit image of one pixel whose raw bytes (memory order) are given.
    juce::Image toolkitPixel(juce::Image::PixelFormat format, std::initializer_list<uint8_t> bytes)
    {
        // The software type keeps the pixels in plain memory with a known layout, which a native
        // type need not do.
        juce::Image image(format, 1, 1, true, juce::SoftwareImageType());
        juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
        // Writes the raw bytes past the toolkit's colour functions, so a test can store values
        // that setPixelAt would not produce, such as colour under alpha 0. In memory the toolkit's
        // order is blue, green, red, alpha on a little-endian machine.
        std::copy(bytes.begin(), bytes.end(), bitmap.getPixelPointer(0, 0));
        return image;
    }

    SxImageRgbaBytes numbered(int w, int h)
    {
        SxImageRgbaBytes image(w, h);
        // Red is x, green is y and blue is x + 10 · y, so pixel (3, 2) has blue 23. Blue alone is
        // unique while the width is at most 10.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(argb(255, x, y, x + 10 * y), x, y);
        return image;
    }
}

TEST(ImageRgba, NamesComeFromTheCounterInOrder)
{
    SxImageRgbaBytes first;
    SxImageRgbaBytes sized(2, 2);
    uint8_t buffer[16] = {};
    SxImageRgbaBytes wrapping(2, 2, buffer);
    SxImageRgbaBytes copy(sized);
    ImagePtr cloned(sized.clone());

    // Earlier tests in the same process have drawn from the counter, so the numbers are compared
    // with the first one and not with fixed values. Default, sized, wrapping, copying and cloning
    // construction take one number each. Another image made between these lines would shift the
    // rest.
    const int start = first.name.getIntValue();
    EXPECT_GE(start, 1);
    EXPECT_EQ(first.name, juce::String(start));
    EXPECT_EQ(sized.name, juce::String(start + 1));
    EXPECT_EQ(wrapping.name, juce::String(start + 2));
    EXPECT_EQ(copy.name, juce::String(start + 3));
    EXPECT_EQ(cloned->name, juce::String(start + 4));
}

TEST(ImageRgba, CounterGivesDistinctNamesAcrossThreads)
{
    constexpr int perThread = 500;
    std::vector<std::vector<int>> names(4);
    std::vector<std::thread> threads;
    // The four lists exist before a thread starts and the outer vector no longer grows, so the
    // captured references stay valid. One list per thread leaves the name counter as the only
    // thing the threads share.
    for (auto& list : names)
        threads.emplace_back([&list] {
            for (int i = 0; i < perThread; ++i)
                list.push_back(SxImageRgbaBytes().name.getIntValue());
        });
    for (auto& t : threads)
        t.join();

    std::vector<int> all;
    for (auto& list : names)
        all.insert(all.end(), list.begin(), list.end());
    // Sorting brings equal numbers side by side, where adjacent_find sees them. Among 4 · 500 =
    // 2000 names one repeat is enough to fail.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(ImageRgba, ConstructionAndOwnership)
{
    SxImageRgbaBytes empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_FALSE(empty.ownsData);
    EXPECT_FALSE(empty.swappedToDisk);

    SxImageRgbaBytes sized(3, 2);
    EXPECT_TRUE(sized.ownsData);
    EXPECT_TRUE(std::all_of(sized.data, sized.data + 24, [](uint8_t b) { return b == 0; }));

    uint8_t buffer[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    {
        // The inner block destroys the wrapper before the buffer is looked at again. Bytes 5 to 8
        // form the second pixel and read back as alpha 5, red 6, green 7, blue 8, which also fixes
        // the order in memory.
        SxImageRgbaBytes wrapping(2, 1, buffer);
        EXPECT_FALSE(wrapping.ownsData);
        EXPECT_EQ(wrapping.getPixel(1, 0), argb(5, 6, 7, 8));
    }
    EXPECT_EQ(buffer[7], 8); // the caller's buffer survives the wrapper

    // This one is made with new because release deletes the image when the count reaches 0. The
    // count starts at 1, so the last release below ends its life and the pointer must not be used
    // after it.
    auto* counted = new SxImageRgbaBytes(1, 1);
    EXPECT_EQ(counted->getReferenceCount(), 1);
    counted->retain();
    counted->release();
    EXPECT_EQ(counted->getReferenceCount(), 1);
    counted->release(); // deletes; the sanitizer build catches a leak or a double free

    SxImageRgbaBytes original = numbered(3, 2);
    ImagePtr cloned(original.clone());
    EXPECT_TRUE(samePixels(*cloned, original));
    EXPECT_NE(cloned->data, original.data);
    // A count of 1 while the holder has the clone means that the holder adopted the reference and
    // added none of its own.
    EXPECT_EQ(cloned->getReferenceCount(), 1);
}

TEST(ImageRgba, ToolkitImagesConvertByFormat)
{
    struct Case
    {
        juce::Image::PixelFormat format;
        std::initializer_list<uint8_t> bytes;
        PackedColor expected;
    };
    // Toolkit pixels with alpha are premultiplied, so the conversion divides by alpha. In the
    // third case blue is 200 · 255 / 100 = 510, capped at 255, and green is 10 · 255 / 100 = 25.5,
    // cut to 25. Formats without alpha come out opaque, and a single channel is repeated into red,
    // green and blue.
    const Case cases[] = {
        { juce::Image::ARGB, { 90, 80, 70, 0 }, argb(0, 0, 0, 0) },          // alpha 0 drops the colour
        { juce::Image::ARGB, { 64, 0, 0, 128 }, argb(128, 0, 0, 127) },      // 64 · 255 / 128 truncated
        { juce::Image::ARGB, { 200, 10, 0, 100 }, argb(100, 0, 25, 255) },   // capped at 255
        { juce::Image::ARGB, { 1, 2, 3, 255 }, argb(255, 3, 2, 1) },         // opaque copies
        { juce::Image::RGB, { 30, 20, 10 }, argb(255, 10, 20, 30) },
        { juce::Image::SingleChannel, { 77 }, argb(255, 77, 77, 77) },
    };

    for (const auto& c : cases)
    {
        const SxImageRgbaBytes image(toolkitPixel(c.format, c.bytes));
        ASSERT_EQ(image.width, 1);
        EXPECT_EQ(image.getPixel(0, 0), c.expected) << "format " << (int) c.format;
        EXPECT_TRUE(image.ownsData);
    }

    const SxImageRgbaBytes fromNull { juce::Image() };
    EXPECT_EQ(fromNull.data, nullptr);
    EXPECT_EQ(fromNull.width, 0);
}

TEST(ImageRgba, ToolkitImageRowsHonourTheLineStride)
{
    // Three RGB pixels take 9 bytes, but the toolkit pads its rows to a multiple of 4, here 12.
    // Reading the rows as if packed would shift the second row by one pixel, and the colour set at
    // (2, 1) would be missed.
    juce::Image image(juce::Image::RGB, 3, 2, true, juce::SoftwareImageType());
    image.setPixelAt(2, 1, juce::Colour(10, 20, 30));
    const SxImageRgbaBytes converted(image);
    EXPECT_EQ(converted.getPixel(2, 1), argb(255, 10, 20, 30));
    EXPECT_EQ(converted.getPixel(0, 1), argb(255, 0, 0, 0));
}

TEST(ImageRgba, PixelAccess)
{
    SxImageRgbaBytes image = numbered(4, 3);
    EXPECT_EQ(image.getPixel(3, 2), argb(255, 3, 2, 23));
    for (auto [x, y] : { std::pair { -1, 0 }, { 0, -1 }, { 4, 0 }, { 0, 3 } })
    {
        // The two readers treat a place outside differently: getPixel answers 0, while readPixel
        // leaves the caller's value alone. The preset value makes that visible.
        EXPECT_EQ(image.getPixel(x, y), 0u);
        PackedColor kept = 0x12345678;
        image.readPixel(kept, x, y);
        EXPECT_EQ(kept, 0x12345678u);
    }
    EXPECT_EQ(image.getLineStride(), 16);
    EXPECT_EQ(image.getLinePointer(2), image.data + 32);
    EXPECT_EQ(image.getBounds(), juce::Rectangle<float>(0, 0, 4, 3));
}

TEST(ImageRgba, FillRectClipsInPlace)
{
    SxImageRgbaBytes image(6, 5);
    // An all-zero rectangle stands for the whole image, not for pixel (0, 0). The call also
    // rewrites its argument to the area used, so a caller who passes the same rectangle again
    // passes the clipped one.
    SxRectF all { 0, 0, 0, 0 };
    image.fillRect(all, argb(255, 1, 2, 3));
    EXPECT_EQ(all, SxRectF(0, 0, 5, 4));
    EXPECT_EQ(image.getPixel(5, 4), argb(255, 1, 2, 3));

    image.clear();
    EXPECT_EQ(image.getPixel(5, 4), 0u);

    SxRectF corner { -3, -3, 2, 2 };
    image.fillRect(corner, argb(9, 9, 9, 9));
    int filled = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            filled += image.getPixel(x, y) != 0;
    // The rectangle from −3 to 2 is cut to 0 to 2 on both axes. With the last pixel included that
    // is 3 × 3 = 9.
    EXPECT_EQ(filled, 9);
    EXPECT_EQ(image.getPixel(2, 2), argb(9, 9, 9, 9));

    SxRectF outside { 50, 50, 60, 60 };
    image.fillRect(outside, argb(1, 1, 1, 1)); // clamps to the last pixel, never beyond
    EXPECT_EQ(image.getPixel(5, 4), argb(1, 1, 1, 1));
}

TEST(ImageRgba, WholeImageOperations)
{
    SxImageRgbaBytes image(2, 2);
    image.fill(argb(7, 10, 20, 30));
    EXPECT_EQ(image.getPixel(1, 1), argb(7, 10, 20, 30));

    // Alpha stays at 7 while the colours become 255 minus themselves: 10 turns into 245.
    image.invert();
    EXPECT_EQ(image.getPixel(0, 1), argb(7, 245, 235, 225));

    image.setPixel(argb(1, 2, 3, 4), 0, 0);
    image.convertArgbToRgba();
    // While the bytes are in the other order getPixel would misname the channels, so the raw bytes
    // are checked: 1, 2, 3, 4 has become 2, 3, 4, 1.
    EXPECT_EQ(image.data[0], 2);
    EXPECT_EQ(image.data[3], 1);
    image.convertRgbaToArgb();
    EXPECT_EQ(image.getPixel(0, 0), argb(1, 2, 3, 4));

    SxImageRgbaBytes rows = numbered(3, 3);
    // True swaps left and right: (0, 1) receives old (2, 1), blue 2 + 10 = 12. It is undone before
    // flip(false) swaps top and bottom, where (1, 0) receives old (1, 2), blue 21. The middle row
    // of three stays in place.
    rows.flip(true);
    EXPECT_EQ(rows.getPixel(0, 1), argb(255, 2, 1, 12));
    rows.flip(true);
    rows.flip(false);
    EXPECT_EQ(rows.getPixel(1, 0), argb(255, 1, 2, 21));
    EXPECT_EQ(rows.getPixel(1, 1), argb(255, 1, 1, 11));
}

TEST(ImageRgba, Rotations)
{
    const SxImageRgbaBytes image = numbered(3, 2);
    ImagePtr cw(image.rotatedClockwise()), ccw(image.rotatedCounterClockwise()), half(image.rotated180());

    ASSERT_EQ(cw->width, 2);
    ASSERT_EQ(cw->height, 3);
    ASSERT_EQ(ccw->width, 2);
    ASSERT_EQ(half->width, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // For a source of width 3 and height 2, clockwise sends (x, y) to (1 − y, x), and
            // counter-clockwise sends it to (y, 2 − x). Checking all six pixels catches a turn in
            // the wrong direction, which the swapped size would not show.
            EXPECT_EQ(cw->getPixel(1 - y, x), image.getPixel(x, y));
            EXPECT_EQ(ccw->getPixel(y, 2 - x), image.getPixel(x, y));
            EXPECT_EQ(half->getPixel(2 - x, 1 - y), image.getPixel(x, y));
        }

    ImagePtr twice(cw->rotatedClockwise());
    EXPECT_TRUE(samePixels(*twice, *half));
    ImagePtr back(twice->rotated180());
    EXPECT_TRUE(samePixels(*back, image));
    // The unnamed ImagePtr lives to the end of the full statement, so the middle image exists
    // while it is turned back and is released afterwards.
    ImagePtr undone(ImagePtr(image.rotatedClockwise())->rotatedCounterClockwise());
    EXPECT_TRUE(samePixels(*undone, image));
}

TEST(ImageRgba, CopyPixelsFromAndAlphaImage)
{
    const SxImageRgbaBytes source = numbered(4, 3);
    SxImageRgbaBytes same(4, 3), smaller(2, 5);
    same.copyPixelsFrom(source);
    EXPECT_TRUE(samePixels(same, source));

    smaller.fill(argb(1, 1, 1, 1));
    // The sizes differ on purpose. The overlap is 2 × 3 pixels, copied from the top left; rows 3
    // and 4 have no source and keep their fill.
    smaller.copyPixelsFrom(source);
    EXPECT_EQ(smaller.getPixel(1, 2), source.getPixel(1, 2));
    EXPECT_EQ(smaller.getPixel(1, 4), argb(1, 1, 1, 1)); // outside the source: unchanged

    SxImageAlphaByte mask(3, 3);
    // Index 4 is pixel (1, 1) of a mask 3 wide. The target is 2 wide, so using its width for the
    // mask's rows would pick another byte.
    mask.data[4] = 90;
    SxImageRgbaBytes grey(2, 2);
    grey.copyFromAlphaImage(mask);
    EXPECT_EQ(grey.getPixel(1, 1), argb(255, 90, 90, 90));
    EXPECT_EQ(grey.getPixel(0, 0), argb(255, 0, 0, 0));
}

TEST(ImageRgba, CopyRegionIsClippedToBothImages)
{
    const SxImageRgbaBytes source = numbered(4, 4);

    SxImageRgbaBytes whole(4, 4);
    whole.copyRegion(source, SxRectF::ofImage(4, 4), PathPoint(0, 0));
    EXPECT_TRUE(samePixels(whole, source));

    SxImageRgbaBytes shifted(3, 3);
    // The point is where the region's top left corner lands. Source (1, 1) goes to (−1, 1), so a
    // source pixel moves 2 to the left: (0, 1) receives (2, 1). Target (2, 1) would need source
    // column 4, and row 0 lies above the region, so both stay 0.
    shifted.copyRegion(source, { 1, 1, 3, 3 }, PathPoint(-1, 1));
    EXPECT_EQ(shifted.getPixel(0, 1), source.getPixel(2, 1));
    EXPECT_EQ(shifted.getPixel(1, 2), source.getPixel(3, 2));
    EXPECT_EQ(shifted.getPixel(2, 1), 0u);
    EXPECT_EQ(shifted.getPixel(0, 0), 0u);

    SxImageRgbaBytes untouched(4, 4);
    untouched.copyRegion(source, SxRectF::ofImage(4, 4), PathPoint(-5, 0)); // left of −(source width)
    EXPECT_EQ(untouched.getPixel(0, 0), 0u);
    untouched.copyRegion(source, { -100, -100, 100, 100 }, PathPoint(0, 0));
    // These offsets are far beyond the range of an int, so they must be dealt with before a
    // conversion to one. Nothing is expected of the pixels here; the call has to return without
    // touching memory outside.
    untouched.copyRegion(source, SxRectF::ofImage(4, 4), PathPoint(1.0e12f, -1.0e12f));

    SxImageRgbaBytes self = numbered(4, 4);
    // Rows 0 to 2 move to rows 1 to 3 of the same image. A plain copy from the top down would
    // overwrite row 1 before reading it and spread row 0 over the rest.
    self.copyRegion(self, { 0, 0, 3, 2 }, PathPoint(0, 1)); // overlapping downward shift
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(self.getPixel(2, y), source.getPixel(2, y - 1));
}

TEST(ImageRgba, BlitPixelRectSkipsWhatLiesOutside)
{
    const SxImageRgbaBytes source = numbered(4, 4);
    SxImageRgbaBytes dst(4, 4);
    // Only the left and top of the last rectangle matter: its right and bottom are 0, yet 2 × 2
    // pixels arrive at (0, 2).
    blitPixelRect(dst, source, { 1, 1, 2, 2 }, { 0, 2, 0, 0 });
    EXPECT_EQ(dst.getPixel(0, 2), source.getPixel(1, 1));
    EXPECT_EQ(dst.getPixel(1, 3), source.getPixel(2, 2));

    // Partly outside both images: only the inside part is written, nothing beyond.
    SxImageRgbaBytes small(2, 2);
    blitPixelRect(small, source, { 2, 2, 5, 5 }, { 1, 1, 0, 0 });
    EXPECT_EQ(small.getPixel(1, 1), source.getPixel(2, 2));
    blitPixelRect(small, source, { -3, -3, 1, 1 }, { -2, -2, 0, 0 });
}

TEST(ImageRgbaValues, RectangleOperations)
{
    SxRectF zero { 0, 0, 0, 0 };
    // Empty means that all four edges are 0; one edge that differs is enough to make it non-empty.
    // Clipping an empty rectangle yields the whole bounds and returns true, while an ordinary clip
    // returns false.
    EXPECT_TRUE(zero.isEmpty());
    EXPECT_TRUE(SxRectF::empty().isEmpty());
    EXPECT_FALSE(SxRectF(0, 0, 0, 1).isEmpty());
    EXPECT_TRUE(zero.clipTo({ 0, 0, 639, 479 }));
    EXPECT_EQ(zero, SxRectF(0, 0, 639, 479));

    SxRectF partly { -5, 3, 700, 20 };
    EXPECT_FALSE(partly.clipTo({ 0, 0, 639, 479 }));
    EXPECT_EQ(partly, SxRectF(0, 3, 639, 20));

    SxRectF beyond { 700, 500, 800, 600 };
    beyond.clipTo({ 0, 0, 639, 479 });
    EXPECT_EQ(beyond, SxRectF(639, 479, 639, 479));

    // A default rectangle is not the same as four zeros. It takes on the first rectangle added to
    // it, whereas four zeros count as the point at the origin and keep it in the union.
    SxRectF accumulated;
    accumulated.expandToInclude({ 2, 3, 4, 5 });
    EXPECT_EQ(accumulated, SxRectF(2, 3, 4, 5));
    SxRectF origin { 0, 0, 0, 0 };
    origin.expandToInclude({ 2, 3, 4, 5 });
    EXPECT_EQ(origin, SxRectF(0, 0, 4, 5));

    // 200 × 100 into 100 × 100: width-limited, centred vertically.
    SxRectF wide { 0, 0, 200, 100 };
    // The scale is 0.5, giving 100 × 50, and (100 − 50) / 2 = 25 is left above. The result is
    // measured from the target's own corner, so its offset of 10 does not appear. Sizes here are
    // plain differences of the edges.
    wide.fitInside({ 10, 10, 110, 110 });
    EXPECT_EQ(wide, SxRectF(0, 25, 100, 75));
    SxRectF tall { 0, 0, 50, 100 };
    tall.fitInside({ 0, 0, 100, 100 });
    EXPECT_EQ(tall, SxRectF(25, 0, 75, 100));
    SxRectF flat { 3, 3, 3, 9 };
    flat.fitInside({ 0, 0, 100, 100 });
    EXPECT_EQ(flat, SxRectF(3, 3, 3, 9));
}

TEST(ImageRgbaValues, FitToCoverKeepsTheAspectAndCentresOnTheTarget)
{
    struct Case { SxRectF rect, target, expected; };
    // Sizes here count the last pixel. In the first case the scale is 400 / 1068, so the width
    // becomes 533.708; (400 − 533.708) / 2 = −66.854 is the left edge, and left + width − 1 =
    // 465.854 the right.
    const Case cases[] = {
        // A 1425 × 1068 render over the 400 × 400 thumbnail: the height fills, the sides are cut.
        { SxRectF::ofImage(1425, 1068), SxRectF::ofImage(400, 400), { -66.853935f, 0, 465.853935f, 399 } },
        // Portrait: the width fills, top and bottom are cut.
        { SxRectF::ofImage(100, 200), SxRectF::ofImage(400, 400), { 0, -200, 399, 599 } },
        // The same aspect: exactly the target, wherever it lies.
        { SxRectF::ofImage(50, 50), { 10, 20, 109, 119 }, { 10, 20, 109, 119 } },
    };
    for (const auto& c : cases)
    {
        SxRectF r = c.rect;
        r.fitToCover(c.target);
        EXPECT_NEAR(r.left, c.expected.left, 1e-3f);
        EXPECT_NEAR(r.top, c.expected.top, 1e-3f);
        EXPECT_NEAR(r.right, c.expected.right, 1e-3f);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-3f);
    }

    // Without a width nothing changes.
    SxRectF line { 5, 5, 4, 9 };
    line.fitToCover(SxRectF::ofImage(400, 400));
    EXPECT_EQ(line, SxRectF(5, 5, 4, 9));
}

TEST(ImageRgbaValues, OverRuleAndLerp)
{
    PackedColor opaque = argb(255, 0, 0, 255);
    blendPixelOver(opaque, argb(128, 200, 100, 0));
    EXPECT_EQ(opaque, argb(255, 100, 50, 127)); // 128 + 127 = 255; 25600 / 255 truncated

    PackedColor unchanged = argb(9, 8, 7, 6);
    blendPixelOver(unchanged, argb(0, 255, 255, 255));
    EXPECT_EQ(unchanged, argb(9, 8, 7, 6));

    PackedColor replaced = argb(9, 8, 7, 6);
    blendPixelOver(replaced, argb(255, 1, 2, 3));
    EXPECT_EQ(replaced, argb(255, 1, 2, 3));

    // Over alpha 0 the result is the source itself; the 50s stored under the clear pixel must not
    // leak in.
    PackedColor onClear = argb(0, 50, 50, 50);
    blendPixelOver(onClear, argb(100, 200, 10, 0));
    EXPECT_EQ(onClear, argb(100, 200, 10, 0));

    // Halves are cut off, in both directions: alpha 0 to 255 gives 127, green 255 to 0 gives 127
    // too, and blue 10 to 11 stays 10.
    PackedColor mixed = argb(0, 100, 255, 10);
    lerpPixel(mixed, argb(255, 200, 0, 11), 0.5f);
    EXPECT_EQ(mixed, argb(127, 150, 127, 10));
    lerpPixel(mixed, argb(255, 255, 255, 255), 2.0f); // clamped
    EXPECT_EQ(mixed, argb(255, 255, 255, 255));
}

// Mixing a pixel with itself, or two opaque pictures, must keep every byte: with the sum
// written as p·(1 − t) + q·t some t land just under 255, and a black-and-white look that
// mixes in its blur handed a host a picture with alpha 254 everywhere.
TEST(ImageRgbaValues, EqualBytesMixToThemselvesAtAnyWeight)
{
    for (const float t : { 0.180151671f, 0.1f, 0.3f, 0.7f, 0.33333334f, 0.9999f, 1e-7f })
    {
        PackedColor mixed = argb(255, 255, 200, 1);
        lerpPixel(mixed, argb(255, 255, 200, 1), t);
        EXPECT_EQ(mixed, argb(255, 255, 200, 1)) << "t " << t;

        SxImageRgbaBytes picture(3, 2), blurred(3, 2);
        picture.fill(argb(255, 90, 94, 91));
        // The colours differ but both alphas are 255, so alpha is the channel that must survive
        // whatever the weight.
        blurred.fill(argb(255, 12, 250, 91));
        picture.mixWith(blurred, t);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(packed::alpha(picture.getPixel(x, 1)), 255) << "t " << t;
    }

}
