#include "SxOilPaint.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxUtilities.h"

namespace
{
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

    // The colour sums of each intensity, a pixel's four byte sums side by side (the first,
    // alpha's, is not used), so one intensity's three colours are weighed in one step.
    using ColourSums = int[256][4];

    // Four running sums of sums[c] · weight / count, each lane rounded as the scalar expression
    // would be (packed and scalar single-precision arithmetic agree), kept in a register.
    class WeightedSums
    {
    public:
        void add(const int sums[4], float weight, int count) noexcept
        {
#if defined(__SSE2__)
            const __m128 s = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums)));
            acc = _mm_add_ps(acc, _mm_div_ps(_mm_mul_ps(s, _mm_set1_ps(weight)), _mm_set1_ps((float) count)));
#else
            for (int c = 0; c < 4; ++c)
                acc[c] += (float) sums[c] * weight / (float) count;
#endif
        }

        float operator[](int c) const noexcept
        {
#if defined(__SSE2__)
            alignas(16) float lanes[4];
            _mm_store_ps(lanes, acc);
            return lanes[c];
#else
            return acc[c];
#endif
        }

    private:
#if defined(__SSE2__)
        __m128 acc = _mm_setzero_ps();
#else
        float acc[4] = {};
#endif
    };

    // Intensities in [lo, hi], in ascending order. One walk gathers the weights weigh(count /
    // highest count) and the three colour sums; an intensity without count adds an exact zero
    // to both when its weight is zero, so it is skipped (with a weight of 0 that is not zero,
    // as for the exponent 0, it still counts in the total).
    template <typename Weigh>
    void weightedAverageOver(const int count[256], const ColourSums& sums, int lo, int hi, Weigh weigh,
                             uint8_t* pixel, int channels) noexcept
    {
        int highest = 1;
        for (int i = lo; i <= hi; ++i)
            highest = std::max(highest, count[i]);
        const float emptyWeight = weigh(0.0f);
        float total = 0.000001f;
        WeightedSums acc;
        for (int i = lo; i <= hi; ++i)
        {
            if (count[i] == 0)
            {
                if (emptyWeight != 0.0f)
                    total += emptyWeight;
                continue;
            }
            const float weight = weigh((float) count[i] / (float) highest);
            total += weight;
            acc.add(sums[i], weight, count[i]);
        }
        for (int c = 1; c < channels; ++c)
            pixel[c] = (uint8_t) std::clamp(truncToInt(acc[c] / total), 0, 255);
    }

    // The filter's own weight, x⁸, by the squarings the integer powers have always used.
    float eighthPower(float x) noexcept
    {
        const float x2 = x * x, x4 = x2 * x2;
        return x4 * x4;
    }

    // The unchanged pixels and their intensities, so the filter can write the image in place.
    struct OilSource
    {
        SxHeldImage<SxImageRgbaBytes> pixels;
        std::vector<uint8_t> intensity;

        explicit OilSource(const SxImageRgbaBytes& image)
            : pixels(image.clone()), intensity((size_t) image.width * (size_t) image.height)
        {
            sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
                for (int y = first; y < end; ++y)
                {
                    const uint8_t* p = image.getLinePointer(y);
                    uint8_t* out = &intensity[(size_t) y * (size_t) image.width];
                    for (int x = 0; x < image.width; ++x, p += 4)
                        out[x] = (uint8_t) (0.2126 * p[1] + 0.7152 * p[2] + 0.0722 * p[3]);
                }
            });
        }

        int width() const noexcept { return pixels->width; }
        int height() const noexcept { return pixels->height; }
        const uint8_t* pixel(int x, int y) const noexcept { return pixels->getLinePointer(y) + (size_t) x * 4; }
        int intensityAt(int x, int y) const noexcept { return intensity[(size_t) y * (size_t) pixels->width + (size_t) x]; }
    };

    // The per-pixel histograms of intensity with the colour sums of each intensity, kept as the
    // window slides. [lo, hi] spans the intensities counted now, so clearing and averaging
    // walk only that range.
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
            std::memset(sums + lo, 0, bytes * 4);
            lo = 256;
            hi = -1;
        }

        void add(const OilSource& source, int x, int y) noexcept
        {
            const int intensity = source.intensityAt(x, y);
            const uint8_t* pixel = source.pixel(x, y);
            ++count[intensity];
            for (int c = 1; c < 4; ++c)
                sums[intensity][c] += pixel[c];
            lo = std::min(lo, intensity);
            hi = std::max(hi, intensity);
        }

        void remove(const OilSource& source, int x, int y) noexcept
        {
            const int intensity = source.intensityAt(x, y);
            const uint8_t* pixel = source.pixel(x, y);
            --count[intensity];
            for (int c = 1; c < 4; ++c)
                sums[intensity][c] -= pixel[c];
            while (lo <= hi && count[lo] == 0)
                ++lo;
            while (hi >= lo && count[hi] == 0)
                --hi;
            if (hi < lo)
                lo = 256, hi = -1;
        }

        // R, G and B of the pixel; alpha stays. With nothing counted every colour becomes 0.
        void writeAverage(uint8_t* pixel) const noexcept
        {
            if (hi < lo)
                return (void) (pixel[1] = pixel[2] = pixel[3] = 0);
            weightedAverageOver(count, sums, lo, hi, eighthPower, pixel, 4);
        }

    private:
        int count[256];
        ColourSums sums;
        int lo = 256, hi = -1;
    };

    // Runs the per-pixel scheme over bands of rows. Along a row the neighbourhood either
    // slides one column (hood.slide, which adds and removes only the columns at its edges) or
    // is gathered afresh (hood.collect), where the window is clamped at the left edge. The
    // counts are whole numbers, so both give the same histogram.
    template <typename Neighbourhood>
    void oilify(SxImageRgbaBytes& image, const Neighbourhood& hood)
    {
        if (image.isEmpty())
            return;
        const OilSource source(image);
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            IntensityHistogram histogram;
            for (int y = first; y < end; ++y)
            {
                uint8_t* out = image.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, out += 4)
                {
                    if (hood.slides(x))
                        hood.slide(histogram, source, x, y);
                    else
                    {
                        histogram.clear();
                        hood.collect(histogram, source, x, y);
                    }
                    histogram.writeAverage(out);
                }
            }
        });
    }

    int sizeInPixels(float size) noexcept { return std::max(0, truncToInt(size)); }

    // The brush mask drawn into (n + 1) × (n + 1) pixels, laid from the clamped window's corner,
    // so at the image's edges it shifts. Each mask row is kept as its runs of selected columns:
    // one column further on, a run loses its first column and gains one past its last.
    class MaskNeighbourhood
    {
    public:
        MaskNeighbourhood(const SxImageAlphaByte& brushMask, float size)
            : h(sizeInPixels(size) / 2), shape(new SxImageAlphaByte(sizeInPixels(size) + 1, sizeInPixels(size) + 1))
        {
            SxRectF from = SxRectF::ofImage(brushMask.width, brushMask.height);
            SxRectF to = SxRectF::ofImage(shape->width, shape->height);
            shape->drawImage(brushMask, from, to, ResampleQuality::bilinear);
            runs.resize((size_t) (2 * h + 1));
            for (int row = 0; row <= 2 * h; ++row)
                findRuns(shape->getLinePointer(row), runs[(size_t) row]);
        }

        // Left of column h the window is clamped to column 0 and grows rather than slides.
        bool slides(int x) const noexcept { return x > h; }

        void collect(IntensityHistogram& histogram, const OilSource& source, int x, int y) const noexcept
        {
            const int top = std::max(y - h, 0), bottom = std::min(y + h, source.height() - 1);
            const int left = std::max(x - h, 0), right = std::min(x + h, source.width() - 1);
            for (int row = top; row <= bottom; ++row)
            {
                const uint8_t* m = shape->getLinePointer(row - top);
                for (int col = left; col <= right; ++col)
                    if (m[col - left] >= maskThreshold)
                        histogram.add(source, col, row);
            }
        }

        // From the window of x − 1 to that of x; columns past the image were never counted.
        void slide(IntensityHistogram& histogram, const OilSource& source, int x, int y) const noexcept
        {
            const int top = std::max(y - h, 0), bottom = std::min(y + h, source.height() - 1);
            const int origin = x - h, width = source.width();
            for (int row = top; row <= bottom; ++row)
                for (const Run& run : runs[(size_t) (row - top)])
                {
                    if (origin - 1 + run.first < width)
                        histogram.remove(source, origin - 1 + run.first, row);
                    if (origin + run.last < width)
                        histogram.add(source, origin + run.last, row);
                }
        }

    private:
        struct Run
        {
            int first, last; // inclusive mask columns
        };

        // The window spans mask columns 0 … 2h; a column past them (n odd) is never read.
        void findRuns(const uint8_t* m, std::vector<Run>& found) const
        {
            for (int col = 0; col <= 2 * h; ++col)
            {
                if (m[col] < maskThreshold)
                    continue;
                if (!found.empty() && found.back().last == col - 1)
                    found.back().last = col;
                else
                    found.push_back({ col, col });
            }
        }

        int h;
        SxHeldImage<SxImageAlphaByte> shape;
        std::vector<std::vector<Run>> runs;
    };

    // The disc of radius b around the pixel, clamped to the image. When its left reach is the
    // radius (every positive size) it slides: each row loses the column just left of its span
    // and gains the one at its right end.
    class DiscNeighbourhood
    {
    public:
        explicit DiscNeighbourhood(float size) : b(sizeInPixels(size) / 2), leftReach(truncToInt(-size / 2.0f))
        {
            for (int dy = -b; dy <= b; ++dy)
            {
                int w = 0;
                while ((w + 1) * (w + 1) + dy * dy <= b * b)
                    ++w;
                halfWidths.push_back(w);
            }
        }

        bool slides(int x) const noexcept { return x > 0 && leftReach == -b; }

        void collect(IntensityHistogram& histogram, const OilSource& source, int x, int y) const noexcept
        {
            const int top = std::max(y - b, 0), bottom = std::min(y + b, source.height() - 1);
            const int left = std::max(x + leftReach, 0), right = std::min(x + b, source.width() - 1);
            for (int row = top; row <= bottom; ++row)
                for (int col = left; col <= right; ++col)
                    if ((row - y) * (row - y) + (col - x) * (col - x) <= b * b)
                        histogram.add(source, col, row);
        }

        void slide(IntensityHistogram& histogram, const OilSource& source, int x, int y) const noexcept
        {
            const int top = std::max(y - b, 0), bottom = std::min(y + b, source.height() - 1);
            for (int row = top; row <= bottom; ++row)
            {
                const int w = halfWidths[(size_t) (row - y + b)];
                if (x - 1 - w >= 0)
                    histogram.remove(source, x - 1 - w, row);
                if (x + w < source.width())
                    histogram.add(source, x + w, row);
            }
        }

    private:
        int b, leftReach;
        std::vector<int> halfWidths; // per row offset −b … b: the widest |dx| inside the disc
    };
}

void oilifyWeightedAverage(const int count[256], const int sums[4][256], float exponent, unsigned char* pixel,
                           int channels) noexcept
{
    ColourSums sideBySide {};
    for (int i = 0; i < 256; ++i)
        for (int c = 1; c < 4; ++c)
            sideBySide[i][c] = sums[c][i];
    weightedAverageOver(count, sideBySide, 0, 255, [exponent](float x) { return powerOf(x, exponent); }, pixel, channels);
}

void oilifyWithMaskPass(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size)
{
    if (image.isEmpty() || brushMask.isEmpty())
        return;
    oilify(image, MaskNeighbourhood(brushMask, size));
}

void oilifyColor(SxImageRgbaBytes& image, float size)
{
    oilify(image, DiscNeighbourhood(size));
}

void oilifyWithMaskColor(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size)
{
    oilifyWithMaskPass(image, brushMask, size);
}
