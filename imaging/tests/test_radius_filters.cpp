#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxRadiusFilters.h"
#include "SxWideLanes.h"
#include "foundation/SxRowBands.h"

using namespace testimages;

namespace
{
    // The mean of the square window of half-size r around (x, y), clipped to the image and
    // truncated: what every box blur output must be.
    int windowMean(const SxImageAlphaByte& mask, int x, int y, int r)
    {
        int sum = 0, count = 0;
        for (int j = std::max(y - r, 0); j <= std::min(y + r, mask.height - 1); ++j)
            for (int i = std::max(x - r, 0); i <= std::min(x + r, mask.width - 1); ++i, ++count)
                sum += mask.data[j * mask.width + i];
        return sum / count;
    }
}

TEST(BoxBlur, AveragesTheWindowInsideTheImage)
{
    // r = int(radius + 0.5): 1.0 and 1.4 give 1, 1.6 gives 2, 2.5 gives 3; corners average
    // the pixels that exist. The 3 × 3 window has a kernel of its own: images of one and two
    // rows or columns, rows too short and long enough for its lanes, several row bands; grey
    // and colour (each channel the mean of its own window), with and without the wide lanes.
    const struct { int width, height; } sizes[] = { { 11, 8 }, { 1, 1 }, { 1, 7 }, { 9, 1 }, { 2, 2 },
                                                    { 3, 2 }, { 37, 2 }, { 6, 5 }, { 700, 300 } };
    for (const bool wide : { true, false })
    for (const auto& size : sizes)
        for (float radius : { 1.0f, 1.4f, 1.6f, 2.5f })
        {
            sx::allowWideLanes(wide);
            const int r = (int) (radius + 0.5f), w = size.width, h = size.height;
            SxImageAlphaByte mask(w, h), out(w, h);
            fillRandom(mask, 1);
            boxBlurAlpha(mask, out, radius);
            SxImageRgbaBytes image(w, h), colourOut(w, h);
            fillRandom(image, 2);
            boxBlurColor(image, colourOut, radius);
            for (int c = 0; c < 4; ++c)
            {
                SxImageAlphaByte channel(w, h);
                for (int i = 0; i < w * h; ++i)
                    channel.data[i] = image.getLinePointer(0)[i * 4 + c];
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                    {
                        ASSERT_EQ(out.data[y * w + x], windowMean(mask, x, y, r))
                            << w << " × " << h << ", radius " << radius << " at " << x << ", " << y;
                        ASSERT_EQ(colourOut.getLinePointer(y)[x * 4 + c], windowMean(channel, x, y, r))
                            << w << " × " << h << ", radius " << radius << ", channel " << c << " at " << x << ", " << y
                            << ", wide lanes " << wide;
                    }
            }
            sx::allowWideLanes(true);
        }
}

TEST(BoxBlur, WholeAveragesStayWholeAndOneShortRoundsDown)
{
    // Every window of a flat picture averages to its level exactly; one pixel a level darker
    // makes the windows that hold it one short of that sum, which truncates one level down.
    // The colour blur takes each average by a reciprocal: neither may slip by one.
    const int w = 120, h = 90, darkX = 61, darkY = 44;
    for (const int level : { 1, 128, 255 })
        for (const float radius : { 2.0f, 7.0f, 40.0f })
        {
            SxImageRgbaBytes image(w, h), out(w, h);
            std::fill_n(image.getLinePointer(0), w * h * 4, (uint8_t) level);
            image.getLinePointer(darkY)[darkX * 4 + 2] = (uint8_t) (level - 1);
            boxBlurColor(image, out, radius);
            const int r = (int) radius;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const uint8_t* p = out.getLinePointer(y) + x * 4;
                    const bool holdsDark = std::abs(x - darkX) <= r && std::abs(y - darkY) <= r;
                    ASSERT_EQ(p[1], level) << level << ", radius " << radius << " at " << x << ", " << y;
                    ASSERT_EQ(p[2], holdsDark ? level - 1 : level)
                        << level << ", radius " << radius << " at " << x << ", " << y;
                }
        }
}

TEST(BoxBlur, ColourChannelsBlurAlikeAndBelowRadiusOneCopies)
{
    SxImageRgbaBytes image(9, 6), out(9, 6);
    fillRandom(image, 2);
    for (float radius : { 0.4f, 0.6f, 0.99f, 0.0f, -3.0f })
    {
        SxImageRgbaBytes copy(9, 6);
        boxBlurColor(image, copy, radius);
        EXPECT_TRUE(samePixels(copy, image)) << radius;
    }

    boxBlurColor(image, out, 1.0f);
    for (int c = 0; c < 4; ++c)
    {
        SxImageAlphaByte channel(9, 6), channelOut(9, 6);
        for (int i = 0; i < 54; ++i)
            channel.data[i] = image.getLinePointer(0)[i * 4 + c];
        boxBlurAlpha(channel, channelOut, 1.0f);
        for (int i = 0; i < 54; ++i)
            ASSERT_EQ(out.getLinePointer(0)[i * 4 + c], channelOut.data[i]) << "channel " << c << ", pixel " << i;
    }
}

TEST(BoxBlur, AreaLimitsTheWrittenPixelsButNotTheWindows)
{
    // Below radius 1 the area is copied; the wide image's area spans several row bands.
    const struct { float radius; int width, height; } cases[] = { { 2.0f, 12, 10 }, { 0.5f, 12, 10 }, { 0.5f, 700, 300 },
                                                                  { 1.0f, 12, 10 }, { 1.0f, 700, 300 } };
    for (const auto& c : cases)
    {
        SxImageAlphaByte mask(c.width, c.height), whole(c.width, c.height), limited(c.width, c.height);
        fillRandom(mask, 3);
        fillRandom(limited, 4);
        const SxImageAlphaByte before = limited;
        boxBlurAlpha(mask, whole, c.radius);
        const SxRectF area(3.0f, 2.0f, 7.9f, 1000.0f); // columns 3 … 7, rows 2 … the last
        boxBlurAlpha(mask, limited, c.radius, &area);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const int i = y * c.width + x;
                const bool inside = x >= 3 && x <= 7 && y >= 2;
                ASSERT_EQ(limited.data[i], inside ? whole.data[i] : before.data[i]) << c.radius << " at " << x << ", " << y;
            }

        const SxImageAlphaByte unchanged = limited;
        const SxRectF empty;
        boxBlurAlpha(mask, limited, c.radius, &empty);
        EXPECT_TRUE(samePixels(limited, unchanged)) << c.radius;
    }
}

TEST(BoxBlur, WritesOnlyTheExtentBothImagesShare)
{
    for (float radius : { 1.0f, 0.5f })
    {
        SxImageAlphaByte mask(8, 8), small(5, 3);
        fillRandom(mask, 5);
        boxBlurAlpha(mask, small, radius);

        // The shared 5 × 3 extent is blurred as an image of its own.
        SxImageAlphaByte corner(5, 3), cornerOut(5, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                corner.data[y * 5 + x] = mask.data[y * 8 + x];
        boxBlurAlpha(corner, cornerOut, radius);
        EXPECT_TRUE(samePixels(small, cornerOut)) << radius;
    }
}

TEST(BoxBlur, ALargeRadiusCutIntoColumnBlocksStillAveragesTheWindow)
{
    // Few row bands for the radius: the columns are cut as well. Pixels at the blocks' edges
    // and corners hold the window mean all the same, on one thread and on many.
    SxImageAlphaByte mask(1400, 260), out(1400, 260), oneThread(1400, 260);
    fillRandom(mask, 9);
    boxBlurAlpha(mask, out, 120.0f);
    sx::runWithThreadLimit(1, [&] { boxBlurAlpha(mask, oneThread, 120.0f); });
    EXPECT_TRUE(samePixels(out, oneThread));
    for (int y : { 0, 1, 119, 120, 130, 259 })
        for (int x : { 0, 239, 240, 241, 466, 467, 699, 700, 933, 934, 1160, 1399 })
            ASSERT_EQ(out.data[y * out.width + x], windowMean(mask, x, y, 120)) << x << ", " << y;

    // Colour at the same radius: each channel the mean of its own window.
    SxImageRgbaBytes image(1400, 260), colourOut(1400, 260), colourOneThread(1400, 260);
    fillRandom(image, 4);
    boxBlurColor(image, colourOut, 120.0f);
    sx::runWithThreadLimit(1, [&] { boxBlurColor(image, colourOneThread, 120.0f); });
    EXPECT_TRUE(samePixels(colourOut, colourOneThread));
    for (int c = 0; c < 4; ++c)
    {
        SxImageAlphaByte channel(1400, 260);
        for (int i = 0; i < 1400 * 260; ++i)
            channel.data[i] = image.getLinePointer(0)[i * 4 + c];
        for (int y : { 0, 120, 259 })
            for (int x : { 0, 240, 241, 699, 934, 1399 })
                ASSERT_EQ(colourOut.getLinePointer(y)[x * 4 + c], windowMean(channel, x, y, 120))
                    << "channel " << c << " at " << x << ", " << y;
    }
}

TEST(BoxBlur, AWindowManyBlocksOfRowsTallStillAveragesTheWindow)
{
    // Windows of eight blocks of 32 rows or more start each band from the blocks' running sums:
    // rows where a window's ends cross a block or a band, on a part of the columns (so the sums
    // start inside the row) and on the whole picture, grey and colour, on one thread and many.
    constexpr int w = 700, h = 1100, r = 260;
    SxImageAlphaByte mask(w, h);
    fillRandom(mask, 12);
    const SxRectF area(300.0f, 0.0f, 500.5f, (float) (h - 1)); // columns 300 … 500
    SxImageAlphaByte whole(w, h), part(w, h), oneThread(w, h);
    boxBlurAlpha(mask, whole, (float) r);
    std::fill(part.data, part.data + w * h, (uint8_t) 7);
    boxBlurAlpha(mask, part, (float) r, &area);
    sx::runWithThreadLimit(1, [&] { boxBlurAlpha(mask, oneThread, (float) r); });
    EXPECT_TRUE(samePixels(whole, oneThread));
    const int rows[] = { 0, 1, 31, 32, 63, 64, 259, 260, 261, 291, 292, 511, 512, 839, 840, 841, 1067, 1068, 1099 };
    for (int y : rows)
        for (int x : { 0, 39, 40, 299, 300, 301, 450, 500, 501, 699 })
        {
            const int mean = windowMean(mask, x, y, r);
            ASSERT_EQ(whole.data[y * w + x], mean) << x << ", " << y;
            ASSERT_EQ(part.data[y * w + x], x >= 300 && x <= 500 ? mean : 7) << "area, " << x << ", " << y;
        }

    SxImageRgbaBytes image(w, h), colourOut(w, h);
    fillRandom(image, 13);
    boxBlurColor(image, colourOut, (float) r);
    for (int c = 0; c < 4; ++c)
    {
        SxImageAlphaByte channel(w, h);
        for (int i = 0; i < w * h; ++i)
            channel.data[i] = image.getLinePointer(0)[i * 4 + c];
        for (int y : { 0, 64, 292, 840, 1099 })
            for (int x : { 0, 350, 699 })
                ASSERT_EQ(colourOut.getLinePointer(y)[x * 4 + c], windowMean(channel, x, y, r))
                    << "channel " << c << " at " << x << ", " << y;
    }
}
