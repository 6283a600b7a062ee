#include "GenerateRoughenImageThread.h"
#include "SxFractalNoise.h"
#include "SxImageAlphaByte.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int octaves = 4;

    struct RoughenOctaves
    {
        double frequency[octaves] {};
        double weight[octaves] {};
    };

    RoughenOctaves roughenOctaves(int32_t seed) noexcept
    {
        FractalNoise noise;
        noise.init(seed);
        noise.setWavelength(5.0f);
        noise.setPeriod(20.0f);
        noise.setOctaveCount(octaves);
        noise.setPersistence(0.75f);
        RoughenOctaves table;
        for (int i = 0; i < octaves; ++i)
        {
            table.frequency[i] = noise.octaveFrequency[i];
            table.weight[i] = noise.octaveAmplitude[i];
        }
        return table;
    }

    double smoothStep(double t) noexcept { return t * t * (3.0 - 2.0 * t); }

    // The lattice coordinate of a pixel, computed in f32 as the maps always were, then widened.
    double latticeCoordinate(int64_t pixel, float frequency, float divisor) noexcept
    {
        return (double) ((float) pixel * frequency / divisor);
    }

    // One octave of one row into the accumulators. The left values start at lattice column 0
    // and step one cell per pixel at most: where a pixel skips cells (small a or b) the
    // interpolation runs from the last right value, which is the noise the maps are made of.
    void addOctaveRow(std::vector<int32_t>& sum, int64_t row, int64_t firstColumn, float frequency, float divisor,
                      double weight, int32_t seed) noexcept
    {
        const double y = latticeCoordinate(row, frequency, divisor);
        const auto gy = (int64_t) y;
        const double sy = smoothStep(y - (double) gy);
        const auto k0 = (uint32_t) (noiseLatticeHash16((uint32_t) gy, (uint32_t) seed) + seed);
        const auto k1 = (uint32_t) (noiseLatticeHash16((uint32_t) (gy + 1), (uint32_t) seed) + seed);
        int32_t left0 = noiseLatticeHash16(0, k0);
        int32_t left1 = noiseLatticeHash16(0, k1);
        for (size_t c = 0; c < sum.size(); ++c)
        {
            const int64_t column = firstColumn + (int64_t) c;
            const double x = latticeCoordinate(column, frequency, divisor);
            const auto gx = (int64_t) x;
            const double sx = smoothStep(x - (double) gx);
            const int32_t right0 = noiseLatticeHash16((uint32_t) (gx + 1), k0);
            const int32_t right1 = noiseLatticeHash16((uint32_t) (gx + 1), k1);
            const auto p = (int32_t) (left0 + (right0 - left0) * sx);
            const auto q = (int32_t) (left1 + (right1 - left1) * sx);
            const double v = p + (q - p) * sy;
            sum[c] = (int32_t) (sum[c] + v * weight);
            if ((int64_t) latticeCoordinate(column + 1, frequency, divisor) > gx)
            {
                left0 = right0;
                left1 = right1;
            }
        }
    }

    // A band that shares the image's pixels: rows first … first + count − 1.
    class SharedBand
    {
    public:
        SharedBand(SxImageAlphaByte& image, int firstRow, int rowCount) noexcept
        {
            band.data = rowCount > 0 ? image.getLinePointer(firstRow) : nullptr;
            band.width = image.width;
            band.height = rowCount;
        }
        // The pixels are the image's: the band must not free them.
        ~SharedBand() { band.data = nullptr; }
        SharedBand(const SharedBand&) = delete;
        SharedBand& operator=(const SharedBand&) = delete;

        SxImageAlphaByte band;
    };

    bool isUsableFactor(float value) noexcept { return std::isfinite(value) && value > 0.0f; }
}

bool renderRoughenNoiseBand(SxImageAlphaByte& band, float a, float b, int32_t seed, RoughenBandPosition position)
{
    const float divisor = a / 15.0f * b;
    if (! isUsableFactor(a) || ! isUsableFactor(b) || ! isUsableFactor(divisor))
        return false;
    if (band.data == nullptr || band.width <= 0 || band.height <= 0)
        return true;
    const RoughenOctaves table = roughenOctaves(seed);
    const auto firstColumn = (int64_t) position.x;
    const auto firstRow = (int64_t) position.y;
    // Each row depends only on its own index, so the rows split into bands freely.
    sx::forEachRowBandOf(band.height, band.width, [&](int top, int end) {
        std::vector<int32_t> sum((size_t) band.width);
        for (int r = top; r < end; ++r)
        {
            std::fill(sum.begin(), sum.end(), 0);
            for (int i = 0; i < octaves; ++i)
                addOctaveRow(sum, firstRow + r, firstColumn, (float) table.frequency[i], divisor, table.weight[i], seed);
            uint8_t* line = band.getLinePointer(r);
            for (size_t c = 0; c < sum.size(); ++c)
                line[c] = (uint8_t) std::clamp((int) (sum[c] / 257.0), 0, 255);
        }
    });
    return true;
}

GenerateRoughenImageThread::GenerateRoughenImageThread(SxImageAlphaByte& topBand, float noiseSize, float documentScale,
                                                       int32_t noiseSeed, RoughenBandPosition bandPosition) noexcept
    : band(topBand), a(noiseSize), b(documentScale), seed(noiseSeed), position(bandPosition)
{
}

void GenerateRoughenImageThread::run() { renderRoughenNoiseBand(band, a, b, seed, position); }

bool generateRoughenImage(SxImageAlphaByte& image, float a, float b, int32_t seed)
{
    if (! isUsableFactor(a) || ! isUsableFactor(b) || ! isUsableFactor(a / 15.0f * b))
        return false;
    const int height = std::max(0, image.height);
    const int top = height / 2;
    SharedBand upper(image, 0, top);
    SharedBand lower(image, top, height - top);
    GenerateRoughenImageThread worker(upper.band, a, b, seed, { 0.0f, 0.0f });
    // Both bands at once on the shared scheduler; forEachIndex returns once both are done,
    // so the worker is joined without a time limit before the bands go.
    sx::forEachIndex(2, [&](int index) {
        if (index == 0)
            worker.run();
        else
            renderRoughenNoiseBand(lower.band, a, b, seed, { 0.0f, (float) top });
    });
    return true;
}
