#include "SxLocalContrast.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxLocalContrastSeries.h"
#include "foundation/SxRowBands.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int accumulatorOffset = 16320; // 127.5 grey levels in units of 1/128
    constexpr double fieldUnit = 1 << 20;    // fixed-point unit of the cosine and sine fields

    // Per grey level, cos θ(i) and sin θ(i) of one term's phase in fixed point. The same
    // quantised values serve the fields and the per-pixel products, so a flat window gives 0.
    struct PhaseTables
    {
        int cosine[256], sine[256];

        explicit PhaseTables(int k)
        {
            const double omega = (2.0 * k - 1.0) * pi / 255.0 * 0.5;
            for (int i = 0; i < 256; ++i)
            {
                cosine[i] = (int) std::lround(std::cos(omega * (i - 127.5)) * fieldUnit);
                sine[i] = (int) std::lround(std::sin(omega * (i - 127.5)) * fieldUnit);
            }
        }
    };

    // The output columns [left, right] of a block and the columns their windows read.
    struct ColumnBlock
    {
        int left, right;       // output columns
        int firstRead, endRead; // [firstRead, endRead) summed
    };

    ColumnBlock columnBlock(int left, int right, int width, int halfWidth) noexcept
    {
        const int lastCentre = width - 1 - halfWidth;
        return { left, right, std::clamp(left, halfWidth, lastCentre) - halfWidth,
                 std::clamp(right, halfWidth, lastCentre) + halfWidth + 1 };
    }

    // Window sums of two fields whose windows near the border are the nearest full window
    // inside the image, for the output columns of one block. Column sums follow the vertical
    // window from row to row; a running sum of them gives each row's horizontal windows. A
    // column sum is at most the window's height times 2^20: in 32 bits while the window is
    // under 2048 rows, else in 64.
    template <typename ColumnSum>
    class WindowSums
    {
    public:
        // Starts at the vertical window of output row `firstRow`.
        WindowSums(const uint8_t* luma, int width, int height, LocalContrastWindow window, const PhaseTables& t,
                   ColumnBlock columns, int firstRow)
            : y(luma), w(width), h(height), hw(window.halfWidth), hh(window.halfHeight), tables(t), block(columns),
              columnCos((size_t) (columns.endRead - columns.firstRead), 0),
              columnSin((size_t) (columns.endRead - columns.firstRead), 0), current(std::clamp(firstRow, hh, h - 1 - hh))
        {
            for (int row = current - hh; row <= current + hh; ++row)
                addRow(row, 1);
        }

        // Moves the vertical window to the one of output row `row`.
        void moveTo(int row)
        {
            const int centre = std::clamp(row, hh, h - 1 - hh);
            while (centre > current)
            {
                addRow(current - hh, -1);
                ++current;
                addRow(current + hh, 1);
            }
        }

        // The window sums of the cosine and sine fields along the current row, for the block's
        // output columns (index 0 is its left column).
        void rowSums(std::vector<int64_t>& sumsCos, std::vector<int64_t>& sumsSin) const
        {
            const auto column = [this](int x) { return (size_t) (x - block.firstRead); };
            int centre = std::clamp(block.left, hw, w - 1 - hw);
            int64_t sumCos = 0, sumSin = 0;
            for (int x = centre - hw; x <= centre + hw; ++x)
            {
                sumCos += columnCos[column(x)];
                sumSin += columnSin[column(x)];
            }
            for (int x = block.left; x <= block.right; ++x)
            {
                const int wanted = std::clamp(x, hw, w - 1 - hw);
                if (wanted > centre)
                {
                    // In 64 bits: two 32-bit column sums of opposite sign differ by up to 2^32.
                    sumCos += (int64_t) columnCos[column(centre + hw + 1)] - columnCos[column(centre - hw)];
                    sumSin += (int64_t) columnSin[column(centre + hw + 1)] - columnSin[column(centre - hw)];
                    centre = wanted;
                }
                sumsCos[(size_t) (x - block.left)] = sumCos;
                sumsSin[(size_t) (x - block.left)] = sumSin;
            }
        }

    private:
        // Adding and taking away are separate loops over plain arrays, so each is a vector loop.
        void addRow(int row, int sign)
        {
            const uint8_t* levels = y + (size_t) row * (size_t) w + block.firstRead;
            ColumnSum* cosines = columnCos.data();
            ColumnSum* sines = columnSin.data();
            const int count = block.endRead - block.firstRead;
            if (sign > 0)
                for (int x = 0; x < count; ++x)
                {
                    cosines[x] += (ColumnSum) tables.cosine[levels[x]];
                    sines[x] += (ColumnSum) tables.sine[levels[x]];
                }
            else
                for (int x = 0; x < count; ++x)
                {
                    cosines[x] -= (ColumnSum) tables.cosine[levels[x]];
                    sines[x] -= (ColumnSum) tables.sine[levels[x]];
                }
        }

        const uint8_t* y;
        const int w, h, hw, hh;
        const PhaseTables& tables;
        const ColumnBlock block;
        std::vector<ColumnSum> columnCos, columnSin;
        int current;
    };

    // floor(v) for |v| below 2^31, without the library call: truncation, one down for negatives
    // that were not whole.
    inline int32_t floorToInt(double v) noexcept
    {
        const auto t = (int32_t) v;
        return (double) t > v ? t - 1 : t;
    }

    // Calls body(first, end) for the pixel indices of bands of whole rows, in parallel.
    template <typename Body>
    void forEachPixelBand(int width, int height, Body&& body)
    {
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            body((size_t) firstRow * (size_t) width, (size_t) endRow * (size_t) width);
        });
    }

    // Left uninitialised: every byte is written by the bands, each on the core that uses it first.
    std::unique_ptr<uint8_t[]> lumaPlane(const SxImageRgbaBytes& image)
    {
        std::unique_ptr<uint8_t[]> luma(new uint8_t[(size_t) image.width * (size_t) image.height]);
        forEachPixelBand(image.width, image.height, [&](size_t first, size_t end) {
            const uint8_t* p = image.getLinePointer(0) + first * 4;
            for (size_t i = first; i < end; ++i, p += 4)
                luma[i] = localcontrast::lumaOf(p[1], p[2], p[3]);
        });
        return luma;
    }

    // acc += 16320 · a_k · (sin θ(Y) · C − cos θ(Y) · S): the window average of sin(ω (Y_p − Y_q)),
    // for the output rows [firstRow, endRow). The window sums are exact integers, so a band
    // that starts its own sums gives the same values as one pass from the top.
    template <typename ColumnSum>
    void accumulateTerm(const uint8_t* luma, int width, int height, LocalContrastWindow window, const PhaseTables& tables,
                        double coefficient, int32_t* acc, ColumnBlock columns, int firstRow, int endRow)
    {
        WindowSums<ColumnSum> sums(luma, width, height, window, tables, columns, firstRow);
        const int count = columns.right - columns.left + 1;
        std::vector<int64_t> sumsCos((size_t) count), sumsSin((size_t) count);
        const double area = (double) (2 * window.halfWidth + 1) * (double) (2 * window.halfHeight + 1) * fieldUnit;
        const double gain = accumulatorOffset * coefficient / fieldUnit;
        for (int row = firstRow; row < endRow; ++row)
        {
            sums.moveTo(row);
            sums.rowSums(sumsCos, sumsSin);
            const size_t first = (size_t) row * (size_t) width + (size_t) columns.left;
            const uint8_t* levels = luma + first;
            int32_t* out = acc + first;
            for (int x = 0; x < count; ++x)
            {
                const double cosAverage = (double) sumsCos[(size_t) x] / area;
                const double sinAverage = (double) sumsSin[(size_t) x] / area;
                const uint8_t level = levels[x];
                const double product = tables.sine[level] * cosAverage - tables.cosine[level] * sinAverage;
                out[x] += floorToInt(gain * product + 0.5);
            }
        }
    }

    // 32-bit column sums while a window's column of 2^20 units fits them.
    bool columnSumsFit32(LocalContrastWindow window) noexcept
    {
        return (int64_t) (2 * window.halfHeight + 1) * (int64_t) fieldUnit < ((int64_t) 1 << 31);
    }
}

LocalContrastWindow localContrastWindow(int width, int height, float windowScale) noexcept
{
    const double size = (double) ((windowScale * 100.0f + 10.0f) * ((float) std::max(width, height) * 0.0009765625f));
    const double window = std::min(size, (double) (width - 1));
    const int half = window > 0.0 ? (int) window / 2 : 0;
    // A wide, short image must not read past its rows: the vertical window fits the height too.
    return { half, std::max(std::min(half, (height - 1) / 2), 0) };
}

void equalizeLocalHistogram(SxImageRgbaBytes& image, const SxImageRgbaBytes& sameImage, float windowScale,
                            float heAmount, float termScale, float smootherScale, float passThrough)
{
    // The only mode callers use is in place; anything else would read a different image's brightness.
    if (&image != &sameImage || image.isEmpty() || image.width <= 0 || image.height <= 0)
        return;
    const int width = image.width, height = image.height;
    const LocalContrastWindow window = localContrastWindow(width, height, windowScale);
    // Beyond 0 … 1 the softening exponent would make the series integral diverge.
    const float alpha = std::clamp(1.0f - heAmount, 0.0f, 1.0f);
    const float passFactor = 1.0f - passThrough;
    const int terms = termScale > 0.0f ? (int) std::min(termScale * 15.0f, 1.0e4f) : 0;
    const std::vector<double> a = localcontrast::seriesCoefficients(terms, alpha, passFactor, (double) smootherScale * 100.0);

    const std::unique_ptr<uint8_t[]> luma = lumaPlane(image);
    const std::unique_ptr<int32_t[]> acc(new int32_t[(size_t) width * (size_t) height]);
    const int offset = (int) (accumulatorOffset * passFactor);
    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            acc[i] = (int32_t) (128.0f * passFactor * luma[i]) - offset;
    });

    std::vector<PhaseTables> tables;
    for (size_t k = 1; k <= a.size(); ++k)
        tables.emplace_back((int) k);
    // Each band starts the window sums of its first row, which costs a window's height of rows:
    // bands are at least that high, so the start costs at most as much as the band itself. So
    // few bands leave cores idle: the columns are cut into blocks too, each at least four
    // half-windows wide so the columns its windows read beyond its own stay a small share.
    const int bandRows = sx::rowBandHeight(width, 2 * window.halfHeight + 1);
    const int bands = (height + bandRows - 1) / bandRows;
    const int blocks = std::clamp(width / std::max(4 * window.halfWidth, 1), 1, std::max(1, 64 / bands));
    const bool narrowSums = columnSumsFit32(window);
    sx::forEachIndex(bands * blocks, [&](int index) {
        const int band = index / blocks, block = index % blocks;
        const int firstRow = band * bandRows, endRow = std::min(firstRow + bandRows, height);
        const ColumnBlock columns = columnBlock((int) ((int64_t) width * block / blocks),
                                                (int) ((int64_t) width * (block + 1) / blocks) - 1, width, window.halfWidth);
        for (size_t k = 0; k < a.size(); ++k)
            if (narrowSums)
                accumulateTerm<int32_t>(luma.get(), width, height, window, tables[k], a[k], acc.get(), columns, firstRow,
                                        endRow);
            else
                accumulateTerm<int64_t>(luma.get(), width, height, window, tables[k], a[k], acc.get(), columns, firstRow,
                                        endRow);
    });

    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        uint8_t* pixel = image.getLinePointer(0) + first * 4;
        for (size_t i = first; i < end; ++i, pixel += 4)
            localcontrast::applyBrightness(pixel, (acc[i] + accumulatorOffset) / 128);
    });
}
