#include "SxLocalContrast.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxLocalContrastSeries.h"
#include "SxWideLanes.h"
#include "foundation/SxLargePages.h"
#include "foundation/SxRowBands.h"
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVELLA_CONTRAST_WIDE_LANES 1
#endif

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

    // Block `index` of `blocks` equal cuts of the columns.
    ColumnBlock blockOf(int index, int blocks, int width, int halfWidth) noexcept
    {
        return columnBlock((int) ((int64_t) width * index / blocks), (int) ((int64_t) width * (index + 1) / blocks) - 1,
                           width, halfWidth);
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

    // One term at one pixel from its window sums: the value every road gives.
    inline int32_t termValue(int64_t sumCos, int64_t sumSin, int sine, int cosine, double area, double gain) noexcept
    {
        const double cosAverage = (double) sumCos / area;
        const double sinAverage = (double) sumSin / area;
        const double product = sine * cosAverage - cosine * sinAverage;
        return floorToInt(gain * product + 0.5);
    }

    // Calls body(first, end) for the pixel indices of bands of whole rows, in parallel.
    template <typename Body>
    void forEachPixelBand(int width, int height, Body&& body)
    {
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            body((size_t) firstRow * (size_t) width, (size_t) endRow * (size_t) width);
        });
    }

    // Left uninitialised: every byte is written by the bands, each on the core that uses it first,
    // in 2 MB pages as the pictures' are.
    std::unique_ptr<uint8_t[]> lumaPlane(const SxImageRgbaBytes& image)
    {
        const size_t count = (size_t) image.width * (size_t) image.height;
        std::unique_ptr<uint8_t[]> luma(new uint8_t[count]);
        adviseLargePages(luma.get(), count);
        forEachPixelBand(image.width, image.height, [&](size_t first, size_t end) {
            const uint8_t* p = image.getLinePointer(0) + first * 4;
            for (size_t i = first; i < end; ++i, p += 4)
                luma[i] = localcontrast::lumaOfPixel(p);
        });
        return luma;
    }

    // A pixel's accumulator before the terms: its own brightness as far as it passes through,
    // less the offset, in units of 1/128 grey level.
    inline int32_t startingValue(uint8_t level, float passFactor) noexcept
    {
        return (int32_t) (128.0f * passFactor * level) - (int) (accumulatorOffset * passFactor);
    }

    inline int finalBrightness(int32_t accumulated) noexcept { return (accumulated + accumulatorOffset) / 128; }

    double windowArea(LocalContrastWindow window) noexcept
    {
        return (double) (2 * window.halfWidth + 1) * (double) (2 * window.halfHeight + 1) * fieldUnit;
    }

    double termGain(double coefficient) noexcept { return accumulatorOffset * coefficient / fieldUnit; }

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
        const double area = windowArea(window), gain = termGain(coefficient);
        for (int row = firstRow; row < endRow; ++row)
        {
            sums.moveTo(row);
            sums.rowSums(sumsCos, sumsSin);
            const size_t first = (size_t) row * (size_t) width + (size_t) columns.left;
            const uint8_t* levels = luma + first;
            int32_t* out = acc + first;
            for (int x = 0; x < count; ++x)
                out[x] += termValue(sumsCos[(size_t) x], sumsSin[(size_t) x], tables.sine[levels[x]],
                                    tables.cosine[levels[x]], area, gain);
        }
    }

    // 32-bit column sums while a window's column of 2^20 units fits them.
    bool columnSumsFit32(LocalContrastWindow window) noexcept
    {
        return (int64_t) (2 * window.halfHeight + 1) * (int64_t) fieldUnit < ((int64_t) 1 << 31);
    }

#if defined(CORVELLA_CONTRAST_WIDE_LANES)
    // The wide road takes up to 16 terms in one pass over the rows: each column holds the window
    // sums of all of them side by side, so a row's move and a pixel's terms are a few 256-bit
    // steps, with no division. A term's value is the floor of v = gain · (sin · C − cos · S) / area
    // + 0.5; here gain / area is folded into the phases first. Both ways round a handful of
    // times on terms below 2^41 · |gain|, so they differ by under 2^-9 · |gain|: where v lies
    // farther than its margin (8 times that) from a whole number, the floors agree; nearer,
    // termValue computes the term. So this road gives the plain road's bytes.
    constexpr int groupTerms = 16;

    struct TermGroup
    {
        int terms = 0;                          // a multiple of 4; those past the real ones weigh 0
        std::vector<int32_t> phases;            // per level: cos θ_k of every term, then sin θ_k
        std::vector<double> weights;            // per level: sin θ_k · gain_k / area, then cos θ_k · …
        std::vector<double> lowMargins, highMargins, gains; // per term
        std::vector<const PhaseTables*> tables;             // per term
        int fields() const noexcept { return 2 * terms; }
    };

    double termMargin(double gain) noexcept { return std::abs(gain) * 0x1p-6 + 0x1p-40; }

    // v stays far below 2^50, where a double still holds the fractions the margins look at.
    bool gainsFitWideRoad(const std::vector<double>& coefficients) noexcept
    {
        return std::all_of(coefficients.begin(), coefficients.end(),
                           [](double a) { return std::abs(termGain(a)) < 0x1p8; });
    }

    TermGroup termGroup(const std::vector<PhaseTables>& tables, const std::vector<double>& coefficients, size_t first,
                        size_t count, double area)
    {
        TermGroup g;
        g.terms = (int) ((count + 3) / 4 * 4);
        const size_t n = (size_t) g.terms, f = 2 * n;
        g.phases.assign(256 * f, 0);
        g.weights.assign(256 * f, 0.0);
        g.lowMargins.assign(n, 0.0);
        g.highMargins.assign(n, 1.0);
        g.gains.assign(n, 0.0);
        g.tables.assign(n, nullptr);
        for (size_t k = 0; k < count; ++k)
        {
            const PhaseTables& t = tables[first + k];
            const double gain = termGain(coefficients[first + k]), scale = gain / area;
            g.gains[k] = gain;
            g.lowMargins[k] = termMargin(gain);
            g.highMargins[k] = 1.0 - termMargin(gain);
            g.tables[k] = &t;
            for (size_t level = 0; level < 256; ++level)
            {
                g.phases[level * f + k] = t.cosine[level];
                g.phases[level * f + n + k] = t.sine[level];
                g.weights[level * f + k] = t.sine[level] * scale;
                g.weights[level * f + n + k] = t.cosine[level] * scale;
            }
        }
        return g;
    }

    std::vector<TermGroup> termGroups(const std::vector<PhaseTables>& tables, const std::vector<double>& coefficients,
                                      double area)
    {
        std::vector<TermGroup> groups;
        for (size_t first = 0; first < coefficients.size(); first += groupTerms)
            groups.push_back(termGroup(tables, coefficients, first,
                                       std::min<size_t>(groupTerms, coefficients.size() - first), area));
        return groups;
    }

#pragma GCC push_options
#pragma GCC target("avx2")
    inline __m256i eightSums(const int32_t* sums) noexcept
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums));
    }

    // Moves every column's sums one row down (or, without a leaving row, adds a row).
    template <bool Leaving>
    void moveGroupColumns(int32_t* columns, const uint8_t* entering,
                                                          const uint8_t* leaving, int count, const TermGroup& g)
    {
        const size_t f = (size_t) g.fields();
        const int32_t* phases = g.phases.data();
        for (int x = 0; x < count; ++x, columns += f)
        {
            const int32_t* in = phases + entering[x] * f;
            const int32_t* out = Leaving ? phases + leaving[x] * f : nullptr;
            for (size_t i = 0; i < f; i += 8)
            {
                __m256i sums = _mm256_add_epi32(eightSums(columns + i), eightSums(in + i));
                if (Leaving)
                    sums = _mm256_sub_epi32(sums, eightSums(out + i));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + i), sums);
            }
        }
    }

    // The four terms from `first` whose values lie near a whole number, where the folded phases
    // may floor the other way: each computed as termValue does, from the window sums.
    __m256d termValuesNear(__m256d whole, int near, __m256d sumsCos, __m256d sumsSin, uint8_t level,
                           const TermGroup& g, size_t first, double area)
    {
        alignas(32) double values[4], cosines[4], sines[4];
        _mm256_store_pd(values, whole);
        _mm256_store_pd(cosines, sumsCos);
        _mm256_store_pd(sines, sumsSin);
        for (size_t j = 0; j < 4; ++j)
            if ((near >> j) & 1)
                values[j] = termValue((int64_t) cosines[j], (int64_t) sines[j], g.tables[first + j]->sine[level],
                                      g.tables[first + j]->cosine[level], area, g.gains[first + j]);
        return _mm256_load_pd(values);
    }

    inline __m256d widened(const int32_t* sums) noexcept
    {
        return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums)));
    }

    // One output row of the block: the horizontal windows follow the row as rowSums does, in
    // doubles (every sum is an integer below 2^53, so exact). With the group's size known here,
    // its running sums stay in registers from pixel to pixel.
    template <size_t Chunks>
    void accumulateGroupRowOf(const int32_t* columns, const uint8_t* levels, int32_t* out, ColumnBlock block,
                              int width, int hw, const TermGroup& g, double area)
    {
        constexpr size_t n = 4 * Chunks, f = 2 * n;
        constexpr size_t lanes = 2 * Chunks; // four fields each: the cosines' sums, then the sines'
        const auto column = [&](int x) { return columns + (size_t) (x - block.firstRead) * f; };
        int centre = std::clamp(block.left, hw, width - 1 - hw);
        __m256d running[lanes];
        for (size_t i = 0; i < lanes; ++i)
            running[i] = _mm256_setzero_pd();
        for (int x = centre - hw; x <= centre + hw; ++x)
            for (size_t i = 0; i < lanes; ++i)
                running[i] = _mm256_add_pd(running[i], widened(column(x) + 4 * i));
        __m256d low[Chunks], high[Chunks];
        for (size_t k = 0; k < Chunks; ++k)
        {
            low[k] = _mm256_loadu_pd(g.lowMargins.data() + 4 * k);
            high[k] = _mm256_loadu_pd(g.highMargins.data() + 4 * k);
        }
        const __m256d half = _mm256_set1_pd(0.5);
        for (int x = block.left; x <= block.right; ++x)
        {
            if (std::clamp(x, hw, width - 1 - hw) > centre)
            {
                const int32_t *entering = column(centre + hw + 1), *leaving = column(centre - hw);
                for (size_t i = 0; i < lanes; ++i)
                    running[i] = _mm256_add_pd(running[i],
                                               _mm256_sub_pd(widened(entering + 4 * i), widened(leaving + 4 * i)));
                ++centre;
            }
            const int i = x - block.left;
            const double* weights = g.weights.data() + levels[i] * f;
            __m256d total = _mm256_setzero_pd();
            for (size_t k = 0; k < Chunks; ++k)
            {
                const __m256d v = _mm256_add_pd(
                    _mm256_sub_pd(_mm256_mul_pd(_mm256_loadu_pd(weights + 4 * k), running[k]),
                                  _mm256_mul_pd(_mm256_loadu_pd(weights + n + 4 * k), running[Chunks + k])),
                    half);
                __m256d whole = _mm256_floor_pd(v);
                const __m256d fraction = _mm256_sub_pd(v, whole);
                const int near = _mm256_movemask_pd(_mm256_or_pd(_mm256_cmp_pd(fraction, low[k], _CMP_LE_OQ),
                                                                 _mm256_cmp_pd(fraction, high[k], _CMP_GE_OQ)));
                if (near != 0)
                    whole = termValuesNear(whole, near, running[k], running[Chunks + k], levels[i], g, 4 * k, area);
                total = _mm256_add_pd(total, whole);
            }
            alignas(32) double sums[4];
            _mm256_store_pd(sums, total);
            out[i] += (int32_t) ((sums[0] + sums[1]) + (sums[2] + sums[3]));
        }
    }

    void accumulateGroupRow(const int32_t* columns, const uint8_t* levels, int32_t* out, ColumnBlock block, int width,
                            int hw, const TermGroup& g, double area)
    {
        switch (g.terms / 4)
        {
            case 1: accumulateGroupRowOf<1>(columns, levels, out, block, width, hw, g, area); break;
            case 2: accumulateGroupRowOf<2>(columns, levels, out, block, width, hw, g, area); break;
            case 3: accumulateGroupRowOf<3>(columns, levels, out, block, width, hw, g, area); break;
            default: accumulateGroupRowOf<4>(columns, levels, out, block, width, hw, g, area); break;
        }
    }

    // One group's column sums over a block, following the vertical window from row to row.
    class GroupColumns
    {
    public:
        GroupColumns(const uint8_t* luma, int width, int height, int halfHeight, const TermGroup& group,
                     ColumnBlock block, int firstRow)
            : y(luma), w(width), h(height), hh(halfHeight), g(group), first(block.firstRead),
              count(block.endRead - block.firstRead), sums((size_t) count * (size_t) group.fields(), 0),
              current(std::clamp(firstRow, hh, h - 1 - hh))
        {
            for (int row = current - hh; row <= current + hh; ++row)
                moveGroupColumns<false>(sums.data(), levels(row), nullptr, count, g);
        }

        const int32_t* movedTo(int row)
        {
            for (const int centre = std::clamp(row, hh, h - 1 - hh); current < centre; ++current)
                moveGroupColumns<true>(sums.data(), levels(current + hh + 1), levels(current - hh), count, g);
            return sums.data();
        }

    private:
        const uint8_t* levels(int row) const { return y + (size_t) row * (size_t) w + first; }

        const uint8_t* y;
        int w, h, hh;
        const TermGroup& g;
        int first, count;
        std::vector<int32_t> sums;
        int current;
    };

    // Equalises the output rows [firstRow, endRow) of a block with every group of terms, one
    // row at a time: the row's accumulator stays in the cache and goes straight into the pixels.
    void equalizeBlockWide(SxImageRgbaBytes& image, const uint8_t* luma, LocalContrastWindow window,
                           const std::vector<TermGroup>& groups, float passFactor, ColumnBlock block, int firstRow,
                           int endRow, const SxPixelRunStep& then)
    {
        const int width = image.width, height = image.height;
        const double area = windowArea(window);
        std::vector<GroupColumns> sums;
        sums.reserve(groups.size());
        for (const TermGroup& g : groups)
            sums.emplace_back(luma, width, height, window.halfHeight, g, block, firstRow);
        const size_t count = (size_t) (block.right - block.left + 1);
        std::vector<int32_t> acc(count);
        for (int row = firstRow; row < endRow; ++row)
        {
            const uint8_t* levels = luma + (size_t) row * (size_t) width + (size_t) block.left;
            for (size_t i = 0; i < count; ++i)
                acc[i] = startingValue(levels[i], passFactor);
            for (size_t k = 0; k < groups.size(); ++k)
                accumulateGroupRow(sums[k].movedTo(row), levels, acc.data(), block, width, window.halfWidth, groups[k],
                                   area);
            for (size_t i = 0; i < count; ++i)
                acc[i] = finalBrightness(acc[i]);
            uint8_t* pixels = image.getLinePointer(row) + (size_t) block.left * 4;
            localcontrast::applyBrightnessRun(pixels, acc.data(), count);
            if (then)
                then(pixels, count);
        }
    }
#pragma GCC pop_options
#endif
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
                            float heAmount, float termScale, float smootherScale, float passThrough,
                            const SxPixelRunStep& then)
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
#if defined(CORVELLA_CONTRAST_WIDE_LANES)
    // A few groups at most side by side: each holds a block's column sums.
    const bool wide = narrowSums && a.size() <= 4 * groupTerms && sx::wideLanesTaken() && gainsFitWideRoad(a);
    if (wide && ! a.empty())
    {
        const std::vector<TermGroup> groups = termGroups(tables, a, windowArea(window));
        sx::forEachIndex(bands * blocks, [&](int index) {
            const int band = index / blocks, block = index % blocks;
            const int firstRow = band * bandRows, endRow = std::min(firstRow + bandRows, height);
            equalizeBlockWide(image, luma.get(), window, groups, passFactor,
                              blockOf(block, blocks, width, window.halfWidth), firstRow, endRow, then);
        });
        return;
    }
#endif
    const std::unique_ptr<int32_t[]> acc(new int32_t[(size_t) width * (size_t) height]);
    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            acc[i] = startingValue(luma[i], passFactor);
    });
    sx::forEachIndex(bands * blocks, [&](int index) {
        const int band = index / blocks, block = index % blocks;
        const int firstRow = band * bandRows, endRow = std::min(firstRow + bandRows, height);
        const ColumnBlock columns = blockOf(block, blocks, width, window.halfWidth);
        for (size_t k = 0; k < a.size(); ++k)
            if (narrowSums)
                accumulateTerm<int32_t>(luma.get(), width, height, window, tables[k], a[k], acc.get(), columns, firstRow,
                                        endRow);
            else
                accumulateTerm<int64_t>(luma.get(), width, height, window, tables[k], a[k], acc.get(), columns, firstRow,
                                        endRow);
    });

    forEachPixelBand(width, height, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            acc[i] = finalBrightness(acc[i]);
        uint8_t* pixels = image.getLinePointer(0) + first * 4;
        localcontrast::applyBrightnessRun(pixels, acc.get() + first, end - first);
        if (then)
            then(pixels, end - first);
    });
}
