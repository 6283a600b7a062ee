/*
 * Checks how colours and images are laid over one another: with opacity, through masks and their
 * inverses, within regions, and as framed rectangles. Expected values are worked out by hand for
 * single pixels, or computed by a slow pixel-by-pixel road and compared with the whole picture.
 * Random pictures use fixed seeds, so a failure repeats. The switch for wide lanes is set outside
 * the images and must be turned back on after use. Tests that draw with the toolkit's renderer
 * keep its initialiser alive for their whole duration.
 */
#include <gtest/gtest.h>
#include <random>
#include <cstring>
#include <functional>
#include "RgbaTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxJuce.h"
#include "SxToolkitPixels.h"
#include "SxWideLanes.h"

using namespace rgbatest;

namespace
{
    SxImageRgbaBytes uniform(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }

    SxImageAlphaByte uniformMask(int w, int h, uint8_t value)
    {
        SxImageAlphaByte mask(w, h);
        std::fill(mask.data, mask.data + (size_t) w * (size_t) h, value);
        return mask;
    }
}

TEST(ImageRgbaComposite, OverWithOpacity)
{
    // An opaque source shows the two ends clearly: opacity 1 replaces the target and opacity 0
    // leaves it exactly as it was.
    const SxImageRgbaBytes opaque = uniform(2, 2, argb(255, 10, 20, 30));
    SxImageRgbaBytes full = uniform(2, 2, argb(255, 200, 200, 200));
    compositeImageOverWithOpacity(full, opaque, 1.0f);
    EXPECT_EQ(full.getPixel(1, 1), argb(255, 10, 20, 30));

    SxImageRgbaBytes none = uniform(2, 2, argb(255, 200, 200, 200));
    compositeImageOverWithOpacity(none, opaque, 0.0f);
    EXPECT_EQ(none.getPixel(1, 1), argb(255, 200, 200, 200));

    // opacity 0.5: o = 127, s = round(255 · 127 / 255) = 127, k = 128 over an opaque pixel.
    SxImageRgbaBytes half = uniform(1, 1, argb(255, 0, 0, 0));
    compositeImageOverWithOpacity(half, uniform(1, 1, argb(255, 255, 255, 255)), 0.5f);
    EXPECT_EQ(half.getPixel(0, 0), argb(255, 127, 127, 127));

    // The same rule as compositeImageOver when the opacity is 1.
    SxImageRgbaBytes a(3, 3), b(3, 3);
    // The lambda fills the picture before it becomes const. Both targets must start from the same
    // pixels, hence the copy into b before either is painted.
    const SxImageRgbaBytes source = [] { SxImageRgbaBytes s(3, 3); fillRandom(s, 11); return s; }();
    fillRandom(a, 12);
    b.copyPixelsFrom(a);
    compositeImageOver(a, source);
    compositeImageOverWithOpacity(b, source, 1.0f);
    EXPECT_TRUE(samePixels(a, b));
}

// Every pair of source and destination alpha, and rows where runs of eight pixels are all
// transparent, all opaque or all over opaque paint: on both roads each pixel is the one-pixel
// blend of its own pair, for an image over another and for a colour through the inverse of a
// mask (at the colour's full alpha and at part of it). Rows of 259 pixels end in a part of eight.
TEST(ImageRgbaComposite, OverGivesEachPixelsOwnBlendOnBothRoads)
{
    // Column x carries source alpha x & 255 and row y destination alpha y, so the first 256 rows
    // hold all 65,536 pairs of alpha. 259 is 32 · 8 + 3, which leaves a rest of three pixels in a
    // row for the code that finishes what groups of eight do not cover.
    constexpr int width = 259, pairRows = 256, height = pairRows + 3;
    std::mt19937 random(7);
    // The order in which the three random calls run is up to the compiler, so the colours may
    // differ between builds. That does no harm: expected and tested results both read the pictures
    // made here.
    const auto colourOf = [&](int alpha) {
        return argb(alpha, (int) (random() & 255), (int) (random() & 255), (int) (random() & 255));
    };
    SxImageRgbaBytes source(width, height), destination(width, height);
    for (int y = 0; y < pairRows; ++y)
        for (int x = 0; x < width; ++x)
        {
            source.setPixel(colourOf(x & 255), x, y);
            destination.setPixel(colourOf(y), x, y);
        }
    // A −1 asks for a random alpha. The three rows are a clear source, an opaque source and a
    // mixed source over opaque paint, the cases where a group of eight could take a shortcut. The
    // pair rows hardly reach them, since the source alpha changes from pixel to pixel there.
    const int runRow[3][2] = { { 0, -1 }, { 255, -1 }, { -1, 255 } }; // source alpha, destination alpha
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < width; ++x)
        {
            const int y = pairRows + r;
            source.setPixel(colourOf(runRow[r][0] >= 0 ? runRow[r][0] : (int) (random() & 255)), x, y);
            destination.setPixel(colourOf(runRow[r][1] >= 0 ? runRow[r][1] : (int) (random() & 255)), x, y);
        }
    // The mask whose inverse weighs the colour as the source's alpha would: 255 − alpha.
    SxImageAlphaByte inverseOfAlpha(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            inverseOfAlpha.getLinePointer(y)[x] = (uint8_t) (255 - packed::alpha(source.getPixel(x, y)));

    // Pairs the operation on a whole image with the blend of one pixel that defines its right
    // answer. Both have to describe the same rule, or the comparison means nothing.
    struct Kernel
    {
        const char* name;
        std::function<void(SxImageRgbaBytes&)> run;
        std::function<void(int, int, uint8_t*)> onePixel;
    };
    const PackedColor opaqueInk = argb(255, 200, 100, 50), faintInk = argb(131, 20, 240, 90);
    const auto throughInverse = [&](PackedColor ink) {
        // The ink is captured by value because it is a parameter and is gone once this lambda
        // returns. The mask is captured by reference and outlives the kernels.
        return Kernel { "colour through the inverse of a mask",
                        [&inverseOfAlpha, ink](SxImageRgbaBytes& image) { image.compositeColorThroughInverseMask(ink, inverseOfAlpha); },
                        [&inverseOfAlpha, ink](int x, int y, uint8_t* pixel) {
                            uint8_t bytes[4];
                            // Copying the packed colour to bytes gives it the order of the image's
                            // memory, so bytes[0] is its alpha.
                            std::memcpy(bytes, &ink, 4);
                            const int m = 255 - inverseOfAlpha.getLinePointer(y)[x];
                            // The weight is the ink's alpha times the inverse mask, cut to a whole
                            // number. With alpha 131 and an inverse of 128 it is 131 / 255 · 128 =
                            // 65.75, so 65. Opaque ink gives the inverse mask itself. Rounding
                            // here would shift the expected value by one for many pixels.
                            blendPixelOverAtAlpha(pixel, bytes, (int) ((float) bytes[0] / 255.0f * (float) m));
                        } };
    };
    const Kernel kernels[] = {
        { "image over image", [&](SxImageRgbaBytes& image) { compositeImageOver(image, source); },
          [&](int x, int y, uint8_t* pixel) { blendPixelOver(pixel, source.getLinePointer(y) + 4 * x); } },
        throughInverse(opaqueInk),
        throughInverse(faintInk),
    };
    for (const Kernel& kernel : kernels)
    {
        // The expected picture is computed once, from an untouched copy of the destination, and
        // serves both roads.
        SxImageRgbaBytes expected(width, height);
        expected.copyPixelsFrom(destination);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                kernel.onePixel(x, y, expected.getLinePointer(y) + 4 * x);
        for (const bool wide : { false, true })
        {
            SxImageRgbaBytes blended(width, height);
            blended.copyPixelsFrom(destination);
            sx::allowWideLanes(wide);
            kernel.run(blended);
            // The switch goes back on before the comparison, not after it. A failed ASSERT leaves
            // the test at once, and later tests would then run with the wide road off.
            sx::allowWideLanes(true);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(blended.getPixel(x, y), expected.getPixel(x, y))
                        << kernel.name << ": source " << std::hex << source.getPixel(x, y) << " over "
                        << destination.getPixel(x, y) << (wide ? " wide" : "");
        }
    }
}

TEST(ImageRgbaComposite, ImageThroughMask)
{
    // The destination is black, so the result is just the source's share. Green is 50 · 100 / 255
    // + 0.5 = 20.1, cut to 20. The second mask byte is 0 and must leave its pixel alone.
    SxImageRgbaBytes dst = uniform(2, 1, argb(255, 0, 0, 0));
    SxImageRgbaBytes src = uniform(2, 1, argb(200, 100, 50, 0));
    SxImageAlphaByte mask(2, 1);
    mask.data[0] = 128;
    mask.data[1] = 0;
    compositeImageOverThroughMask(dst, src, mask);
    // e = 200 · 128 / 255 = 100, f = 255: red = 100 · 100 / 255 + 0.5 truncated.
    EXPECT_EQ(dst.getPixel(0, 0), argb(255, 39, 20, 0));
    EXPECT_EQ(dst.getPixel(1, 0), argb(255, 0, 0, 0));

    SxImageRgbaBytes clear(1, 1);
    compositeImageOverThroughMask(clear, uniform(1, 1, argb(255, 90, 80, 70)), uniformMask(1, 1, 255));
    // Over a clear pixel nothing is mixed in: the source's colour and alpha arrive unchanged.
    EXPECT_EQ(clear.getPixel(0, 0), argb(255, 90, 80, 70));
}

// Over opaque pixels the three masked rules are the rounded weighted mean
// (s · e + d · (255 − e)) / 255 at e = the source's alpha through the mask, for every pair.
TEST(ImageRgbaComposite, ThroughMasksOverOpaquePixelsRoundTheWeightedMean)
{
    SxImageRgbaBytes picture(256, 256), source(256, 256);
    SxImageAlphaByte mask(256, 256);
    fillRandom(source, 21);
    uint32_t seed = 22;
    for (size_t i = 0; i < (size_t) 256 * 256; ++i)
        mask.data[i] = (uint8_t) ((seed = seed * 1664525u + 1013904223u) >> 24);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(argb(255, (uint8_t) x, (uint8_t) y, (uint8_t) (x ^ y)), x, y);
    // Rounds n / 255 to the nearest whole number without floats, as (2n + 255) / 510. For s 100, d
    // 0 and e 100, n is 10000 and 20255 / 510 gives 39.
    const auto rounded = [](int s, int d, int e) { return (uint8_t) ((2 * (s * e + d * (255 - e)) + 255) / 510); };
    struct Case
    {
        const char* name;
        void (*composite)(SxImageRgbaBytes&, const SxImageRgbaBytes&, const SxImageAlphaByte&);
        // The source alpha after the mask, cut to a whole number in the way its own rule does it.
        // The opacity rule goes through floats and the other two through integers, so each case
        // brings its own formula.
        int (*effective)(int sourceAlpha, int m);
    };
    const Case cases[] = {
        { "through the mask", [](SxImageRgbaBytes& d, const SxImageRgbaBytes& s, const SxImageAlphaByte& m) {
              compositeImageOverThroughMask(d, s, m);
          }, [](int a, int m) { return a * m / 255; } },
        { "through the inverse mask", [](SxImageRgbaBytes& d, const SxImageRgbaBytes& s, const SxImageAlphaByte& m) {
              compositeImageOverThroughInverseMask(d, s, m);
          }, [](int a, int m) { return (255 - m) * a / 255; } },
        { "at full opacity", [](SxImageRgbaBytes& d, const SxImageRgbaBytes& s, const SxImageAlphaByte& m) {
              compositeImageOverThroughMaskWithOpacity(d, s, m, 1.0f);
          }, [](int a, int m) { return (int) ((float) m * 1.0f * (float) a / 255.0f); } },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes out(256, 256);
        out.copyPixelsFrom(picture);
        c.composite(out, source, mask);
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const uint8_t* d = picture.getLinePointer(y) + x * 4;
                const uint8_t* s = source.getLinePointer(y) + x * 4;
                const uint8_t* o = out.getLinePointer(y) + x * 4;
                const int e = c.effective(s[0], mask.getLinePointer(y)[x]);
                // Alpha must stay 255 over opaque paint, so channel 0 is compared with the old
                // value. So is a pixel with weight 0. Counting misses gives one message per rule
                // instead of thousands.
                for (int k = 0; k < 4; ++k)
                    wrong += o[k] != (k == 0 || e == 0 ? d[k] : rounded(s[k], d[k], e));
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(ImageRgbaComposite, ColourThroughMasks)
{
    SxImageRgbaBytes image = uniform(2, 1, argb(255, 1, 2, 3));
    SxImageAlphaByte mask(2, 1);
    // The second byte is left at the 0 a new mask starts with. One mask thus holds both extremes,
    // and the inverse rule below must paint exactly the other pixel.
    mask.data[0] = 255;
    compositeColorThroughMask(image, argb(255, 200, 100, 50), mask);
    EXPECT_EQ(image.getPixel(0, 0), argb(255, 200, 100, 50));
    EXPECT_EQ(image.getPixel(1, 0), argb(255, 1, 2, 3));

    SxImageRgbaBytes inverse = uniform(2, 1, argb(255, 1, 2, 3));
    inverse.compositeColorThroughInverseMask(argb(255, 200, 100, 50), mask);
    EXPECT_EQ(inverse.getPixel(0, 0), argb(255, 1, 2, 3));
    EXPECT_EQ(inverse.getPixel(1, 0), argb(255, 200, 100, 50));

    // Half-transparent colour at mask 255: s = trunc(128 / 255 · 255) = 128 over opaque.
    SxImageRgbaBytes half = uniform(1, 1, argb(255, 0, 0, 0));
    compositeColorThroughMask(half, argb(128, 255, 0, 0), uniformMask(1, 1, 255));
    EXPECT_EQ(half.getPixel(0, 0), argb(255, 128, 0, 0));
}

TEST(ImageRgbaComposite, ColourThroughMaskAtAnOffsetSkipsOutsidePixels)
{
    SxImageRgbaBytes image(4, 4);
    const SxImageAlphaByte mask = uniformMask(3, 3, 255);
    // The mask covers columns 2 to 4 and rows −1 to 1. Cutting that to the 4 × 4 image leaves two
    // columns and two rows.
    image.compositeColorThroughMaskAt(argb(255, 9, 9, 9), mask, 2, -1);
    int painted = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            painted += image.getPixel(x, y) != 0;
    EXPECT_EQ(painted, 4); // columns 2, 3 of rows 0, 1
    EXPECT_EQ(image.getPixel(3, 1), argb(255, 9, 9, 9));

    // Edges are included, so equal edges still name one pixel, (1, 1). The mask would cover nine
    // pixels without it.
    const SxRectF region { 1, 1, 1, 1 };
    SxImageRgbaBytes single(4, 4);
    single.compositeColorThroughMaskAt(argb(255, 9, 9, 9), mask, 0, 0, &region);
    EXPECT_EQ(single.getPixel(1, 1), argb(255, 9, 9, 9));
    EXPECT_EQ(single.getPixel(0, 0), 0u);

    // An offset far from the image must give an empty overlap. No pixel is checked, since the call
    // only has to stay within memory.
    image.compositeColorThroughMaskAt(argb(255, 1, 1, 1), mask, -100000, 100000);
}

TEST(ImageRgbaComposite, RegionsPartlyOutsideStayInsideTheImages)
{
    const SxImageRgbaBytes src = uniform(4, 4, argb(255, 5, 5, 5));
    const SxImageAlphaByte mask = uniformMask(4, 4, 255);
    const SxRectF region { -5, -5, 100, 100 };

    SxImageRgbaBytes dst(4, 4);
    compositeImageOver(dst, src, &region);
    EXPECT_EQ(dst.getPixel(3, 3), argb(255, 5, 5, 5));
    EXPECT_EQ(dst.getPixel(0, 0), argb(255, 5, 5, 5));

    SxImageRgbaBytes other(4, 4);
    // This chain sends the same oversized region through the remaining operations. Their blended
    // colours are not checked one by one; clearRect comes last, so a known 0 is left to test at
    // the end.
    compositeImageOverWithOpacity(other, src, 0.5f, &region);
    compositeImageOverThroughMask(other, src, mask, &region);
    compositeColorThroughMask(other, argb(255, 1, 1, 1), mask, &region);
    compositeImageOverThroughInverseMask(other, src, mask, &region);
    compositePremultipliedImageOver(other, src, &region);
    compositeImageUnder(other, src, 0.5f, &region);
    fadeImage(other, 0.5f, &region);
    other.clearRect(region);
    EXPECT_EQ(other.getPixel(2, 2), 0u);

    // A mismatched smaller source is read only where it exists.
    SxImageRgbaBytes wide(8, 8);
    compositeImageOver(wide, src);
    EXPECT_EQ(wide.getPixel(3, 3), argb(255, 5, 5, 5));
    EXPECT_EQ(wide.getPixel(4, 4), 0u);
}

TEST(ImageRgbaComposite, FlattenOntoColour)
{
    SxImageRgbaBytes image(3, 1);
    // The three pixels are the three cases: clear takes the background and drops its hidden 9s,
    // opaque stays, and half-transparent white over black becomes 128. The result is opaque
    // throughout.
    image.setPixel(argb(0, 9, 9, 9), 0, 0);
    image.setPixel(argb(255, 1, 2, 3), 1, 0);
    image.setPixel(argb(128, 255, 255, 255), 2, 0);
    image.flattenOntoColor(argb(255, 0, 0, 0));
    EXPECT_EQ(image.getPixel(0, 0), argb(255, 0, 0, 0));
    EXPECT_EQ(image.getPixel(1, 0), argb(255, 1, 2, 3));
    EXPECT_EQ(image.getPixel(2, 0), argb(255, 128, 128, 128));
}

TEST(ImageRgbaComposite, AlphaScalingAndMixing)
{
    SxImageRgbaBytes image = uniform(2, 1, argb(200, 100, 100, 100));
    SxImageAlphaByte mask(2, 1);
    mask.data[0] = 128;
    mask.data[1] = 255;
    image.multiplyAlphaByMask(mask);
    EXPECT_EQ(packed::alpha(image.getPixel(0, 0)), 100); // 128 / 255 · 200 = 100.4
    EXPECT_EQ(packed::alpha(image.getPixel(1, 0)), 200);

    SxImageRgbaBytes byImage = uniform(2, 2, argb(200, 0, 0, 0));
    // 200 · 51 / 255 = 40 exactly, so the next step starts from a round number. There 0.25 is the
    // part taken away: 40 · 0.75 = 30.
    byImage.multiplyAlphaByImage(uniform(2, 2, argb(51, 0, 0, 0)));
    EXPECT_EQ(packed::alpha(byImage.getPixel(1, 1)), 40);

    fadeImage(byImage, 0.25f);
    EXPECT_EQ(packed::alpha(byImage.getPixel(0, 0)), 30);

    SxImageRgbaBytes mixed = uniform(2, 2, argb(0, 0, 100, 255));
    // 127.5 is cut to 127 for alpha, while two equal blues of 255 stay 255.
    mixed.mixWith(uniform(2, 2, argb(255, 100, 0, 255)), 0.5f);
    EXPECT_EQ(mixed.getPixel(0, 0), argb(127, 50, 50, 255));
    mixed.mixWithColor(argb(255, 255, 255, 255), 1.0f);
    EXPECT_EQ(mixed.getPixel(1, 1), argb(255, 255, 255, 255));

    SxImageRgbaBytes raised = uniform(1, 1, argb(100, 0, 0, 0));
    // Moves alpha towards 255 by the given part of the distance: 100 + 155 · 0.5 = 177.5, cut to
    // 177.
    raised.raiseAlpha(0.5f);
    EXPECT_EQ(packed::alpha(raised.getPixel(0, 0)), 177);
}

TEST(ImageRgbaComposite, DrawRectangleRoundTripsOnlyTheRectangle)
{
    const juce::ScopedJuceInitialiser_GUI toolkit; // the renderer's shared caches end with it
    SxImageRgbaBytes image(24, 24);
    // At alpha 3 a premultiplied red of 200 is 200 · 3 / 255 = 2.35. Stored as 2 it would come
    // back as 2 · 255 / 3 = 170, so an unchanged pixel proves that it made no such trip.
    image.fill(argb(3, 200, 100, 50)); // a premultiply round trip would change these
    image.drawRectangle({ 2, 2, 22, 22 }, argb(255, 255, 0, 0), argb(255, 0, 0, 255), 0.0f, 1.0f);

    // {c, c, w − 2, h − 2} makes a frame inset by c: x 2 … 21.
    EXPECT_EQ(image.getPixel(10, 10), argb(255, 255, 0, 0));
    EXPECT_EQ(image.getPixel(2, 10), argb(255, 0, 0, 255));
    EXPECT_EQ(image.getPixel(21, 10), argb(255, 0, 0, 255));
    EXPECT_EQ(image.getPixel(1, 10), argb(3, 200, 100, 50)); // beside the frame, near it
    EXPECT_EQ(image.getPixel(22, 22), argb(3, 200, 100, 50));

    SxImageRgbaBytes far(64, 64);
    far.fill(argb(3, 200, 100, 50));
    // A frame with rounded corners in one corner of a larger picture: the pixel at (40, 40) must
    // not pass through the canvas either.
    far.drawRectangle({ 2, 2, 10, 10 }, argb(255, 255, 0, 0), argb(255, 0, 0, 255), 2.0f, 1.0f);
    EXPECT_EQ(far.getPixel(5, 5), argb(255, 255, 0, 0));
    EXPECT_EQ(far.getPixel(40, 40), argb(3, 200, 100, 50));
}

namespace
{
    // The plain road: the frame's whole rectangle crosses one premultiplied canvas and back.
    SxImageRgbaBytes framedOnOneCanvas(const SxImageRgbaBytes& picture, int inset, PackedColor fill, PackedColor outline,
                                       float corner, float thickness)
    {
        const juce::Rectangle<int> outer(inset, inset, picture.width - 2 * inset, picture.height - 2 * inset);
        juce::Image canvas(juce::Image::ARGB, outer.getWidth(), outer.getHeight(), true, juce::SoftwareImageType());
        // Turns picture coordinates into canvas coordinates, so that the loops and the drawing can
        // speak of the same pixel.
        const auto at = [&](const juce::Image::BitmapData& bitmap, int x, int y) {
            return bitmap.getPixelPointer(x - outer.getX(), y - outer.getY());
        };
        // Works on a copy. What lies outside the frame's rectangle is not written again and keeps
        // its exact bytes.
        SxImageRgbaBytes framed(picture);
        {
            // The inner blocks matter: the write access ends before drawing starts, and the
            // Graphics object is gone before the pixels are read back.
            const juce::Image::BitmapData bitmap(canvas, juce::Image::BitmapData::writeOnly);
            for (int y = outer.getY(); y < outer.getBottom(); ++y)
                for (int x = outer.getX(); x < outer.getRight(); ++x)
                    toolkitpixels::premultiplyToBgra(framed.getLinePointer(y) + 4 * x, at(bitmap, x, y));
        }
        {
            juce::Graphics g(canvas);
            // Shifts the origin so that shapes given in picture coordinates land on the smaller
            // canvas.
            g.setOrigin(-outer.getPosition());
            const auto colourOf = [](PackedColor c) {
                return juce::Colour(packed::red(c), packed::green(c), packed::blue(c), packed::alpha(c));
            };
            const auto line = colourOf(outline);
            // A rounded outline is stroked along its path, half the thickness to either side.
            // Pulling the path in by that half keeps the line inside the outer rectangle. drawRect
            // draws inwards by itself, so the square case uses the outer rectangle as it is.
            const juce::Rectangle<float> inner = outer.toFloat().reduced(thickness / 2.0f);
            g.setColour(colourOf(fill));
            // The fill goes first so that the outline lies on top of it, which shows where the two
            // overlap.
            corner > 0.0f ? g.fillRoundedRectangle(inner, corner) : g.fillRect(outer.toFloat());
            g.setColour(line);
            corner > 0.0f ? g.drawRoundedRectangle(inner, corner, thickness) : g.drawRect(outer.toFloat(), thickness);
        }
        const juce::Image::BitmapData bitmap(canvas, juce::Image::BitmapData::readOnly);
        for (int y = outer.getY(); y < outer.getBottom(); ++y)
            for (int x = outer.getX(); x < outer.getRight(); ++x)
                toolkitpixels::unpremultiplyBgra(at(bitmap, x, y), framed.getLinePointer(y) + 4 * x);
        return framed;
    }
}

TEST(ImageRgbaComposite, AFrameWithATransparentOrOpaqueFillEqualsTheTripOverOneCanvas)
{
    const juce::ScopedJuceInitialiser_GUI toolkit;
    struct Case
    {
        int inset;
        float corner, thickness;
    };
    // Square and rounded corners, thin and thick lines, a corner larger than the line; a fill
    // that leaves the inside alone, one that covers it (the outline over it too), one between.
    for (const PackedColor fill : { (PackedColor) 0, argb(255, 10, 20, 30), argb(128, 10, 20, 30) })
    for (const Case c : { Case { 3, 0, 1 }, Case { 5, 0, 4.5f }, Case { 4, 6, 2 }, Case { 2, 25, 3.5f }, Case { 0, 30, 9 } })
    {
        // A new picture for each case, because drawRectangle paints in place. For the same reason
        // the expected picture is made before the call below.
        SxImageRgbaBytes picture(96, 80);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) // a round trip changes the faint pixels
                picture.setPixel(argb((uint8_t) ((x * 7 + y * 3) % 256), (uint8_t) (200 - x), (uint8_t) (y * 3), 77), x, y);
        const SxImageRgbaBytes expected =
            framedOnOneCanvas(picture, c.inset, fill, argb(255, 0, 0, 255), c.corner, c.thickness);
        // Left and top state the inset, but right and bottom are the picture's size less 2,
        // whatever the inset. The frame then lies equally far from all four sides: inset 3 covers
        // x 3 to 92 of 96.
        picture.drawRectangle({ (float) c.inset, (float) c.inset, (float) picture.width - 2.0f, (float) picture.height - 2.0f },
                              fill, argb(255, 0, 0, 255), c.corner, c.thickness);
        // The whole picture is compared, so with a clear fill the inside must show the same
        // rounding as a trip over the canvas, and the border outside must show none.
        int differing = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                differing += picture.getPixel(x, y) != expected.getPixel(x, y);
        EXPECT_EQ(differing, 0) << "fill " << std::hex << fill << std::dec << " inset " << c.inset << " corner " << c.corner
                                << " thickness " << c.thickness;
    }
}

TEST(ImageRgbaComposite, LibraryOperations)
{
    SxImageRgbaBytes image(3, 3);
    // With no pixel above the limit the bounds come back inverted: left and top hold the size,
    // right and bottom 0. A caller has to test for that before using them as an area.
    EXPECT_EQ(image.getAlphaBoundsAbove(0), SxRectF(3, 3, 0, 0));
    image.setPixel(argb(10, 0, 0, 0), 1, 0);
    image.setPixel(argb(10, 0, 0, 0), 2, 1);
    EXPECT_EQ(image.getAlphaBoundsAbove(5), SxRectF(1, 0, 2, 1));

    SxImageRgbaBytes premultiplied = uniform(1, 1, argb(128, 255, 100, 0));
    // Eight bits lose something on the way: green 100 · 128 / 255 is stored as 50, and 50 · 255 /
    // 128 = 99.6 comes back as 99.
    premultiplied.premultiplyInPlace();
    EXPECT_EQ(premultiplied.getPixel(0, 0), argb(128, 128, 50, 0));
    premultiplied.unpremultiplyInPlace();
    EXPECT_EQ(premultiplied.getPixel(0, 0), argb(128, 255, 99, 0));
    premultiplied.setPixel(argb(128, 10, 20, 30), 0, 0);
    // Divides by alpha and swaps red and blue as well: the new red comes from the old blue, 30 ·
    // 255 / 128 = 59.8, cut to 59, and the new blue from the old red.
    premultiplied.unpremultiplyReversed();
    EXPECT_EQ(premultiplied.getPixel(0, 0), argb(128, 59, 39, 19));

    SxImageAlphaByte channel(3, 3);
    // Channels are numbered by their place in memory, so 0 is alpha and 3 is blue. The alpha of
    // pixel (1, 0) travels through the mask into the blue of the same pixel.
    image.copyChannelToAlphaImage(channel, 0);
    EXPECT_EQ(channel.data[1], 10);
    image.copyChannelFromAlphaImage(channel, 3);
    EXPECT_EQ(packed::blue(image.getPixel(1, 0)), 10);

    SxImageRgbaBytes lines(5, 5);
    // Both ends lie outside the 5 wide image, so the line must be cut at the edges and still paint
    // the full row.
    lines.drawLine(PathPoint(-3, 2), PathPoint(10, 2), argb(255, 1, 1, 1));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(lines.getPixel(x, 2), argb(255, 1, 1, 1));
    lines.fillCircle(PathPoint(4, 4), 3.0f, argb(255, 2, 2, 2));
    EXPECT_EQ(lines.getPixel(4, 4), argb(255, 2, 2, 2));
    // (2, 3) lies √5 = 2.24 from the centre and so inside radius 3. About three quarters of this
    // circle fall off the image and must be skipped.
    EXPECT_EQ(lines.getPixel(2, 3), argb(255, 2, 2, 2));
    lines.drawCircleOutline(PathPoint(0, 0), 2.0f, argb(255, 3, 3, 3));
    EXPECT_EQ(lines.getPixel(2, 0), argb(255, 3, 3, 3));
    EXPECT_EQ(lines.getPixel(0, 2), argb(255, 3, 3, 3));
    EXPECT_NE(lines.getPixel(0, 0), argb(255, 3, 3, 3));

    SxImageRgbaBytes big(40, 20);
    // The rectangle includes its edges and so means 10 × 10. The wide side sets the scale, 10 /
    // 40, which gives 10 × 5.
    big.resizeToFit({ 0, 0, 9, 9 });
    EXPECT_EQ(big.width, 10);
    EXPECT_EQ(big.height, 5);
    big.shrinkToRect({ 0, 0, 99, 99 }); // never enlarges
    EXPECT_EQ(big.width, 10);
}
