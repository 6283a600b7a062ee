#include "SxOilStrokes.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <juce_core/juce_core.h>
#include "SxBezierCurve.h"
#include "SxBitmapTracing.h"
#include "SxDabPainting.h"
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxRowBands.h"
#include "SxStroke.h"
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SX_OIL_DAB_WIDE_ROAD 1
#endif

namespace
{
// Tracing settings of the oil strokes: specks under 5 pixels dropped, corners kept sharp.
constexpr int traceTurdSize = 5;
constexpr float traceAlphaMax = 1.0f;
constexpr float pieceMaxLength = 20.0f;
constexpr float stepsPerPiece = 5.0f;
constexpr size_t curvesPerGroup = 256;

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

#if SX_OIL_DAB_WIDE_ROAD
// Where the canvas row and the reservoir and tip images of a dab end.
struct WideRowEnds
{
    const uint8_t *canvas, *reservoir, *tip;
};

#pragma GCC push_options
#pragma GCC target("avx2")
// round(x · w / 255) in each 16-bit lane, as scaledLanes gives it: with v = x · w + 128 (under
// 65536), (v + (v >> 8)) >> 8 is the high half of v · 257.
inline __m256i scaledWords(__m256i x, __m256i w) noexcept
{
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(x, w), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(v, _mm256_set1_epi16(257));
}

// One byte of each pixel's weights (new alpha, source and destination weight in bytes 0, 1, 2
// of its 32-bit lane) spread over the four 16-bit lanes of that pixel's bytes, for the pixels
// that unpacking the low (high) bytes of each 128-bit half gives.
template <int weight>
inline __m256i lowPixelWeights(__m256i w) noexcept
{
    constexpr char z = (char) 0x80, a = (char) weight, b = (char) (weight + 4);
    return _mm256_shuffle_epi8(w, _mm256_setr_epi8(a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z, a, z, a, z, a, z, a,
                                                   z, b, z, b, z, b, z, b, z));
}

template <int weight>
inline __m256i highPixelWeights(__m256i w) noexcept
{
    constexpr char z = (char) 0x80, a = (char) (weight + 8), b = (char) (weight + 12);
    return _mm256_shuffle_epi8(w, _mm256_setr_epi8(a, z, a, z, a, z, a, z, b, z, b, z, b, z, b, z, a, z, a, z, a, z, a,
                                                   z, b, z, b, z, b, z, b, z));
}

// The weights table's entries for eight lanes (alphas 0 … 255, coverages 1 … 254), computed
// rather than gathered: the gather was a third of a dab's time, as a canvas's paint stays just
// short of opaque. The table holds the new alpha alpha + ⌊(255 − alpha) · coverage / 255⌋, the
// source's weight 255 · coverage / new alpha rounded half up, and the destination's 255 less
// that. The share is within 2e-4 of its value here (a refined reciprocal), and one that is not
// a half lies at least 1/510 from one, so adding 0.501 rounds every share as the table does.
inline __m256i blendWeights(__m256i alpha, __m256i coverage) noexcept
{
    const __m256i byte = _mm256_set1_epi32(0xff);
    // Both factors are under 256, so each 32-bit lane's product is its low 16-bit half's.
    const __m256i covered = _mm256_mullo_epi16(_mm256_sub_epi32(byte, alpha), coverage);
    const __m256i alphaOut = _mm256_add_epi32(
        alpha, _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(covered, _mm256_set1_epi32(1)),
                                                  _mm256_srli_epi32(covered, 8)),
                                 8));
    const __m256 divisor = _mm256_cvtepi32_ps(alphaOut);
    __m256 inverse = _mm256_rcp_ps(divisor);
    inverse = _mm256_mul_ps(inverse, _mm256_sub_ps(_mm256_set1_ps(2.0f), _mm256_mul_ps(divisor, inverse)));
    const __m256 share = _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(coverage), _mm256_set1_ps(255.0f)), inverse);
    const __m256i source = _mm256_cvttps_epi32(_mm256_add_ps(share, _mm256_set1_ps(0.501f)));
    return _mm256_or_si256(_mm256_or_si256(alphaOut, _mm256_slli_epi32(source, 8)),
                           _mm256_slli_epi32(_mm256_sub_epi32(byte, source), 16));
}

// blendThroughTables for eight pixels (alpha in each lane's low byte) at coverages of 1 … 254,
// in the lanes of `taken`; the other lanes keep d. Such coverages never copy the source, and
// their new alpha is at least the coverage, so every taken lane mixes. Onto opaque paint the
// weights are what the shortcut computes, so a lane may take either; eight opaque pixels (a
// reservoir of opaque paint, nearly always) take the shortcut.
inline __m256i blendEight(__m256i s, __m256i d, __m256i coverage, __m256i taken) noexcept
{
    if (_mm256_testz_si256(taken, taken))
        return d;
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i alpha = _mm256_and_si256(d, byte);
    __m256i w;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, byte)) != -1)
        w = blendWeights(alpha, coverage);
    else
        w = _mm256_or_si256(_mm256_or_si256(byte, _mm256_slli_epi32(coverage, 8)),
                            _mm256_slli_epi32(_mm256_sub_epi32(byte, coverage), 16));

    const __m256i zero = _mm256_setzero_si256(), wordByte = _mm256_set1_epi16(0xff);
    const __m256i low = _mm256_add_epi16(scaledWords(_mm256_unpacklo_epi8(s, zero), lowPixelWeights<1>(w)),
                                         scaledWords(_mm256_unpacklo_epi8(d, zero), lowPixelWeights<2>(w)));
    const __m256i high = _mm256_add_epi16(scaledWords(_mm256_unpackhi_epi8(s, zero), highPixelWeights<1>(w)),
                                          scaledWords(_mm256_unpackhi_epi8(d, zero), highPixelWeights<2>(w)));
    // Each channel wraps as a byte; the alpha byte is the table's.
    const __m256i mixedColour = _mm256_packus_epi16(_mm256_and_si256(low, wordByte), _mm256_and_si256(high, wordByte));
    const __m256i mixed = _mm256_or_si256(_mm256_andnot_si256(byte, mixedColour), _mm256_and_si256(w, byte));
    return _mm256_blendv_epi8(d, mixed, taken);
}

// mixDabPixel for eight pixels of a row (tip values t). Pick-up and strength are 0 … 255, so
// the pick-up's coverage is at most 254 and the deposit's at most 253; their products fit in
// 16-bit lanes (the high half of each 32-bit lane stays 0).
inline void mixDabEight(uint8_t* c, uint8_t* res, __m256i t, __m256i m, __m256i p) noexcept
{
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xff);
    const __m256i covered = _mm256_cmpgt_epi32(t, zero);
    if (_mm256_testz_si256(covered, covered))
        return;
    __m256i canvas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
    __m256i reservoir = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(res));

    const __m256i pick = _mm256_mullo_epi16(_mm256_and_si256(canvas, byte), p);
    const __m256i picks = _mm256_and_si256(covered, _mm256_cmpgt_epi32(pick, byte));
    reservoir = blendEight(canvas, reservoir, _mm256_srli_epi32(pick, 8), picks);

    // (alpha · t · m) >> 16: the high half of the 16-bit product alpha · t times m.
    const __m256i deposit = _mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_and_si256(reservoir, byte), t), m);
    const __m256i deposits = _mm256_and_si256(covered, _mm256_cmpgt_epi32(deposit, zero));
    canvas = blendEight(reservoir, canvas, deposit, deposits);

    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c), canvas);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(res), reservoir);
}

// mixDabPixel for every pixel of the row, eight at a time. The last few mix as eight whose
// missing tip values are 0, which mixes nothing and stores back what it read: in place where
// the canvas row has eight pixels' room before its end and the reservoir and tip rows before
// their images end (`ends`), else through a copy. Pick-up and strength are 0 … 255.
void mixDabRowWide(uint8_t* c, uint8_t* res, const uint8_t* tip, int count, int m, int p, const WideRowEnds& ends) noexcept
{
    const __m256i strength = _mm256_set1_epi32(m), pickup = _mm256_set1_epi32(p);
    int done = 0;
    for (; done + 8 <= count; done += 8, c += 32, res += 32, tip += 8)
        mixDabEight(c, res, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tip))),
                    strength, pickup);
    const int rest = count - done;
    if (rest <= 0)
        return;
    if (c + 32 <= ends.canvas && res + 32 <= ends.reservoir && tip + 8 <= ends.tip)
    {
        const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i t = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tip)));
        mixDabEight(c, res, _mm256_and_si256(t, inRow), strength, pickup);
        return;
    }
    // Zeros past the row too: the lanes beyond it still compute their pixels' weights.
    uint8_t tipRest[8] = {}, canvasRest[32] = {}, reservoirRest[32] = {};
    std::copy_n(tip, rest, tipRest);
    std::copy_n(c, rest * 4, canvasRest);
    std::copy_n(res, rest * 4, reservoirRest);
    mixDabEight(canvasRest, reservoirRest,
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tipRest))), strength, pickup);
    std::copy_n(canvasRest, rest * 4, c);
    std::copy_n(reservoirRest, rest * 4, res);
}
#pragma GCC pop_options
#endif
} // namespace

void traceColoredStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, int low, int high,
                         std::vector<SxStroke>& out)
{
    if (image.isEmpty())
        return;

    std::vector<SxBezierCurve> curves;
    traceMaskToBezierCurves(curves, mask, traceTurdSize, low, high, traceAlphaMax);
    // Thousands of curves are cut into pieces in groups side by side, and the groups' strokes
    // joined in curve order.
    const int groups = (int) ((curves.size() + curvesPerGroup - 1) / curvesPerGroup);
    std::vector<std::vector<SxStroke>> grouped((size_t) groups);
    sx::forEachIndex(groups, [&](int group) {
        const size_t first = (size_t) group * curvesPerGroup;
        const size_t end = std::min(first + curvesPerGroup, curves.size());
        for (size_t i = first; i < end; ++i)
        {
            std::vector<Path> pieces;
            curves[i].sampleIntoPolylines(pieces, pieceMaxLength, stepsPerPiece);
            for (Path& piece : pieces)
                if (!piece.isEmpty())
                {
                    const PackedColor colour = pixelUnderMiddle(image, piece);
                    grouped[(size_t) group].emplace_back(std::move(piece), colour, 1.0f);
                }
        }
    });
    for (std::vector<SxStroke>& strokes : grouped)
        out.insert(out.end(), std::make_move_iterator(strokes.begin()), std::make_move_iterator(strokes.end()));
}

namespace
{
// The stroke each place i < n − 1 of the shuffle swaps with, in order.
std::vector<size_t> shufflePartners(size_t n, int32_t seed)
{
    std::vector<size_t> partners(n > 1 ? n - 1 : 0);
    juce::Random random((juce::int64) seed);
    for (size_t& g : partners)
        g = (size_t) std::max((int) (random.nextFloat() * (float) n - 1.0f), 0);
    return partners;
}
} // namespace

void shuffleStrokes(std::vector<SxStroke>& strokes, int32_t seed)
{
    const std::vector<size_t> partners = shufflePartners(strokes.size(), seed);
    for (size_t i = 0; i < partners.size(); ++i)
        std::swap(strokes[i], strokes[partners[i]]);
}

void unshuffleStrokes(std::vector<SxStroke>& strokes, int32_t seed)
{
    // Each swap undoes itself: the same swaps, the last first.
    const std::vector<size_t> partners = shufflePartners(strokes.size(), seed);
    for (size_t i = partners.size(); i-- > 0;)
        std::swap(strokes[i], strokes[partners[i]]);
}

void sampleStrokeColor(const SxImageRgbaBytes& image, SxStroke& stroke)
{
    if (! image.isEmpty() && ! stroke.points.isEmpty())
        stroke.setColor(pixelUnderMiddle(image, stroke.points));
}

// Every angle reads the brush's one stamp at scale 1: the brush resamples its tip once, and
// the angles sample their turns of it side by side.
SxOilTipTable::SxOilTipTable(SxOilBrush& brush)
{
    const int d = std::max((int) std::ceil(brush.size), 1);
    const auto angleOf = [](int e) {
        return (float) ((double) ((float) e / 360.0f) * juce::MathConstants<double>::twoPi);
    };
    brush.getBrushImage(1.0f, angleOf(0));
    sx::forEachIndex(numAngles, [&](int e) {
        const SxOilBrush::Turn turn = brush.turnOfStamp(angleOf(e));
        auto& tip = tips[(size_t) e];
        tip.reset(new SxImageAlphaByte(d, d));
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                tip->getLinePointer(y)[x] = turn.sample((float) x, (float) y);
        spans[(size_t) e] = nonZeroSpans(*tip);
    });
    // The brush is left turned to the last angle, as one angle after another would leave it.
    brush.getBrushImage(1.0f, angleOf(numAngles - 1));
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
                 float strength, float angle, float pickup, const SxOilTipTable* tips, bool wideLanes)
{
    const SxImageAlphaByte& tip = tips != nullptr ? tips->tip(oilTipDegree(angle)) : brush.getBrushImage(1.0f, angle);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, canvas.width, canvas.height);
    if (r.isEmpty())
        return;

    const OilBlendTables& tables = buildOilBlendTables();
    const int m = (int) (strength * 255.0f);
    const int p = (int) (pickup * 255.0f);
    // The wide road's weights hold for coverages up to 255 and no negative ones.
    const bool wide = wideLanes && m >= 0 && m <= 255 && p >= 0 && p <= 255;
    (void) wide;

    const SxOilTipTable::RowSpan* spans = tips != nullptr ? tips->rowSpans(oilTipDegree(angle)) : nullptr;
#if SX_OIL_DAB_WIDE_ROAD
    // A row's last pixels store back what they read: on the canvas only inside the row, since
    // past its end lie the next row's first pixels, which the other half of a painting band may
    // be painting meanwhile. The reservoir is the painting half's own.
    WideRowEnds ends { nullptr, reservoir.data + reservoir.getNumBytes(),
                       tip.getLinePointer(0) + (size_t) tip.width * (size_t) tip.height };
#endif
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
#if SX_OIL_DAB_WIDE_ROAD
            if (wide)
            {
                ends.canvas = canvas.getLinePointer(py) + (size_t) canvas.width * 4;
                mixDabRowWide(c, res, tipRow, lastX - firstX + 1, m, p, ends);
                continue;
            }
#endif
            for (int px = firstX; px <= lastX; ++px, c += 4, res += 4)
                mixDabPixel(tables, c, res, *tipRow++, m, p);
        }
        else
            for (int px = firstX; px <= lastX; ++px, c += 4, res += 4)
                mixDabPixel(tables, c, res, brush.sampleBrushImage((float) (px - r.left), (float) ty), m, p);
    }
}
