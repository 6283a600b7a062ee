#include "SxOilPaint.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRows.h"
#include "SxTwoHalfWorkers.h"
#include "SxUtilities.h"

namespace
{
    constexpr float paintExponent = 8.0f;
    constexpr int maskThreshold = 128;

    float powerOf(float x, float exponent) noexcept
    {
        const float whole = std::floor(exponent);
        if (exponent - whole >= 0.001f || whole < 0.0f || whole > 255.0f)
            return std::pow(x, exponent);
        // Repeated squaring, as the filter has always computed its integer powers.
        float result = 1.0f, base = x;
        for (int e = (int) whole; e > 0; e >>= 1, base *= base)
            if (e & 1)
                result *= base;
        return result;
    }

    // Intensities in [lo, hi], in ascending order: the rest have no count and add exact zeros.
    void weightedAverageOver(const int count[256], const int sums[4][256], int lo, int hi, float exponent,
                             uint8_t* pixel, int channels) noexcept
    {
        int highest = 1;
        for (int i = lo; i <= hi; ++i)
            highest = std::max(highest, count[i]);
        float weights[256];
        float total = 0.000001f;
        for (int i = lo; i <= hi; ++i)
        {
            weights[i] = powerOf((float) count[i] / (float) highest, exponent);
            total += weights[i];
        }
        for (int c = 1; c < channels; ++c)
        {
            float acc = 0.0f;
            for (int i = lo; i <= hi; ++i)
                if (count[i] > 0)
                    acc += (float) sums[c][i] * weights[i] / (float) count[i];
            pixel[c] = (uint8_t) std::clamp(truncToInt(acc / total), 0, 255);
        }
    }

    // The per-pixel histograms of intensity with the colour sums of each intensity. Only the
    // range of intensities touched since the last clear is cleared again.
    class IntensityHistogram
    {
    public:
        IntensityHistogram() noexcept
        {
            std::memset(count, 0, sizeof(count));
            std::memset(sums, 0, sizeof(sums));
        }

        void clear() noexcept
        {
            if (hi < lo)
                return;
            const size_t bytes = (size_t) (hi - lo + 1) * sizeof(int);
            std::memset(count + lo, 0, bytes);
            for (auto& channel : sums)
                std::memset(channel + lo, 0, bytes);
            lo = 256;
            hi = -1;
        }

        void add(int intensity, const uint8_t* pixel) noexcept
        {
            ++count[intensity];
            for (int c = 1; c < 4; ++c)
                sums[c][intensity] += pixel[c];
            lo = std::min(lo, intensity);
            hi = std::max(hi, intensity);
        }

        // R, G and B of the pixel; alpha stays. With nothing counted every colour becomes 0.
        void writeAverage(uint8_t* pixel) const noexcept
        {
            if (hi < lo)
                return (void) (pixel[1] = pixel[2] = pixel[3] = 0);
            weightedAverageOver(count, sums, lo, hi, paintExponent, pixel, 4);
        }

    private:
        int count[256];
        int sums[4][256];
        int lo = 256, hi = -1;
    };

    // The unchanged pixels and their intensities, so the filter can write the image in place.
    struct OilSource
    {
        SxHeldImage<SxImageRgbaBytes> pixels;
        std::vector<uint8_t> intensity;

        explicit OilSource(const SxImageRgbaBytes& image)
            : pixels(image.clone()), intensity((size_t) image.width * (size_t) image.height)
        {
            for (int y = 0; y < image.height; ++y)
            {
                const uint8_t* p = image.getLinePointer(y);
                uint8_t* out = &intensity[(size_t) y * (size_t) image.width];
                for (int x = 0; x < image.width; ++x, p += 4)
                    out[x] = (uint8_t) (0.2126 * p[1] + 0.7152 * p[2] + 0.0722 * p[3]);
            }
        }

        const uint8_t* pixel(int x, int y) const noexcept { return pixels->getLinePointer(y) + (size_t) x * 4; }
        int intensityAt(int x, int y) const noexcept { return intensity[(size_t) y * (size_t) pixels->width + (size_t) x]; }
    };

    // Runs the per-pixel scheme: `collect(histogram, source, x, y)` adds the neighbourhood.
    template <typename Collect>
    void oilify(SxImageRgbaBytes& image, Collect collect)
    {
        if (image.isEmpty())
            return;
        const OilSource source(image);
        IntensityHistogram histogram;
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* out = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, out += 4)
            {
                histogram.clear();
                collect(histogram, source, x, y);
                histogram.writeAverage(out);
            }
        }
    }

    int sizeInPixels(float size) noexcept { return std::max(0, truncToInt(size)); }

    // Runs the pass on its part of the image with its own copy of the brush mask.
    class WeightedMaskThread final : public SxHalfWorkerThread
    {
    public:
        WeightedMaskThread(SxImageRgbaBytes& part_, const SxImageAlphaByte& mask_, float size_)
            : SxHalfWorkerThread("WeightedMaskThread"), part(part_), mask(mask_), size(size_)
        {
        }
        ~WeightedMaskThread() override { join(); }
        void run() override { oilifyWithMaskPass(part, mask, size); }

    private:
        SxImageRgbaBytes& part;
        const SxImageAlphaByte& mask;
        float size;
    };
}

void oilifyWeightedAverage(const int count[256], const int sums[4][256], float exponent, unsigned char* pixel,
                           int channels) noexcept
{
    weightedAverageOver(count, sums, 0, 255, exponent, pixel, channels);
}

void oilifyWithMaskPass(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size)
{
    if (image.isEmpty() || brushMask.isEmpty())
        return;
    const int n = sizeInPixels(size), h = n / 2;
    SxImageAlphaByte shape(n + 1, n + 1);
    SxRectF from = SxRectF::ofImage(brushMask.width, brushMask.height), to = SxRectF::ofImage(n + 1, n + 1);
    shape.drawImage(brushMask, from, to, ResampleQuality::bilinear);

    oilify(image, [&](IntensityHistogram& histogram, const OilSource& source, int x, int y) {
        const int top = std::max(y - h, 0), bottom = std::min(y + h, image.height - 1);
        const int left = std::max(x - h, 0), right = std::min(x + h, image.width - 1);
        // The mask is laid from the clamped window's corner, so at the image's edges it shifts.
        for (int row = top; row <= bottom; ++row)
        {
            const uint8_t* m = shape.getLinePointer(row - top);
            for (int col = left; col <= right; ++col)
                if (m[col - left] >= maskThreshold)
                    histogram.add(source.intensityAt(col, row), source.pixel(col, row));
        }
    });
}

void oilifyColor(SxImageRgbaBytes& image, float size)
{
    const int b = sizeInPixels(size) / 2, leftReach = truncToInt(-size / 2.0f);
    oilify(image, [&](IntensityHistogram& histogram, const OilSource& source, int x, int y) {
        const int top = std::max(y - b, 0), bottom = std::min(y + b, image.height - 1);
        const int left = std::max(x + leftReach, 0), right = std::min(x + b, image.width - 1);
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                if ((row - y) * (row - y) + (col - x) * (col - x) <= b * b)
                    histogram.add(source.intensityAt(col, row), source.pixel(col, row));
    });
}

void oilifyWithMaskColor(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size)
{
    const int height = image.height, c = height / 2, n = sizeInPixels(size);
    // The halves need n rows of context beyond the cut; smaller images run in one pass.
    if (getCpuCount() <= 1 || image.isEmpty() || brushMask.isEmpty() || c < std::max(n, 1))
        return oilifyWithMaskPass(image, brushMask, size);

    SxHeldImage<SxImageRgbaBytes> top(copyImageRows(image, 0, c + n));
    SxHeldImage<SxImageRgbaBytes> bottom(copyImageRows(image, c - n, height - c + n));
    SxHeldImage<SxImageAlphaByte> workerMask(brushMask.clone());
    {
        WeightedMaskThread worker(*top, *workerMask, size);
        worker.startOrRunHere();
        oilifyWithMaskPass(*bottom, brushMask, size);
        worker.join(); // without a time limit: the worker writes into top until it ends
    }
    pasteImageRows(image, *top, 0, 0);
    pasteImageRows(image, *bottom, n, c);
}
