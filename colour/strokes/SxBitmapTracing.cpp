#include "SxBitmapTracing.h"
#include <potracelib.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxLargePages.h"
#include "SxRowBands.h"

namespace
{
    constexpr int wordBits = (int) sizeof(potrace_word) * CHAR_BIT;
    constexpr int defaultThresholdLow = -1;
    constexpr uint8_t defaultThreshold = 76;

    struct PixelTest
    {
        int low, high;

        // The bytes that pass, first … last (none when first > last).
        int first() const noexcept { return low == defaultThresholdLow ? defaultThreshold : std::max(low, 0); }
        int last() const noexcept { return low == defaultThresholdLow ? 255 : std::min(high, 255); }

        bool operator()(uint8_t v) const noexcept { return first() <= v && v <= last(); }
    };

    // The word's bits in the opposite order.
    uint64_t reversedBits(uint64_t v) noexcept
    {
        v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
        v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
        v = ((v >> 4) & 0x0f0f0f0f0f0f0f0full) | ((v & 0x0f0f0f0f0f0f0f0full) << 4);
        return __builtin_bswap64(v);
    }

    // Sets the bits of the row's pixels [0, end) that pass, a word of 64 at a time by byte
    // compares where a whole word's pixels lie in the row; returns where it stopped.
    int setWholeWords(const uint8_t* row, int end, const PixelTest& isSet, potrace_word* out) noexcept
    {
        int x = 0;
#if defined(__SSE2__)
        if constexpr (wordBits == 64)
        {
            const int first = isSet.first(), last = isSet.last();
            if (first > last)
                return end;
            // v − first, as a byte, is at most last − first exactly for the bytes that pass.
            const __m128i base = _mm_set1_epi8((char) first), span = _mm_set1_epi8((char) (last - first));
            for (; x + 64 <= end; x += 64)
            {
                uint64_t bits = 0;
                for (int k = 0; k < 4; ++k)
                {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 16 * k));
                    const __m128i d = _mm_sub_epi8(v, base);
                    const __m128i passes = _mm_cmpeq_epi8(_mm_min_epu8(d, span), d);
                    bits |= (uint64_t) (uint16_t) _mm_movemask_epi8(passes) << (16 * k);
                }
                // The compares give the leftmost pixel in the lowest bit.
                out[x / wordBits] = (potrace_word) reversedBits(bits);
            }
        }
#endif
        return x;
    }

    // The tracer's one-bit bitmap of the mask, row for row (no flip), leftmost pixel in the
    // most significant bit of each row's first word.
    class TraceBitmap
    {
    public:
        // Throws std::bad_alloc when the words cannot be had.
        TraceBitmap(const SxImageAlphaByte& mask, PixelTest isSet, bool keepBorderClear)
            : wordsPerRow((mask.width + wordBits - 1) / wordBits),
              words((size_t) wordsPerRow * (size_t) mask.height, potrace_word(0))
        {
            bitmap.w = mask.width;
            bitmap.h = mask.height;
            bitmap.dy = wordsPerRow;
            bitmap.map = words.data();

            const int inset = keepBorderClear ? 1 : 0;
            for (int y = inset; y < mask.height - inset; ++y)
            {
                const uint8_t* row = mask.getLinePointer(y);
                potrace_word* out = words.data() + (size_t) y * (size_t) wordsPerRow;
                const int end = mask.width - inset;
                int x = std::max(setWholeWords(row, end, isSet, out), inset);
                for (; x < end; ++x)
                    if (isSet(row[x]))
                        out[x / wordBits] |= potrace_word(1) << (wordBits - 1 - x % wordBits);
                if (inset > 0 && end > 0)
                    out[0] &= ~(potrace_word(1) << (wordBits - 1)); // the border column stays clear
            }
        }

        const potrace_bitmap_t& get() const noexcept { return bitmap; }

        void release() noexcept
        {
            std::vector<potrace_word>().swap(words);
            bitmap.map = nullptr;
        }

    private:
        int wordsPerRow;
        std::vector<potrace_word> words;
        potrace_bitmap_t bitmap {};
    };

    struct ParamsDeleter
    {
        void operator()(potrace_param_t* p) const noexcept { potrace_param_free(p); }
    };
    struct StateDeleter
    {
        void operator()(potrace_state_t* s) const noexcept { potrace_state_free(s); }
    };

    void reportError(const char* format)
    {
        std::fprintf(stderr, format, std::strerror(errno));
    }

    using PathConverter = SxBezierCurve (*)(const potrace_curve_t& curve, bool positive);

    // potrace makes each path's points and curve in blocks of their own: the darkest tone bands
    // of a busy 1500 × 1125 photo grow their threads' heaps to nearly 40 MB. The heap is grown
    // first, far enough for those: each step past the reserve waits for the address space's lock
    // while the other bands and pictures fault their pages in, and at half this reserve those
    // bands took a third longer.
    constexpr size_t traceBytesPerPixel = 32;
    constexpr size_t pathsPerTask = 256;

    // Builds the bitmap, traces it and appends every path converted, in list order, behind the
    // curves; nothing when the trace fails. The paths are converted side by side.
    TraceStatus traceCurves(const SxImageAlphaByte& mask, PixelTest isSet, bool keepBorderClear, int turdSize,
                            double alphaMax, PathConverter convert, std::vector<SxBezierCurve>& curves)
    {
        if (mask.isEmpty() || mask.width <= 0 || mask.height <= 0)
            return TraceStatus::traced;

        std::unique_ptr<TraceBitmap> bitmap;
        try
        {
            bitmap = std::make_unique<TraceBitmap>(mask, isSet, keepBorderClear);
        }
        catch (const std::bad_alloc&)
        {
            return TraceStatus::bitmapUnavailable;
        }
        catch (const std::length_error&)
        {
            return TraceStatus::bitmapUnavailable;
        }

        const std::unique_ptr<potrace_param_t, ParamsDeleter> params(potrace_param_default());
        if (!params)
        {
            reportError("Error allocating parameters: %s\n");
            return TraceStatus::parametersUnavailable;
        }
        params->turdsize = turdSize;
        params->alphamax = alphaMax;

        reserveThreadHeap((size_t) mask.width * (size_t) mask.height * traceBytesPerPixel);
        const std::unique_ptr<potrace_state_t, StateDeleter> state(potrace_trace(params.get(), &bitmap->get()));
        if (!state || state->status != POTRACE_STATUS_OK)
        {
            reportError("Error tracing bitmap: %s\n");
            return TraceStatus::tracingFailed;
        }

        // The paths no longer need the bitmap; on large masks this halves the peak.
        bitmap.reset();
        std::vector<const potrace_path_t*> paths;
        for (const potrace_path_t* path = state->plist; path != nullptr; path = path->next)
            paths.push_back(path);
        const size_t first = curves.size();
        curves.resize(first + paths.size());
        sx::forEachIndex((int) ((paths.size() + pathsPerTask - 1) / pathsPerTask), [&](int task) {
            const size_t begin = (size_t) task * pathsPerTask, end = std::min(begin + pathsPerTask, paths.size());
            for (size_t i = begin; i < end; ++i)
                curves[first + i] = convert(paths[i]->curve, paths[i]->sign == '+');
        });
        return TraceStatus::traced;
    }

    PathPoint toPoint(const potrace_dpoint_t& p) noexcept { return PathPoint((float) p.x, (float) p.y); }

    SxBezierCurve throughControlPoints(const potrace_curve_t& curve, bool positive)
    {
        SxBezierCurve result;
        result.closed = false; // the last anchor already lies on the start point
        result.positivePath = positive;
        if (curve.n <= 0)
            return result;

        result.anchors.reserve((size_t) curve.n * 2 + 1);
        result.anchors.emplace_back(toPoint(curve.c[curve.n - 1][2]));
        for (int i = 0; i < curve.n; ++i)
        {
            const potrace_dpoint_t* c = curve.c[i];
            if (curve.tag[i] == POTRACE_CURVETO)
            {
                result.anchors.emplace_back(toPoint(c[1]), toPoint(c[0]), toPoint(c[2]));
            }
            else if (curve.tag[i] == POTRACE_CORNER)
            {
                // Two straight pieces: into the vertex, then on to the segment's end.
                result.anchors.emplace_back(toPoint(c[1]));
                result.anchors.emplace_back(toPoint(c[2]));
            }
        }
        return result;
    }

    // Anchors on the segment end points: anchor i is segment i's end with its incoming
    // control point, and the next segment's outgoing control point.
    SxBezierCurve onEndPoints(const potrace_curve_t& curve, bool positive)
    {
        std::vector<PathPoint> points;
        points.reserve((size_t) std::max(curve.n, 0) * 3);
        for (int i = 0; i < curve.n; ++i)
        {
            const potrace_dpoint_t* c = curve.c[i];
            if (curve.tag[i] == POTRACE_CURVETO)
                points.insert(points.end(), { toPoint(c[0]), toPoint(c[2]), toPoint(c[1]) });
            else if (curve.tag[i] == POTRACE_CORNER)
                points.insert(points.end(), { toPoint(c[2]), toPoint(c[2]), toPoint(c[1]) });
        }

        SxBezierCurve result;
        result.closed = true;
        result.positivePath = positive;
        const size_t count = points.size();
        result.anchors.reserve(count / 3);
        for (size_t i = 0; i + 2 < count; i += 3)
            result.anchors.emplace_back(points[i + 1], points[i + 2], points[(i + 3) % count]);
        return result;
    }

    // Each inner anchor moves towards the midpoint of its neighbours, the previous one
    // already moved.
    void averageAnchors(SxBezierCurve& curve, float s)
    {
        auto& a = curve.anchors;
        for (size_t i = 1; i + 1 < a.size(); ++i)
        {
            PathPoint& p = a[i].mAnchor;
            p.x = (1.0f - s) * p.x + s * 0.5f * (a[i - 1].mAnchor.x + a[i + 1].mAnchor.x);
            p.y = (1.0f - s) * p.y + s * 0.5f * (a[i - 1].mAnchor.y + a[i + 1].mAnchor.y);
        }
    }
}

TraceStatus traceMaskToBezierCurves(std::vector<SxBezierCurve>& curves, const SxImageAlphaByte& mask, int turdSize, int low,
                                    int high, float alphaMax)
{
    return traceCurves(mask, { low, high }, false, turdSize, alphaMax, throughControlPoints, curves);
}

TraceStatus traceMaskToClosedCurves(std::vector<SxBezierCurve>& curves, const SxImageAlphaByte& mask, int turdSize, int low,
                                    int high)
{
    return traceCurves(mask, { low, high }, false, turdSize, 1.0, onEndPoints, curves);
}

TraceStatus smoothOutlinesInto(const SxImageAlphaByte& mask, SxImageAlphaByte& destination, int turdSize, int low, int high,
                               float smoothing)
{
    const bool rangeTest = low != defaultThresholdLow;
    // Filling waits for a complete trace, so a failure leaves the destination untouched.
    std::vector<SxBezierCurve> outlines;
    const TraceStatus status = traceCurves(mask, { low, high }, rangeTest, turdSize, 1.0, onEndPoints, outlines);

    for (SxBezierCurve& outline : outlines)
    {
        averageAnchors(outline, smoothing);
        outline.smoothHandles(smoothing);
        outline.smoothHandles(smoothing);
        Path polygon;
        outline.samplePoints(polygon, 100.0f);
        fillPathIntoMask(polygon, destination, outline.positivePath ? 255 : 0);
    }
    return status;
}
