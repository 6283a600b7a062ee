#include "SxBilateralGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "SxCImgBridge.h"
#include "SxCImgSupport.h"
#include "foundation/SxImageRegion.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxLargePages.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && ! defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define CORVELLA_GRID_WIDE_LANES 1
#endif

using cimg_library::CImg;

namespace
{
    // The processor's 256-bit lanes, where this compiler builds them and they are taken.
    bool gridWideLanes() noexcept
    {
#if defined(CORVELLA_GRID_WIDE_LANES)
        return sx::wideLanesTaken();
#else
        return false;
#endif
    }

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

    // The grid cell of every column and of every guide value, as CImg computes them per pixel.
    std::vector<int> splatColumns(const GridShape& g, int width)
    {
        std::vector<int> X((size_t) width);
        for (int x = 0; x < width; ++x)
            X[(size_t) x] = (int) cimg_library::cimg::round(x / g.samplingX) + g.paddingX;
        return X;
    }

    std::vector<int> splatLevels(const GridShape& g, uint8_t edgeMin)
    {
        std::vector<int> R(256);
        for (int v = 0; v < 256; ++v)
            R[(size_t) v] = (int) cimg_library::cimg::round(((float) v - edgeMin) / g.samplingRange) + g.paddingRange;
        return R;
    }

    // The grid's cells: a cell's sum of values and its count side by side (one cache line for
    // both, where the splat adds to them and the slicing reads them), cells along x, then y,
    // then the range levels. Pair (x, y, z) starts at element 2 (x + width (y + height z)).
    struct GridCells
    {
        float* data;
        size_t width, height, depth;

        size_t rowStride() const noexcept { return 2 * width; }
        size_t sliceStride() const noexcept { return 2 * width * height; }
        float* pair(size_t x, size_t y, size_t z) const noexcept { return data + 2 * x + y * rowStride() + z * sliceStride(); }
    };

    // Sums of values and counts per cell. Every image row falls into one grid row, so each grid
    // row is filled by its own image rows, in scan order, and no two bands share a cell. The
    // grid comes uncleared: each grid row clears its own cells first, on its own core, rather
    // than one core clearing megabytes before the splat starts.
    // Returns which levels each grid row was given pixels at (row Y's level z at Y × depth + z),
    // found from its counts while they are still in the cache.
    std::vector<uint8_t> splat(const GridCells& grid, const GridShape& g, const CImg<unsigned char>& plane,
                               const uint8_t* guide, uint8_t edgeMin)
    {
        std::vector<uint8_t> filled(grid.height * grid.depth, 0);
        const int width = plane.width(), height = plane.height();
        std::vector<int> firstRowOf(grid.height + 1, height);
        for (int y = height - 1; y >= 0; --y)
            firstRowOf[(size_t) ((int) cimg_library::cimg::round(y / g.samplingY) + g.paddingY)] = y;
        for (int Y = (int) grid.height - 1; Y >= 0; --Y)
            firstRowOf[(size_t) Y] = std::min(firstRowOf[(size_t) Y], firstRowOf[(size_t) Y + 1]);
        const std::vector<int> X = splatColumns(g, width), R = splatLevels(g, edgeMin);

        sx::forEachIndex((int) grid.height, [&](int Y) {
            for (size_t z = 0; z < grid.depth; ++z)
                std::fill_n(grid.pair(0, (size_t) Y, z), grid.rowStride(), 0.0f);
            for (int y = firstRowOf[(size_t) Y]; y < firstRowOf[(size_t) Y + 1]; ++y)
            {
                const unsigned char* values = plane.data(0, (unsigned) y);
                const uint8_t* edges = guide + (size_t) y * (size_t) width;
                for (int x = 0; x < width; ++x)
                {
                    float* cell = grid.pair((size_t) X[(size_t) x], (size_t) Y, (size_t) R[edges[x]]);
                    cell[0] += (float) values[x];
                    cell[1] += 1;
                }
            }
            for (size_t z = 0; z < grid.depth; ++z)
            {
                const float* pairs = grid.pair(0, (size_t) Y, z);
                bool any = false;
                for (size_t x = 0; x < grid.width && ! any; ++x)
                    any = pairs[2 * x + 1] != 0.0f;
                filled[(size_t) Y * grid.depth + z] = any ? 1 : 0;
            }
        });
        return filled;
    }

    // The coefficients of CImg's vanvliet (order 0) for a sigma, computed as it does.
    struct VanVlietFilter
    {
        double sumsq, sum, a1, a2, a3, M[9];
    };

    bool vanvlietFilter(float sigma, VanVlietFilter& f)
    {
        const double nsigma = sigma, nnsigma = nsigma < 0.5f ? 0.5f : nsigma;
        if (sigma < 0.0f || nsigma < 0.5f)
            return false; // CImg does nothing, or runs Deriche's filter instead
        const double m0 = 1.16680, m1 = 1.10783, m2 = 1.40586, m1sq = m1 * m1, m2sq = m2 * m2,
                     q = (nnsigma < 3.556 ? -0.2568 + 0.5784 * nnsigma + 0.0561 * nnsigma * nnsigma
                                          : 2.5091 + 0.9804 * (nnsigma - 3.556)),
                     qsq = q * q, scale = (m0 + q) * (m1sq + m2sq + 2 * m1 * q + qsq),
                     b1 = -q * (2 * m0 * m1 + m1sq + m2sq + (2 * m0 + 4 * m1) * q + 3 * qsq) / scale,
                     b2 = qsq * (m0 + 2 * m1 + 3 * q) / scale, b3 = -qsq * q / scale, B = (m0 * (m1sq + m2sq)) / scale;
        const double sumsq = B, a1 = -b1, a2 = -b2, a3 = -b3,
                     scaleM = 1. / ((1. + a1 - a2 + a3) * (1. - a1 - a2 - a3) * (1. + a2 + (a1 - a3) * a3));
        f = { sumsq, sumsq * sumsq, a1, a2, a3,
              { scaleM * (-a3 * a1 + 1. - a3 * a3 - a2), scaleM * (a3 + a1) * (a2 + a3 * a1), scaleM * a3 * (a1 + a3 * a2),
                scaleM * (a1 + a3 * a2), -scaleM * (a2 - 1.) * (a2 + a3 * a1),
                -scaleM * a3 * (a3 * a1 + a3 * a3 + a2 - 1.), scaleM * (a3 * a1 + a2 + a1 * a1 - a2 * a2),
                scaleM * (a1 * a2 + a3 * a2 * a2 - a1 * a3 * a3 - a3 * a3 * a3 - a3 * a2 + a3),
                scaleM * a3 * (a1 + a3 * a2) } };
        return true;
    }

    // One recursive step of many lines at once: v0 is the cell (times `gain` on the way back),
    // plus the three previous outputs weighted; the output replaces the oldest one in `oldest`.
    // The operations and their order are CImg's own loop's, in doubles, so the bytes are its;
    // restricted pointers let the compiler run the lines in vector lanes.
    template <bool backward>
    [[gnu::always_inline]] inline void vanvlietStep(float* __restrict cells, const double* __restrict previous, const double* __restrict before,
                      double* __restrict oldest, size_t count, const VanVlietFilter& f) noexcept
    {
        const double a1 = f.a1, a2 = f.a2, a3 = f.a3, gain = f.sum;
        for (size_t i = 0; i < count; ++i)
        {
            double v0 = cells[i];
            if (backward)
                v0 *= gain;
            v0 += previous[i] * a1;
            v0 += before[i] * a2;
            v0 += oldest[i] * a3;
            cells[i] = (float) v0;
            oldest[i] = v0;
        }
    }

    // CImg's recursive Gaussian (vanvliet, order 0, Neumann or zero boundary) along many lines
    // at once: element n of line i is first[n * stride + i]. Each line takes the operations of
    // CImg's own one-line loop in the same order; the lines side by side keep the processor
    // busy where one line waits on its last sample.
    // Inlined into a plain and a 256-bit copy: the lines' steps vectorise in the lanes each has.
    [[gnu::always_inline]] inline void vanvlietLinesIn(const VanVlietFilter& f, float* first, size_t count, int length,
                                                       size_t stride, bool boundary)
    {
        std::vector<double> state(4 * count);
        double* v1 = state.data();
        double* v2 = v1 + count;
        double* v3 = v2 + count;
        double* iplus = v3 + count;
        const float* last = first + (size_t) (length - 1) * stride;
        for (size_t i = 0; i < count; ++i)
        {
            iplus[i] = boundary ? (double) last[i] : 0.0;
            v1[i] = v2[i] = v3[i] = boundary ? first[i] / f.sumsq : 0;
        }
        // Each step's output becomes the newest state in the place of the oldest.
        const auto rotate = [&] {
            double* newest = v3;
            v3 = v2;
            v2 = v1;
            v1 = newest;
        };
        for (int n = 0; n < length; ++n)
        {
            vanvlietStep<false>(first + (size_t) n * stride, v1, v2, v3, count, f);
            rotate();
        }
        const double k = 1. - f.a1 - f.a2 - f.a3;
        float* end = first + (size_t) (length - 1) * stride;
        for (size_t i = 0; i < count; ++i)
        {
            const double uplus = iplus[i] / k, vplus = uplus / k, unp = v1[i] - uplus, unp1 = v2[i] - uplus,
                         unp2 = v3[i] - uplus;
            const double t0 = (f.M[0] * unp + f.M[1] * unp1 + f.M[2] * unp2 + vplus) * f.sum,
                         t1 = (f.M[3] * unp + f.M[4] * unp1 + f.M[5] * unp2 + vplus) * f.sum,
                         t2 = (f.M[6] * unp + f.M[7] * unp1 + f.M[8] * unp2 + vplus) * f.sum;
            end[i] = (float) t0;
            v3[i] = t2;
            v2[i] = t1;
            v1[i] = t0;
        }
        for (int n = length - 2; n >= 0; --n)
        {
            vanvlietStep<true>(first + (size_t) n * stride, v1, v2, v3, count, f);
            rotate();
        }
    }

    void vanvlietLinesNarrow(const VanVlietFilter& f, float* first, size_t count, int length, size_t stride,
                             bool boundary)
    {
        vanvlietLinesIn(f, first, count, length, stride, boundary);
    }

#if defined(CORVELLA_GRID_WIDE_LANES)
    // Without FMA: each lane multiplies and adds as the plain copy does, so the bytes agree.
    __attribute__((target("avx2"))) void vanvlietLinesWide(const VanVlietFilter& f, float* first, size_t count,
                                                           int length, size_t stride, bool boundary)
    {
        vanvlietLinesIn(f, first, count, length, stride, boundary);
    }
#endif

    void vanvlietLines(const VanVlietFilter& f, float* first, size_t count, int length, size_t stride, bool boundary)
    {
#if defined(CORVELLA_GRID_WIDE_LANES)
        if (gridWideLanes())
            return vanvlietLinesWide(f, first, count, length, stride, boundary);
#endif
        vanvlietLinesNarrow(f, first, count, length, stride, boundary);
    }

    // Rows the x pass turns at a time: their lines side by side fill the vector lanes, and
    // their room stays a few hundred kilobytes however many rows a slice has.
    constexpr size_t rowsTurnedAtOnce = 32;

    // The x pass over some rows of a slice, sums and counts alike: the rows' two lines each are
    // turned into columns side by side (a copy, no arithmetic), filtered as lines, and turned
    // back, a few rows at a time.
    // room: where the columns are turned, its floats left as they were (each is written before
    // it is read).
    void vanvlietRows(const VanVlietFilter& f, float* slice, size_t width, const std::vector<int>& rows,
                      BilateralGridCells& room)
    {
        float* const turned = room.take(width * 2 * std::min(rows.size(), rowsTurnedAtOnce));
        for (size_t first = 0; first < rows.size(); first += rowsTurnedAtOnce)
        {
            const size_t taken = std::min(rowsTurnedAtOnce, rows.size() - first), count = 2 * taken;
            for (size_t i = 0; i < taken; ++i)
            {
                const float* row = slice + (size_t) rows[first + i] * 2 * width;
                for (size_t n = 0; n < width; ++n)
                    std::memcpy(&turned[n * count + 2 * i], row + 2 * n, 2 * sizeof(float));
            }
            vanvlietLines(f, turned, count, (int) width, count, true);
            for (size_t i = 0; i < taken; ++i)
            {
                float* row = slice + (size_t) rows[first + i] * 2 * width;
                for (size_t n = 0; n < width; ++n)
                    std::memcpy(row + 2 * n, &turned[n * count + 2 * i], 2 * sizeof(float));
            }
        }
    }

    // CImg's deriche (order 0, zero boundary) coefficients for a sigma, computed as it does.
    struct DericheFilter
    {
        double a0, a1, a2, a3, b1, b2;
    };

    bool dericheFilter(float sigma, DericheFilter& f)
    {
        const double nsigma = sigma, nnsigma = nsigma < 0.1f ? 0.1f : nsigma;
        if (sigma < 0.0f || nsigma < 0.1f)
            return false;
        const double alpha = 1.695f / nnsigma, ema = std::exp(-alpha), ema2 = std::exp(-2 * alpha), b1 = -2 * ema,
                     b2 = ema2, k = (1 - ema) * (1 - ema) / (1 + 2 * alpha * ema - ema2), a0 = k,
                     a1 = k * (alpha - 1) * ema, a2 = k * (alpha + 1) * ema, a3 = -k * ema2;
        f = { a0, a1, a2, a3, b1, b2 };
        return true;
    }

    // One step of many lines, forward (xp: the previous inputs, yp and yb the two previous
    // outputs) or back: CImg's one-line loop's operations in its order, in doubles; restricted
    // pointers let the lines run in vector lanes. Forward, the previous inputs are the cells
    // before (the pass only reads them) and the previous outputs the rows it wrote, so it stores
    // its output alone.
    [[gnu::always_inline]] inline void dericheForward(const float* __restrict cells, double* __restrict out,
                                                      const float* __restrict xp, const double* __restrict yp,
                                                      const double* __restrict yb, size_t count, const DericheFilter& f)
    {
        const double a0 = f.a0, a1 = f.a1, b1 = f.b1, b2 = f.b2;
        for (size_t i = 0; i < count; ++i)
        {
            const float xc = cells[i];
            out[i] = (double) (a0 * xc + a1 * xp[i] - b1 * yp[i] - b2 * yb[i]);
        }
    }

    // Back: xn and xa the two later inputs (their cells already hold results), yn and ya the two
    // later outputs; this step's input and output take the places of the older ones (xa, ya).
    [[gnu::always_inline]] inline void dericheBack(float* __restrict cells, const double* __restrict forward,
                                                   const float* __restrict xn, float* __restrict xa,
                                                   const double* __restrict yn, double* __restrict ya, size_t count,
                                                   const DericheFilter& f)
    {
        const double a2 = f.a2, a3 = f.a3, b1 = f.b1, b2 = f.b2;
        for (size_t i = 0; i < count; ++i)
        {
            const float xc = cells[i];
            const double yc = (double) (a2 * xn[i] + a3 * xa[i] - b1 * yn[i] - b2 * ya[i]);
            xa[i] = xc;
            ya[i] = yc;
            cells[i] = (float) (forward[i] + yc);
        }
    }

    // The deriche along `count` lines side by side: element n of line i is first[n * stride + i].
    [[gnu::always_inline]] inline void dericheLinesIn(const DericheFilter& f, float* first, size_t count, int length,
                                                      size_t stride)
    {
        // The forward pass writes every element before the backward pass reads it: left uncleared.
        const std::unique_ptr<double[]> forward(new double[(size_t) length * count]);
        const std::vector<float> noInputs(count, 0.0f);
        const std::vector<double> noOutputs(count, 0.0);
        for (int m = 0; m < length; ++m)
            dericheForward(first + (size_t) m * stride, forward.get() + (size_t) m * count,
                           m > 0 ? first + (size_t) (m - 1) * stride : noInputs.data(),
                           m > 0 ? forward.get() + (size_t) (m - 1) * count : noOutputs.data(),
                           m > 1 ? forward.get() + (size_t) (m - 2) * count : noOutputs.data(), count, f);
        std::vector<float> inputs(2 * count, 0.0f);
        std::vector<double> outputs(2 * count, 0.0);
        float* xn = inputs.data();
        float* xa = xn + count;
        double* yn = outputs.data();
        double* ya = yn + count;
        for (int n = length - 1; n >= 0; --n)
        {
            dericheBack(first + (size_t) n * stride, forward.get() + (size_t) n * count, xn, xa, yn, ya, count, f);
            std::swap(xn, xa);
            std::swap(yn, ya);
        }
    }

    void dericheLinesNarrow(const DericheFilter& f, float* first, size_t count, int length, size_t stride)
    {
        dericheLinesIn(f, first, count, length, stride);
    }

#if defined(CORVELLA_GRID_WIDE_LANES)
    __attribute__((target("avx2"))) void dericheLinesWide(const DericheFilter& f, float* first, size_t count, int length,
                                                          size_t stride)
    {
        dericheLinesIn(f, first, count, length, stride);
    }
#endif

    // False when CImg would do nothing for that sigma.
    bool dericheLines(float sigma, float* first, size_t count, int length, size_t stride)
    {
        DericheFilter f {};
        if (! dericheFilter(sigma, f))
            return false;
#if defined(CORVELLA_GRID_WIDE_LANES)
        if (gridWideLanes())
        {
            dericheLinesWide(f, first, count, length, stride);
            return true;
        }
#endif
        dericheLinesNarrow(f, first, count, length, stride);
        return true;
    }

    // Where the grid's own filters do not reach (sigmas CImg gives to its other filter), CImg
    // filters one channel of some cells: they are copied out as a CImg image of the cells'
    // shape, filtered and copied back. first: the first cell's pair; the cells are
    // width × height × depth with the given strides between pairs.
    template <typename Filter>
    void filterChannelByCImg(float* first, unsigned int width, unsigned int height, unsigned int depth, size_t rowStride,
                             size_t sliceStride, Filter filter)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            CImg<float> cells(width, height, depth, 1);
            const auto each = [&](auto&& visit) {
                for (unsigned int z = 0; z < depth; ++z)
                    for (unsigned int y = 0; y < height; ++y)
                        for (unsigned int x = 0; x < width; ++x)
                            visit(cells(x, y, z), first[2 * (size_t) x + y * rowStride + z * sliceStride + c]);
            };
            each([](float& cell, float& grid) { cell = grid; });
            filter(cells);
            each([](float& cell, float& grid) { grid = cell; });
        }
    }

    // The x and y passes of range slice z (own: the filter's own lines, else CImg's), over the
    // rows the splat filled.
    void blurSliceXY(const GridCells& grid, const std::vector<uint8_t>& filled, int z, const VanVlietFilter& alongX,
                     bool ownX, const VanVlietFilter& alongY, bool ownY, float sigmaX, float sigmaY,
                     BilateralGridCells& room)
    {
        const auto width = (unsigned int) grid.width, height = (unsigned int) grid.height;
        float* data = grid.pair(0, 0, (size_t) z);
        std::vector<int> rows;
        for (unsigned int y = 0; y < height; ++y)
            if (filled[(size_t) y * grid.depth + (size_t) z] != 0)
                rows.push_back((int) y);
        if (rows.empty())
            return;
        if (ownX)
            vanvlietRows(alongX, data, width, rows, room);
        else if (width > 1)
            for (const int y : rows)
                filterChannelByCImg(grid.pair(0, (size_t) y, (size_t) z), width, 1, 1, 0, 0,
                                    [&](CImg<float>& line) { line.vanvliet(sigmaX, 0, 'x', 1); });
        if (ownY)
            vanvlietLines(alongY, data, grid.rowStride(), (int) height, grid.rowStride(), true);
        else if (height > 1)
            filterChannelByCImg(data, width, height, 1, grid.rowStride(), 0,
                                [&](CImg<float>& slice) { slice.vanvliet(sigmaY, 0, 'y', 1); });
    }

    // CImg's blur(sx, sy, 0, true) then blur(0, 0, sr, false) of the grid. The x and y passes
    // run along lines inside each range slice, the range pass along lines inside each grid row,
    // the sums' and the counts' lines side by side.
    // filled: the splat's levels per grid row.
    void blurGrid(const GridCells& grid, const std::vector<uint8_t>& filled, float sigmaX, float sigmaY, float sigmaRange,
                  BilateralGridCells& room)
    {
        const int slices = (int) grid.depth;
        const auto width = (unsigned int) grid.width, height = (unsigned int) grid.height;
        // Most cells stay empty (a range level is absent from most grid rows), and a recursive
        // blur leaves a line of zeros zero: only the lines the splat gave pixels are run (a sum
        // line there may still be zero, and stays so).
        VanVlietFilter alongX {}, alongY {};
        const bool ownX = width > 1 && vanvlietFilter(sigmaX, alongX);
        const bool ownY = height > 1 && vanvlietFilter(sigmaY, alongY);
        // A slice a task, each task's turned rows in a room kept with the grid's: a room of its
        // own per slice was fresh pages every time (the allocator hands a freed block of that
        // size back to the system).
        std::vector<BilateralGridCells>& turned = room.taskRooms((size_t) slices);
        sx::forEachIndex(slices, [&](int z) {
            blurSliceXY(grid, filled, z, alongX, ownX, alongY, ownY, sigmaX, sigmaY, turned[(size_t) z]);
        });
        if (slices <= 1)
            return;
        // Along the range, the lines of one grid row side by side.
        VanVlietFilter alongRange {};
        const bool ownVanVliet = vanvlietFilter(sigmaRange, alongRange);
        sx::forEachIndex((int) height, [&](int y) {
            float* first = grid.pair(0, (size_t) y, 0);
            if (ownVanVliet)
                vanvlietLines(alongRange, first, grid.rowStride(), slices, grid.sliceStride(), false);
            else if (sigmaRange >= 0.5f || ! dericheLines(sigmaRange, first, grid.rowStride(), slices, grid.sliceStride()))
                filterChannelByCImg(first, width, 1, (unsigned int) slices, 0, grid.sliceStride(),
                                    [&](CImg<float>& lines) { lines.vanvliet(sigmaRange, 0, 'z', 0); });
        });
    }

    // One axis of CImg's _linear_atXYZ: the clamped position's cell, its neighbour and the
    // fraction between them.
    struct Lerp
    {
        unsigned int cell, next;
        float fraction;
    };

    Lerp lerpAt(float position, int extent) noexcept
    {
        const float clamped = cimg_library::cimg::cut(position, 0, extent - 1);
        const auto cell = (unsigned int) clamped;
        const float fraction = clamped - cell;
        return { cell, fraction > 0 ? cell + 1 : cell, fraction };
    }

    // CImg's trilinear formula, Iccc + P·dx + Q·dy + R·dz, split where only dx is left: the
    // terms of P, Q·dy and R·dz are its own, computed as it does, so the sum rounds as there.
    // A pixel at the same cells and level as the one before (flat colours, mostly) reuses them.
    struct TrilinearTerms
    {
        float base, alongX, alongY, alongZ;

        float at(float dx) const noexcept { return base + alongX * dx + alongY + alongZ; }
    };

    // plane: the grid's first sum (or count); its cells lie a pair apart.
    inline TrilinearTerms trilinearTerms(const float* plane, size_t rowStride, size_t sliceStride, const Lerp& lx,
                                         const Lerp& ly, const Lerp& lz) noexcept
    {
        const auto at = [&](unsigned int x, unsigned int y, unsigned int z) {
            return plane[2 * (size_t) x + (size_t) y * rowStride + (size_t) z * sliceStride];
        };
        const float Iccc = at(lx.cell, ly.cell, lz.cell), Incc = at(lx.next, ly.cell, lz.cell),
                    Icnc = at(lx.cell, ly.next, lz.cell), Innc = at(lx.next, ly.next, lz.cell),
                    Iccn = at(lx.cell, ly.cell, lz.next), Incn = at(lx.next, ly.cell, lz.next),
                    Icnn = at(lx.cell, ly.next, lz.next), Innn = at(lx.next, ly.next, lz.next);
        const float dy = ly.fraction, dz = lz.fraction;
        return { Iccc,
                 Incc - Iccc + (Iccc + Innc - Icnc - Incc + (Iccn + Innn + Icnc + Incc - Icnn - Incn - Iccc - Innc) * dz) * dy +
                     (Iccc + Incn - Iccn - Incc) * dz,
                 (Icnc - Iccc + (Iccc + Icnn - Iccn - Icnc) * dz) * dy, (Iccn - Iccc) * dz };
    }

    // Each guide value's level as the lanes read it: its slice's offset in the grid, the step to
    // the next level's slice and the fraction between them.
    struct LevelCells
    {
        size_t offset[256], step[256];
        float fraction[256];

        LevelCells(const std::vector<Lerp>& levels, size_t sliceStride) noexcept
        {
            for (size_t v = 0; v < 256; ++v)
            {
                offset[v] = (size_t) levels[v].cell * sliceStride;
                step[v] = (size_t) (levels[v].next - levels[v].cell) * sliceStride;
                fraction[v] = levels[v].fraction;
            }
        }
    };

    // What lerpAt takes to find a guide value's level: ((value − edgeMin) / samplingRange +
    // padding), clamped to 0 … top; sliceStride the elements between levels.
    struct LevelPositions
    {
        float edgeMin, samplingRange, padding, top;
        uint32_t sliceStride;
    };

    // What the pixels of one image row read from the grid.
    struct SliceRow
    {
        const uint8_t* edges;
        const unsigned int* columnCells;
        const float* fractions;
        const LevelCells& levels;
        Lerp row;
        size_t rowOffset, rowStep; // the row's cell and the step to the next, in the grid
        const float* grid; // the pairs of sums and counts
    };

#if defined(__SSE2__)
    // Pixels' trilinear terms in the lanes, each lane with trilinearTerms' and TrilinearTerms::at's
    // operations in their order, so each rounds as the one-pixel path does. A cell's two x
    // corners are read with their counts as one quad (sum, count, next sum, next count): where a
    // pixel has no x fraction (next == cell there), the next corner only enters the x term,
    // which is multiplied by that zero.
    // The corners, their sum and their reading from the grid for one lane width (laneCount
    // pixels, read by quadsOf): ADD, SUB and MUL name its intrinsics, called directly (an
    // unoptimised build has no out-of-line copy to take the address of).
#define CORVELLA_GRID_TRILINEAR(Corners, Lanes, Cells, ADD, SUB, MUL)                                                         \
    struct Corners                                                                                                     \
    {                                                                                                                  \
        Lanes ccc, ncc, cnc, nnc, ccn, ncn, cnn, nnn;                                                                  \
    };                                                                                                                 \
    [[gnu::always_inline]] inline Lanes trilinearOf(const Corners& k, Lanes dx, Lanes dy, Lanes dz) noexcept           \
    {                                                                                                                  \
        const Lanes inner = SUB(SUB(SUB(SUB(ADD(ADD(ADD(k.ccn, k.nnn), k.cnc), k.ncc), k.cnn), k.ncn), k.ccc), k.nnc); \
        const Lanes alongX = ADD(ADD(SUB(k.ncc, k.ccc), MUL(ADD(SUB(SUB(ADD(k.ccc, k.nnc), k.cnc), k.ncc), MUL(inner, dz)), dy)), \
                                 MUL(SUB(SUB(ADD(k.ccc, k.ncn), k.ccn), k.ncc), dz));                                  \
        const Lanes alongY = MUL(ADD(SUB(k.cnc, k.ccc), MUL(SUB(SUB(ADD(k.ccc, k.cnn), k.ccn), k.cnc), dz)), dy);       \
        const Lanes alongZ = MUL(SUB(k.ccn, k.ccc), dz);                                                               \
        return ADD(ADD(ADD(k.ccc, MUL(alongX, dx)), alongY), alongZ);                                                  \
    }                                                                                                                  \
    /* The sums' and the counts' trilinear terms of the lanes' pixels. */                                              \
    [[gnu::always_inline]] inline void trilinearAt(const float* grid, const Cells& c, Lanes dx, Lanes dy, Lanes dz,     \
                                                   Lanes& value, Lanes& weight) noexcept                               \
    {                                                                                                                  \
        Corners s, n;                                                                                                  \
        quadsOf(grid, c, false, 0, s.ccc, s.ncc, n.ccc, n.ncc);                                                        \
        quadsOf(grid, c, false, c.rowStep, s.cnc, s.nnc, n.cnc, n.nnc);                                                \
        quadsOf(grid, c, true, 0, s.ccn, s.ncn, n.ccn, n.ncn);                                                         \
        quadsOf(grid, c, true, c.rowStep, s.cnn, s.nnn, n.cnn, n.nnn);                                                 \
        value = trilinearOf(s, dx, dy, dz);                                                                            \
        weight = trilinearOf(n, dx, dy, dz);                                                                           \
    }

    // Where pixels x … x + count − 1 of a row read: each one's pair in the grid, its step to the
    // next level's slice and its level fraction.
    template <int count>
    struct LaneCells
    {
        size_t cell[count], sliceStep[count];
        alignas(32) float dz[count];
        size_t rowStep;

        LaneCells(const SliceRow& r, int x) noexcept : rowStep(r.rowStep)
        {
            for (int i = 0; i < count; ++i)
            {
                const uint8_t v = r.edges[x + i];
                cell[i] = r.columnCells[x + i] + r.rowOffset + r.levels.offset[v];
                sliceStep[i] = r.levels.step[v];
                dz[i] = r.levels.fraction[v];
            }
        }
    };

    // Four quads (sum, count, next sum, next count) turned into the four pixels' sums, counts,
    // next sums and next counts.
    inline void turnQuads(__m128 q0, __m128 q1, __m128 q2, __m128 q3, __m128& sum, __m128& next, __m128& count,
                          __m128& nextCount) noexcept
    {
        const __m128 low01 = _mm_unpacklo_ps(q0, q1), low23 = _mm_unpacklo_ps(q2, q3);
        const __m128 high01 = _mm_unpackhi_ps(q0, q1), high23 = _mm_unpackhi_ps(q2, q3);
        sum = _mm_movelh_ps(low01, low23);
        count = _mm_movehl_ps(low23, low01);
        next = _mm_movelh_ps(high01, high23);
        nextCount = _mm_movehl_ps(high23, high01);
    }

    // Four pixels' corners, offset (y and z) away from their cells.
    [[gnu::always_inline]] inline void quadsOf(const float* grid, const LaneCells<4>& c, bool nextLevel, size_t rowOffset, __m128& sum,
                        __m128& next, __m128& count, __m128& nextCount) noexcept
    {
        const auto at = [&](int i) { return _mm_loadu_ps(grid + c.cell[i] + (nextLevel ? c.sliceStep[i] : 0) + rowOffset); };
        turnQuads(at(0), at(1), at(2), at(3), sum, next, count, nextCount);
    }

    CORVELLA_GRID_TRILINEAR(FourCorners, __m128, LaneCells<4>, _mm_add_ps, _mm_sub_ps, _mm_mul_ps)

    // The truncated quotients' low bytes (the one-pixel path's cast), as 16-bit lanes.
    inline __m128i lowBytesOf(__m128i truncated) noexcept { return _mm_and_si128(truncated, _mm_set1_epi32(0xff)); }

    // Pixels x … x + 3 of one row.
    inline void sliceFour(unsigned char* out, const SliceRow& r, int x) noexcept
    {
        const LaneCells<4> c(r, x);
        const __m128 dx = _mm_loadu_ps(r.fractions + x), dy = _mm_set1_ps(r.row.fraction), dz = _mm_load_ps(c.dz);
        __m128 value, weight;
        trilinearAt(r.grid, c, dx, dy, dz, value, weight);
        const __m128i bytes = lowBytesOf(_mm_cvttps_epi32(_mm_div_ps(value, weight)));
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128()));
        std::memcpy(out + x, &packed, 4);
    }

#if defined(CORVELLA_GRID_WIDE_LANES)
    // The same eight pixels at a time in 256-bit lanes, for processors that have them.
#pragma GCC push_options
#pragma GCC target("avx2")
    // Eight pixels' pairs (32-bit element offsets: the wide road takes grids of fewer than 2^31
    // floats) and steps to the next level's slice, stored from the lanes they were found in.
    struct EightCells
    {
        alignas(32) uint32_t cell[8];
        alignas(32) uint32_t sliceStep[8];
        size_t rowStep;
    };

    [[gnu::always_inline]] inline void quadsOf(const float* grid, const EightCells& c, bool nextLevel, size_t rowOffset, __m256& sum,
                        __m256& next, __m256& count, __m256& nextCount) noexcept
    {
        const auto at = [&](int i) { return grid + c.cell[i] + (nextLevel ? c.sliceStep[i] : 0) + rowOffset; };
        // Pixels 0–3 in the low half, 4–7 in the high one, each half turned as four quads.
        const auto both = [&](int i) { return _mm256_loadu2_m128(at(i + 4), at(i)); };
        const __m256 q0 = both(0), q1 = both(1), q2 = both(2), q3 = both(3);
        const __m256 low01 = _mm256_unpacklo_ps(q0, q1), low23 = _mm256_unpacklo_ps(q2, q3);
        const __m256 high01 = _mm256_unpackhi_ps(q0, q1), high23 = _mm256_unpackhi_ps(q2, q3);
        sum = _mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(1, 0, 1, 0));
        count = _mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(3, 2, 3, 2));
        next = _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(1, 0, 1, 0));
        nextCount = _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(3, 2, 3, 2));
    }

    CORVELLA_GRID_TRILINEAR(EightCorners, __m256, EightCells, _mm256_add_ps, _mm256_sub_ps, _mm256_mul_ps)

    // Pixels from x on in eights while eight are left; returns the first pixel not done. Each
    // pixel's level is found in the lanes with lerpAt's operations in its order (the guide
    // value's position, clamped, its cell and fraction), rather than read from the table one
    // lane at a time.
    __attribute__((noinline)) int sliceEights(unsigned char* out, const SliceRow& r, const LevelPositions& p, int x,
                                              int width) noexcept
    {
        const __m256 edgeMin = _mm256_set1_ps(p.edgeMin), sampling = _mm256_set1_ps(p.samplingRange),
                     padding = _mm256_set1_ps(p.padding), top = _mm256_set1_ps(p.top), zero = _mm256_setzero_ps();
        const __m256i sliceStride = _mm256_set1_epi32((int) p.sliceStride), rowOffset = _mm256_set1_epi32((int) r.rowOffset);
        const __m256 dy = _mm256_set1_ps(r.row.fraction);
        EightCells c;
        c.rowStep = r.rowStep;
        for (; x + 8 <= width; x += 8)
        {
            const __m256 values = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.edges + x))));
            const __m256 position = _mm256_add_ps(_mm256_div_ps(_mm256_sub_ps(values, edgeMin), sampling), padding);
            const __m256 clamped = _mm256_max_ps(_mm256_min_ps(position, top), zero);
            const __m256i level = _mm256_cvttps_epi32(clamped);
            const __m256 dz = _mm256_sub_ps(clamped, _mm256_cvtepi32_ps(level));
            const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.columnCells + x));
            _mm256_store_si256(reinterpret_cast<__m256i*>(c.cell),
                               _mm256_add_epi32(_mm256_add_epi32(columns, rowOffset), _mm256_mullo_epi32(level, sliceStride)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(c.sliceStep),
                               _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(dz, zero, _CMP_GT_OQ)), sliceStride));
            const __m256 dx = _mm256_loadu_ps(r.fractions + x);
            __m256 value, weight;
            trilinearAt(r.grid, c, dx, dy, dz, value, weight);
            const __m256i truncated = _mm256_cvttps_epi32(_mm256_div_ps(value, weight));
            const __m128i low = lowBytesOf(_mm256_castsi256_si128(truncated)),
                          high = lowBytesOf(_mm256_extracti128_si256(truncated, 1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                             _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()));
        }
        return x;
    }
#pragma GCC pop_options
#endif
#undef CORVELLA_GRID_TRILINEAR
#endif

    // Every pixel becomes the blurred sum over the blurred count at its cell.
    void sliceGrid(CImg<unsigned char>& plane, const GridCells& grid, const GridShape& g, const uint8_t* guide,
                   uint8_t edgeMin)
    {
        const int width = plane.width();
        std::vector<Lerp> columns((size_t) width), levels(256);
        std::vector<float> fractions((size_t) width);
        std::vector<unsigned int> columnCells((size_t) width);
        for (int x = 0; x < width; ++x)
        {
            columns[(size_t) x] = lerpAt(x / g.samplingX + g.paddingX, (int) grid.width);
            fractions[(size_t) x] = columns[(size_t) x].fraction;
            columnCells[(size_t) x] = 2 * columns[(size_t) x].cell;
        }
        for (int v = 0; v < 256; ++v)
            levels[(size_t) v] = lerpAt(((float) v - edgeMin) / g.samplingRange + g.paddingRange, (int) grid.depth);
        const size_t rowStride = grid.rowStride(), sliceStride = grid.sliceStride();
        const auto levelCells = std::make_unique<LevelCells>(levels, sliceStride);
        const LevelPositions positions { (float) edgeMin, g.samplingRange, (float) g.paddingRange, (float) ((int) grid.depth - 1),
                                         (uint32_t) sliceStride };
        const bool narrowOffsets = sliceStride * grid.depth < ((size_t) 1 << 31);
        const float* sums = grid.data;
        const float* counts = grid.data + 1;
        sx::forEachRowBandOf(plane.height(), width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                const Lerp row = lerpAt(y / g.samplingY + g.paddingY, (int) grid.height);
                const uint8_t* edges = guide + (size_t) y * (size_t) width;
                unsigned char* out = plane.data(0, (unsigned) y);
                TrilinearTerms value {}, weight {};
                unsigned int lastCell = ~0u, lastNext = ~0u;
                int lastEdge = -1;
                int x = 0;
#if defined(__SSE2__)
                const SliceRow lanes { edges, columnCells.data(), fractions.data(), *levelCells, row,
                                       (size_t) row.cell * rowStride, (size_t) (row.next - row.cell) * rowStride,
                                       grid.data };
#if defined(CORVELLA_GRID_WIDE_LANES)
                if (gridWideLanes() && narrowOffsets)
                    x = sliceEights(out, lanes, positions, x, width);
#endif
                for (; x + 4 <= width; x += 4)
                    sliceFour(out, lanes, x);
#endif
                for (; x < width; ++x)
                {
                    const Lerp& column = columns[(size_t) x];
                    // A cell's first column has no fraction and no next cell: its terms differ.
                    if (column.cell != lastCell || column.next != lastNext || edges[x] != lastEdge)
                    {
                        lastCell = column.cell;
                        lastNext = column.next;
                        lastEdge = edges[x];
                        const Lerp& level = levels[edges[x]];
                        value = trilinearTerms(sums, rowStride, sliceStride, column, row, level);
                        weight = trilinearTerms(counts, rowStride, sliceStride, column, row, level);
                    }
                    out[x] = (unsigned char) (value.at(column.fraction) / weight.at(column.fraction));
                }
            }
        });
    }
}

float* BilateralGridCells::take(size_t count)
{
    if (count > size)
    {
        cells.reset(new float[count]);
        adviseLargePages(cells.get(), count * sizeof(float));
        size = count;
    }
    return cells.get();
}

std::vector<BilateralGridCells>& BilateralGridCells::taskRooms(size_t count)
{
    if (tasks.size() < count)
        tasks.resize(count);
    return tasks;
}

void bilateralGridPlane(CImg<unsigned char>& plane, const uint8_t* guide, uint8_t edgeMin, uint8_t edgeMax, float sigma,
                        float sigmaRange, float samplingX, float samplingY, float samplingRange, BilateralGridCells* cells)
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
    const size_t pairs = (size_t) g.width * g.height * g.depth;
    BilateralGridCells ownRoom;
    BilateralGridCells& room = cells != nullptr ? *cells : ownRoom;
    const GridCells grid { room.take(2 * pairs), g.width, g.height, g.depth };
    const std::vector<uint8_t> filled = splat(grid, g, plane, guide, edgeMin); // clears the cells
    blurGrid(grid, filled, sigma / g.samplingX, sigma / g.samplingY, sigmaRange / g.samplingRange, room);

    sliceGrid(plane, grid, g, guide, edgeMin);
}

float bilateralGridSampling(int extent, int percent) noexcept
{
    if (percent <= 0)
        return 0.0f; // CImg's default: the sigma
    const int cells = std::max(1, extent * percent / 100);
    return (float) extent / (float) cells;
}

namespace
{
    bool isGrey(const SxImageRgbaBytes& image) noexcept
    {
        for (int y = 0; y < image.height; ++y)
        {
            const uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
                if (pixel[1] != pixel[2] || pixel[1] != pixel[3])
                    return false;
        }
        return true;
    }
}

bool bilateralFilterGreyColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent,
                              int passes)
{
    if (passes <= 0 || image.isEmpty())
        return true;
    if ((size_t) image.width * (size_t) image.height < 2 || ! isGrey(image))
        return bilateralFilterColor(image, spatialSigma, rangeSigma, gridPercent, passes);
    return cimgsupport::guarded([&] {
        const int width = image.width, height = image.height;
        CImg<unsigned char> plane((unsigned) width, (unsigned) height, 1, 1);
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* pixel = image.getLinePointer(y);
            unsigned char* out = plane.data(0, (unsigned) y);
            for (int x = 0; x < width; ++x, pixel += 4)
                out[x] = pixel[1];
        }
        const float sigma = bilateralSpatialSigma(spatialSigma, width, height);
        const int percent = truncToInt(gridPercent);
        const float samplingX = bilateralGridSampling(width, percent), samplingY = bilateralGridSampling(height, percent);
        BilateralGridCells cells;
        for (int pass = 0; pass < passes; ++pass)
        {
            const auto range = std::minmax_element(plane.data(), plane.data() + plane.size());
            const unsigned char low = *range.first, high = *range.second;
            bilateralGridPlane(plane, plane.data(), low, high, sigma, rangeSigma, samplingX, samplingY,
                               (float) (high - low) / (float) bilateralRangeCells, &cells);
        }
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            const unsigned char* in = plane.data(0, (unsigned) y);
            for (int x = 0; x < width; ++x, pixel += 4)
                pixel[1] = pixel[2] = pixel[3] = in[x];
        }
    });
}

