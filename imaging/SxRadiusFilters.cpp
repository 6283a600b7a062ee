#include "SxRadiusFilters.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"
#include "SxWideLanes.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVELLA_BOX_WIDE_LANES 1
#endif

namespace
{
    struct Plane
    {
        const uint8_t* data;
        size_t stride;
        const uint8_t* row(int y) const noexcept { return data + (size_t) y * stride; }
    };

    struct TargetPlane
    {
        uint8_t* data;
        size_t stride;
        uint8_t* row(int y) const noexcept { return data + (size_t) y * stride; }
    };

    // Number of indices of [i − r, i + r] inside 0 … size − 1.
    inline int countInside(int i, int r, int size) noexcept { return std::min(i + r, size - 1) - std::max(i - r, 0) + 1; }

    // sum / count truncated, exactly: the product with the reciprocal is off by at most one,
    // which one comparison each way puts right.
    inline int64_t exactQuotient(int64_t sum, int64_t count, double reciprocal) noexcept
    {
        int64_t q = (int64_t) ((double) sum * reciprocal);
        if (q * count > sum)
            --q;
        else if ((q + 1) * count <= sum)
            ++q;
        return q;
    }

#if defined(CORVELLA_BOX_WIDE_LANES)
#pragma GCC push_options
#pragma GCC target("avx2")
    // Sixteen bytes of a row (zero without one) in 16-bit lanes.
    inline __m256i widened(const uint8_t* row, size_t at) noexcept
    {
        return row != nullptr ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)))
                              : _mm256_setzero_si256();
    }

    // moveColumnSums for the leading multiple of 16 bytes in 256-bit lanes; returns how many it took.
    size_t moveColumnSumsWide(uint32_t* sums, const uint8_t* entering, const uint8_t* leaving, size_t count) noexcept
    {
        size_t i = 0;
        for (; i + 16 <= count; i += 16)
        {
            const __m256i words = _mm256_sub_epi16(widened(entering, i), widened(leaving, i));
            __m256i* lanes = reinterpret_cast<__m256i*>(sums + i);
            _mm256_storeu_si256(lanes, _mm256_add_epi32(_mm256_loadu_si256(lanes),
                                                        _mm256_cvtepi16_epi32(_mm256_castsi256_si128(words))));
            _mm256_storeu_si256(lanes + 1, _mm256_add_epi32(_mm256_loadu_si256(lanes + 1),
                                                            _mm256_cvtepi16_epi32(_mm256_extracti128_si256(words, 1))));
        }
        return i;
    }
#pragma GCC pop_options
#endif

    // Moves column sums one row down: adds the bytes of `entering` and takes away those of
    // `leaving` (either may be null). One pass for both; the sums are exact in 32 bits, so
    // adding the signed difference gives the same sums as adding and then taking away.
    void moveColumnSums(uint32_t* sums, const uint8_t* entering, const uint8_t* leaving, size_t count) noexcept
    {
        size_t i = 0;
#if defined(CORVELLA_BOX_WIDE_LANES)
        if (sx::wideLanesTaken())
            i = moveColumnSumsWide(sums, entering, leaving, count);
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const auto bytesAt = [zero](const uint8_t* row, size_t at) {
            return row != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)) : zero;
        };
        const auto addWords = [&](uint32_t* at, __m128i words) {
            // Signed 16-bit differences widened to 32 bits by their sign.
            const __m128i sign = _mm_srai_epi16(words, 15);
            __m128i* lanes = reinterpret_cast<__m128i*>(at);
            _mm_storeu_si128(lanes, _mm_add_epi32(_mm_loadu_si128(lanes), _mm_unpacklo_epi16(words, sign)));
            _mm_storeu_si128(lanes + 1, _mm_add_epi32(_mm_loadu_si128(lanes + 1), _mm_unpackhi_epi16(words, sign)));
        };
        for (; i + 16 <= count; i += 16)
        {
            const __m128i in = bytesAt(entering, i), out = bytesAt(leaving, i);
            addWords(sums + i, _mm_sub_epi16(_mm_unpacklo_epi8(in, zero), _mm_unpacklo_epi8(out, zero)));
            addWords(sums + i + 8, _mm_sub_epi16(_mm_unpackhi_epi8(in, zero), _mm_unpackhi_epi8(out, zero)));
        }
#endif
        for (; i < count; ++i)
            sums[i] += (uint32_t) ((entering != nullptr ? entering[i] : 0) - (leaving != nullptr ? leaving[i] : 0));
    }

    // The column sums of the leading blocks of rows, for windows much taller than the bands
    // that slide them: entry k holds, for every byte of a row, the sum of rows [0, k · blockRows).
    // A band's first window is then the difference of two entries and the rows at its ends,
    // where it would otherwise sum its 2r rows (twice the band's own work at r = 560).
    class RowBlockSums
    {
    public:
        static constexpr int blockRows = 32;

        // Over the rowBytes bytes of each row from firstByte on.
        RowBlockSums(const Plane& whole, int h, size_t firstByte, size_t rowBytes_)
            : source { whole.data + firstByte, whole.stride }, offset(firstByte), rowBytes(rowBytes_),
              blocks(h / blockRows), sums(new uint32_t[(size_t) (blocks + 1) * rowBytes_])
        {
            // Each task clears its own entry: on one thread, clearing megabytes of fresh pages
            // took longer than all the sums.
            sx::forEachIndex(blocks + 1, [&](int k) {
                uint32_t* block = entry(k);
                std::fill(block, block + rowBytes, 0u);
                if (k == 0)
                    return;
                for (int y = (k - 1) * blockRows; y < k * blockRows; ++y)
                    moveColumnSums(block, source.row(y), nullptr, rowBytes);
            });
            // Each block's sums become the running sums down to it, a stretch of bytes a task.
            constexpr size_t stretch = 4096;
            sx::forEachIndex((int) ((rowBytes + stretch - 1) / stretch), [&](int part) {
                const size_t first = (size_t) part * stretch, end = std::min(first + stretch, rowBytes);
                for (int k = 2; k <= blocks; ++k)
                    for (size_t i = first; i < end; ++i)
                        entry(k)[i] += entry(k - 1)[i];
            });
        }

        // Sets sums[0 … count) to the sums of rows [firstRow, lastRow] over the count bytes
        // from firstByte on (inside the bytes summed).
        void seed(uint32_t* into, size_t firstByte, size_t count, int firstRow, int lastRow) const noexcept
        {
            firstByte -= offset;
            const int firstBlock = (firstRow + blockRows - 1) / blockRows, endBlock = (lastRow + 1) / blockRows;
            if (firstBlock >= endBlock)
                return addRows(into, firstByte, count, firstRow, lastRow + 1);
            const uint32_t* high = entry(endBlock) + firstByte;
            const uint32_t* low = entry(firstBlock) + firstByte;
            for (size_t i = 0; i < count; ++i)
                into[i] = high[i] - low[i];
            addRows(into, firstByte, count, firstRow, firstBlock * blockRows);
            addRows(into, firstByte, count, endBlock * blockRows, lastRow + 1);
        }

    private:
        uint32_t* entry(int k) noexcept { return sums.get() + (size_t) k * rowBytes; }
        const uint32_t* entry(int k) const noexcept { return sums.get() + (size_t) k * rowBytes; }

        void addRows(uint32_t* into, size_t firstByte, size_t count, int first, int end) const noexcept
        {
            for (int y = first; y < end; ++y)
                moveColumnSums(into, source.row(y) + firstByte, nullptr, count);
        }

        Plane source;
        size_t offset, rowBytes;
        int blocks;
        std::unique_ptr<uint32_t[]> sums;
    };

#if defined(__SSE2__)
    // A window's sum of one channel in a signed 32-bit lane: true while the largest window
    // (clipped to the image) times 255 stays below 2^31.
    inline bool windowSumsFit(int w, int h, int r) noexcept
    {
        const int64_t across = std::min<int64_t>(2 * (int64_t) r + 1, w), down = std::min<int64_t>(2 * (int64_t) r + 1, h);
        return across * down * 255 < ((int64_t) 1 << 31);
    }

    // One output row of the four-channel blur from the column sums: the four channels' window
    // sums side by side in one register, each average the sum times the count's reciprocal,
    // nudged up by 2^-30 and truncated. The average s / c is at most 255, so the product is
    // within 2^-43 of it: the nudge lifts a whole quotient clear of the one below, and a count
    // under 2^29 leaves every other quotient at least 1 / c > 2^-29 short of the next whole
    // number. So the truncation is the exact integer quotient.
    void averageRowOfFour(const uint32_t* columnSums, int firstColumn, int w, int r, int rowsInside, int left, int right,
                          uint8_t* target)
    {
        const auto column = [&](int x) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(columnSums + (size_t) (x - firstColumn) * 4));
        };
        __m128i sums = _mm_setzero_si128();
        for (int x = std::max(left - r, 0); x <= std::min(left + r - 1, w - 1); ++x)
            sums = _mm_add_epi32(sums, column(x));

        int lastCount = 0;
        __m128d reciprocal = _mm_set1_pd(1.0);
        const __m128d nudge = _mm_set1_pd(0x1p-30);
        for (int x = left; x <= right; ++x, target += 4)
        {
            if (x + r < w)
                sums = _mm_add_epi32(sums, column(x + r));
            if (x > left && x - r - 1 >= 0)
                sums = _mm_sub_epi32(sums, column(x - r - 1));
            const int pixels = rowsInside * countInside(x, r, w);
            if (pixels != lastCount)
            {
                lastCount = pixels;
                reciprocal = _mm_set1_pd(1.0 / (double) pixels);
            }
            const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(sums), reciprocal), nudge);
            const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(sums, 0xEE)), reciprocal), nudge);
            const __m128i quotients = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(quotients, quotients), quotients);
            const int packedBytes = _mm_cvtsi128_si32(bytes);
            std::memcpy(target, &packedBytes, 4);
        }
    }

    // One output row of the one-channel blur from the column sums: each window's sum is the
    // difference of two running sums along the row, and where whole windows fit (one count)
    // four averages are made at once, as averageRowOfFour makes them; the rest one by one.
    void averageRowOfOne(const uint32_t* columnSums, int firstColumn, int lastColumn, int w, int r, int rowsInside,
                         int left, int right, uint8_t* target, std::vector<uint32_t>& running)
    {
        const int columns = lastColumn - firstColumn + 1;
        running.resize((size_t) columns + 1);
        uint32_t total = 0;
        running[0] = 0;
        for (int i = 0; i < columns; ++i)
            running[(size_t) i + 1] = total += columnSums[i];
        // Differences of the running sums stay exact even where those wrap.
        const auto at = [&](int column) { return running.data() + (column - firstColumn); };
        const auto averageAt = [&](int x) {
            const uint32_t sum = *at(std::min(x + r, w - 1) + 1) - *at(std::max(x - r, 0));
            const int64_t count = (int64_t) rowsInside * countInside(x, r, w);
            target[x - left] = (uint8_t) exactQuotient(sum, count, 1.0 / (double) count);
        };
        const int firstWhole = std::max(left, r), lastWhole = std::min(right, w - 1 - r);
        int x = left;
        for (; x <= right && x < firstWhole; ++x)
            averageAt(x);
        const __m128d reciprocal = _mm_set1_pd(1.0 / ((double) rowsInside * (double) (2 * r + 1)));
        const __m128d nudge = _mm_set1_pd(0x1p-30);
        for (; x + 3 <= lastWhole; x += 4)
        {
            const __m128i sums = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at(x + r + 1))),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(at(x - r))));
            const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(sums), reciprocal), nudge);
            const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(sums, 0xEE)), reciprocal), nudge);
            const __m128i quotients = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
            const int packedBytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(quotients, quotients), quotients));
            std::memcpy(target + (x - left), &packedBytes, 4);
        }
        for (; x <= right; ++x)
            averageAt(x);
    }
#endif

    // Moving-average blur over the square window of half-size r, clipped to the w × h
    // extent, written only for the pixels of `out`. Column sums follow the vertical window
    // from row to row; a running sum of them follows the horizontal window along a row. The
    // sums are exact integers, so the average is the exact quotient truncated.
    template <int Channels>
    void boxBlurPlane(const Plane& source, const TargetPlane& destination, int w, int h, int r, const PixelSpan& out,
                      const RowBlockSums* rowBlocks = nullptr)
    {
        const int firstColumn = std::max(out.left - r, 0);
        const int lastColumn = std::min(out.right + r, w - 1);
        std::vector<uint32_t> columnSums((size_t) (lastColumn - firstColumn + 1) * Channels, 0);

        std::vector<uint32_t> running; // the one-channel rows' running sums

        const auto rowBytes = [&](int y) { return source.row(y) + (size_t) firstColumn * Channels; };
        const int firstRow = std::max(out.top - r, 0), lastRow = std::min(out.top + r - 1, h - 1);
        if (rowBlocks != nullptr)
            rowBlocks->seed(columnSums.data(), (size_t) firstColumn * Channels, columnSums.size(), firstRow, lastRow);
        else
            for (int y = firstRow; y <= lastRow; ++y)
                moveColumnSums(columnSums.data(), rowBytes(y), nullptr, columnSums.size());

        for (int y = out.top; y <= out.bottom; ++y)
        {
            const uint8_t* entering = y + r < h ? rowBytes(y + r) : nullptr;
            const uint8_t* leaving = y > out.top && y - r - 1 >= 0 ? rowBytes(y - r - 1) : nullptr;
            if (entering != nullptr || leaving != nullptr)
                moveColumnSums(columnSums.data(), entering, leaving, columnSums.size());

            const int rowsInside = countInside(y, r, h);
#if defined(__SSE2__)
            if constexpr (Channels == 4)
                if (windowSumsFit(w, h, r))
                {
                    averageRowOfFour(columnSums.data(), firstColumn, w, r, rowsInside, out.left, out.right,
                                     destination.row(y) + (size_t) out.left * 4);
                    continue;
                }
            if constexpr (Channels == 1)
                if (windowSumsFit(w, h, r))
                {
                    averageRowOfOne(columnSums.data(), firstColumn, lastColumn, w, r, rowsInside, out.left, out.right,
                                    destination.row(y) + out.left, running);
                    continue;
                }
#endif
            // Integer sums: adding and taking away a column is exact and cheaper than in doubles.
            std::array<int64_t, (size_t) Channels> sums {};
            const auto addColumn = [&](int x) {
                const uint32_t* column = columnSums.data() + (size_t) (x - firstColumn) * Channels;
                for (int c = 0; c < Channels; ++c)
                    sums[(size_t) c] += column[c];
            };
            const auto removeColumn = [&](int x) {
                const uint32_t* column = columnSums.data() + (size_t) (x - firstColumn) * Channels;
                for (int c = 0; c < Channels; ++c)
                    sums[(size_t) c] -= column[c];
            };
            for (int x = std::max(out.left - r, 0); x <= std::min(out.left + r - 1, w - 1); ++x)
                addColumn(x);

            uint8_t* target = destination.row(y) + (size_t) out.left * Channels;
            // The window's pixel count changes only near the edges: one division per change.
            int64_t lastCount = 0;
            double reciprocal = 0.0;
            for (int x = out.left; x <= out.right; ++x)
            {
                if (x + r < w)
                    addColumn(x + r);
                if (x > out.left && x - r - 1 >= 0)
                    removeColumn(x - r - 1);
                const int64_t count = (int64_t) rowsInside * countInside(x, r, w);
                if (count != lastCount)
                {
                    lastCount = count;
                    reciprocal = 1.0 / (double) count;
                }
                for (int c = 0; c < Channels; ++c)
                    *target++ = (uint8_t) exactQuotient(sums[(size_t) c], count, reciprocal);
            }
        }
    }

#if defined(__SSE2__)
    // The 3 × 3 window (half-size 1), which every fractional radius below 1 mixes towards (twice
    // in each cartoon colour change): column sums of the window's rows in 16-bit lanes, three
    // side by side, each quotient by a multiply. For the counts 3, 6 and 9 (one, two or three
    // rows) and every sum up to 9 · 255, (sum · ceil(2^16 / count)) >> 16 is the truncated
    // quotient. The first and last columns' narrower windows take the summing kernel.
    inline uint16_t quotientMultiplier(int count) noexcept { return (uint16_t) ((65536 + count - 1) / count); }

    template <int Channels>
    void boxBlurThreeByThree(const Plane& source, const TargetPlane& destination, int w, int h, const PixelSpan& out)
    {
        const int first = std::max(out.left, 1), last = std::min(out.right, w - 2); // whole windows
        if (first > last)
            return boxBlurPlane<Channels>(source, destination, w, h, 1, out);
        if (out.left < first)
            boxBlurPlane<Channels>(source, destination, w, h, 1, { out.left, out.top, first - 1, out.bottom });
        if (out.right > last)
            boxBlurPlane<Channels>(source, destination, w, h, 1, { last + 1, out.top, out.right, out.bottom });

        // Columns first − 1 … last + 1 are summed; output byte j reads sums j, j + C and j + 2C.
        const size_t firstByte = (size_t) (first - 1) * Channels;
        const int bytes = (last - first + 3) * Channels, outBytes = (last - first + 1) * Channels;
        std::vector<uint16_t> sums((size_t) bytes);
        const __m128i zero = _mm_setzero_si128();
        for (int y = out.top; y <= out.bottom; ++y)
        {
            const int top = std::max(y - 1, 0), rows = std::min(y + 1, h - 1) - top + 1;
            const uint8_t* row[3] = {};
            for (int k = 0; k < rows; ++k)
                row[k] = source.row(top + k) + firstByte;
            int i = 0;
            for (; i + 16 <= bytes; i += 16)
            {
                __m128i low = zero, high = zero;
                for (int k = 0; k < rows; ++k)
                {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[k] + i));
                    low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
                    high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data() + i), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data() + i + 8), high);
            }
            for (; i < bytes; ++i)
            {
                int sum = 0;
                for (int k = 0; k < rows; ++k)
                    sum += row[k][i];
                sums[(size_t) i] = (uint16_t) sum;
            }

            const uint16_t multiplier = quotientMultiplier(rows * 3);
            const __m128i lanes = _mm_set1_epi16((short) multiplier);
            uint8_t* target = destination.row(y) + (size_t) first * Channels;
            const uint16_t* at = sums.data();
            int j = 0;
            for (; j + 8 <= outBytes; j += 8)
            {
                const __m128i window = _mm_add_epi16(
                    _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + j)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + j + Channels))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + j + 2 * Channels)));
                const __m128i quotient = _mm_mulhi_epu16(window, lanes);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(target + j), _mm_packus_epi16(quotient, quotient));
            }
            for (; j < outBytes; ++j)
                target[j] = (uint8_t) (((uint32_t) (at[j] + at[j + Channels] + at[j + 2 * Channels]) * multiplier) >> 16);
        }
    }
#endif

    // One block of the blur: the 3 × 3 window has its own kernel.
    template <int Channels>
    void boxBlurBlock(const Plane& source, const TargetPlane& destination, int w, int h, int r, const PixelSpan& out,
                      const RowBlockSums* rowBlocks)
    {
#if defined(__SSE2__)
        if (r == 1)
            return boxBlurThreeByThree<Channels>(source, destination, w, h, out);
#endif
        boxBlurPlane<Channels>(source, destination, w, h, r, out, rowBlocks);
    }

    // Window half-size of a radius: int(radius + 0.5), 0 (a copy) below 1. Beyond the image's
    // larger side every window covers the whole extent, so the radius is capped there.
    int windowHalfSize(float radius, int w, int h) noexcept
    {
        if (!(radius >= 1.0f))
            return 0;
        return (int) std::min(radius + 0.5f, (float) std::max(w, h));
    }

    // The window of half-size 0 is the pixel itself: the span's bytes copied, row by row.
    // Fractional radii below 1 take this on every call, so it is not left to the summing kernel.
    template <int Channels, typename Image>
    void copySpan(const Image& source, Image& destination, const PixelSpan& out)
    {
        const size_t offset = (size_t) out.left * Channels;
        sx::copyRowsInBands(destination.getLinePointer(out.top) + offset, (size_t) destination.width * Channels,
                            source.getLinePointer(out.top) + offset, (size_t) source.width * Channels,
                            out.bottom - out.top + 1, (size_t) out.getWidth() * Channels, out.getWidth());
    }

    template <int Channels, typename Image>
    void boxBlurImage(const Image& source, Image& destination, float radius, const SxRectF* area)
    {
        const int w = std::min(source.width, destination.width);
        const int h = std::min(source.height, destination.height);
        const int r = windowHalfSize(radius, w, h);
        const PixelSpan out = unclippedRegionSpan(area, w, h);
        if (out.isEmpty() || (r == 0 && &source == &destination))
            return;

        if (r == 0)
            return copySpan<Channels>(source, destination, out);

        SxHeldImage<Image> copy;
        const Image& readable = readableSource(source, destination, copy);
        const Plane from { readable.getLinePointer(0), (size_t) readable.width * Channels };
        const TargetPlane to { destination.getLinePointer(0), (size_t) destination.width * Channels };
        // Each band first sums the 2r rows round its top. Alone, that keeps bands at least r high
        // (the sums then cost at most twice the band's own work), and a large radius left few
        // bands: six at r = 560 on 3000 rows, for 15 cores. Windows of eight blocks of rows or more take
        // the sums from the blocks' instead, and the bands stay short.
        const int rows = out.bottom - out.top + 1;
        std::unique_ptr<RowBlockSums> rowBlocks;
        if (r >= 8 * RowBlockSums::blockRows && rows > 2 * r)
        {
            const int firstColumn = std::max(out.left - r, 0), lastColumn = std::min(out.right + r, w - 1);
            rowBlocks = std::make_unique<RowBlockSums>(from, h, (size_t) firstColumn * Channels,
                                                       (size_t) (lastColumn - firstColumn + 1) * Channels);
        }
        const int leastRows = rowBlocks != nullptr ? 2 * RowBlockSums::blockRows : r;
        const int bandRows = std::max(sx::rowBandHeight(out.getWidth()), leastRows);
        const int bands = (rows + bandRows - 1) / bandRows;
        // A large radius leaves few bands for the cores: the columns are cut into blocks too.
        // Each block sums r columns either side of its own, so blocks stay at least 2r wide.
        // The sums are exact, so any cut gives the same bytes.
        const int blocks = std::clamp(out.getWidth() / std::max(2 * r, 1), 1, std::max(1, 32 / bands));
        if (blocks == 1)
        {
            sx::forEachRowBand(rows, bandRows, [&](int first, int end) {
                boxBlurBlock<Channels>(from, to, w, h, r, { out.left, out.top + first, out.right, out.top + end - 1 },
                                       rowBlocks.get());
            });
            return;
        }
        const int columns = out.getWidth();
        sx::forEachIndex(bands * blocks, [&](int index) {
            const int band = index / blocks, block = index % blocks;
            const int top = out.top + band * bandRows, bottom = std::min(top + bandRows, out.top + rows) - 1;
            const int left = out.left + (int) ((int64_t) columns * block / blocks);
            const int right = out.left + (int) ((int64_t) columns * (block + 1) / blocks) - 1;
            boxBlurBlock<Channels>(from, to, w, h, r, { left, top, right, bottom }, rowBlocks.get());
        });
    }
}

void boxBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    boxBlurImage<4>(source, destination, radius, nullptr);
}

void boxBlurAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius, const SxRectF* area)
{
    boxBlurImage<1>(source, destination, radius, area);
}
