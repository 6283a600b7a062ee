#include "SxMosaicTiles.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <cmath>
#include <vector>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMosaicGradients.h"
#include "SxPolygonFillAlpha.h"
#include "SxRowBands.h"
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
    // Grid vertices, `multiple` to a cell, with one border row and column of cells around the
    // image: cell (i, j) for i = −1 … rows and j = −1 … cols holds the vertices that the tiles
    // of cell (i, j) share with the cells to their left and above.
    struct MosaicGrid
    {
        int32_t type = MosaicParameters::squares;
        int rows = 0, cols = 0, multiple = 1;
        std::vector<Vertex> vertices;

        MosaicGrid(int32_t tileType, int cellRows, int cellCols, int perCell)
            : type(tileType), rows(cellRows), cols(cellCols), multiple(perCell),
              vertices((size_t) (rows + 2) * (size_t) (cols + 2) * (size_t) multiple)
        {
        }

        Vertex& at(int i, int j, int k = 0) noexcept
        {
            return vertices[((size_t) (i + 1) * (size_t) (cols + 2) + (size_t) (j + 1)) * (size_t) multiple + (size_t) k];
        }

        template <typename Place>
        void place(Place vertexOf)
        {
            for (int i = -1; i <= rows; ++i)
                for (int j = -1; j <= cols; ++j)
                    for (int k = 0; k < multiple; ++k)
                        at(i, j, k) = vertexOf(i, j, k);
        }
    };

    // Cells of `size` pixels needed to cover `extent`, at least one.
    int cellsOver(int extent, double size) noexcept
    {
        return std::max(1, (int) std::ceil((double) extent / size));
    }

    MosaicGrid createSquareGrid(int width, int height, float tileSize)
    {
        const auto s = (int64_t) tileSize;
        MosaicGrid grid(MosaicParameters::squares, (int) ((height + s - 1) / s), (int) ((width + s - 1) / s), 1);
        grid.place([s](int i, int j, int) { return Vertex { (float) (j * s + s / 2), (float) (i * s + s / 2) }; });
        return grid;
    }

    // Flat-topped regular hexagons of height tileSize in columns 3 sides apart; each cell holds
    // a hexagon and, half a row lower, the one between it and the next column. Its vertices:
    // the top left and top right corners and the right and left corners of its hexagon.
    MosaicGrid createHexagonGrid(int width, int height, float tileSize)
    {
        const double l1 = tileSize / 2.0, l2 = 2.0 * l1 / std::sqrt(3.0), l3 = l1 / std::sqrt(3.0);
        const double cellWidth = 6.0 * l1 / std::sqrt(3.0);
        MosaicGrid grid(MosaicParameters::hexagons, cellsOver(height, tileSize), cellsOver(width, cellWidth), 4);
        grid.place([&](int i, int j, int k) {
            const double left = cellWidth * j + l3, top = (double) tileSize * i;
            const double x[4] = { left, left + l2, left + l2 + l3, left - l3 };
            const double y[4] = { top, top, top + l1, top + l1 };
            return Vertex { (float) x[k], (float) y[k] };
        });
        return grid;
    }

    // Regular octagons of width tileSize, side t = tileSize / (1 + √2), in cells tileSize + t
    // apart; between four of them lies a second octagon and between two a square of side t.
    // The cell's vertices are its octagon's, clockwise from the left end of the top side.
    MosaicGrid createOctagonGrid(int width, int height, float tileSize)
    {
        const double s = tileSize, t = s / 2.414213562373095, c = (s - t) / 2.0, cell = s + t;
        MosaicGrid grid(MosaicParameters::octagons, cellsOver(height, cell), cellsOver(width, cell), 8);
        grid.place([&](int i, int j, int k) {
            const double x[8] = { c, c + t, s, s, c + t, c, 0.0, 0.0 };
            const double y[8] = { 0.0, 0.0, c, c + t, s, s, c + t, c };
            return Vertex { (float) (cell * j + x[k]), (float) (cell * i + y[k]) };
        });
        return grid;
    }

    // Equilateral triangles of side tileSize in rows √3 · tileSize / 2 high, two rows to a
    // grid row: a vertex on the grid row's top line and one half a base further on its middle.
    MosaicGrid createTriangleGrid(int width, int height, float tileSize)
    {
        const double half = tileSize / 2.0, rowHeight = std::sqrt(3.0) * tileSize / 2.0;
        MosaicGrid grid(MosaicParameters::triangles, cellsOver(height, 2.0 * rowHeight), cellsOver(width, tileSize), 2);
        grid.place([&](int i, int j, int k) {
            return Vertex { (float) ((double) tileSize * j + half * k), (float) (2.0 * rowHeight * i + rowHeight * k) };
        });
        return grid;
    }

    MosaicGrid createGrid(int32_t type, int width, int height, float tileSize)
    {
        switch (type)
        {
            case MosaicParameters::hexagons: return createHexagonGrid(width, height, tileSize);
            case MosaicParameters::octagons: return createOctagonGrid(width, height, tileSize);
            case MosaicParameters::triangles: return createTriangleGrid(width, height, tileSize);
            default: return createSquareGrid(width, height, tileSize);
        }
    }

    struct VertexRef
    {
        int di, dj, k;
    };

    TilePolygon polygonOf(MosaicGrid& grid, int i, int j, std::initializer_list<VertexRef> corners)
    {
        TilePolygon tile;
        for (const VertexRef& v : corners)
            tile.add(grid.at(i + v.di, j + v.dj, v.k));
        return tile;
    }

    // The tiles of cell (i, j), each outline clockwise (y down).
    template <typename Visit>
    void forEachCellTile(MosaicGrid& grid, int i, int j, Visit visit)
    {
        switch (grid.type)
        {
            case MosaicParameters::hexagons:
                visit(polygonOf(grid, i, j, { { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 2 }, { 1, 0, 1 }, { 1, 0, 0 }, { 0, 0, 3 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 2 }, { 0, 1, 3 }, { 1, 1, 0 }, { 1, 1, 3 }, { 1, 0, 2 }, { 1, 0, 1 } }));
                break;
            case MosaicParameters::octagons:
                visit(polygonOf(grid, i, j, { { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 2 }, { 0, 0, 3 }, { 0, 0, 4 }, { 0, 0, 5 },
                                              { 0, 0, 6 }, { 0, 0, 7 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 2 }, { 0, 1, 7 }, { 0, 1, 6 }, { 0, 0, 3 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 5 }, { 0, 0, 4 }, { 1, 0, 1 }, { 1, 0, 0 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 3 }, { 0, 1, 6 }, { 0, 1, 5 }, { 1, 1, 0 }, { 1, 1, 7 }, { 1, 0, 2 },
                                              { 1, 0, 1 }, { 0, 0, 4 } }));
                break;
            case MosaicParameters::triangles:
                visit(polygonOf(grid, i, j, { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }));
                visit(polygonOf(grid, i, j, { { 0, 1, 0 }, { 0, 1, 1 }, { 0, 0, 1 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 1 }, { 1, 1, 0 }, { 1, 0, 0 } }));
                visit(polygonOf(grid, i, j, { { 0, 0, 1 }, { 0, 1, 1 }, { 1, 1, 0 } }));
                break;
            default:
                visit(polygonOf(grid, i, j, { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } }));
                break;
        }
    }

    // An edge of a tile for the lighting: a point on it, its unit normal and how much that
    // normal faces the light.
    struct SpecularEdge
    {
        Vertex base, normal;
        float light = 0.0f;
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
        MosaicRun(SxImageRgbaBytes& imageToTile, SxImageAlphaByte* maskToFill, const MosaicParameters& parameters,
                  const mosaic::Gradients& edgeMaps)
            : image(imageToTile), mask(maskToFill), params(parameters), gradients(edgeMaps),
              scale(params.tileSpacing > params.tileSize / 2.0f ? 0.5f : 1.0f - params.tileSpacing / params.tileSize),
              lightVector { (float) -std::cos(params.lightDirection * M_PI / 180.0),
                            (float) std::sin(params.lightDirection * M_PI / 180.0) }
        {
        }

        void run()
        {
            MosaicGrid grid = createGrid(params.tileType, image.width, image.height, params.tileSize);
            localizeGrid(grid);
            renderGrid(grid);
        }

    private:
        // What a tile carries over from the one before it: the run's draws so far (each draw
        // depends only on how many came before it) and the last averaged colour.
        struct TileState
        {
            int32_t draws = 0;
            std::array<uint8_t, 4> colour {};
            // False until a tile of the row averages: until then the colour is the one the row
            // above ended with.
            bool colourKnown = true;
            int row = 0;
        };

        // The wave of tile rows: each row goes in blocks of tiles, and a block starts once the
        // block before it in its row and the block after it in the row above are done (a tile
        // needs the row above three tiles ahead). No thread waits for a block that cannot start:
        // it is started when the last of those ends.
        class RowWave
        {
        public:
            RowWave(MosaicRun& tiles, MosaicGrid& tileGrid, int rowCount, int tilesInRow,
                    const std::vector<int32_t>& drawsBefore)
                : run(tiles), grid(tileGrid), rows(rowCount), tilesPerRow(tilesInRow),
                  // About 32 blocks a row: rows enough in flight for every core, few hand-overs.
                  blockTiles(std::max(2, (tilesInRow + 31) / 32)), blocks((tilesInRow + blockTiles - 1) / blockTiles),
                  done(new std::atomic<int>[(size_t) rowCount]), started(new std::atomic<int>[(size_t) rowCount]),
                  states((size_t) rowCount), endColour((size_t) rowCount)
            {
                for (int r = 0; r < rows; ++r)
                {
                    done[(size_t) r].store(0);
                    started[(size_t) r].store(0);
                    TileState& state = states[(size_t) r];
                    state.draws = drawsBefore[(size_t) r];
                    state.colourKnown = r == 0;
                    state.row = r;
                }
            }

            void render()
            {
                if (rows <= 0)
                    return;
                sx::forEachSpawned(0, [this](int r, const sx::Spawn& spawn) {
                    if (spawner == nullptr) // the first index, before any other is spawned
                        spawner = &spawn;
                    int b = 0;
                    if (claim(r, b))
                        renderBlock(r, b);
                });
            }

            // The colour the row above ended with. Rarely asked (a row that paints a pixel before
            // any of its tiles averaged one): until that row is done, this thread renders what it
            // can of the rows above.
            const std::array<uint8_t, 4>& colourAbove(int row)
            {
                while (done[(size_t) row - 1].load() < blocks)
                    if (! renderBlockAbove(row))
                        std::this_thread::yield(); // the block it waits for runs on another thread
                return endColour[(size_t) row - 1];
            }

        private:
            // Whether row r's next block may start; a true answer stays true until it starts.
            bool ready(int r, int& b) const noexcept
            {
                b = done[(size_t) r].load();
                if (b >= blocks || started[(size_t) r].load() != b)
                    return false;
                return r == 0 || done[(size_t) r - 1].load() >= std::min(b + 2, blocks);
            }

            // Row r's next block for this thread, if it may start and no other thread took it.
            bool claim(int r, int& b)
            {
                return ready(r, b) && started[(size_t) r].compare_exchange_strong(b, b + 1);
            }

            // Every block's end asks for its row's next block and the row below's, so each block is
            // asked for once its conditions hold: the done counts are sequentially consistent, so
            // of a block ending in a row and one ending in the row above at once, one sees the other.
            void askFor(int r)
            {
                int b = 0;
                if (r < rows && ready(r, b))
                    (*spawner)(r);
            }

            void renderBlock(int r, int b)
            {
                TileState& state = states[(size_t) r];
                const int end = std::min(tilesPerRow, (b + 1) * blockTiles);
                for (int t = b * blockTiles; t < end; ++t)
                {
                    const auto tileNumber = (int32_t) (r * tilesPerRow + t + 1);
                    forEachCellTile(grid, r - 1, t - 1,
                                    [&](TilePolygon tile) { run.processTilePolygon(tile, run.varies(tileNumber), state); });
                    if (t == tilesPerRow - 1)
                    {
                        run.resolveColour(state);
                        endColour[(size_t) r] = state.colour;
                    }
                }
                done[(size_t) r].store(b + 1);
                askFor(r);
                askFor(r + 1);
            }

            bool renderBlockAbove(int row)
            {
                for (int r = row - 1; r >= 0; --r)
                    if (int b = 0; claim(r, b))
                    {
                        renderBlock(r, b);
                        return true;
                    }
                return false;
            }

            MosaicRun& run;
            MosaicGrid& grid;
            const int rows, tilesPerRow, blockTiles, blocks;
            std::unique_ptr<std::atomic<int>[]> done, started; // blocks of each row
            std::vector<TileState> states;
            std::vector<std::array<uint8_t, 4>> endColour;
            const sx::Spawn* spawner = nullptr; // the same for every index of the run
        };

        // Draws made on several threads at once leave the shared generator alone and take no
        // lock; tiles one after another draw from it as they always did.
        float randomAt(int32_t n) const noexcept { return sideBySide ? positionRandom(n, 0) : seededRandomAt(n, 0); }
        float draw(TileState& state) const noexcept { return randomAt(++state.draws); }

        uint8_t magnitudeAt(int x, int y) const noexcept { return gradients.magnitude.getLinePointer(y)[x]; }

        // Moves every corner to the strongest edge in a window around it, or by a random
        // offset when no pixel of the window beats its first one. Corner n takes the run's
        // draws 2n + 1 and 2n + 2, so the corners move in parallel as they would one by one.
        void localizeGrid(MosaicGrid& grid)
        {
            const int32_t drawsBefore = serial.draws;
            const auto count = (int) grid.vertices.size();
            serial.draws += 2 * count;
            constexpr int cornersPerTask = 512;
            sx::forEachRowBand(count, cornersPerTask, [&](int first, int end) {
                for (int n = first; n < end; ++n)
                    localizeCorner(grid.vertices[(size_t) n], drawsBefore + 2 * n);
            });
        }

        void localizeCorner(Vertex& v, int32_t drawsBefore) const noexcept
        {
            const float window = (1.0f - params.tileNeatness) * std::trunc(params.tileSize);
            const auto reach = (int64_t) window, half = (int64_t) (window * 0.5f);
            const auto toColumn = [&](int64_t x) { return std::clamp<int64_t>(x, 0, image.width - 1); };
            const auto toRow = [&](int64_t y) { return std::clamp<int64_t>(y, 0, image.height - 1); };

            // The corners move on all cores: their draws take no lock.
            const float u1 = positionRandom(drawsBefore + 1, 0), u2 = positionRandom(drawsBefore + 2, 0);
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

        bool varies(int32_t tileNumber) const noexcept
        {
            const auto cells = (float) ((int64_t) (gridRows + 1) * (int64_t) (gridCols + 1));
            const auto varied = (int64_t) (cells * params.colorVariation);
            return varied > 0 && (float) varied > randomAt(tileNumber) * cells;
        }

        void renderGrid(MosaicGrid& grid)
        {
            gridRows = grid.rows;
            gridCols = grid.cols;
            if (canRenderRowsSideBySide())
            {
                sideBySide = true;
                renderSquaresInRows(grid);
                return;
            }
            int32_t tileNumber = 0;
            for (int i = -1; i < grid.rows; ++i)
                for (int j = -1; j < grid.cols; ++j)
                    forEachCellTile(grid, i, j, [&](TilePolygon tile) { processTilePolygon(tile, varies(++tileNumber), serial); });
        }

        // A square tile's corners stay within a tile of their place, so a tile reads and writes
        // only pixels that tiles up to two rows or columns away touch: a row of tiles may run
        // while the row above is three tiles ahead, and its tiles see the picture as they would
        // one by one. Flat tiles only (the shaded ones draw per pixel, so their draws depend on
        // the tiles before them), and without a mask to fill.
        bool canRenderRowsSideBySide() const noexcept
        {
            return params.tileType == MosaicParameters::squares && params.colorAveraging != 0 && mask == nullptr;
        }

        void renderSquaresInRows(MosaicGrid& grid)
        {
            const int rows = grid.rows + 1, tilesPerRow = grid.cols + 1;
            // The draws before each row: two per corner, then one per tile and one more per varied tile.
            std::vector<int32_t> drawsBefore((size_t) rows);
            int32_t draws = serial.draws, tileNumber = 0;
            for (int r = 0; r < rows; ++r)
            {
                drawsBefore[(size_t) r] = draws;
                for (int t = 0; t < tilesPerRow; ++t)
                    draws += varies(++tileNumber) ? 2 : 1;
            }
            serial.draws = draws;

            RowWave wave(*this, grid, rows, tilesPerRow, drawsBefore);
            rowWave = &wave;
            wave.render();
            rowWave = nullptr;
        }

        // The colour a row's tiles carry in before any of them averaged: the row above's last.
        const uint8_t* resolveColour(TileState& state) const noexcept
        {
            if (! state.colourKnown)
            {
                state.colour = rowWave->colourAbove(state.row);
                state.colourKnown = true;
            }
            return state.colour.data();
        }

        void processTilePolygon(TilePolygon& tile, bool vary, TileState& state)
        {
            float variation = vary ? draw(state) : 0.0f;
            if ((int) (2.0f * draw(state)) == 0) // a coin toss for the sign
                variation = -variation;
            variation *= 127.0f;

            const EdgeDirection edge = findPolygonDirection(tile);
            const float dx = edge.gradient.x - noGradient, dy = edge.gradient.y - noGradient;
            const float magnitude = std::sqrt(dx * dx + dy * dy);
            const Vertex centre = tile.centre();
            const float offCentre = std::hypot(edge.location.x - centre.x, edge.location.y - centre.y);

            if (magnitude > strongEdge && 2.0f * offCentre / params.tileSize < 0.5f && params.allowSplit)
                splitTilePolygon(tile, edge.gradient, magnitude, variation, state);
            else
                renderTilePolygon(tile, variation, state);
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

        void renderTilePolygon(TilePolygon& tile, float variation, TileState& state)
        {
            const Vertex centre = tile.centre();
            if (params.colorAveraging != 0)
                averagePolygonColor(tile, variation, state);
            tile.scaleAbout(centre, scale);
            fillTile(tile, variation, state);
        }

        // Flat in the tile colour when colours are averaged, else the image shaded in place.
        void fillTile(const TilePolygon& tile, float variation, TileState& state)
        {
            if (params.colorAveraging != 0)
                fillPolygonFlat(tile, state);
            else
                fillPolygonShaded(tile, variation, state);
        }

        // The two halves on each side of the edge line through the tile, a gap of the tile
        // spacing between them.
        void splitTilePolygon(const TilePolygon& tile, Vertex gradient, float magnitude, float variation,
                              TileState& state)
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
                    if (params.colorAveraging != 0)
                        averagePolygonColor(half, variation, state);
                    half.scaleAbout(centre, scale);
                    fillTile(half, variation, state);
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
        void averagePolygonColor(const TilePolygon& tile, float variation, TileState& state)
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
                state.colour[c] = blendmath::truncToByte((float) (sums[c] / count) + variation);
            state.colourKnown = true;
        }

        void fillPolygonFlat(const TilePolygon& tile, TileState& state)
        {
            if (mask != nullptr)
            {
                Path points;
                for (uint32_t i = 0; i < tile.count; ++i)
                    points.add(PathPoint(tile.points[i].x, tile.points[i].y, 1.0f));
                fillPolygonAlpha(*mask, points, 255.0f);
            }

            static constexpr uint8_t opaqueBlack[4] = { 255, 0, 0, 0 };
            // The colour is settled at the first pixel: a tile that covers none (the first of a
            // row, left of the picture) must not wait for the whole row above to end.
            const uint8_t* colour = nullptr;
            forEachCoveredPixel(tile, antialiasingSamples(), [&](int x, int y, int) {
                if (colour == nullptr)
                    colour = params.blackTiles ? opaqueBlack : resolveColour(state);
                std::copy_n(colour, 4, image.getLinePointer(y) + x * 4);
            });
        }

        int antialiasingSamples() const noexcept { return params.antialiasing ? 3 : 1; }

        // The tile lit from the light direction: pixels near an edge that faces the light
        // brighten towards white, those near one that faces away darken towards black.
        void fillPolygonShaded(const TilePolygon& tile, float variation, TileState& state)
        {
            std::array<SpecularEdge, TilePolygon::capacity> edges {};
            for (uint32_t i = 0; i < tile.count; ++i)
            {
                const Vertex& a = tile.points[(i + tile.count - 1) % tile.count];
                const Vertex& b = tile.points[i];
                edges[i] = makeSpecularEdge((int) a.x, (int) a.y, (int) b.x, (int) b.y);
            }
            forEachCoveredPixel(tile, antialiasingSamples(), [&](int x, int y, int coverage) {
                const float c = specularContribution(edges.data(), tile.count, (float) x, (float) y, state);
                uint8_t* pixel = image.getLinePointer(y) + x * 4;
                // Colour only: lighting the alpha byte too would turn an opaque photograph
                // translucent along every shaded edge. Coverage is a share of 255, so a fully
                // covered pixel keeps its lit value.
                for (int byte = 1; byte < 4; ++byte)
                {
                    const float v = pixel[byte];
                    const float lit = c >= 0.0f ? v + std::trunc((255.0f - v) * c) : v + std::trunc(v * c);
                    pixel[byte] = (uint8_t) blendmath::mulDiv255(coverage, blendmath::truncToByte(lit + variation));
                }
            });
        }

        SpecularEdge makeSpecularEdge(int x1, int y1, int x2, int y2) const noexcept
        {
            SpecularEdge edge;
            edge.base = { (float) x1, (float) y1 };
            const float dx = (float) (x2 - x1), dy = (float) (y2 - y1);
            const float length = std::sqrt(dx * dx + dy * dy);
            // A zero-length edge has no direction: it neither lights nor shades.
            if (length > 0.0f)
                edge.normal = { -dy / length, dx / length };
            edge.light = edge.normal.x * lightVector.x + edge.normal.y * lightVector.y;
            return edge;
        }

        // The light the edges give a point: full within a pixel of an edge, fading out over
        // the tile height; a rough surface takes a random share off each distance.
        float specularContribution(const SpecularEdge* edges, uint32_t count, float x, float y, TileState& state)
        {
            float contribution = 0.0f;
            for (uint32_t i = 0; i < count; ++i)
            {
                const SpecularEdge& e = edges[i];
                float distance = std::fabs((x - e.base.x) * e.normal.x + (y - e.base.y) * e.normal.y);
                if (params.tileSurface == MosaicParameters::rough)
                    distance -= distance * draw(state);
                if (distance < 1.0f)
                    contribution += e.light;
                else if (distance <= params.tileHeight)
                    contribution += e.light * (1.0f - distance / params.tileHeight);
            }
            return contribution * 0.25f;
        }

        // The pixels inside the image that at least one of their k × k subsamples covers, with
        // their coverage 1 … 255 (the share of covered subsamples).
        template <typename Visit>
        void forEachCoveredPixel(const TilePolygon& tile, int k, Visit visit) const
        {
            if (k == 1)
            {
                ScanSpans(tile, 1, image.height).forEachPixel(image.width, [&](int x, int y) { visit(x, y, 255); });
                return;
            }
            const ScanSpans spans(tile, k, image.height);
            const int64_t firstSubRow = spans.firstRow(), endSubRow = firstSubRow + spans.rowCount();
            const int64_t subWidth = (int64_t) image.width * k;
            const auto fromAt = [&](int64_t row) { return std::max<int64_t>(spans.minAt(row), 0); };
            const auto toAt = [&](int64_t row) { return std::min<int64_t>(spans.maxAt(row), subWidth); };
            // Only the tile's own columns are counted, so the cost follows the tile, not the image.
            int64_t firstSub = subWidth, endSub = 0;
            for (int64_t row = firstSubRow; row < endSubRow; ++row)
            {
                firstSub = std::min(firstSub, fromAt(row));
                endSub = std::max(endSub, toAt(row));
            }
            if (endSub <= firstSub)
                return;
            const int64_t firstColumn = firstSub / k, endColumn = (endSub + k - 1) / k;
            std::vector<int> covered((size_t) (endColumn - firstColumn));
            for (int64_t y = firstSubRow / k; y * k < endSubRow; ++y)
            {
                std::fill(covered.begin(), covered.end(), 0);
                for (int64_t row = std::max(y * k, firstSubRow); row < std::min((y + 1) * k, endSubRow); ++row)
                    for (int64_t sub = fromAt(row); sub < toAt(row); ++sub)
                        ++covered[(size_t) (sub / k - firstColumn)];
                for (int64_t x = firstColumn; x < endColumn; ++x)
                    if (const int n = covered[(size_t) (x - firstColumn)]; n > 0)
                        visit((int) x, (int) y, std::max(1, n * 255 / (k * k)));
            }
        }

        SxImageRgbaBytes& image;
        SxImageAlphaByte* const mask;
        const MosaicParameters params;
        const mosaic::Gradients& gradients;
        const float scale;
        const Vertex lightVector;
        // The tiles one after another share one state; rows side by side each have their own.
        TileState serial;
        int gridRows = 0, gridCols = 0;
        RowWave* rowWave = nullptr;
        bool sideBySide = false;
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
    mosaicTilesColor(image, mask, mosaicParametersFor(tileSize, tileSpacing, tileNeatness, blackTiles));
}

namespace
{
    // The same limits as the plain entry: a tile below 4 pixels, a neatness outside 0 … 1, a
    // negative spacing or height and an unknown tile type would make no usable grid.
    MosaicParameters limited(MosaicParameters p) noexcept
    {
        p.tileSize = std::isnan(p.tileSize) ? 15.0f : std::max(p.tileSize, minimumMosaicTileSize);
        p.tileNeatness = std::isnan(p.tileNeatness) ? 1.0f : std::clamp(p.tileNeatness, 0.0f, 1.0f);
        p.tileSpacing = std::isnan(p.tileSpacing) ? 0.0f : std::max(p.tileSpacing, 0.0f);
        p.tileHeight = std::isnan(p.tileHeight) ? 4.0f : std::max(p.tileHeight, 0.0f);
        p.colorVariation = std::isnan(p.colorVariation) ? 0.0f : std::clamp(p.colorVariation, 0.0f, 1.0f);
        if (p.tileType < MosaicParameters::squares || p.tileType > MosaicParameters::triangles)
            p.tileType = MosaicParameters::squares;
        return p;
    }

    // The mask is cleared even for an empty image, as callers fill it from nothing.
    bool clearedAndDrawable(const SxImageRgbaBytes& image, SxImageAlphaByte* mask) noexcept
    {
        if (mask != nullptr && !mask->isEmpty())
            std::fill_n(mask->data, (size_t) mask->width * (size_t) mask->height, (uint8_t) 0);
        return ! image.isEmpty() && image.width > 0 && image.height > 0;
    }
}

void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const MosaicParameters& parameters)
{
    if (! clearedAndDrawable(image, mask))
        return;
    const mosaic::Gradients gradients(image);
    MosaicRun(image, mask, limited(parameters), gradients).run();
}

void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const MosaicParameters& parameters,
                      const mosaic::Gradients& gradients)
{
    if (! clearedAndDrawable(image, mask))
        return;
    // Maps of another size would be read out of bounds.
    if (gradients.magnitude.width != image.width || gradients.magnitude.height != image.height)
    {
        mosaicTilesColor(image, mask, parameters);
        return;
    }
    MosaicRun(image, mask, limited(parameters), gradients).run();
}
