// Separable Gaussian of a mask, summed over runs of equal bytes.
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"

namespace
{
    // The integer kernel as a prefix table over its offsets −half … half: weightBefore(t)
    // is the sum of the weights of the offsets below t, so offsets a … b weigh
    // weightBefore(b + 1) − weightBefore(a).
    class RunKernel
    {
    public:
        explicit RunKernel(float radius)
        {
            const double rho = std::abs((double) radius * (double) 1.35f) + 1.0;
            const double logFloor = std::log(1.0 / 255.0);
            const double sigma = std::sqrt(-rho * rho / (2.0 * logFloor));
            const double s2 = 2.0 * sigma * sigma;
            int n = (int) (2.0 * std::ceil(std::sqrt(-s2 * logFloor)));
            if (n % 2 == 0)
                ++n;
            half = n / 2;
            prefix.assign((size_t) (2 * half + 2), 0);
            for (int t = -half; t <= half; ++t)
                prefix[(size_t) (t + half + 1)] = prefix[(size_t) (t + half)] + weight(t, s2);
        }

        int halfSize() const noexcept { return half; }
        int64_t total() const noexcept { return prefix.back(); }
        int64_t weightOf(int firstOffset, int lastOffset) const noexcept
        {
            return prefix[(size_t) (lastOffset + half + 1)] - prefix[(size_t) (firstOffset + half)];
        }

    private:
        static int64_t weight(int t, double s2) noexcept
        {
            return t == 0 ? 255 : (int64_t) (std::exp(-(double) t * t / s2) * 255.0);
        }

        int half = 0;
        std::vector<int64_t> prefix;
    };

    struct Run
    {
        int start, end; // inclusive
        uint8_t value;
    };

    // Filters `count` bytes spaced `step` apart. Positions beyond the ends repeat the end bytes.
    void filterLine(uint8_t* line, int count, size_t step, const RunKernel& kernel, std::vector<Run>& runs)
    {
        runs.clear();
        for (int i = 0; i < count; ++i)
        {
            const uint8_t v = line[(size_t) i * step];
            if (runs.empty() || runs.back().value != v)
                runs.push_back({ i, i, v });
            else
                runs.back().end = i;
        }
        // The ends of the line continue as far as any window can reach.
        const int half = kernel.halfSize();
        runs.front().start = -half;
        runs.back().end = count - 1 + half;

        size_t first = 0;
        for (int i = 0; i < count; ++i)
        {
            const int low = i - half, high = i + half;
            while (runs[first].end < low)
                ++first;
            int64_t sum = 0;
            for (size_t k = first; k < runs.size() && runs[k].start <= high; ++k)
                sum += (int64_t) runs[k].value * kernel.weightOf(std::max(runs[k].start, low) - i, std::min(runs[k].end, high) - i);
            line[(size_t) i * step] = (uint8_t) (sum / kernel.total());
        }
    }
}

void gaussianBlurAlphaInPlace(SxImageAlphaByte& mask, float radius)
{
    if (!(radius > 0.0f) || mask.isEmpty() || mask.width <= 0 || mask.height <= 0)
        return;
    // Beyond the larger side the window covers every line whole; cap so the kernel stays bounded.
    const float limited = std::min(radius, (float) std::max(mask.width, mask.height));
    const RunKernel kernel(limited);
    // Columns gathered in blocks, then rows in bands; each block and band keeps its own runs.
    filterColumnsInBlocks(mask, 1, [&] {
        return [&kernel, runs = std::vector<Run>()](uint8_t* column, int height) mutable {
            filterLine(column, height, 1, kernel, runs);
        };
    });
    sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
        std::vector<Run> runs;
        for (int y = first; y < end; ++y)
            filterLine(mask.getLinePointer(y), mask.width, 1, kernel, runs);
    });
}
