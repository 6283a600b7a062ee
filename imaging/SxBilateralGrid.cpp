#include "SxBilateralGrid.h"

#include <algorithm>
#include <vector>
#include "SxCImgSupport.h"
#include "SxRowBands.h"

using cimg_library::CImg;

namespace
{
    struct GridShape
    {
        float samplingX, samplingY, samplingRange;
        int paddingX, paddingY, paddingRange;
        unsigned int width, height, depth;
    };

    GridShape shapeOf(int width, int height, float delta, float sigma, float sigmaRange, float samplingX,
                      float samplingY, float samplingRange)
    {
        GridShape g {};
        g.samplingX = samplingX != 0.0f ? samplingX : std::max(sigma, 1.0f);
        g.samplingY = samplingY != 0.0f ? samplingY : std::max(sigma, 1.0f);
        g.samplingRange = samplingRange != 0.0f ? samplingRange : std::max(sigmaRange, delta / 256);
        g.paddingX = (int) (2 * (sigma / g.samplingX)) + 1;
        g.paddingY = (int) (2 * (sigma / g.samplingY)) + 1;
        g.paddingRange = (int) (2 * (sigmaRange / g.samplingRange)) + 1;
        g.width = (unsigned int) ((width - 1) / g.samplingX + 1 + 2 * g.paddingX);
        g.height = (unsigned int) ((height - 1) / g.samplingY + 1 + 2 * g.paddingY);
        g.depth = (unsigned int) (delta / g.samplingRange + 1 + 2 * g.paddingRange);
        return g;
    }

    // Sums of values and counts per cell. Every image row falls into one grid row, so each grid
    // row is filled by its own image rows, in scan order, and no two bands share a cell.
    void splat(CImg<float>& grid, const GridShape& g, const CImg<unsigned char>& plane, const uint8_t* guide,
               uint8_t edgeMin)
    {
        const int width = plane.width(), height = plane.height();
        std::vector<int> firstRowOf(grid.height() + 1, height);
        for (int y = height - 1; y >= 0; --y)
            firstRowOf[(size_t) ((int) cimg_library::cimg::round(y / g.samplingY) + g.paddingY)] = y;
        for (int Y = (int) grid.height() - 1; Y >= 0; --Y)
            firstRowOf[(size_t) Y] = std::min(firstRowOf[(size_t) Y], firstRowOf[(size_t) Y + 1]);

        sx::forEachIndex((int) grid.height(), [&](int Y) {
            for (int y = firstRowOf[(size_t) Y]; y < firstRowOf[(size_t) Y + 1]; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const unsigned char val = plane(x, y);
                    const float edge = (float) guide[(size_t) y * (size_t) width + (size_t) x];
                    const int X = (int) cimg_library::cimg::round(x / g.samplingX) + g.paddingX,
                              R = (int) cimg_library::cimg::round((edge - edgeMin) / g.samplingRange) + g.paddingRange;
                    grid(X, Y, R, 0) += (float) val;
                    grid(X, Y, R, 1) += 1;
                }
        });
    }

    // CImg's blur(sx, sy, 0, true) then blur(0, 0, sr, false) of the grid. The x and y passes
    // run along lines inside each range slice, the range pass along lines inside each grid row.
    void blurGrid(CImg<float>& grid, float sigmaX, float sigmaY, float sigmaRange)
    {
        const int slices = (int) grid.depth(), channels = (int) grid.spectrum();
        sx::forEachIndex(slices * channels, [&](int i) {
            CImg<float> slice = grid.get_shared_slice((unsigned int) (i % slices), (unsigned int) (i / slices));
            if (grid.width() > 1)
                slice.vanvliet(sigmaX, 0, 'x', 1);
            if (grid.height() > 1)
                slice.vanvliet(sigmaY, 0, 'y', 1);
        });
        if (grid.depth() <= 1)
            return;
        const int rows = (int) grid.height();
        sx::forEachIndex(rows * channels, [&](int i) {
            const int y = i % rows, c = i / rows;
            CImg<float> lines = grid.get_crop(0, y, 0, c, grid.width() - 1, y, grid.depth() - 1, c);
            lines.vanvliet(sigmaRange, 0, 'z', 0);
            grid.draw_image(0, y, 0, c, lines);
        });
    }
}

void bilateralGridPlane(CImg<unsigned char>& plane, const uint8_t* guide, uint8_t edgeMin, uint8_t edgeMax, float sigma,
                        float sigmaRange, float samplingX, float samplingY, float samplingRange)
{
    if (plane.is_empty() || sigma == 0.0f)
        return;
    if (edgeMin == edgeMax)
    {
        plane.blur(sigma, sigma, sigma);
        return;
    }
    const float delta = (float) (edgeMax - edgeMin);
    const GridShape g = shapeOf(plane.width(), plane.height(), delta, sigma, sigmaRange, samplingX, samplingY,
                                samplingRange);
    CImg<float> grid(g.width, g.height, g.depth, 2, 0.0f);
    splat(grid, g, plane, guide, edgeMin);
    blurGrid(grid, sigma / g.samplingX, sigma / g.samplingY, sigmaRange / g.samplingRange);

    const int width = plane.width();
    sx::forEachRowBandOf(plane.height(), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float edge = (float) guide[(size_t) y * (size_t) width + (size_t) x];
                const float X = x / g.samplingX + g.paddingX, Y = y / g.samplingY + g.paddingY,
                            R = (edge - edgeMin) / g.samplingRange + g.paddingRange;
                const float value = (float) grid._linear_atXYZ(X, Y, R, 0), weight = (float) grid._linear_atXYZ(X, Y, R, 1);
                plane(x, y) = (unsigned char) (value / weight);
            }
    });
}
