#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include <thread>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMosaicGradients.h"
#include "SxMosaicTiles.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"

namespace
{
    const PackedColor red = packed::make(255, 255, 0, 0), blue = packed::make(255, 0, 0, 255);

    // Soft blobs with hard edges: flat areas (where corners fall back to their random offsets)
    // next to strong edges (where they snap and tiles split).
    SxImageRgbaBytes blobs(int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool inside = ((x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2)) < 200
                                 || (x > 2 * width / 3 && y > height / 4);
                image.setPixel(inside ? packed::make(255, 230, 180, 20) : packed::make(255, 20, 60, (uint8_t) (100 + x)), x, y);
            }
        return image;
    }

    // Left of column `edge` red, from it on blue.
    SxImageRgbaBytes verticalEdge(int width, int height, int edge)
    {
        SxImageRgbaBytes image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x < edge ? red : blue, x, y);
        return image;
    }

    SxImageRgbaBytes mosaicOf(const SxImageRgbaBytes& source, int tileSize, int spacing = 1, float neatness = 0.65f)
    {
        SxImageRgbaBytes image(source);
        mosaicTilesColor(image, nullptr, tileSize, spacing, 0, neatness, 0, false);
        return image;
    }
}

TEST(MosaicTiles, GaussianKernelsOfSigmaOne)
{
    const mosaic::GaussianCurve smooth = mosaic::makeGaussianCurve(1.0f);
    EXPECT_EQ(smooth.taps, (std::array<int, 7> { 2, 34, 154, 255, 154, 34, 2 }));
    EXPECT_EQ(smooth.total, 635);

    const mosaic::GaussianCurve derivative = mosaic::makeGaussianDerivativeCurve(1.0f);
    EXPECT_EQ(derivative.taps, (std::array<int, 7> { -8, -69, -154, 0, 154, 69, 8 }));
    EXPECT_EQ(derivative.total, 462);
    EXPECT_EQ(derivative.sumBefore(-3), 0);
    EXPECT_EQ(derivative.sumBefore(3) + derivative.at(3), 0);
}

TEST(MosaicTiles, GradientsFindTheEdgeAndMarkTheBorder)
{
    const mosaic::Gradients flat(verticalEdge(12, 10, 12)); // all red
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const bool border = x == 0 || y == 0 || x == 11 || y == 9;
            ASSERT_EQ(flat.horizontal.getLinePointer(y)[x], 128);
            ASSERT_EQ(flat.vertical.getLinePointer(y)[x], 128);
            ASSERT_EQ(flat.magnitude.getLinePointer(y)[x], border ? 5 : 0);
        }

    const mosaic::Gradients edge(verticalEdge(12, 10, 6));
    EXPECT_NE(edge.horizontal.getLinePointer(5)[6], 128);
    EXPECT_EQ(edge.vertical.getLinePointer(5)[6], 128);
    EXPECT_GT(edge.magnitude.getLinePointer(5)[6], 5);
    EXPECT_EQ(edge.magnitude.getLinePointer(5)[1], 0); // beyond the kernel's reach
}

namespace
{
    // The curve over each line of one channel, the line extended with its end values, the sum
    // divided by the total as integers.
    std::vector<int> filteredLine(const mosaic::GaussianCurve& curve, const std::vector<int>& line)
    {
        const int n = (int) line.size(), reach = mosaic::GaussianCurve::reach;
        std::vector<int> out((size_t) n);
        for (int p = 0; p < n; ++p)
        {
            int sum = 0;
            for (int k = -reach; k <= reach; ++k)
                sum += curve.at(k) * line[(size_t) std::clamp(p + k, 0, n - 1)];
            out[(size_t) p] = std::clamp(sum / std::max(curve.total, 1) + (curve.derivative ? 128 : 0), 0, 255);
        }
        return out;
    }

    // One gradient: the columns through one curve, the rows through the other, per pixel the
    // channel farthest from 128 (A, R, G, B; a later one only when strictly farther).
    SxImageAlphaByte referenceGradient(const SxImageRgbaBytes& image, const mosaic::GaussianCurve& columns,
                                       const mosaic::GaussianCurve& rows)
    {
        const int w = image.width, h = image.height;
        std::vector<int> values((size_t) w * (size_t) h * 4);
        const auto at = [&](int x, int y, int c) -> int& { return values[((size_t) y * (size_t) w + (size_t) x) * 4 + (size_t) c]; };
        for (int c = 0; c < 4; ++c)
        {
            for (int x = 0; x < w; ++x)
            {
                std::vector<int> line((size_t) h);
                for (int y = 0; y < h; ++y)
                    line[(size_t) y] = image.getLinePointer(y)[x * 4 + c];
                const std::vector<int> out = filteredLine(columns, line);
                for (int y = 0; y < h; ++y)
                    at(x, y, c) = out[(size_t) y];
            }
            for (int y = 0; y < h; ++y)
            {
                std::vector<int> line((size_t) w);
                for (int x = 0; x < w; ++x)
                    line[(size_t) x] = at(x, y, c);
                const std::vector<int> out = filteredLine(rows, line);
                for (int x = 0; x < w; ++x)
                    at(x, y, c) = out[(size_t) x];
            }
        }
        SxImageAlphaByte gradient(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int kept = at(x, y, 0);
                for (int c = 1; c < 4; ++c)
                    if (std::abs(at(x, y, c) - 128) > std::abs(kept - 128))
                        kept = at(x, y, c);
                gradient.getLinePointer(y)[x] = (uint8_t) kept;
            }
        return gradient;
    }
}

// Whatever arithmetic the filter uses inside the lines (256-bit lanes where the processor has
// them, or not), each byte is the integer filter's: on a photograph-like picture with saturated
// channels, at several widths of the kernel, on lines shorter than the kernel either way, and on
// all cores as on one.
TEST(MosaicTiles, GradientsAreTheIntegerFiltersOfTheImage)
{
    SxImageRgbaBytes photo(67, 41);
    testimages::fillPhotoLike(photo, 5);
    for (int y = 0; y < photo.height; y += 7)
        for (int x = 0; x < photo.width; ++x)
            photo.setPixel(x % 2 == 0 ? packed::make(255, 255, 255, 255) : packed::make(0, 0, 0, 0), x, y);
    SxImageRgbaBytes narrow(5, 40), low(40, 5), banded(200, 700); // banded: three bands of rows
    testimages::fillPhotoLike(narrow, 6);
    testimages::fillPhotoLike(low, 7);
    testimages::fillPhotoLike(banded, 8);
    for (const SxImageRgbaBytes* image : { &photo, &narrow, &low, &banded })
        for (const float sigma : { 1.0f, 0.6f, 2.5f })
        {
            const mosaic::GaussianCurve smooth = mosaic::makeGaussianCurve(sigma);
            const mosaic::GaussianCurve derivative = mosaic::makeGaussianDerivativeCurve(sigma);
            const SxImageAlphaByte horizontal = referenceGradient(*image, smooth, derivative);
            const SxImageAlphaByte vertical = referenceGradient(*image, derivative, smooth);
            for (const bool wide : { true, false })
                for (const int threads : { 1, 8 })
                {
                    sx::allowWideLanes(wide);
                    sx::runWithThreadLimit(threads, [&] {
                        const mosaic::Gradients g(*image, sigma);
                        EXPECT_TRUE(testimages::samePixels(g.horizontal, horizontal))
                            << image->width << " × " << image->height << ", sigma " << sigma << ", wide lanes " << wide
                            << ", " << threads << " threads";
                        EXPECT_TRUE(testimages::samePixels(g.vertical, vertical))
                            << image->width << " × " << image->height << ", sigma " << sigma << ", wide lanes " << wide
                            << ", " << threads << " threads";
                    });
                }
            sx::allowWideLanes(true);
        }
}

TEST(MosaicTiles, UniformImageComesBackUnchanged)
{
    struct Case
    {
        int tileSize, spacing;
        float neatness;
    };
    const Case cases[] = { { 15, 1, 0.65f }, { 4, 0, 0.65f }, { 8, 3, 0.2f }, { 30, 20, 1.0f }, { 100, 1, 0.0f },
                           { 1 << 30, 1, 0.65f } }; // one tile far larger than the image
    SxImageRgbaBytes uniform(61, 47);
    uniform.fill(packed::make(200, 30, 140, 90));
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(uniform);
        SxImageAlphaByte mask(61, 47);
        std::fill_n(mask.data, 61 * 47, (uint8_t) 7);
        mosaicTilesColor(image, &mask, c.tileSize, c.spacing, 0, c.neatness, 0, false);
        EXPECT_TRUE(testimages::samePixels(image, uniform)) << "tile size " << c.tileSize;
        EXPECT_EQ(std::count(mask.data, mask.data + 61 * 47, (uint8_t) 7), 0) << "the mask is cleared first";
        EXPECT_GT(std::count(mask.data, mask.data + 61 * 47, (uint8_t) 255), 0) << "tiles are marked";
    }
}

TEST(MosaicTiles, TileSizeBelowFourBecomesFour)
{
    for (int size : { 3, 1, 0, -20 })
        EXPECT_EQ(mosaicParametersFor(size, 1, 0.65f, false).tileSize, minimumMosaicTileSize);
    const MosaicParameters set = mosaicParametersFor(9, 2, 0.3f, true);
    EXPECT_EQ(set.tileSize, 9.0f);
    EXPECT_EQ(set.tileSpacing, 2.0f);
    EXPECT_EQ(set.tileNeatness, 0.3f);
    EXPECT_TRUE(set.blackTiles);
    EXPECT_EQ(set.tileType, MosaicParameters::squares);
    EXPECT_EQ(set.colorVariation, 0.0f);
    EXPECT_FALSE(set.antialiasing);
    EXPECT_EQ(set.colorAveraging, 1);
    // A neatness outside 0 … 1 would give a corner search window beyond the tiles.
    EXPECT_EQ(mosaicParametersFor(9, 2, -40.0f, true).tileNeatness, 0.0f);
    EXPECT_EQ(mosaicParametersFor(9, 2, 3.0f, true).tileNeatness, 1.0f);

    const SxImageRgbaBytes source = blobs(50, 40);
    const SxImageRgbaBytes atFour = mosaicOf(source, 4);
    EXPECT_FALSE(testimages::samePixels(atFour, source));
    for (int size : { 3, 1, -20 })
        EXPECT_TRUE(testimages::samePixels(mosaicOf(source, size), atFour)) << size;
}

TEST(MosaicTiles, OneInputAlwaysGivesTheSameMosaic)
{
    const SxImageRgbaBytes source = blobs(90, 70);
    const SxImageRgbaBytes first = mosaicOf(source, 10, 1, 0.3f);
    EXPECT_TRUE(testimages::samePixels(mosaicOf(source, 10, 1, 0.3f), first));

    // Two runs at once on different threads keep their own settings and random draws.
    SxImageRgbaBytes a(source), b(source);
    std::thread other([&] { mosaicTilesColor(b, nullptr, 10, 1, 0, 0.3f, 0, false); });
    mosaicTilesColor(a, nullptr, 10, 1, 0, 0.3f, 0, false);
    other.join();
    EXPECT_TRUE(testimages::samePixels(a, first));
    EXPECT_TRUE(testimages::samePixels(b, first));
}

TEST(MosaicTiles, BlackTilesMakeEveryCoveredPixelOpaqueBlack)
{
    // Touching tiles over a flat image cover all of it.
    SxImageRgbaBytes flat(45, 33);
    flat.fill(packed::make(120, 10, 200, 30));
    mosaicTilesColor(flat, nullptr, 9, 0, 0, 0.65f, 0, true);
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x)
            ASSERT_EQ(flat.getPixel(x, y), packed::make(255, 0, 0, 0)) << x << "," << y;

    // With edges, corners near the border may snap inside and leave slivers uncovered. The mask
    // and the tiles are rasterised by different scan converters that may disagree by a pixel
    // along slanted outlines, so the pixels well inside the mask's tiles are black.
    SxImageRgbaBytes image = blobs(45, 33);
    SxImageAlphaByte mask(45, 33);
    mosaicTilesColor(image, &mask, 9, 2, 0, 0.65f, 0, true);
    const auto marked = [&](int x, int y) { return mask.contains(x, y) && mask.getLinePointer(y)[x] == 255; };
    int inside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (marked(x, y) && marked(x - 1, y) && marked(x + 1, y) && marked(x, y - 1) && marked(x, y + 1))
            {
                ++inside;
                ASSERT_EQ(image.getPixel(x, y), packed::make(255, 0, 0, 0)) << x << "," << y;
            }
    EXPECT_GT(inside, 100);
}

TEST(MosaicTiles, TileAcrossAStrongEdgeIsSplitAlongIt)
{
    // Corners at 8, 24, 40 …: the tile from 8 to 24 straddles the edge at 16.
    const SxImageRgbaBytes source = verticalEdge(48, 48, 16);
    const SxImageRgbaBytes out = mosaicOf(source, 16, 0);
    // Unsplit, the whole tile would take one purple average; split, each side keeps its colour.
    EXPECT_EQ(out.getPixel(10, 20), red);
    const PackedColor right = out.getPixel(21, 20);
    EXPECT_GT(packed::blue(right), packed::red(right));
}

TEST(MosaicTiles, EmptyImageOnlyClearsTheMask)
{
    SxImageRgbaBytes empty;
    SxImageAlphaByte mask(3, 3);
    std::fill_n(mask.data, 9, (uint8_t) 200);
    mosaicTilesColor(empty, &mask, 8, 1, 0, 0.65f, 0, false);
    EXPECT_EQ(std::count(mask.data, mask.data + 9, (uint8_t) 0), 9);
}

namespace
{
    MosaicParameters gridOf(int32_t type, float tileSize)
    {
        MosaicParameters p = mosaicParametersFor((int) tileSize, 0, 1.0f, false);
        p.tileType = type;
        return p;
    }

    const char* nameOf(int32_t type)
    {
        static const char* names[] = { "squares", "hexagons", "octagons", "triangles" };
        return names[type];
    }
}

// The hexagon, octagon and triangle grids tile the plane: with no spacing every pixel lies in a
// tile, so black tiles blacken every pixel and a uniform image keeps its colour.
TEST(MosaicTiles, EveryGridCoversEveryPixel)
{
    for (const int32_t type : { MosaicParameters::hexagons, MosaicParameters::octagons, MosaicParameters::triangles })
        for (const float size : { 4.0f, 9.0f, 23.0f, 200.0f })
        {
            SxImageRgbaBytes uniform(67, 41);
            uniform.fill(packed::make(200, 30, 140, 90));
            SxImageRgbaBytes image(uniform);
            mosaicTilesColor(image, nullptr, gridOf(type, size));
            EXPECT_TRUE(testimages::samePixels(image, uniform)) << nameOf(type) << " " << size;

            MosaicParameters black = gridOf(type, size);
            black.blackTiles = true;
            SxImageAlphaByte mask(67, 41);
            mosaicTilesColor(image, &mask, black);
            int uncovered = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    uncovered += image.getPixel(x, y) != packed::make(255, 0, 0, 0);
            EXPECT_EQ(uncovered, 0) << nameOf(type) << " " << size;
            EXPECT_GT(std::count(mask.data, mask.data + 67 * 41, (uint8_t) 255), 67 * 41 / 2) << nameOf(type);
        }
}

// Spacing opens gaps between the tiles of every grid, and the tiles follow their own shape: the
// grids differ from one another.
TEST(MosaicTiles, GridsDifferAndSpacingOpensGaps)
{
    SxImageRgbaBytes white(80, 60);
    white.fill(packed::make(255, 255, 255, 255));
    std::vector<SxImageRgbaBytes> results;
    for (int32_t type = MosaicParameters::squares; type <= MosaicParameters::triangles; ++type)
    {
        MosaicParameters p = gridOf(type, 16.0f);
        p.tileSpacing = 4.0f;
        p.blackTiles = true;
        SxImageRgbaBytes image(white);
        mosaicTilesColor(image, nullptr, p);
        int gaps = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                gaps += image.getPixel(x, y) == packed::make(255, 255, 255, 255);
        EXPECT_GT(gaps, 80 * 60 / 20) << nameOf(type);
        for (const auto& earlier : results)
            EXPECT_FALSE(testimages::samePixels(image, earlier)) << nameOf(type);
        results.push_back(image);
    }
}

// The shaded fill lights each pixel by its distance to the tile's edges, from 135°: a square
// tile of 20 with corners at 10 and 30 (neatness 1 keeps them), on grey 128, tile height 4.
TEST(MosaicTiles, ShadedTilesLightTheEdgesThatFaceTheLight)
{
    SxImageRgbaBytes image(60, 60);
    image.fill(packed::make(255, 128, 128, 128));
    MosaicParameters p = gridOf(MosaicParameters::squares, 20.0f);
    p.colorAveraging = 0;
    mosaicTilesColor(image, nullptr, p);

    const struct
    {
        const char* name;
        int x, y, expected;
    } cases[] = {
        { "centre, out of the light's reach", 20, 20, 128 },
        { "on the top edge (normal 0, 1 faces the light)", 20, 10, 150 },
        { "on the left edge (normal 1, 0)", 10, 20, 150 },
        { "a pixel in from the right edge, facing away", 29, 20, 112 },
    };
    for (const auto& c : cases)
    {
        const PackedColor pixel = image.getPixel(c.x, c.y);
        EXPECT_EQ(packed::red(pixel), c.expected) << c.name;
        EXPECT_EQ(packed::blue(pixel), c.expected) << c.name;
        EXPECT_EQ(packed::alpha(pixel), 255) << c.name << ": the alpha stays";
    }
}

// Out-of-range settings are held to what makes a grid: an unknown tile type draws squares.
TEST(MosaicTiles, RecordSettingsOutsideTheirRangeAreLimited)
{
    SxImageRgbaBytes source(40, 30);
    testimages::fillPhotoLike(source, 5);
    MosaicParameters odd = gridOf(MosaicParameters::squares, 12.0f);
    SxImageRgbaBytes squares(source), unknown(source);
    mosaicTilesColor(squares, nullptr, odd);
    odd.tileType = 9;
    mosaicTilesColor(unknown, nullptr, odd);
    EXPECT_TRUE(testimages::samePixels(squares, unknown));

    odd.tileSize = std::nanf("");
    odd.tileNeatness = -3.0f;
    odd.colorVariation = 40.0f;
    odd.tileHeight = -2.0f;
    odd.colorAveraging = 0;
    odd.tileSurface = MosaicParameters::rough;
    odd.antialiasing = true;
    mosaicTilesColor(unknown, nullptr, odd); // finishes, inside the image
    SUCCEED();
}

// The gradients run in column blocks and row bands, the corners in parallel; the tiles follow
// one another. Either way one thread and all cores give the same mosaic.
TEST(MosaicTiles, BandsGiveTheOneThreadMosaic)
{
    SxImageRgbaBytes source(300, 611);
    testimages::fillPhotoLike(source, 9);
    for (int32_t type = MosaicParameters::squares; type <= MosaicParameters::triangles; ++type)
    {
        MosaicParameters p = mosaicParametersFor(11, 1, 0.65f, false);
        p.tileType = type;
        p.antialiasing = true;
        p.colorAveraging = type % 2; // the hexagons and triangles shaded
        SxImageRgbaBytes split(source), single(source);
        mosaicTilesColor(split, nullptr, p);
        sx::runWithThreadLimit(1, [&] { mosaicTilesColor(single, nullptr, p); });
        EXPECT_TRUE(testimages::samePixels(split, single)) << nameOf(type);
        EXPECT_FALSE(testimages::samePixels(split, source)) << nameOf(type);
    }
}

// Flat square tiles without a mask run row beside row; with a mask to fill they follow one
// another. The pictures agree, on all cores and on one, whatever the neatness (corners moving a
// whole tile), the spacing, the colour variation (a second draw for some tiles) and the
// antialiasing; a picture with flat areas, where tiles of no pixels keep the colour before; and a
// wide one, whose rows of tiles go in blocks of several.
TEST(MosaicTiles, SquareRowsSideBySideGiveTheTilesOneByOne)
{
    struct Case
    {
        int tileSize;
        float neatness, spacing, variation;
        bool antialiasing;
    };
    const Case cases[] = {
        { 4, 0.0f, 0.0f, 0.0f, false }, { 7, 0.0f, 0.0f, 0.0f, false }, { 11, 0.65f, 1.0f, 0.3f, false },
        { 6, 0.0f, 2.0f, 0.5f, true },  { 13, 1.0f, 0.0f, 0.0f, true },
    };
    SxImageRgbaBytes photo(203, 157);
    testimages::fillPhotoLike(photo, 3);
    const SxImageRgbaBytes shapes = blobs(150, 171);
    // Rows of over 200 tiles: the wave hands them over in blocks of several tiles.
    SxImageRgbaBytes wide(1100, 50);
    testimages::fillPhotoLike(wide, 5);
    for (const SxImageRgbaBytes* source : { (const SxImageRgbaBytes*) &photo, &shapes, (const SxImageRgbaBytes*) &wide })
        for (const Case& c : cases)
        {
            MosaicParameters p = mosaicParametersFor(c.tileSize, 0, c.neatness, false);
            p.tileSpacing = c.spacing;
            p.colorVariation = c.variation;
            p.antialiasing = c.antialiasing;
            SxImageRgbaBytes rows(*source), oneCore(*source), oneByOne(*source);
            SxImageAlphaByte mask(source->width, source->height);
            mosaicTilesColor(rows, nullptr, p);
            sx::runWithThreadLimit(1, [&] { mosaicTilesColor(oneCore, nullptr, p); });
            mosaicTilesColor(oneByOne, &mask, p);
            EXPECT_TRUE(testimages::samePixels(rows, oneByOne)) << "tile " << c.tileSize << ", " << source->width << " wide";
            EXPECT_TRUE(testimages::samePixels(rows, oneCore)) << "tile " << c.tileSize << ", " << source->width << " wide";
            EXPECT_FALSE(testimages::samePixels(rows, *source)) << "tile " << c.tileSize;
        }
}

// Edge maps made once serve every tile size of the picture they were made from, as the filter's
// own would; maps of another picture size are not read (they would be out of bounds), the mask
// is still filled.
TEST(MosaicTiles, GivenEdgeMapsGiveTheMosaicOfTheirOwn)
{
    SxImageRgbaBytes source(180, 133);
    testimages::fillPhotoLike(source, 4);
    const mosaic::Gradients maps(source), otherSize(blobs(60, 40));
    for (const int tileSize : { 4, 9, 16 })
    {
        const MosaicParameters p = mosaicParametersFor(tileSize, 0, 0.0f, false);
        SxImageRgbaBytes own(source), given(source), mismatched(source);
        SxImageAlphaByte ownMask(source.width, source.height), givenMask(source.width, source.height);
        mosaicTilesColor(own, &ownMask, p);
        mosaicTilesColor(given, &givenMask, p, maps);
        mosaicTilesColor(mismatched, nullptr, p, otherSize);
        EXPECT_TRUE(testimages::samePixels(own, given)) << "tile " << tileSize;
        EXPECT_TRUE(testimages::samePixels(ownMask, givenMask)) << "tile " << tileSize;
        EXPECT_TRUE(testimages::samePixels(own, mismatched)) << "tile " << tileSize;
        EXPECT_FALSE(testimages::samePixels(own, source)) << "tile " << tileSize;
    }
}
