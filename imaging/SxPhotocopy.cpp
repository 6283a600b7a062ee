#include "SxPhotocopy.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "SxColorConversionsInt.h"
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxImageRgbaBytes.h"
#include "SxRecursiveGaussian.h"
#include "SxRowBands.h"

namespace
{
    constexpr double threshold = 0.75;
    constexpr double blackFraction = 0.25;
    constexpr double whiteRampEnd = 2.0;
    constexpr int histogramBins = 2000;

    // The deviation at which a Gaussian falls to 1/255 at the radius.
    double deviationForRadius(double radius) noexcept
    {
        return std::sqrt(-(radius * radius) / (2.0 * std::log(1.0 / 255.0)));
    }

    // One line of `count` bytes `step` apart, blurred by the causal and anti-causal recursions
    // and written back over itself; the missing terms repeat the end pixels.
    void blurLine(uint8_t* line, int step, int count, const RecursiveGaussianCoefficients& k, double* causal,
                  double* anticausal) noexcept
    {
        std::fill(causal, causal + count, 0.0);
        std::fill(anticausal, anticausal + count, 0.0);
        const auto at = [&](int i) { return (double) line[(size_t) i * (size_t) step]; };
        const double first = at(0), last = at(count - 1);
        for (int n = 0; n < count; ++n)
        {
            const int m = count - 1 - n;
            const int terms = std::min(n, 4);
            int i = 0;
            for (; i <= terms; ++i)
            {
                causal[n] += k.causalNum[i] * at(n - i) - k.causalDen[i] * causal[n - i];
                anticausal[m] += k.anticausalNum[i] * at(m + i) - k.anticausalDen[i] * anticausal[m + i];
            }
            for (; i <= 4; ++i)
            {
                causal[n] += (k.causalNum[i] - k.causalEdge[i]) * first;
                anticausal[m] += (k.anticausalNum[i] - k.anticausalEdge[i]) * last;
            }
        }
        iirTransferPixels(causal, anticausal, line, step, count);
    }

    // A line blur with its own scratch, one per band or block of columns.
    class LineBlur
    {
    public:
        LineBlur(const RecursiveGaussianCoefficients& k_, int length) : k(k_), causal((size_t) length), anticausal((size_t) length) {}
        void operator()(uint8_t* line, int count) noexcept { blurLine(line, 1, count, k, causal.data(), anticausal.data()); }

    private:
        RecursiveGaussianCoefficients k;
        std::vector<double> causal, anticausal;
    };

    // In place, columns (gathered in blocks) then rows (in bands).
    void blurPlane(SxImageAlphaByte& plane, double sigma)
    {
        const RecursiveGaussianCoefficients k = recursiveGaussianCoefficients(sigma);
        filterColumnsInBlocks(plane, 1, [&] { return LineBlur(k, plane.height); });
        sx::forEachRowBandOf(plane.height, plane.width, [&](int first, int end) {
            LineBlur blur(k, plane.width);
            for (int y = first; y < end; ++y)
                blur(plane.getLinePointer(y), plane.width);
        });
    }

    struct Ramps
    {
        double down = 1.0, up = 0.0;
    };

    // The first bin whose running share of the counted ratios exceeds the fraction, or −1.
    int binAtShare(const std::vector<int>& histogram, long long count, double fraction) noexcept
    {
        long long sum = 0;
        for (int i = 0; i < histogramBins; ++i)
        {
            sum += histogram[(size_t) i];
            if ((double) sum / (double) count > fraction)
                return i;
        }
        return -1;
    }

    Ramps chooseRamps(const SxImageAlphaByte& detail, const SxImageAlphaByte& average, float whiteFraction)
    {
        const size_t count = (size_t) detail.width * (size_t) detail.height;
        std::vector<int> below((size_t) histogramBins, 0), above((size_t) histogramBins, 0);
        long long belowCount = 0, aboveCount = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if (average.data[i] == 0)
                continue;
            const double ratio = (double) detail.data[i] / (double) average.data[i];
            if (ratio < threshold)
                ++below[(size_t) (ratio * 1000.0)], ++belowCount;
            else if (ratio < whiteRampEnd)
                ++above[(size_t) (ratio * 1000.0)], ++aboveCount;
        }

        Ramps ramps;
        if (belowCount > 0)
        {
            const int bin = binAtShare(below, belowCount, blackFraction);
            ramps.down = bin < 0 ? 0.0 : threshold - bin / 1000.0;
        }
        const double p = 1.0 - (double) whiteFraction;
        if (p != 0.0 && aboveCount > 0)
        {
            const int bin = binAtShare(above, aboveCount, p);
            ramps.up = bin < 0 ? 1.0 : bin / 1000.0 - threshold;
        }
        return ramps;
    }

    uint8_t printedValue(uint8_t detail, uint8_t average, const Ramps& ramps) noexcept
    {
        if (average <= 2)
            return 0;
        const double v = detail, ratio = v / (double) average;
        double value;
        if (ratio < threshold)
        {
            const double mult = ramps.down == 0.0 ? 0.0 : (ramps.down - std::min(ramps.down, threshold - ratio)) / ramps.down;
            value = v * mult;
        }
        else
        {
            const double mult = ramps.up == 0.0 ? 1.0 : std::min(ramps.up, ratio - threshold) / ramps.up;
            value = 255.0 - (1.0 - mult) * (255.0 - v);
        }
        return (uint8_t) std::clamp(value, 0.0, 255.0);
    }

    // The photocopy of the lightness plane, written through `write(index, byte)`.
    template <typename Write>
    void photocopyPlane(const SxImageAlphaByte& lightness, float maskRadius, float sharpness, float whiteFraction,
                        Write write)
    {
        const double detailRadius = std::abs(std::max(1.0, 10.0 * (1.0 - (double) sharpness))) + 1.0;
        const double averageRadius = std::abs((double) maskRadius) + 1.0;
        SxImageAlphaByte detail(lightness), average(lightness);
        blurPlane(detail, deviationForRadius(detailRadius));
        blurPlane(average, deviationForRadius(averageRadius));
        const Ramps ramps = chooseRamps(detail, average, whiteFraction);
        const size_t width = (size_t) lightness.width;
        sx::forEachRowBandOf(lightness.height, lightness.width, [&](int first, int end) {
            for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i)
                write(i, printedValue(detail.data[i], average.data[i], ramps));
        });
    }

    SxImageAlphaByte lightnessOf(const SxImageRgbaBytes& image)
    {
        SxImageAlphaByte lightness(image.width, image.height);
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* pixel = image.getLinePointer(y);
                uint8_t* out = lightness.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, pixel += 4)
                    out[x] = (uint8_t) std::clamp(rgbToLightnessInt(pixel[1], pixel[2], pixel[3]), 0, 255);
            }
        });
        return lightness;
    }

    template <typename A, typename B>
    bool matchingSizes(const A& a, const B& b) noexcept
    {
        return !a.isEmpty() && a.width == b.width && a.height == b.height;
    }
}

void photocopyAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius, float sharpness,
                    float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    const SxImageAlphaByte lightness(source); // the working copy lets source and destination coincide
    photocopyPlane(lightness, maskRadius, sharpness, whiteFraction,
                   [&](size_t i, uint8_t v) { destination.data[i] = v; });
}

void photocopyColorToAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& destination, float maskRadius,
                           float sharpness, float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    photocopyPlane(lightnessOf(source), maskRadius, sharpness, whiteFraction,
                   [&](size_t i, uint8_t v) { destination.data[i] = v; });
}

void photocopyColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float maskRadius, float sharpness,
                    float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    // Alpha is the only byte of the source still needed, and writing R, G, B keeps it in place.
    const SxImageAlphaByte lightness = lightnessOf(source);
    const uint8_t* sourceBytes = source.getLinePointer(0);
    uint8_t* out = destination.getLinePointer(0);
    photocopyPlane(lightness, maskRadius, sharpness, whiteFraction, [&](size_t i, uint8_t v) {
        out[i * 4] = sourceBytes[i * 4];
        out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = v;
    });
}

void photocopyOutlineAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius)
{
    photocopyAlpha(source, destination, maskRadius, 1.0f, 0.25f);
}
