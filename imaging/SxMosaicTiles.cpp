#include "SxMosaicTiles.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMosaicGradients.h"
#include "SxPolygonFillAlpha.h"
#include "SxSharedRandom.h"

// The steps and constants follow the well-known edge-following mosaic filter; this entry point
// fixes most of its options (square tiles, flat averaged colours, no antialiasing).

namespace
{
    // Gradient magnitudes above this count as an edge.
    constexpr float strongEdge = 5.5f;
    // A tile splits only when more than this share of its pixels lies on an edge.
    constexpr float splitShare = 0.1f;
    constexpr float noGradient = 128.0f;

    struct Vertex
    {
        float x = 0.0f, y = 0.0f;
    };

    // A tile outline; clipping never makes one with more than 12 corners.
    struct TilePolygon
    {
        static constexpr uint32_t capacity = 12;
        uint32_t count = 0;
        std::array<Vertex, capacity> points {};

        void add(Vertex v) noexcept
        {
            if (count < capacity)
                points[count++] = v;
        }

        Vertex centre() const noexcept
        {
            Vertex c;
            for (uint32_t i = 0; i < count; ++i)
            {
                c.x += points[i].x;
                c.y += points[i].y;
            }
            if (count > 0)
            {
                c.x /= (float) count;
                c.y /= (float) count;
            }
            return c;
        }

        void translate(float dx, float dy) noexcept
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                points[i].x += dx;
                points[i].y += dy;
            }
        }

        void scaleAbout(Vertex c, float factor) noexcept
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                points[i].x = (points[i].x - c.x) * factor + c.x;
                points[i].y = (points[i].y - c.y) * factor + c.y;
            }
        }
    };

    //==============================================================================
    // The rows a polygon covers at k subsamples per pixel: covered columns are min ≤ j < max.
    // Only rows of the image (at the subsample scale) are kept; every use skips the rest.
    class ScanSpans
    {
    public:
        ScanSpans(const TilePolygon& polygon, int supersample, int imageHeight)
        {
            if (polygon.count == 0)
                return;
            float minX = polygon.points[0].x, maxX = minX, minY = polygon.points[0].y, maxY = minY;
            for (uint32_t i = 1; i < polygon.count; ++i)
            {
                minX = std::min(minX, polygon.points[i].x);
                maxX = std::max(maxX, polygon.points[i].x);
                minY = std::min(minY, polygon.points[i].y);
                maxY = std::max(maxY, polygon.points[i].y);
            }
            const int64_t k = supersample;
            top = std::max<int64_t>((int64_t) minY * k, 0);
            const int64_t bottom = std::min<int64_t>((int64_t) maxY * k, (int64_t) imageHeight * k);
            if (bottom <= top)
                return;
            minimum.assign((size_t) (bottom - top), (int64_t) maxX * k);
            maximum.assign((size_t) (bottom - top), (int64_t) minX * k);

            for (uint32_t i = 0; i < polygon.count; ++i)
            {
                const Vertex& a = polygon.points[(i + polygon.count - 1) % polygon.count];
                const Vertex& b = polygon.points[i];
                convertSegment((int64_t) a.x * k, (int64_t) a.y * k, (int64_t) b.x * k, (int64_t) b.y * k);
            }
        }

        int64_t firstRow() const noexcept { return top; }
        int64_t rowCount() const noexcept { return (int64_t) minimum.size(); }
        int64_t minAt(int64_t row) const noexcept { return minimum[(size_t) (row - top)]; }
        int64_t maxAt(int64_t row) const noexcept { return maximum[(size_t) (row - top)]; }

        // Calls visit(x, y) for every covered pixel inside a width × height image (supersample 1).
        template <typename Visit>
        void forEachPixel(int width, Visit visit) const
        {
            for (int64_t y = top; y < top + rowCount(); ++y)
            {
                const int64_t from = std::max<int64_t>(minAt(y), 0), to = std::min<int64_t>(maxAt(y), width);
                for (int64_t x = from; x < to; ++x)
                    visit((int) x, (int) y);
            }
        }

    private:
        // The edge's x on each row from its upper end to one above its lower end, stepped by
        // repeated addition in float.
        void convertSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2) noexcept
        {
            if (y1 > y2)
            {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const int64_t dy = y2 - y1;
            if (dy == 0)
                return;
            const float step = (float) (x2 - x1) / (float) dy;
            float x = (float) x1 + 0.5f * step;
            int64_t y = y1;
            // An edge reaching far above the image (only a tile far larger than the image has
            // one) jumps to the image instead of stepping through the rows outside it.
            constexpr int64_t longestStepRun = 1 << 16;
            if (top - y > longestStepRun)
            {
                x += (float) (top - y) * step;
                y = top;
            }
            const int64_t end = std::min(y2, top + rowCount());
            for (; y < end; ++y, x += step)
            {
                if (y < top)
                    continue;
                const auto xi = (int64_t) x;
                int64_t& low = minimum[(size_t) (y - top)];
                int64_t& high = maximum[(size_t) (y - top)];
                low = std::min(low, xi);
                high = std::max(high, xi);
            }
        }

        int64_t top = 0;
        std::vector<int64_t> minimum, maximum;
    };

    //==============================================================================
    // Grid corners, with one border row and column of cells around the image.
    struct SquareGrid
    {
        int rows = 0, cols = 0;
        std::vector<Vertex> vertices;

        // Corner (i, j) for i = −1 … rows and j = −1 … cols.
        Vertex& at(int i, int j) noexcept { return vertices[(size_t) (i + 1) * (size_t) (cols + 2) + (size_t) (j + 1)]; }

        SquareGrid(int width, int height, float tileSize)
        {
            const auto s = (int64_t) tileSize;
            rows = (int) ((height + s - 1) / s);
            cols = (int) ((width + s - 1) / s);
            vertices.resize((size_t) (rows + 2) * (size_t) (cols + 2));
            for (int i = -1; i <= rows; ++i)
                for (int j = -1; j <= cols; ++j)
                    at(i, j) = { (float) (j * s + s / 2), (float) (i * s + s / 2) };
        }
    };

    struct EdgeDirection
    {
        Vertex gradient { noGradient, noGradient };
        Vertex location;
    };

    //==============================================================================
    // One run of the filter: its parameters, random counter and maps live and die with it.
    class MosaicRun
    {
    public:
        MosaicRun(SxImageRgbaBytes& imageToTile, SxImageAlphaByte* maskToFill, const MosaicParameters& parameters)
            : image(imageToTile), mask(maskToFill), params(parameters), gradients(imageToTile),
              scale(params.tileSpacing > params.tileSize / 2.0f ? 0.5f : 1.0f - params.tileSpacing / params.tileSize)
        {
        }

        void run()
        {
            SquareGrid grid(image.width, image.height, params.tileSize);
            localizeGrid(grid);
            renderGrid(grid);
        }

    private:
        // Each draw depends only on how many came before it in this run.
        float draw() noexcept { return seededRandomAt(++randomCounter, 0); }

        uint8_t magnitudeAt(int x, int y) const noexcept { return gradients.magnitude.getLinePointer(y)[x]; }

        // Moves every corner to the strongest edge in a window around it, or by a random
        // offset when no pixel of the window beats its first one.
        void localizeGrid(SquareGrid& grid)
        {
            const float window = (1.0f - params.tileNeatness) * std::trunc(params.tileSize);
            const auto reach = (int64_t) window, half = (int64_t) (window * 0.5f);
            const auto toColumn = [&](int64_t x) { return std::clamp<int64_t>(x, 0, image.width - 1); };
            const auto toRow = [&](int64_t y) { return std::clamp<int64_t>(y, 0, image.height - 1); };

            for (Vertex& v : grid.vertices)
            {
                const float u1 = draw(), u2 = draw();
                Vertex moved { std::trunc(std::trunc(u1 - window * 0.5f) + v.x),
                               std::trunc(std::trunc(u2 - window * 0.5f) + v.y) };

                const int64_t x3 = toColumn((int64_t) (v.x - (float) half)), y3 = toRow((int64_t) (v.y - (float) half));
                const int64_t x4 = toColumn(x3 + reach), y4 = toRow(y3 + reach);

                uint8_t strongest = magnitudeAt((int) x3, (int) y3);
                for (int64_t y = y3; y <= y4; ++y)
                    for (int64_t x = x3; x <= x4; ++x)
                    {
                        const uint8_t m = magnitudeAt((int) x, (int) y);
                        if (m > strongest)
                        {
                            strongest = m;
                            moved = { (float) x, (float) y };
                        }
                    }
                v = moved;
            }
        }

        void renderGrid(SquareGrid& grid)
        {
            const auto tiles = (int64_t) (grid.rows + 1) * (int64_t) (grid.cols + 1);
            const auto varied = (int64_t) ((float) tiles * params.colorVariation);
            int32_t tileNumber = 0;

            for (int i = -1; i < grid.rows; ++i)
                for (int j = -1; j < grid.cols; ++j)
                {
                    ++tileNumber;
                    const bool vary = varied > 0 && (float) varied > seededRandomAt(tileNumber, 0) * (float) tiles;
                    TilePolygon tile;
                    tile.add(grid.at(i, j));
                    tile.add(grid.at(i, j + 1));
                    tile.add(grid.at(i + 1, j + 1));
                    tile.add(grid.at(i + 1, j));
                    processTilePolygon(tile, vary);
                }
        }

        void processTilePolygon(TilePolygon& tile, bool vary)
        {
            float variation = vary ? draw() : 0.0f;
            if ((int) (2.0f * draw()) == 0) // a coin toss for the sign
                variation = -variation;
            variation *= 127.0f;

            const EdgeDirection edge = findPolygonDirection(tile);
            const float dx = edge.gradient.x - noGradient, dy = edge.gradient.y - noGradient;
            const float magnitude = std::sqrt(dx * dx + dy * dy);
            const Vertex centre = tile.centre();
            const float offCentre = std::hypot(edge.location.x - centre.x, edge.location.y - centre.y);

            if (magnitude > strongEdge && 2.0f * offCentre / params.tileSize < 0.5f && params.allowSplit)
                splitTilePolygon(tile, edge.gradient, magnitude, variation);
            else
                renderTilePolygon(tile, variation);
        }

        // The mean gradient and position of the tile's edge pixels, or no gradient when too few
        // of its pixels lie on an edge.
        EdgeDirection findPolygonDirection(const TilePolygon& tile) const
        {
            int64_t all = 0, strong = 0;
            double sumH = 0.0, sumV = 0.0, sumX = 0.0, sumY = 0.0;
            ScanSpans(tile, 1, image.height).forEachPixel(image.width, [&](int x, int y) {
                ++all;
                if ((float) magnitudeAt(x, y) > strongEdge)
                {
                    ++strong;
                    sumH += gradients.horizontal.getLinePointer(y)[x];
                    sumV += gradients.vertical.getLinePointer(y)[x];
                    sumX += x;
                    sumY += y;
                }
            });

            EdgeDirection edge;
            if (all > 0 && (float) strong / (float) all > splitShare)
            {
                const auto n = (double) strong;
                edge.gradient = { (float) (sumH / n), (float) (sumV / n) };
                edge.location = { (float) (sumX / n), (float) (sumY / n) };
            }
            return edge;
        }

        void renderTilePolygon(TilePolygon& tile, float variation)
        {
            const Vertex centre = tile.centre();
            averagePolygonColor(tile, variation);
            tile.scaleAbout(centre, scale);
            fillPolygonFlat(tile);
        }

        // The two halves on each side of the edge line through the tile, a gap of the tile
        // spacing between them.
        void splitTilePolygon(const TilePolygon& tile, Vertex gradient, float magnitude, float variation)
        {
            const float spacing = params.tileSpacing / (2.0f * scale);
            const Vertex centre = tile.centre();
            TilePolygon local = tile;
            local.translate(-centre.x, -centre.y);

            Vertex n { -(gradient.y - noGradient) / magnitude, (gradient.x - noGradient) / magnitude };
            Vertex p { -n.y * spacing, n.x * spacing };
            for (int side = 0; side < 2; ++side)
            {
                TilePolygon half = clipToHalfPlane(local, n, p);
                half.translate(centre.x, centre.y);
                if (half.count > 0)
                {
                    averagePolygonColor(half, variation);
                    half.scaleAbout(centre, scale);
                    fillPolygonFlat(half);
                }
                n = { -n.x, -n.y };
                p = { -p.x, -p.y };
            }
        }

        // The part of the polygon on the positive side of the line through p along n.
        static TilePolygon clipToHalfPlane(const TilePolygon& polygon, Vertex n, Vertex p) noexcept
        {
            const auto sideOf = [&](Vertex v) { return (v.x - p.x) * -n.y + (v.y - p.y) * n.x; };
            TilePolygon clipped;
            for (uint32_t i = 0; i < polygon.count; ++i)
            {
                const Vertex a = polygon.points[(i + polygon.count - 1) % polygon.count];
                const Vertex b = polygon.points[i];
                const float sa = sideOf(a), sb = sideOf(b);
                if (sa < 0.0f && sb < 0.0f)
                    continue;
                if (sa >= 0.0f && sb >= 0.0f)
                {
                    clipped.add(b);
                    continue;
                }
                const float determinant = n.x * (a.y - b.y) - n.y * (a.x - b.x);
                if (determinant == 0.0f)
                {
                    clipped.add(b);
                    continue;
                }
                const float t = sa / (sa - sb);
                clipped.add({ a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t });
                if (sa < 0.0f && sb > 0.0f)
                    clipped.add(b);
            }
            return clipped;
        }

        // The mean of the pixels under the polygon as the image holds them now (tiles filled
        // earlier in this run are read as filled); unchanged when it covers none.
        void averagePolygonColor(const TilePolygon& tile, float variation)
        {
            std::array<int64_t, 4> sums {};
            int64_t count = 0;
            ScanSpans(tile, 1, image.height).forEachPixel(image.width, [&](int x, int y) {
                const uint8_t* pixel = image.getLinePointer(y) + x * 4;
                for (size_t c = 0; c < 4; ++c)
                    sums[c] += pixel[c];
                ++count;
            });
            if (count == 0)
                return;
            for (size_t c = 0; c < 4; ++c)
                tileColour[c] = blendmath::truncToByte((float) (sums[c] / count) + variation);
        }

        void fillPolygonFlat(const TilePolygon& tile)
        {
            if (mask != nullptr)
            {
                Path points;
                for (uint32_t i = 0; i < tile.count; ++i)
                    points.add(PathPoint(tile.points[i].x, tile.points[i].y, 1.0f));
                fillPolygonAlpha(*mask, points, 255.0f);
            }

            static constexpr uint8_t opaqueBlack[4] = { 255, 0, 0, 0 };
            const uint8_t* colour = params.blackTiles ? opaqueBlack : tileColour.data();
            const int k = params.antialiasing ? 3 : 1;
            forEachCoveredPixel(tile, k, [&](int x, int y) { std::copy_n(colour, 4, image.getLinePointer(y) + x * 4); });
        }

        // The pixels inside the image that at least one of their k × k subsamples covers.
        template <typename Visit>
        void forEachCoveredPixel(const TilePolygon& tile, int k, Visit visit) const
        {
            if (k == 1)
            {
                ScanSpans(tile, 1, image.height).forEachPixel(image.width, visit);
                return;
            }
            const ScanSpans spans(tile, k, image.height);
            const int64_t firstSubRow = spans.firstRow(), endSubRow = firstSubRow + spans.rowCount();
            const int64_t subWidth = (int64_t) image.width * k;
            std::vector<bool> covered((size_t) image.width);
            for (int64_t y = firstSubRow / k; y * k < endSubRow; ++y)
            {
                std::fill(covered.begin(), covered.end(), false);
                for (int64_t row = std::max(y * k, firstSubRow); row < std::min((y + 1) * k, endSubRow); ++row)
                {
                    const int64_t from = std::max<int64_t>(spans.minAt(row), 0);
                    const int64_t to = std::min<int64_t>(spans.maxAt(row), subWidth);
                    for (int64_t sub = from; sub < to; ++sub)
                        covered[(size_t) (sub / k)] = true;
                }
                for (int x = 0; x < image.width; ++x)
                    if (covered[(size_t) x])
                        visit(x, (int) y);
            }
        }

        SxImageRgbaBytes& image;
        SxImageAlphaByte* const mask;
        const MosaicParameters params;
        const mosaic::Gradients gradients;
        const float scale;
        int32_t randomCounter = 0;
        std::array<uint8_t, 4> tileColour {};
    };
}

MosaicParameters mosaicParametersFor(int tileSize, int tileSpacing, float tileNeatness, bool blackTiles) noexcept
{
    MosaicParameters p;
    p.tileSize = std::max((float) tileSize, minimumMosaicTileSize);
    p.tileSpacing = (float) tileSpacing;
    // Outside 0 … 1 the corner search window would outgrow the tiles (a negative neatness
    // scans ever more of the image for every corner) or turn inside out.
    p.tileNeatness = std::isnan(tileNeatness) ? 1.0f : std::clamp(tileNeatness, 0.0f, 1.0f);
    p.colorVariation = 0.0f;
    p.antialiasing = false;
    p.tileType = MosaicParameters::squares;
    p.blackTiles = blackTiles;
    return p;
}

void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, int tileSize, int tileSpacing, int,
                      float tileNeatness, int, bool blackTiles)
{
    if (mask != nullptr && !mask->isEmpty())
        std::fill_n(mask->data, (size_t) mask->width * (size_t) mask->height, (uint8_t) 0);
    if (image.isEmpty() || image.width <= 0 || image.height <= 0)
        return;

    MosaicRun(image, mask, mosaicParametersFor(tileSize, tileSpacing, tileNeatness, blackTiles)).run();
}
