#include "SxOilStrokePainting.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <utility>
#include <juce_core/juce_core.h>
#include "SxGeometry.h"
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxOilStrokes.h"
#include "SxSharedRandom.h"
#include "SxStroke.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"
#if ! defined(__SANITIZE_THREAD__)
#endif

namespace
{
// Strokes this short are specks of the tracing, not brush strokes.
constexpr int minPaintedPoints = 6;

constexpr int strokesPerRun = 128;

float resampleSpacing(float size) noexcept
{
    return 0.3f * std::max((1.0f - (16.0f - (size - 3.0f)) * 0.0625f) * 4.5f, 0.25f);
}

// The seeded value of stroke f: what seededRandomAt(f, seed) gives, from a private generator.
float strokeRandom(int f, int32_t seed)
{
    juce::Random random(positionSeed(f, seed));
    return random.nextFloat();
}

void paintStroke(SxImageRgbaBytes& canvas, int canvasTop, SxImageRgbaBytes& reservoir, const SxStroke& stroke,
                 SxOilBrush& brush, float factor, float curlRandom, float pickup, const SxOilTipTable& tips, bool wide)
{
    const Path& points = stroke.points;
    const double curl = (2.0 * curlRandom - 1.0) * 0.0775;
    const float strength = stroke.getOpacity() * factor * 0.6f;

    const PathPoint& p0 = points.getReference(0);
    const PathPoint& p1 = points.getReference(1);
    PathPoint previous(p0.x - (p1.x - p0.x), p0.y - (p1.y - p0.y));
    for (int i = 0; i < points.size(); ++i)
    {
        const PathPoint& p = points.getReference(i);
        const float angle = (float) ((double) std::atan2(p.x - previous.x, p.y - previous.y) + (i + 1) * curl);
        paintOilDab(canvas, reservoir, PathPoint(p.x, p.y - (float) canvasTop), brush, strength, angle, pickup, &tips, wide);
        previous = p;
    }
}

// The rows and columns a stroke's dabs can touch.
struct RowSpan
{
    float top = 0.0f, bottom = -1.0f;
    float left = 0.0f, right = -1.0f;
};

RowSpan rowSpanOf(const Path& points, float reach) noexcept
{
    RowSpan span { points.getReference(0).y, points.getReference(0).y, points.getReference(0).x,
                   points.getReference(0).x };
    for (const PathPoint& p : points)
    {
        span.top = std::min(span.top, p.y);
        span.bottom = std::max(span.bottom, p.y);
        span.left = std::min(span.left, p.x);
        span.right = std::max(span.right, p.x);
    }
    span.top -= reach;
    span.bottom += reach;
    span.left -= reach;
    span.right += reach;
    return span;
}

// Which half of a band a stroke's dabs stay in. The wide dab road stores back up to seven
// pixels past a dab row's end, so a stroke of the left half keeps that far from the middle.
enum class Half
{
    left,
    right,
    across
};

constexpr float wideRowTail = 8.0f;

Half halfOf(const RowSpan& span, float middle) noexcept
{
    if (span.right + wideRowTail < middle)
        return Half::left;
    return span.left >= middle ? Half::right : Half::across;
}

// Whether the stroke is painted and its dabs may touch rows [top, bottom).
bool reaches(const SxStroke& stroke, const RowSpan& span, int top, int bottom) noexcept
{
    return stroke.points.size() >= minPaintedPoints && span.bottom >= (float) top && span.top < (float) bottom;
}

// What painting the rows [top, bottom) costs, and where to part them: the dabs that may touch
// those rows, and the column with as many of them on its left as on its right, so that the
// band's two halves take about as long as each other wherever the strokes crowd.
struct BandWork
{
    int64_t dabs = 0;
    float middle = 0.0f;
};

BandWork bandWork(const std::vector<SxStroke>& strokes, const std::vector<RowSpan>& spans, int top, int bottom,
                  float reach, int width)
{
    std::vector<int> perColumn((size_t) width);
    BandWork work;
    for (size_t f = 0; f < strokes.size(); ++f)
    {
        if (! reaches(strokes[f], spans[f], top, bottom))
            continue;
        for (const PathPoint& p : strokes[f].points)
            if (p.y >= (float) top - reach && p.y < (float) bottom + reach)
            {
                ++work.dabs;
                ++perColumn[(size_t) std::clamp((int) p.x, 0, width - 1)];
            }
    }
    int64_t left = 0;
    int column = 0;
    while (column < width && 2 * left < work.dabs)
        left += perColumn[(size_t) column++];
    work.middle = (float) column;
    return work;
}

// The band numbers, those with the most dabs first (ties in band order).
std::vector<int> bandsLongestFirst(const std::vector<BandWork>& work)
{
    std::vector<int> order(work.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return work[(size_t) a].dabs > work[(size_t) b].dabs; });
    return order;
}

// Paints a band's strokes in list order. Strokes in opposite halves touch no pixel in common,
// so those between two strokes across the middle paint the two halves side by side (each half
// with a reservoir of its own); a stroke across the middle paints after all before it and
// before all after it. The pixels are those of painting the list one stroke after another.
template <typename PaintStroke>
void paintBandInHalves(const std::vector<SxStroke>& strokes, const std::vector<RowSpan>& spans, float middle, int top,
                       int bottom, int reservoirSize, const PaintStroke& paint)
{
    SxImageRgbaBytes leftReservoir(reservoirSize, reservoirSize), rightReservoir(reservoirSize, reservoirSize);
    std::vector<size_t> pending[2];
    const auto paintHalf = [&](int half) {
        for (size_t f : pending[half])
            paint(strokes[f], f, half == 0 ? leftReservoir : rightReservoir);
        pending[half].clear();
    };
    const auto paintPending = [&] {
        if (pending[0].empty() || pending[1].empty())
        {
            paintHalf(0);
            paintHalf(1);
            return;
        }
        // The waiting half takes no other band meanwhile: this band's pixels come first.
        sx::runIsolated([&] { sx::forEachIndex(2, paintHalf); });
    };
    for (size_t f = 0; f < strokes.size(); ++f)
    {
        if (! reaches(strokes[f], spans[f], top, bottom))
            continue;
        const Half half = halfOf(spans[f], middle);
        if (half == Half::across)
        {
            paintPending();
            paint(strokes[f], f, leftReservoir);
        }
        else
            pending[half == Half::left ? 0 : 1].push_back(f);
    }
    paintPending();
}

// Whether every byte of the row is zero: the bytes are or-ed together eight at a time, with no
// early exit inside the row, so the loop runs in vector lanes at the speed of memory.
bool isZeroRow(const uint8_t* row, size_t bytes) noexcept
{
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, row + i, 8);
        any |= word;
    }
    for (; i < bytes; ++i)
        any |= row[i];
    return any == 0;
}

// Whether every byte of the canvas is zero (a fresh, transparent canvas).
bool isBlank(const SxImageRgbaBytes& canvas)
{
    std::atomic<bool> blank { true };
    sx::forEachRowBandOf(canvas.height, canvas.width, [&](int first, int end) {
        const size_t rowBytes = (size_t) canvas.width * 4;
        for (int y = first; y < end && blank.load(std::memory_order_relaxed); ++y)
            if (! isZeroRow(canvas.getLinePointer(y), rowBytes))
                blank.store(false, std::memory_order_relaxed);
    });
    return blank.load();
}
} // namespace

void paintOilStrokes(SxImageRgbaBytes& canvas, std::vector<SxStroke>& strokes, SxOilBrush& brush, float factor,
                     int32_t seed, bool resample, float pickup, const std::function<void(int, int)>& rowsPainted)
{
    if (canvas.isEmpty())
        return;

    const SxOilTipTable tips(brush);
    const bool wide = sx::wideLanesTaken();
    // The strokes are shared out in runs: one task a stroke cost more than most strokes, and
    // each run's blocks come and go in one thread's pool.
    const auto forEachStroke = [&](const std::function<void(int)>& body) {
        sx::forEachRowBand((int) strokes.size(), strokesPerRun, [&](int first, int end) {
            for (int f = first; f < end; ++f)
                body(f);
        });
    };
    if (resample)
        forEachStroke([&](int f) {
            SxStroke& stroke = strokes[(size_t) f];
            stroke.points = resampledForOilBrush(stroke.points, brush.size);
        });

    const int n = std::max((int) (brush.size + 1.0f), 1);
    const float reach = (float) n;
    std::vector<RowSpan> spans(strokes.size());
    std::vector<float> curls(strokes.size());
    forEachStroke([&](int f) {
        curls[(size_t) f] = strokeRandom(f, seed);
        if (strokes[(size_t) f].points.size() >= minPaintedPoints)
            spans[(size_t) f] = rowSpanOf(strokes[(size_t) f].points, reach);
    });

    // Dabs depend on the paint earlier dabs left, so the order holds inside each band of rows:
    // a band paints, in list order, every stroke that reaches it or the margin round it, onto a
    // copy of those rows, and keeps its own rows. The margin gives strokes that cross into the
    // band the paint they picked up just outside it. The bands depend on the picture and the
    // brush only, so any number of threads paints the same picture.
    // Bands read their margins from the canvas as it was, while others write their rows back:
    // from a copy of it, or from nothing when it was blank (a band's part starts blank).
    const int margin = n + 4;
    const int bandRows = std::max(3 * margin, 64);
    SxHeldImage<SxImageRgbaBytes> before;
    if (! isBlank(canvas))
        before.reset(canvas.clone());
    // Where the strokes crowd a band takes several times as long as another: the bands with the
    // most dabs start first, so that no long band starts late and finishes alone. Each task
    // paints the next band of that order, whichever task it is; a band's pixels do not depend on it.
    const int bandCount = (canvas.height + bandRows - 1) / bandRows;
    const auto partRows = [&](int band) {
        return std::make_pair(std::max(band * bandRows - margin, 0),
                              std::min(std::min((band + 1) * bandRows, canvas.height) + margin, canvas.height));
    };
    std::vector<BandWork> work((size_t) bandCount);
    sx::forEachIndex(bandCount, [&](int band) {
        const auto [top, bottom] = partRows(band);
        work[(size_t) band] = bandWork(strokes, spans, top, bottom, reach, canvas.width);
    });
    const std::vector<int> order = bandsLongestFirst(work);
    std::atomic<int> nextBand { 0 };
    sx::forEachIndex(bandCount, [&](int) {
        const int band = order[(size_t) nextBand.fetch_add(1)];
        const int first = band * bandRows, end = std::min(first + bandRows, canvas.height);
        const auto [top, bottom] = partRows(band);
        SxImageRgbaBytes part(canvas.width, bottom - top);
        if (before != nullptr)
            for (int y = top; y < bottom; ++y)
                std::copy_n(before->getLinePointer(y), (size_t) canvas.width * 4, part.getLinePointer(y - top));
        else
            // The dabs read the part before they write it: its fresh pages are written first, or
            // each would be mapped for reading and then copied (and every core's mapping flushed).
            std::memset(part.data, 0, part.getNumBytes());
        paintBandInHalves(strokes, spans, work[(size_t) band].middle, top, bottom, n,
                          [&](const SxStroke& stroke, size_t f, SxImageRgbaBytes& reservoir) {
                              reservoir.fill(stroke.getColor());
                              paintStroke(part, top, reservoir, stroke, brush, factor, curls[f], pickup, tips, wide);
                          });
        for (int y = first; y < end; ++y)
            std::copy_n(part.getLinePointer(y - top), (size_t) canvas.width * 4, canvas.getLinePointer(y));
        if (rowsPainted)
            rowsPainted(first, end);
    });
}

Path resampledForOilBrush(Path& points, float brushSize)
{
    return points.isEmpty() ? Path() : resamplePath(points, resampleSpacing(brushSize));
}
