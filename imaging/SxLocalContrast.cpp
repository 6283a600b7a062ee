#include "SxLocalContrast.h"
#include <algorithm>
#include <cmath>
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

    // Window sums of two fields whose windows near the border are the nearest full window
    // inside the image. Column sums follow the vertical window from row to row; a running
    // sum of them gives each row's horizontal windows.
    class WindowSums
    {
    public:
        // Starts at the vertical window of output row `firstRow`.
        WindowSums(const std::vector<uint8_t>& luma, int width, int height, LocalContrastWindow window, const PhaseTables& t,
                   int firstRow)
            : y(luma), w(width), h(height), hw(window.halfWidth), hh(window.halfHeight), tables(t),
              columnCos((size_t) width, 0), columnSin((size_t) width, 0),
              current(std::clamp(firstRow, hh, h - 1 - hh))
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

        // The window averages of the cosine and sine fields along the current row.
        void rowAverages(std::vector<double>& cosAverage, std::vector<double>& sinAverage) const
        {
            const double area = (double) (2 * hw + 1) * (double) (2 * hh + 1) * fieldUnit;
            int64_t sumCos = 0, sumSin = 0;
            for (int x = 0; x <= 2 * hw; ++x)
            {
                sumCos += columnCos[(size_t) x];
                sumSin += columnSin[(size_t) x];
            }
            int centre = hw;
            for (int x = 0; x < w; ++x)
            {
                const int wanted = std::clamp(x, hw, w - 1 - hw);
                if (wanted > centre)
                {
                    sumCos += columnCos[(size_t) (centre + hw + 1)] - columnCos[(size_t) (centre - hw)];
                    sumSin += columnSin[(size_t) (centre + hw + 1)] - columnSin[(size_t) (centre - hw)];
                    centre = wanted;
                }
                cosAverage[(size_t) x] = (double) sumCos / area;
                sinAverage[(size_t) x] = (double) sumSin / area;
            }
        }

    private:
        void addRow(int row, int sign)
        {
            const uint8_t* levels = y.data() + (size_t) row * (size_t) w;
            for (int x = 0; x < w; ++x)
            {
                columnCos[(size_t) x] += sign * tables.cosine[levels[x]];
                columnSin[(size_t) x] += sign * tables.sine[levels[x]];
            }
        }

        const std::vector<uint8_t>& y;
        const int w, h, hw, hh;
        const PhaseTables& tables;
        std::vector<int64_t> columnCos, columnSin;
        int current;
    };

    // Calls body(first, end) for the pixel indices of bands of whole rows, in parallel.
    template <typename Body>
    void forEachPixelBand(int width, int height, Body&& body)
    {
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            body((size_t) firstRow * (size_t) width, (size_t) endRow * (size_t) width);
        });
    }

    std::vector<uint8_t> lumaPlane(const SxImageRgbaBytes& image)
    {
        std::vector<uint8_t> luma((size_t) image.width * (size_t) image.height);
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
    void accumulateTerm(const std::vector<uint8_t>& luma, int width, int height, LocalContrastWindow window,
                        const PhaseTables& tables, double coefficient, std::vector<int32_t>& acc, int firstRow,
                        int endRow)
    {
        WindowSums sums(luma, width, height, window, tables, firstRow);
        std::vector<double> cosAverage((size_t) width), sinAverage((size_t) width);
        const double gain = accumulatorOffset * coefficient / fieldUnit;
        for (int row = firstRow; row < endRow; ++row)
        {
            sums.moveTo(row);
            sums.rowAverages(cosAverage, sinAverage);
            const size_t first = (size_t) row * (size_t) width;
            for (int x = 0; x < width; ++x)
            {
                const uint8_t level = luma[first + (size_t) x];
                const double product = tables.sine[level] * cosAverage[(size_t) x] - tables.cosine[level] * sinAverage[(size_t) x];
                acc[first + (size_t) x] += (int32_t) std::floor(gain * product + 0.5);
            }
        }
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

    const std::vector<uint8_t> luma = lumaPlane(image);
    std::vector<int32_t> acc(luma.size());
    const int offset = (int) (accumulatorOffset * passFactor);
    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            acc[i] = (int32_t) (128.0f * passFactor * luma[i]) - offset;
    });

    std::vector<PhaseTables> tables;
    for (size_t k = 1; k <= a.size(); ++k)
        tables.emplace_back((int) k);
    // Each band starts the window sums of its first row, which costs a window's height of rows:
    // bands are at least that high, so the start costs at most as much as the band itself.
    const int bandRows = sx::rowBandHeight(width, 2 * window.halfHeight + 1);
    sx::forEachRowBand(height, bandRows, [&](int firstRow, int endRow) {
        for (size_t k = 0; k < a.size(); ++k)
            accumulateTerm(luma, width, height, window, tables[k], a[k], acc, firstRow, endRow);
    });

    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        uint8_t* pixel = image.getLinePointer(0) + first * 4;
        for (size_t i = first; i < end; ++i, pixel += 4)
            localcontrast::applyBrightness(pixel, (acc[i] + accumulatorOffset) / 128);
    });
}
