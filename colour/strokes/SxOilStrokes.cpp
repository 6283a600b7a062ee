#include "SxOilStrokes.h"
#include <algorithm>
#include <cmath>
#include <mutex>
#include <juce_core/juce_core.h>
#include "SxBezierCurve.h"
#include "SxBitmapTracing.h"
#include "SxDabPainting.h"
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxStroke.h"

namespace
{
// Tracing settings of the oil strokes: specks under 5 pixels dropped, corners kept sharp.
constexpr int traceTurdSize = 5;
constexpr float traceAlphaMax = 1.0f;
constexpr float pieceMaxLength = 20.0f;
constexpr float stepsPerPiece = 5.0f;

PackedColor pixelUnderMiddle(const SxImageRgbaBytes& image, const Path& points)
{
    const PathPoint& middle = points.getReference(points.size() / 2);
    const int x = std::clamp((int) middle.x, 0, image.width - 1);
    const int y = std::clamp((int) middle.y, 0, image.height - 1);
    return image.getPixel(x, y);
}

std::vector<SxOilTipTable::RowSpan> nonZeroSpans(const SxImageAlphaByte& tip)
{
    std::vector<SxOilTipTable::RowSpan> spans((size_t) tip.height);
    for (int y = 0; y < tip.height; ++y)
    {
        const uint8_t* row = tip.getLinePointer(y);
        int first = 0, end = tip.width;
        while (first < end && row[first] == 0)
            ++first;
        while (end > first && row[end - 1] == 0)
            --end;
        spans[(size_t) y] = { (int16_t) first, (int16_t) end };
    }
    return spans;
}

OilBlendTables makeTables()
{
    OilBlendTables t {};
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
        {
            const size_t k = (size_t) (i * 256 + j);
            t.mul[k] = (uint8_t) std::clamp((int) std::round((float) j / 255.0f * (float) i), 0, 255);
            t.div[k] = j == 0 ? 0 : (uint8_t) std::clamp((int) std::lround((double) i / j * 255.0), 0, 255);
            t.over[k] = (uint8_t) (int) ((float) ((255 - i) * j) / 255.0f + (float) i);
        }
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int coverage = 0; coverage < 256; ++coverage)
        {
            const int na = t.over[(size_t) (alpha * 256 + coverage)];
            const int ws = t.div[(size_t) (coverage * 256 + na)];
            const int wdAlt = t.div[(size_t) (std::max(na - coverage, 0) * 256 + na)];
            const int wd = ws + wdAlt <= 256 ? 255 - ws : wdAlt;
            t.weights[(size_t) (alpha * 256 + coverage)] = (uint32_t) na | (uint32_t) ws << 8 | (uint32_t) wd << 16;
        }
    return t;
}

// round(v · w / 255) in each 16-bit lane (v up to 255): what the product table holds, for the
// three colour channels at once and without a load.
inline uint64_t scaledLanes(uint64_t lanes, uint64_t w) noexcept
{
    constexpr uint64_t low = 0x00ff00ff00ffull, half = 0x008000800080ull;
    const uint64_t v = lanes * w + half;
    return ((v + ((v >> 8) & low)) >> 8) & low;
}

inline uint64_t colourLanes(const uint8_t* p) noexcept
{
    return (uint64_t) p[1] | (uint64_t) p[2] << 16 | (uint64_t) p[3] << 32;
}

// d = s · ws + d · wd as the product table gives it, colour channels only (each wraps as a byte).
inline void mixColour(const uint8_t* s, uint8_t* d, int ws, int wd) noexcept
{
    const uint64_t mixed = scaledLanes(colourLanes(s), (uint64_t) ws) + scaledLanes(colourLanes(d), (uint64_t) wd);
    d[1] = (uint8_t) mixed;
    d[2] = (uint8_t) (mixed >> 16);
    d[3] = (uint8_t) (mixed >> 32);
}

// Source over destination at a coverage of 1 … 255 through the tables. The product table is
// symmetric (i · j / 255 is never a half, so both roundings agree), so each weight reads one
// row of it.
void blendThroughTables(const OilBlendTables& t, const uint8_t* s, uint8_t* d, int coverage) noexcept
{
    if (coverage >= 255)
    {
        std::copy(s, s + 4, d);
        return;
    }
    if (d[0] == 255)
    {
        // Onto opaque paint the tables give alpha 255 and the weights coverage and 255 − coverage.
        mixColour(s, d, coverage, 255 - coverage);
        return;
    }
    const uint32_t w = t.weights[(size_t) (d[0] * 256 + coverage)];
    const int na = (int) (w & 0xff);
    if (na == 0)
        return;
    d[0] = (uint8_t) na;
    mixColour(s, d, (int) ((w >> 8) & 0xff), (int) (w >> 16));
}
// One pixel of a dab of tip value t: the canvas paint picked up into the reservoir by the
// pick-up p of its alpha, then the reservoir deposited by t × the strength m (both of 255).
inline void mixDabPixel(const OilBlendTables& tables, uint8_t* c, uint8_t* res, int t, int m, int p) noexcept
{
    if (t == 0)
        return;
    if (c[0] != 0 && p != 0)
    {
        const int pick = c[0] * p;
        if (pick >= 256)
            blendThroughTables(tables, c, res, pick >> 8);
    }
    if (res[0] != 0 && t * m != 0)
    {
        const int deposit = (res[0] * t * m) >> 16;
        if (deposit != 0)
            blendThroughTables(tables, res, c, deposit);
    }
}
} // namespace

void traceColoredStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, int low, int high,
                         std::vector<SxStroke>& out)
{
    if (image.isEmpty())
        return;

    std::vector<SxBezierCurve> curves;
    traceMaskToBezierCurves(curves, mask, traceTurdSize, low, high, traceAlphaMax);
    for (const SxBezierCurve& curve : curves)
    {
        std::vector<Path> pieces;
        curve.sampleIntoPolylines(pieces, pieceMaxLength, stepsPerPiece);
        for (Path& piece : pieces)
            if (!piece.isEmpty())
            {
                const PackedColor colour = pixelUnderMiddle(image, piece);
                out.emplace_back(std::move(piece), colour, 1.0f);
            }
    }
}

void shuffleStrokes(std::vector<SxStroke>& strokes, int32_t seed)
{
    const size_t n = strokes.size();
    if (n < 2)
        return;

    juce::Random random((juce::int64) seed);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const int g = std::max((int) (random.nextFloat() * (float) n - 1.0f), 0);
        std::swap(strokes[i], strokes[(size_t) g]);
    }
}

void sampleStrokeColors(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes)
{
    if (image.isEmpty())
        return;
    for (SxStroke& stroke : strokes)
        if (!stroke.points.isEmpty())
            stroke.setColor(pixelUnderMiddle(image, stroke.points));
}

// Every angle reads the brush's one stamp at scale 1: the brush resamples its tip once.
SxOilTipTable::SxOilTipTable(SxOilBrush& brush)
{
    const int d = std::max((int) std::ceil(brush.size), 1);
    for (int e = 0; e < numAngles; ++e)
    {
        const float angle = (float) ((double) ((float) e / 360.0f) * juce::MathConstants<double>::twoPi);
        brush.getBrushImage(1.0f, angle);
        auto& tip = tips[(size_t) e];
        tip.reset(new SxImageAlphaByte(d, d));
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                tip->getLinePointer(y)[x] = brush.sampleBrushImage((float) x, (float) y);
        spans[(size_t) e] = nonZeroSpans(*tip);
    }
}

int oilTipDegree(float angle) noexcept
{
    int degree = (int) ((double) angle / 6.283185307179586 * 360.0);
    if (degree < 0)
        degree += 360;
    if (degree >= 360)
        degree -= 360;
    return std::clamp(degree, 0, 359);
}

const OilBlendTables& buildOilBlendTables()
{
    static std::once_flag once;
    static std::unique_ptr<OilBlendTables> tables;
    std::call_once(once, [] { tables = std::make_unique<OilBlendTables>(makeTables()); });
    return *tables;
}

void paintOilDab(SxImageRgbaBytes& canvas, SxImageRgbaBytes& reservoir, const PathPoint& point, SxOilBrush& brush,
                 float strength, float angle, float pickup, const SxOilTipTable* tips)
{
    const SxImageAlphaByte& tip = tips != nullptr ? tips->tip(oilTipDegree(angle)) : brush.getBrushImage(1.0f, angle);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, canvas.width, canvas.height);
    if (r.isEmpty())
        return;

    const OilBlendTables& tables = buildOilBlendTables();
    const int m = (int) (strength * 255.0f);
    const int p = (int) (pickup * 255.0f);

    const SxOilTipTable::RowSpan* spans = tips != nullptr ? tips->rowSpans(oilTipDegree(angle)) : nullptr;
    for (int py = r.y0; py <= r.y1; ++py)
    {
        const int ty = py - r.top;
        if (ty < 0 || ty >= tip.height || ty >= reservoir.height)
            continue;
        // Only the part of the row the tip covers, inside the canvas and the reservoir.
        int firstX = r.x0, lastX = r.x1;
        if (spans != nullptr)
        {
            firstX = std::max(firstX, r.left + spans[ty].first);
            lastX = std::min(lastX, r.left + spans[ty].end - 1);
        }
        firstX = std::max(firstX, r.left);
        lastX = std::min({ lastX, r.left + tip.width - 1, r.left + reservoir.width - 1 });
        uint8_t* c = canvas.getLinePointer(py) + (size_t) firstX * 4;
        uint8_t* res = reservoir.getLinePointer(ty) + (size_t) (firstX - r.left) * 4;
        if (tips != nullptr)
        {
            const uint8_t* tipRow = tip.getLinePointer(ty) + (firstX - r.left);
            for (int px = firstX; px <= lastX; ++px, c += 4, res += 4)
                mixDabPixel(tables, c, res, *tipRow++, m, p);
        }
        else
            for (int px = firstX; px <= lastX; ++px, c += 4, res += 4)
                mixDabPixel(tables, c, res, brush.sampleBrushImage((float) (px - r.left), (float) ty), m, p);
    }
}
