#include "SxCImgBridge.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>
#include "SxBilateralGrid.h"
#include "SxCImgSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxLargePages.h"
#include "SxMedianFilter.h"
#include "SxPhotocopy.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"

using cimg_library::CImg;
using namespace cimgsupport;

#if defined(__x86_64__) && defined(__GNUC__)
#define CORVELLA_VECTOR_WALKS 1
#include <immintrin.h>
#else
#define CORVELLA_VECTOR_WALKS 0
#endif

namespace
{
    constexpr float workingSide = 1000.0f;

    template <typename Image, typename Planes>
    bool sameSize(const Image& image, const Planes& planes) noexcept
    {
        return (int) planes.width() == image.width && (int) planes.height() == image.height;
    }

    // Colour planes written back through `value(plane value)`, alpha through `alpha(old alpha)`,
    // in row bands: every filter through the toolkit starts and ends with such a turn of the
    // whole picture.
    template <typename Planes, typename Value, typename Alpha>
    void writeColor(const Planes& planes, SxImageRgbaBytes& image, Value value, Alpha alpha)
    {
        if (image.isEmpty() || !sameSize(image, planes) || planes.spectrum() < 3)
            return;
        const size_t count = (size_t) image.width * (size_t) image.height, width = (size_t) image.width;
        // The planes in locals: byte stores may alias the planes' own fields, which the loop would
        // then read again at every pixel.
        const auto* const red = planes.data();
        const auto* const green = red + count;
        const auto* const blue = green + count;
        sx::forEachRowBandOf(image.height, image.width, [&, red, green, blue](int first, int end) {
            uint8_t* pixel = image.getLinePointer(first);
            for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i, pixel += 4)
            {
                pixel[0] = alpha(pixel[0]);
                pixel[1] = value(red[i]);
                pixel[2] = value(green[i]);
                pixel[3] = value(blue[i]);
            }
        });
    }

    uint8_t floatToByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v * 255.0f), 0, 255); }


    // The anisotropic blur's tensors of an image's planes: sharpness 0, anisotropy 1, not
    // square-rooted.
    CImg<float> diffusionTensors(const CImg<unsigned char>& planes, float alpha, float sigma)
    {
        CImg<float> field(planes);
        cimgsupport::diffusionTensorsRows(field, 0.0f, 1.0f, alpha, sigma, false);
        return field;
    }

    // Tensors of the planes at the working size (or full size), scaled by s, optionally resized
    // back to the image.
    CImg<float> workingTensors(const CImg<unsigned char>& planes, float alpha, float sigma, bool resizeBack, bool fullSize)
    {
        const int w = planes.width(), h = planes.height();
        const float s = cimgImageScale(w, h);
        if (fullSize)
        {
            CImg<float> field = diffusionTensors(planes, alpha, sigma);
            field *= s;
            return field;
        }
        const CImgWorkingSize size = cimgWorkingSize(w, h);
        CImg<float> field =
            diffusionTensors(planes.get_resize(size.width, size.height, keep, keep, nearestNeighbour, dirichlet), alpha,
                             sigma);
        field *= s;
        if (resizeBack)
            field.resize(w, h, keep, keep, nearestNeighbour, dirichlet);
        return field;
    }

    // A step ≤ 0 would never end a streamline; an angle step below 1 degree has no whole-degree
    // start angle, and beyond a full turn there is nothing left to step.
    bool usableSmoothArguments(float step, float angleStep) noexcept
    {
        return step > 0.0f && angleStep >= 1.0f && angleStep <= 360.0f;
    }

    // Columns of a band walked at a time: the samples a tile's walks read then stay in the core's
    // own cache, where a band's full rows of a wide image would not.
    constexpr int streamlineTileWidth = 256;

    // How long each pixel's streamline is: the direction's own length times base, times
    // mask / 255 where a mask is given.
    struct StreamlineLengths
    {
        float base;
        const SxImageAlphaByte* mask;
    };

    // The streamline smoother's walk over one angle at a time. Directions are kept as the
    // byte vectors (scale 64 around 128, length 1.1); the field is read through the size
    // ratios, as precomputed index maps. Every step is a whole number of 1/64 pixels, so a
    // walk's position is kept in 64ths as an integer: the same positions a float walk reaches
    // (exact while the image is narrower than 2^18), at a shorter dependency chain per step.
    class StreamlineSmoother
    {
    public:
        // keptCells, when given, holds a cell for each pixel of the planes.
        StreamlineSmoother(const CImg<unsigned char>& planes, const CImg<float>& tensors, float stepLength,
                           uint64_t* keptCells)
            : field(tensors), w(planes.width()), h(planes.height()), fw(tensors.width()),
              fieldSize((size_t) tensors.width() * (size_t) tensors.height()), planeSize((size_t) w * (size_t) h),
              step(stepLength), ownCells(keptCells != nullptr ? nullptr : new uint64_t[planeSize]),
              cells(keptCells != nullptr ? keptCells : ownCells.get()), steps(new Step[fieldSize]), column((size_t) w),
              rowOffset((size_t) h)
        {
            adviseLargePages(ownCells.get(), planeSize * sizeof(uint64_t));
            adviseLargePages(steps.get(), fieldSize * sizeof(Step));
            // A walk visits its samples in no order the cache can follow: the three planes side by
            // side in one word cost one miss a sample instead of three, and summed in 16-bit
            // fields they take one add. The word's top 16 bits hold the step of the angle set.
            const unsigned char* p = planes.data();
            sx::forEachRowBandOf(h, w, [&](int first, int end) {
                for (size_t i = (size_t) first * (size_t) w; i < (size_t) end * (size_t) w; ++i)
                    cells[i] = (uint64_t) p[i] | (uint64_t) p[planeSize + i] << 16 | (uint64_t) p[2 * planeSize + i] << 32;
            });
            const float mx = (float) fw / (float) w, my = (float) field.height() / (float) h;
            for (int x = 0; x < w; ++x)
                column[(size_t) x] = std::min((int) ((float) x * mx), fw - 1);
            for (int y = 0; y < h; ++y)
                rowOffset[(size_t) y] = (size_t) std::min((int) ((float) y * my), field.height() - 1) * (size_t) fw;
            // How far a walk has gone after each step, summed in floats as a walk sums it: a
            // walk's sample count is then known before it starts.
            float walked = 0.0f;
            for (float& after : walkedAfter)
                after = walked += step;
        }

        // The field's directions at angle theta (degrees), also spread to every pixel beside its
        // colour: a step's next position then waits on one read, which brings its sample too.
        void setAngle(float theta)
        {
            const double radians = theta * 3.14159265358979323846 / 180.0;
            const double c = std::cos(radians), n = std::sin(radians);
            const float* a = field.data(0, 0, 0, 0);
            const float* b = field.data(0, 0, 0, 1);
            const float* cc = field.data(0, 0, 0, 2);
            const bool wide = sx::wideLanesTaken();
            sx::forEachRowBandOf(field.height(), fw, [&](int first, int end) {
                size_t i = (size_t) first * (size_t) fw;
                const size_t last = (size_t) end * (size_t) fw;
#if CORVELLA_VECTOR_WALKS
                if (wide)
                    i = stepsWide(a, b, cc, c, n, i, last);
#endif
                for (; i < last; ++i)
                {
                    const double u = b[i] * n + a[i] * c, v = cc[i] * n + b[i] * c;
                    const double k = 1.1 / std::sqrt(u * u + 1.0e-5 + v * v);
                    steps[i] = { (signed char) (quantised(k * u) - 128), (signed char) (quantised(k * v) - 128) };
                }
            });
            sx::forEachRowBandOf(h, w, [&](int first, int end) {
                for (int y = first; y < end; ++y)
                {
                    const Step* fieldRow = steps.get() + rowOffset[(size_t) y];
                    uint64_t* row = cells + (size_t) y * (size_t) w;
                    for (int x = 0; x < w; ++x)
                    {
                        const Step d = fieldRow[column[(size_t) x]];
                        row[x] = (row[x] & colourBits) | (uint64_t) (uint8_t) d.x << 48 | (uint64_t) (uint8_t) d.y << 56;
                    }
                }
            });
        }

        // The streamline's length at (x, y).
        float lengthAt(const StreamlineLengths& lengths, int x, int y) const noexcept
        {
            const Step& d = steps[fieldIndex(x, y)];
            const float dx = (float) d.x / 64.0f, dy = (float) d.y / 64.0f;
            float length = std::sqrt(dx * dx + 1.0e-5f + dy * dy) * lengths.base;
            if (lengths.mask != nullptr)
                length *= (float) lengths.mask->getLinePointer(y)[x] / 255.0f;
            return length;
        }

        // Walks from every pixel of rows [first, end) and columns [left, right) (at most
        // streamlineTileWidth) for lengthAt(lengths, x, y) in steps of `step` and adds the mean of the samples, divided by the
        // angle count and truncated, to the result; a length ≤ 0 adds nothing. Each walk needs
        // its last step before its next read, so one walk alone leaves the core waiting on
        // memory: eight are kept in flight and a finished one takes the next pixel at once.
        // The columns [right, nextRight) are the band's next tile, fetched as this one is walked;
        // margin is about how far a walk goes.
        void walkTile(CImg<unsigned char>& result, int first, int end, int left, int right, int nextRight, int margin,
                      const StreamlineLengths& lengths, float angleCount) const
        {
            const Reach r = reach();
            TilePixels pixels(*this, result, lengths, angleCount, { r, first, end, left, right, nextRight, margin }, false);
            Walk walks[lanes];
            int used = 0;
            const auto startNext = [&](Walk& k) { return pixels.next(k); };
            while (used < lanes && startNext(walks[used]))
                ++used;
            while (used > 0)
                for (int i = 0; i < used;)
                {
                    Walk& k = walks[i];
                    if (advance(r, k))
                    {
                        ++i;
                        continue;
                    }
                    finish(result, k, angleCount);
                    if (startNext(k))
                        ++i;
                    else
                        k = walks[--used]; // the last walk fills the gap and is stepped in its place
                }
        }

#if CORVELLA_VECTOR_WALKS
        // walkTile with sixteen walks in the lanes of two pairs of registers: the same positions
        // and the same samples, whose integer sums do not depend on the order they are taken in.
        // The pixel indices are made in 32-bit lanes (planes below 2^28 pixels).
        __attribute__((target("avx2"))) void walkTileWide(CImg<unsigned char>& result, int first, int end, int left,
                                                          int right, int nextRight, int margin,
                                                          const StreamlineLengths& lengths, float angleCount) const
        {
            const Reach r = reach();
            TilePixels pixels(*this, result, lengths, angleCount, { r, first, end, left, right, nextRight, margin }, true);
            constexpr int groups = 4, wide = 8 * groups;
            alignas(32) int X[wide], Y[wide], toGo[wide], planned[wide];
            alignas(32) uint64_t sums[wide];
            int pixelX[wide], pixelY[wide];
            uint64_t live = 0;
            // The lane's next walk, taken as walkTile takes it.
            const auto take = [&](int i) {
                Walk k;
                if (! pixels.next(k))
                {
                    toGo[i] = 0; // a lane without a walk never steps
                    return;
                }
                X[i] = k.X, Y[i] = k.Y, toGo[i] = k.left, planned[i] = k.planned;
                pixelX[i] = k.x, pixelY[i] = k.y, sums[i] = 0;
                live |= (uint64_t) 1 << i;
            };
            for (int i = 0; i < wide; ++i)
            {
                X[i] = Y[i] = toGo[i] = 0;
                sums[i] = 0;
                take(i);
            }
            const __m256i lastX = _mm256_set1_epi32((int) r.lastX), lastY = _mm256_set1_epi32((int) r.lastY);
            const __m256i width = _mm256_set1_epi32(w), rounding = _mm256_set1_epi32(32), zero = _mm256_setzero_si256();
            const __m256i colour = _mm256_set1_epi64x((long long) colourBits);
            const __m256i highHalves = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
            const auto* cellBase = (const long long*) r.cells;
            while (live != 0)
                for (int g = 0; g < groups; ++g)
                {
                    const int o = 8 * g;
                    const unsigned groupLive = (unsigned) (live >> o) & 0xffu;
                    if (groupLive == 0)
                        continue;
                    const __m256i x = _mm256_load_si256((const __m256i*) (X + o));
                    const __m256i y = _mm256_load_si256((const __m256i*) (Y + o));
                    const __m256i n = _mm256_load_si256((const __m256i*) (toGo + o));
                    // Inside as unsigned compares (a negative position is past the limit), with
                    // samples left.
                    const __m256i going = _mm256_and_si256(
                        _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(x, lastX), x),
                                         _mm256_cmpeq_epi32(_mm256_min_epu32(y, lastY), y)),
                        _mm256_cmpgt_epi32(n, zero));
                    const unsigned ended = groupLive & ~(unsigned) _mm256_movemask_ps(_mm256_castsi256_ps(going));
                    // Ended walks wait, masked, until half their register's lanes have ended (or
                    // all): a branch at every end would be mispredicted at every end.
                    if (__builtin_popcount(ended) >= 4 || ended == groupLive)
                    {
                        alignas(32) float means[3][8];
                        meansWide(sums + o, planned + o, toGo + o, angleCount, means);
                        for (int i = o; i < o + 8; ++i)
                            if ((ended >> (i - o)) & 1u)
                            {
                                if (planned[i] != toGo[i])
                                    addMeans(result, pixelX[i], pixelY[i],
                                             { means[0][i - o], means[1][i - o], means[2][i - o] });
                                live &= ~((uint64_t) 1 << i);
                                take(i);
                            }
                        continue;
                    }
                    const __m256i at = _mm256_add_epi32(
                        _mm256_mullo_epi32(_mm256_srai_epi32(_mm256_add_epi32(y, rounding), 6), width),
                        _mm256_srai_epi32(_mm256_add_epi32(x, rounding), 6));
                    const __m256i where = _mm256_and_si256(at, going); // no lane: pixel 0
                    const __m256i goingLow = _mm256_cvtepi32_epi64(_mm256_castsi256_si128(going));
                    const __m256i goingHigh = _mm256_cvtepi32_epi64(_mm256_extracti128_si256(going, 1));
                    const __m256i low = _mm256_mask_i32gather_epi64(zero, cellBase, _mm256_castsi256_si128(where), goingLow, 8);
                    const __m256i high =
                        _mm256_mask_i32gather_epi64(zero, cellBase, _mm256_extracti128_si256(where, 1), goingHigh, 8);
                    __m256i* sumLow = (__m256i*) (sums + o);
                    __m256i* sumHigh = (__m256i*) (sums + o + 4);
                    _mm256_store_si256(sumLow, _mm256_add_epi64(_mm256_load_si256(sumLow), _mm256_and_si256(low, colour)));
                    _mm256_store_si256(sumHigh, _mm256_add_epi64(_mm256_load_si256(sumHigh), _mm256_and_si256(high, colour)));
                    // Each cell's top half (its step in bits 16 … 31) into the lane of its walk.
                    const __m256i stepHalves = _mm256_permute2x128_si256(_mm256_permutevar8x32_epi32(low, highHalves),
                                                                    _mm256_permutevar8x32_epi32(high, highHalves), 0x20);
                    const __m256i dx = _mm256_srai_epi32(_mm256_slli_epi32(stepHalves, 8), 24);
                    const __m256i dy = _mm256_srai_epi32(stepHalves, 24);
                    _mm256_store_si256((__m256i*) (X + o), _mm256_add_epi32(x, dx)); // masked lanes gathered 0
                    _mm256_store_si256((__m256i*) (Y + o), _mm256_add_epi32(y, dy));
                    _mm256_store_si256((__m256i*) (toGo + o), _mm256_add_epi32(n, going)); // −1 where it stepped
                }
        }

        // A step component quantised in each lane as the plain loop does it (a NaN converts to
        // the lowest int, as the plain cast does).
        __attribute__((target("avx2"))) static void quantisedWide(__m256d component, int32_t (&into)[4]) noexcept
        {
            const __m128i q = _mm256_cvttpd_epi32(
                _mm256_add_pd(_mm256_mul_pd(component, _mm256_set1_pd(64.0)), _mm256_set1_pd(128.0)));
            _mm_storeu_si128((__m128i*) into, _mm_min_epi32(_mm_max_epi32(q, _mm_setzero_si128()), _mm_set1_epi32(255)));
        }

        // setAngle's steps of field cells [i, last), four at a time while four are left; returns
        // where it stopped. Each lane takes the plain loop's double steps in their order (no fused
        // multiply-add, a correctly rounded root and quotient), so the steps are its own.
        __attribute__((target("avx2"))) size_t stepsWide(const float* a, const float* b, const float* cc, double c,
                                                         double n, size_t i, size_t last) const noexcept
        {
            const __m256d cosine = _mm256_set1_pd(c), sine = _mm256_set1_pd(n), tiny = _mm256_set1_pd(1.0e-5),
                          length = _mm256_set1_pd(1.1);
            for (; i + 4 <= last; i += 4)
            {
                const __m256d fa = _mm256_cvtps_pd(_mm_loadu_ps(a + i)), fb = _mm256_cvtps_pd(_mm_loadu_ps(b + i)),
                              fc = _mm256_cvtps_pd(_mm_loadu_ps(cc + i));
                const __m256d u = _mm256_add_pd(_mm256_mul_pd(fb, sine), _mm256_mul_pd(fa, cosine));
                const __m256d v = _mm256_add_pd(_mm256_mul_pd(fc, sine), _mm256_mul_pd(fb, cosine));
                const __m256d k = _mm256_div_pd(
                    length, _mm256_sqrt_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(u, u), tiny), _mm256_mul_pd(v, v))));
                int32_t qu[4], qv[4];
                quantisedWide(_mm256_mul_pd(k, u), qu);
                quantisedWide(_mm256_mul_pd(k, v), qv);
                for (size_t j = 0; j < 4; ++j)
                    steps[i + j] = { (signed char) (qu[j] - 128), (signed char) (qv[j] - 128) };
            }
            return i;
        }

        // add's means for eight walks at once (sums of their samples, planned − toGo of them),
        // in the same two divisions a channel; a lane that took no sample gets no mean.
        __attribute__((target("avx2"))) static void meansWide(const uint64_t* sums, const int* planned, const int* toGo,
                                                              float angleCount, float (&means)[3][8]) noexcept
        {
            alignas(32) int channel[3][8];
            for (int i = 0; i < 8; ++i)
                for (int c = 0; c < 3; ++c)
                    channel[c][i] = (int) ((sums[i] >> (16 * c)) & 0xFFFF);
            const __m256 count = _mm256_cvtepi32_ps(
                _mm256_sub_epi32(_mm256_load_si256((const __m256i*) planned), _mm256_load_si256((const __m256i*) toGo)));
            const __m256 angles = _mm256_set1_ps(angleCount);
            for (int c = 0; c < 3; ++c)
                _mm256_store_ps(means[c], _mm256_div_ps(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_load_si256(
                                                                          (const __m256i*) channel[c])),
                                                                      count),
                                                        angles));
        }

        // lengthAt of row y's pixels [left, right) into lengths, eight at a time.
        __attribute__((target("avx2"))) void lengthsWide(const StreamlineLengths& l, int y, int left, int right,
                                                         float* lengths) const noexcept
        {
            const Step* fieldRow = steps.get() + rowOffset[(size_t) y];
            const uint8_t* maskRow = l.mask != nullptr ? l.mask->getLinePointer(y) : nullptr;
            const __m256 perStep = _mm256_set1_ps(1.0f / 64.0f), tiny = _mm256_set1_ps(1.0e-5f),
                         base = _mm256_set1_ps(l.base), full = _mm256_set1_ps(255.0f);
            int x = left;
            for (; x + 8 <= right; x += 8)
            {
                alignas(32) int dx[8], dy[8];
                for (int i = 0; i < 8; ++i)
                {
                    const Step d = fieldRow[column[(size_t) (x + i)]];
                    dx[i] = d.x, dy[i] = d.y;
                }
                // A 64th is a power of two: the product is the quotient to the bit.
                const __m256 u = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_load_si256((const __m256i*) dx)), perStep);
                const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_load_si256((const __m256i*) dy)), perStep);
                __m256 length = _mm256_mul_ps(
                    _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(u, u), tiny), _mm256_mul_ps(v, v))), base);
                if (maskRow != nullptr)
                    length = _mm256_mul_ps(
                        length, _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(
                                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(maskRow + x)))),
                                              full));
                _mm256_storeu_ps(lengths + (x - left), length);
            }
            for (; x < right; ++x)
                lengths[x - left] = lengthAt(l, x, y);
        }

        // plannedSamples of count lengths (−1 where the length is none), eight at a time: each
        // lane's estimate is moved a sample at a time to the first step that reaches its length.
        __attribute__((target("avx2"))) void plannedWide(const float* lengths, int* planned, int count) const noexcept
        {
            const __m256 zero = _mm256_setzero_ps(), stepLength = _mm256_set1_ps(step),
                         packed = _mm256_set1_ps((float) packedSamples);
            const __m256i one = _mm256_set1_epi32(1), none = _mm256_setzero_si256(),
                          all = _mm256_set1_epi32(packedSamples);
            int i = 0;
            for (; i + 8 <= count; i += 8)
            {
                const __m256 length = _mm256_loadu_ps(lengths + i);
                const __m256i some = _mm256_castps_si256(_mm256_cmp_ps(length, zero, _CMP_GT_OQ));
                const __m256 estimate = _mm256_div_ps(length, stepLength);
                __m256i reached = _mm256_blendv_epi8(all, _mm256_cvttps_epi32(estimate),
                                                     _mm256_castps_si256(_mm256_cmp_ps(estimate, packed, _CMP_LT_OQ)));
                reached = _mm256_and_si256(_mm256_max_epi32(reached, none), some); // lanes of no length: 0
                for (;;)
                {
                    const __m256i before = _mm256_max_epi32(_mm256_sub_epi32(reached, one), none);
                    const __m256i back = _mm256_and_si256(
                        _mm256_cmpgt_epi32(reached, none),
                        _mm256_castps_si256(_mm256_cmp_ps(_mm256_i32gather_ps(walkedAfter, before, 4), length, _CMP_GE_OQ)));
                    if (_mm256_testz_si256(back, back))
                        break;
                    reached = _mm256_add_epi32(reached, back); // −1 where it goes back
                }
                for (;;)
                {
                    const __m256i at = _mm256_min_epi32(reached, _mm256_set1_epi32(packedSamples - 1));
                    const __m256i on = _mm256_and_si256(
                        _mm256_and_si256(_mm256_cmpgt_epi32(all, reached), some),
                        _mm256_castps_si256(_mm256_cmp_ps(_mm256_i32gather_ps(walkedAfter, at, 4), length, _CMP_LT_OQ)));
                    if (_mm256_testz_si256(on, on))
                        break;
                    reached = _mm256_sub_epi32(reached, on); // +1 where it goes on
                }
                const __m256i samples =
                    _mm256_andnot_si256(_mm256_cmpeq_epi32(reached, all), _mm256_add_epi32(reached, one));
                _mm256_storeu_si256((__m256i*) (planned + i), _mm256_blendv_epi8(_mm256_set1_epi32(-1), samples, some));
            }
            for (; i < count; ++i)
                planned[i] = lengths[i] > 0.0f ? plannedSamples(lengths[i]) : -1;
        }
#endif

    private:
        struct Step
        {
            signed char x, y; // 64ths of a pixel
        };
        // One streamline: where it is (in 64ths of a pixel), the samples it has left and has
        // planned, and what it gathered, the three channels in 16-bit fields of one word.
        struct Walk
        {
            int X, Y, left, planned, x, y;
            uint64_t sum;
        };
        static constexpr int lanes = 8;
        // A 16-bit channel sum holds 257 samples of 255; longer walks sum in ints, one by one.
        static constexpr int packedSamples = 256;

        // What a step reads, held in locals: a walk's stores could otherwise alias the members
        // and have every step load them again.
        struct Reach
        {
            const uint64_t* cells;
            size_t width;
            unsigned lastX, lastY; // in 64ths
        };

        // A walk's reads follow no order a hardware prefetcher sees: the next tile's rows (and
        // their margin) are asked for a line or two a walk while this tile is walked, so its
        // walks find them in the core's cache instead of each waiting on memory.
        class TilePrefetch
        {
        public:
            // The next tile of [first, end) × [right, nextRight) and its margin, for the one
            // whose columns end at right.
            TilePrefetch(const Reach& reach, int first, int end, int right, int nextRight, int margin, int w, int h) noexcept
                : r(reach), y(std::max(0, first - margin)), endY(std::min(h, end + margin)), from(std::max(0, right - margin)),
                  to(std::min(w, nextRight + margin)), x(from)
            {
            }

            void next() noexcept
            {
                if (y >= endY || from >= to)
                    return;
                __builtin_prefetch(r.cells + (size_t) y * r.width + (size_t) x);
                x += 8; // a 64-byte line of cells
                if (x >= to)
                    x = from, ++y;
            }

        private:
            const Reach r; // a copy: the Reach it is made from may be a temporary
            int y;
            const int endY, from, to;
            int x;
        };

        // A tile's pixels in order, each handed out as the walk it starts: a pixel of no length
        // (no sample: it stays as it is) is passed over, one too long to sum packed is walked
        // there and then. Each row's lengths and sample counts are worked out as it is reached
        // (eight at a time when wide); the next tile is prefetched a line or two a pixel.
        struct TilePixels
        {
            struct Area
            {
                Reach r;
                int first, end, left, right, nextRight, margin;
            };
            TilePixels(const StreamlineSmoother& smoother, CImg<unsigned char>& image, const StreamlineLengths& l,
                       float angles, const Area& a, bool inLanes) noexcept
                : s(smoother), result(image), lengths(l), angleCount(angles),
                  prefetch(a.r, a.first, a.end, a.right, a.nextRight, a.margin, smoother.w, smoother.h), left(a.left),
                  right(a.right), end(a.end), wide(inLanes), nextX(a.left), nextY(a.first)
            {
            }

            bool next(Walk& k)
            {
                while (nextY < end)
                {
                    if (nextY != plannedRow)
                        planRow(nextY);
                    prefetch.next();
                    prefetch.next();
                    const int x = nextX, y = nextY, i = x - left;
                    if (++nextX == right)
                        nextX = left, ++nextY;
                    const int planned = rowPlanned[i];
                    if (planned > 0)
                    {
                        k = { x * 64, y * 64, planned, planned, x, y, 0 };
                        return true;
                    }
                    if (planned == 0)
                        s.walkLong(result, x, y, rowLength[i], angleCount);
                }
                return false;
            }

            void planRow(int y)
            {
                plannedRow = y;
#if CORVELLA_VECTOR_WALKS
                if (wide)
                {
                    s.lengthsWide(lengths, y, left, right, rowLength);
                    s.plannedWide(rowLength, rowPlanned, right - left);
                    return;
                }
#endif
                for (int x = left; x < right; ++x)
                {
                    const float length = s.lengthAt(lengths, x, y);
                    rowLength[x - left] = length;
                    rowPlanned[x - left] = length > 0.0f ? s.plannedSamples(length) : -1;
                }
            }

            const StreamlineSmoother& s;
            CImg<unsigned char>& result;
            const StreamlineLengths lengths;
            const float angleCount;
            TilePrefetch prefetch;
            const int left, right, end;
            const bool wide;
            int nextX, nextY, plannedRow = -1;
            // The row's lengths and planned samples: 0 too long to sum packed, −1 no walk.
            float rowLength[streamlineTileWidth];
            int rowPlanned[streamlineTileWidth];
        };

        const CImg<float>& field;
        const int w, h, fw;
        const size_t fieldSize, planeSize;
        const float step;
        static constexpr uint64_t colourBits = 0xFFFFFFFFFFFFull; // R, G, B in 16 bits each
        // A pixel's colour, and its step (x, y) in the top two bytes. Left unset when made: the
        // constructor writes every cell (on every core) and setAngle every step.
        std::unique_ptr<uint64_t[]> ownCells;
        uint64_t* const cells;

        std::unique_ptr<Step[]> steps;
        std::vector<int> column;
        std::vector<size_t> rowOffset;
        float walkedAfter[packedSamples] = {};

        size_t fieldIndex(int x, int y) const noexcept { return rowOffset[(size_t) y] + (size_t) column[(size_t) x]; }

        // A walk goes on while its length (> 0) is beyond what it has walked: it takes the
        // samples up to the first step whose distance reaches the length. 0 for a walk too long
        // to sum packed.
        int plannedSamples(float length) const noexcept
        {
            // The steps' distances grow by about `step`: the first that reaches the length is
            // found from its estimate in a step or two.
            const float estimate = length / step;
            int reached = estimate < (float) packedSamples ? (int) estimate : packedSamples;
            while (reached > 0 && walkedAfter[reached - 1] >= length)
                --reached;
            while (reached < packedSamples && walkedAfter[reached] < length)
                ++reached;
            return reached == packedSamples ? 0 : reached + 1;
        }

        Reach reach() const noexcept
        {
            return { cells, (size_t) w, (unsigned) (w - 1) * 64u, (unsigned) (h - 1) * 64u };
        }

        static bool inside(const Reach& r, const Walk& k) noexcept
        {
            // A negative position wraps past the limit, so one compare an axis does.
            return ((unsigned) k.X <= r.lastX) & ((unsigned) k.Y <= r.lastY);
        }

        static size_t here(const Reach& r, const Walk& k) noexcept
        {
            const int px = (k.X + 32) >> 6, py = (k.Y + 32) >> 6; // rounded as (int) (X + 0.5f)
            return (size_t) py * r.width + (size_t) px;
        }

        static void moveOn(Walk& k, uint64_t cell) noexcept
        {
            k.X += (signed char) (uint8_t) (cell >> 48);
            k.Y += (signed char) (uint8_t) (cell >> 56);
        }

        // One step of a walk: inside the image it samples and moves on; false once it is done.
        static bool advance(const Reach& r, Walk& k) noexcept
        {
            if (!inside(r, k))
                return false;
            const uint64_t cell = r.cells[here(r, k)];
            k.sum += cell & colourBits;
            moveOn(k, cell);
            return --k.left > 0;
        }

        // A walk past the packed sums' reach, stepped as a walk counts its distance.
        void walkLong(CImg<unsigned char>& result, int x, int y, float length, float angleCount) const noexcept
        {
            const Reach r = reach();
            Walk k = { x * 64, y * 64, 0, 0, x, y, 0 };
            int sums[3] = { 0, 0, 0 }, count = 0;
            for (float walked = 0.0f; inside(r, k);)
            {
                const uint64_t cell = r.cells[here(r, k)];
                for (int c = 0; c < 3; ++c)
                    sums[c] += (int) ((cell >> (16 * c)) & 0xFFFF);
                ++count;
                walked += step;
                moveOn(k, cell);
                if (!(length > walked))
                    break;
            }
            add(result, x, y, sums, count, angleCount);
        }

        void finish(CImg<unsigned char>& result, const Walk& k, float angleCount) const noexcept
        {
            const int sums[3] = { (int) (k.sum & 0xFFFF), (int) ((k.sum >> 16) & 0xFFFF), (int) ((k.sum >> 32) & 0xFFFF) };
            add(result, k.x, k.y, sums, k.planned - k.left, angleCount);
        }

        void add(CImg<unsigned char>& result, int x, int y, const int (&sums)[3], int count, float angleCount) const noexcept
        {
            if (count == 0)
                return;
            addMeans(result, x, y,
                     { (float) sums[0] / (float) count / angleCount, (float) sums[1] / (float) count / angleCount,
                       (float) sums[2] / (float) count / angleCount });
        }

        void addMeans(CImg<unsigned char>& result, int x, int y, const std::array<float, 3>& means) const noexcept
        {
            const size_t here = (size_t) y * (size_t) w + (size_t) x;
            for (int c = 0; c < 3; ++c)
            {
                unsigned char& v = result.data()[(size_t) c * planeSize + here];
                v = (unsigned char) std::clamp(truncToInt((float) v + means[(size_t) c]), 0, 255);
            }
        }

        static int quantised(double component) noexcept { return std::clamp((int) (component * 64.0 + 128.0), 0, 255); }
    };

    // The highest byte of the planes, the lowest in `low`, as CImg's max_min gives them. Its
    // loop goes one byte at a time with a branch each; this one runs in vector lanes (blocks of
    // a fixed length, which -O2 vectorizes), which matters where it runs between the parallel
    // parts of every filter pass.
    unsigned char byteRange(const CImg<unsigned char>& planes, unsigned char& low) noexcept
    {
        constexpr size_t block = 64;
        const unsigned char* bytes = planes.data();
        const size_t count = planes.size();
        unsigned char lowest = 255, highest = 0;
        const auto take = [&](unsigned char v) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        };
        size_t i = 0;
        for (; i + block <= count; i += block)
            for (size_t k = 0; k < block; ++k)
                take(bytes[i + k]);
        for (; i < count; ++i)
            take(bytes[i]);
        low = lowest;
        return highest;
    }

    void blurSharpen(CImg<unsigned char>& planes, float s)
    {
        planes.blur(0.3f * s);
        planes.sharpen(4000.0f, false, 1.0f, 0.0f, 0.0f);
    }
}

//==============================================================================
float cimgImageScale(int width, int height) noexcept
{
    return (float) std::max(width, height) / 1024.0f;
}

CImgWorkingSize cimgWorkingSize(int width, int height) noexcept
{
    SxRectF fitted(0.0f, 0.0f, (float) width, (float) height);
    fitted.fitInside(SxRectF(0.0f, 0.0f, workingSide, workingSide));
    return { truncToInt(fitted.right - fitted.left + 1.0f), truncToInt(fitted.bottom - fitted.top + 1.0f) };
}

bool anisotropicSmoothAlphaAtFullSize(int width, int height) noexcept
{
    return cimgWorkingSize(width, height).width >= width;
}

AnisotropicStyle anisotropicStyle(int style) noexcept
{
    switch (style)
    {
        case 2: return { 70.0f, 1.1f };
        case 1: return { 95.0f, 1.1f };
        default: return { 130.0f, 0.65f };
    }
}

namespace
{
    // Whether streamlines over a plane of this size walk in 256-bit lanes: where the processor
    // has them, for planes whose pixel indices fit the lanes' 32 bits with room to spare.
    bool wideWalksFit(size_t planeSize) noexcept
    {
#if CORVELLA_VECTOR_WALKS
        return sx::wideLanesTaken() && planeSize < ((size_t) 1 << 28);
#else
        (void) planeSize;
        return false;
#endif
    }

    // The eight-wide anisotropic walk takes one plane only, of one word of four bytes at least
    // (its gathered samples are read a word at a time), and works a smaller field's indices out
    // from products of a side and the field's side where it reads lane by lane, which must fit
    // the lanes too.
    bool vectorWalks(int channels, int width, int height, int fieldWidth, int fieldHeight) noexcept
    {
        const size_t lanesBound = (size_t) 1 << 31, pixels = (size_t) width * (size_t) height;
        return channels == 1 && pixels >= 4 && wideWalksFit(pixels)
               && (size_t) width * (size_t) fieldWidth < lanesBound && (size_t) height * (size_t) fieldHeight < lanesBound;
    }

    // The eight-wide walk's reads. On Intel cores gathers are a few micro-ops, and four
    // registers' gathers in flight were measured faster than the lanes' plain loads, with the
    // field's column and row gathered from the lookup's tables. On AMD's (Zen 3 measured) a
    // gather is microcoded and slower than the loads it replaces: there the lanes read one at a
    // time and a smaller field's indices are worked out in the lanes, without the tables'
    // loads before each step: measured, a quarter less time than gathered.
    bool processorGathersFast() noexcept
    {
#if CORVELLA_VECTOR_WALKS
        __builtin_cpu_init(); // it may be asked while the program's statics are made
        return __builtin_cpu_is("intel") != 0;
#else
        return false;
#endif
    }

    // Chosen once, when first asked.
    std::atomic<bool>& walksGathered() noexcept
    {
        static std::atomic<bool> gathered { processorGathersFast() };
        return gathered;
    }
}

bool cimgsupport::gatheredWalks() noexcept
{
    return walksGathered().load(std::memory_order_relaxed);
}

bool cimgsupport::takeGatheredWalks(bool gathered) noexcept
{
    walksGathered().store(gathered, std::memory_order_relaxed);
    return gatheredWalks();
}

namespace
{
    // One angle's streamlines over a run of pixels. Each walk needs its last step before its next
    // read, so a walk alone leaves the core waiting on memory; several are kept in flight and a
    // finished one takes the next pixel at once. Every walk does the float steps of a walk taken
    // alone, so the sums are the same to the bit.
    struct FieldStep
    {
        float u, v; // together, so a step reads one place instead of one in each plane
    };

    // Columns of a band walked at a time: their streamlines' rows stay in the core's cache.
    constexpr int walkColumns = 256;

    // Where a pixel's field value lies when the field is smaller than the planes: the place CImg's
    // nearest-neighbour resize of the field to the planes' size would copy it from, so walking the
    // small field reads the values the resized one holds. The small field stays in the cache and
    // the resize is never made.
    struct FieldLookup
    {
        std::vector<int> column, rowStart; // x → field column; y → index of the field row's first value
        int fieldWidth, fieldHeight;

        FieldLookup(int width, int height, int fieldW, int fieldH)
            : column((size_t) width), rowStart((size_t) height), fieldWidth(fieldW), fieldHeight(fieldH)
        {
            for (int x = 0; x < width; ++x)
                column[(size_t) x] = (int) ((uint64_t) x * (uint64_t) fieldW / (uint64_t) width);
            for (int y = 0; y < height; ++y)
                rowStart[(size_t) y] = (int) ((uint64_t) y * (uint64_t) fieldH / (uint64_t) height) * fieldW;
        }
    };

    template <int C>
    class AnisotropicWalks
    {
    public:
        // lookup null: the field is the planes' size.
        AnisotropicWalks(const FieldStep* fieldSteps, const float* fieldNorms, const FieldLookup* lookup,
                         const unsigned char* planes, float* sumPlanes, int width, int height, size_t size,
                         float stepLength, float root, float precision) noexcept
            : steps(fieldSteps), norms(fieldNorms), columns(lookup != nullptr ? lookup->column.data() : nullptr),
              rowStarts(lookup != nullptr ? lookup->rowStart.data() : nullptr), source(planes), sums(sumPlanes), w(width),
              planeSize(size), h(height), fieldWidth(lookup != nullptr ? lookup->fieldWidth : width),
              fieldHeight(lookup != nullptr ? lookup->fieldHeight : height), dl(stepLength), sqrt2amplitude(root),
              gaussPrecision(precision), dx1((float) (width - 1)), dy1((float) (height - 1)),
              perWidth(1.0f / (float) width), perHeight(1.0f / (float) height), lastWord((int) size - 4)
        {
        }

        void run(int y, int first, int end) const noexcept
        {
            Walk walks[lanes];
            int used = 0, next = first;
            for (; used < lanes && next < end; ++used)
                start(walks[used], next++, y);
            while (used > 0)
                for (int i = 0; i < used;)
                {
                    Walk& k = walks[i];
                    if (advance(k))
                    {
                        ++i;
                        continue;
                    }
                    finish(k, y);
                    if (next < end)
                        start(walks[i++], next++, y);
                    else
                        k = walks[--used]; // the last walk fills the gap and is stepped in its place
                }
        }

#if CORVELLA_VECTOR_WALKS
        // run for one plane: the walks of 32 neighbouring pixels start together, eight in the
        // lanes of each of four registers, and step until the last of them ends; then the next
        // 32. Neighbours' walks are about as long, so few lanes idle, and a whole register's
        // walks start and finish in a few lane operations instead of one walk at a time. Each lane
        // does the same float steps as run's, so the sums are the same to the bit.
        __attribute__((target("avx2"))) void runEightWide(int y, int first, int end, bool gathered) const noexcept
        {
            static_assert(C == 1, "one plane a walk");
            for (int x = first; x < end; x += batch)
                if (gathered)
                    walkBatch<true>(y, x, std::min(batch, end - x));
                else
                    walkBatch<false>(y, x, std::min(batch, end - x));
        }

        // The registers' walks are independent, so the reads of some are in flight while the
        // others' wait for memory: measured, four registers' worth of gathers beat two or three.
        static constexpr int batchGroups = 4, batch = 8 * batchGroups;

        template <bool gathered>
        __attribute__((target("avx2"))) void walkBatch(int y, int x0, int count) const noexcept
        {
            alignas(32) float X[batch], Y[batch], L[batch], length[batch], S[batch], val[batch];
            for (int o = 0; o < batch; o += 8)
                startGroup(y, x0 + o, std::clamp(count - o, 0, 8), X + o, Y + o, L + o, length + o, S + o, val + o);
            const __m256 zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1.0f),
                         step = _mm256_set1_ps(dl), right = _mm256_set1_ps(dx1), bottom = _mm256_set1_ps(dy1);
            const __m256i width = _mm256_set1_epi32(w);
            unsigned live = (1u << batchGroups) - 1u;
            while (live != 0)
                for (int g = 0; g < batchGroups; ++g)
                {
                    if (((live >> g) & 1u) == 0)
                        continue;
                    const int o = 8 * g;
                    const __m256 x = _mm256_load_ps(X + o), yy = _mm256_load_ps(Y + o), l = _mm256_load_ps(L + o);
                    const __m256 going = _mm256_and_ps(
                        _mm256_and_ps(_mm256_cmp_ps(l, _mm256_load_ps(length + o), _CMP_LT_OQ),
                                      _mm256_cmp_ps(x, zero, _CMP_GE_OQ)),
                        _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(x, right, _CMP_LE_OQ), _mm256_cmp_ps(yy, zero, _CMP_GE_OQ)),
                                      _mm256_cmp_ps(yy, bottom, _CMP_LE_OQ)));
                    if (_mm256_movemask_ps(going) == 0)
                    {
                        live &= ~(1u << g);
                        continue;
                    }
                    const __m256i at = _mm256_add_epi32(
                        _mm256_mullo_epi32(_mm256_cvttps_epi32(_mm256_add_ps(yy, half)), width),
                        _mm256_cvttps_epi32(_mm256_add_ps(x, half)));
                    const __m256i where = _mm256_and_si256(at, _mm256_castps_si256(going)); // no lane: pixel 0
                    __m256 u, v;
                    const __m256 sample =
                        gathered ? gatherLanes(columns == nullptr ? where : gatheredFieldIndex(x, yy, going), where, u, v)
                                 : loadLanes(columns == nullptr ? where : fieldIndex(x, yy, going), where, source, steps, u, v);
                    const __m256 sum = _mm256_load_ps(val + o), counted = _mm256_load_ps(S + o);
                    _mm256_store_ps(val + o, _mm256_blendv_ps(sum, _mm256_add_ps(sum, sample), going));
                    _mm256_store_ps(S + o, _mm256_blendv_ps(counted, _mm256_add_ps(counted, one), going));
                    _mm256_store_ps(X + o, _mm256_blendv_ps(x, _mm256_add_ps(x, u), going));
                    _mm256_store_ps(Y + o, _mm256_blendv_ps(yy, _mm256_add_ps(yy, v), going));
                    _mm256_store_ps(L + o, _mm256_blendv_ps(l, _mm256_add_ps(l, step), going));
                }
            for (int o = 0; o < batch; o += 8)
                finishGroup(y, x0 + o, std::clamp(count - o, 0, 8), S + o, val + o);
        }

        // start for the walks of pixels x0 … x0 + count − 1 of row y; lanes without a walk
        // never go on.
        __attribute__((target("avx2"))) void startGroup(int y, int x0, int count, float* X, float* Y, float* L,
                                                        float* length, float* S, float* val) const noexcept
        {
            const __m256 zero = _mm256_setzero_ps();
            _mm256_store_ps(L, zero);
            _mm256_store_ps(S, zero);
            _mm256_store_ps(val, zero);
            _mm256_store_ps(Y, _mm256_set1_ps((float) y));
            if (count < 8)
            {
                for (int i = 0; i < 8; ++i)
                {
                    X[i] = i < count ? (float) (x0 + i) : 0.0f;
                    length[i] = i < count ? gaussPrecision * (norms[fieldAt(x0 + i, y)] * sqrt2amplitude) : -1.0f;
                }
                return;
            }
            // The first step is at the pixel itself, so its field value is the one the length
            // comes from and its sample is the pixel: both are read for the eight at once.
            alignas(32) int cell[8];
            const size_t at = (size_t) y * w + (size_t) x0;
            for (int i = 0; i < 8; ++i)
                cell[i] = columns == nullptr ? (int) at + i : rowStarts[y] + columns[x0 + i];
            alignas(32) float n[8], u[8], v[8];
            for (int i = 0; i < 8; ++i)
            {
                const FieldStep d = steps[cell[i]];
                n[i] = norms[cell[i]], u[i] = d.u, v[i] = d.v;
            }
            const __m256 limit = _mm256_mul_ps(_mm256_set1_ps(gaussPrecision),
                                               _mm256_mul_ps(_mm256_load_ps(n), _mm256_set1_ps(sqrt2amplitude)));
            _mm256_store_ps(length, limit);
            const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
            const __m256 y0 = _mm256_set1_ps((float) y);
            // Inside the planes at its start, a walk takes its first step unless its length is none.
            const __m256 going = _mm256_cmp_ps(zero, limit, _CMP_LT_OQ);
            const __m256 sample = _mm256_cvtepi32_ps(
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + at))));
            _mm256_store_ps(val, _mm256_blendv_ps(zero, _mm256_add_ps(zero, sample), going));
            _mm256_store_ps(S, _mm256_blendv_ps(zero, _mm256_add_ps(zero, _mm256_set1_ps(1.0f)), going));
            _mm256_store_ps(X, _mm256_blendv_ps(x, _mm256_add_ps(x, _mm256_load_ps(u)), going));
            _mm256_store_ps(Y, _mm256_blendv_ps(y0, _mm256_add_ps(y0, _mm256_load_ps(v)), going));
            _mm256_store_ps(L, _mm256_blendv_ps(zero, _mm256_add_ps(zero, _mm256_set1_ps(dl)), going));
        }

        // finish for those walks: a lane's mean, or its own pixel where it took no step.
        __attribute__((target("avx2"))) void finishGroup(int y, int x0, int count, const float* S,
                                                         const float* val) const noexcept
        {
            const size_t at = (size_t) y * w + (size_t) x0;
            if (count < 8)
            {
                for (int i = 0; i < count; ++i)
                {
                    Walk k;
                    k.S = S[i], k.val[0] = val[i], k.x = x0 + i;
                    finish(k, y);
                }
                return;
            }
            const __m256 counted = _mm256_load_ps(S);
            const __m256 own = _mm256_cvtepi32_ps(
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + at))));
            const __m256 mean = _mm256_blendv_ps(own, _mm256_div_ps(_mm256_load_ps(val), counted),
                                                 _mm256_cmp_ps(counted, _mm256_setzero_ps(), _CMP_GT_OQ));
            _mm256_storeu_ps(sums + at, _mm256_add_ps(_mm256_loadu_ps(sums + at), mean));
        }

        // The lanes' steps and samples read one lane at a time, and byte loads never read past
        // the plane. Lanes not going read place 0, and what they read is blended away.
        __attribute__((target("avx2"))) static __m256 loadLanes(__m256i fieldAt, __m256i where, const unsigned char* plane,
                                                                const FieldStep* fieldSteps, __m256& u, __m256& v) noexcept
        {
            alignas(32) int fi[8], pi[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(fi), fieldAt);
            _mm256_store_si256(reinterpret_cast<__m256i*>(pi), where);
            const auto pair = [&](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fieldSteps + fi[i])); };
            const __m256i first = _mm256_setr_m128i(_mm_unpacklo_epi64(pair(0), pair(1)), _mm_unpacklo_epi64(pair(4), pair(5)));
            const __m256i second = _mm256_setr_m128i(_mm_unpacklo_epi64(pair(2), pair(3)), _mm_unpacklo_epi64(pair(6), pair(7)));
            const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
            u = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
            v = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
            return _mm256_cvtepi32_ps(_mm256_setr_epi32(plane[pi[0]], plane[pi[1]], plane[pi[2]], plane[pi[3]], plane[pi[4]],
                                                        plane[pi[5]], plane[pi[6]], plane[pi[7]]));
        }

        // The lanes' field indices worked out in the lanes, for the walk read lane by lane;
        // lanes not going read place 0.
        __attribute__((target("avx2"))) __m256i fieldIndex(__m256 x, __m256 y, __m256 going) const noexcept
        {
            const __m256 half = _mm256_set1_ps(0.5f);
            const __m256i column = shrunk(_mm256_cvttps_epi32(_mm256_add_ps(x, half)), fieldWidth, w, perWidth);
            const __m256i row = shrunk(_mm256_cvttps_epi32(_mm256_add_ps(y, half)), fieldHeight, h, perHeight);
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(row, _mm256_set1_epi32(fieldWidth)), column);
            return _mm256_and_si256(at, _mm256_castps_si256(going));
        }

        // p · small / large rounded down, exactly: the float quotient is within one of it, and the
        // remainder says which way to correct.
        __attribute__((target("avx2"))) static __m256i shrunk(__m256i p, int small, int large, float perLarge) noexcept
        {
            const __m256i n = _mm256_mullo_epi32(p, _mm256_set1_epi32(small)), size = _mm256_set1_epi32(large);
            __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(n), _mm256_set1_ps(perLarge)));
            const __m256i r = _mm256_sub_epi32(n, _mm256_mullo_epi32(q, size));
            q = _mm256_add_epi32(q, _mm256_srai_epi32(r, 31));                                   // r < 0: one less
            return _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, _mm256_sub_epi32(size, _mm256_set1_epi32(1)))); // r ≥ large: one more
        }

        // The lanes' steps and samples, gathered. A sample is the low byte of the word at its
        // place, or near the plane's end the last word's byte shifted down, so no lane reads past
        // the plane. Lanes not going read place 0, and what they read is blended away.
        __attribute__((target("avx2"))) __m256 gatherLanes(__m256i fieldAt, __m256i where, __m256& u,
                                                           __m256& v) const noexcept
        {
            const auto* const pairs = reinterpret_cast<const long long*>(steps);
            // The indices go in as lanes 0 1 4 5 and 2 3 6 7, so the (u, v) pairs come out with
            // each half of a register holding what one shuffle within halves picks from.
            const __m256i order = _mm256_permutevar8x32_epi32(fieldAt, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
            const __m256 a = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(order), 8));
            const __m256 b = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(order, 1), 8));
            u = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
            v = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
            const __m256i word = _mm256_min_epi32(where, _mm256_set1_epi32(lastWord));
            const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(source), word, 1);
            const __m256i shifted = _mm256_srlv_epi32(words, _mm256_slli_epi32(_mm256_sub_epi32(where, word), 3));
            return _mm256_cvtepi32_ps(_mm256_and_si256(shifted, _mm256_set1_epi32(0xFF)));
        }

        // The lanes' field indices for the gathered walk, the lookup's column and row gathered
        // from its tables: the tables stay in the core's cache, and where gathers are fast two
        // side by side are a shorter wait than the divisions worked out in the lanes before the
        // step can be read. Lanes not going read entry 0 of each, which is 0.
        __attribute__((target("avx2"))) __m256i gatheredFieldIndex(__m256 x, __m256 y, __m256 going) const noexcept
        {
            const __m256 half = _mm256_set1_ps(0.5f);
            const __m256i on = _mm256_castps_si256(going);
            const __m256i px = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_add_ps(x, half)), on);
            const __m256i py = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_add_ps(y, half)), on);
            return _mm256_add_epi32(_mm256_i32gather_epi32(rowStarts, py, 4), _mm256_i32gather_epi32(columns, px, 4));
        }
#endif

    private:
        static constexpr int lanes = 8;
        struct Walk
        {
            float X, Y, l, length, S;
            float val[C];
            int x;
        };

        const FieldStep* steps;
        const float* norms;
        const int* columns;   // null with a field of the planes' size
        const int* rowStarts;
        const unsigned char* source;
        float* sums;
        const int w;
        const size_t planeSize;
        const int h, fieldWidth, fieldHeight;
        const float dl, sqrt2amplitude, gaussPrecision, dx1, dy1;
        const float perWidth, perHeight; // 1 / w and 1 / h, worked out once rather than at every step
        const int lastWord; // the place of the plane's last four bytes

        void start(Walk& k, int x, int y) const noexcept
        {
            const float n = norms[fieldAt(x, y)], fsigma = n * sqrt2amplitude;
            k.length = gaussPrecision * fsigma;
            k.X = (float) x;
            k.Y = (float) y;
            k.l = 0;
            k.S = 0;
            for (int c = 0; c < C; ++c)
                k.val[c] = 0;
            k.x = x;
        }

        // One step: samples and moves on while the walk is short of its length and inside.
        bool advance(Walk& k) const noexcept
        {
            // All five tests at once: one branch, as every walk ends on one of them.
            if (!((k.l < k.length) & (k.X >= 0) & (k.X <= dx1) & (k.Y >= 0) & (k.Y <= dy1)))
                return false;
            const int px = (int) (k.X + 0.5f), py = (int) (k.Y + 0.5f);
            const size_t c0 = (size_t) py * w + (size_t) px;
            const FieldStep d = steps[fieldAt(px, py)];
            for (int c = 0; c < C; ++c)
                k.val[c] += (float) source[c0 + (size_t) c * planeSize];
            ++k.S;
            k.X += d.u;
            k.Y += d.v;
            k.l += dl;
            return true;
        }

        size_t fieldAt(int x, int y) const noexcept
        {
            return columns == nullptr ? (size_t) y * w + (size_t) x : (size_t) rowStarts[y] + (size_t) columns[x];
        }

        void finish(const Walk& k, int y) const noexcept
        {
            const size_t at = (size_t) y * w + (size_t) k.x;
            for (int c = 0; c < C; ++c)
                sums[at + (size_t) c * planeSize] +=
                    k.S > 0 ? k.val[c] / k.S : (float) source[at + (size_t) c * planeSize];
        }
    };
}

namespace
{
    // The coefficients CImg's Van Vliet Gaussian takes for sigma (sigma ≥ 0.5), in its order:
    // B, then the three feedback terms negated.
    struct RecursiveGaussian
    {
        double filter[4];

        explicit RecursiveGaussian(double sigma) noexcept
        {
            const double m0 = 1.16680, m1 = 1.10783, m2 = 1.40586, m1sq = m1 * m1, m2sq = m2 * m2,
                         q = (sigma < 3.556 ? -0.2568 + 0.5784 * sigma + 0.0561 * sigma * sigma
                                            : 2.5091 + 0.9804 * (sigma - 3.556)),
                         qsq = q * q, scale = (m0 + q) * (m1sq + m2sq + 2 * m1 * q + qsq),
                         b1 = -q * (2 * m0 * m1 + m1sq + m2sq + (2 * m0 + 4 * m1) * q + 3 * qsq) / scale,
                         b2 = qsq * (m0 + 2 * m1 + 3 * q) / scale, b3 = -qsq * q / scale,
                         B = (m0 * (m1sq + m2sq)) / scale;
            filter[0] = B;
            filter[1] = -b1;
            filter[2] = -b2;
            filter[3] = -b3;
        }
    };

    // Lines are columns blocked this wide, so a band's columns share the cache lines they read.
    constexpr int gaussColumnsPerBand = 16;

    // CImg's blur(sigma) of a 2D float image with Neumann edges, its rows and then its columns
    // shared out as bands of lines: every line is filtered by CImg's own recursion, alone, so
    // the result is CImg's to the bit. False where CImg would take another road (a sigma it
    // hands to Deriche), leaving the image untouched.
    bool gaussianBlurLines(CImg<float>& image, float sigma)
    {
        if (image.is_empty() || sigma < 0.1f)
            return true;
        if (sigma < 0.5f || image.depth() != 1)
            return false;
        const RecursiveGaussian gauss(sigma);
        const int w = image.width(), h = image.height(), planes = image.spectrum();
        if (w > 1)
            sx::forEachRowBandOf(h * planes, w, [&](int first, int end) {
                for (int line = first; line < end; ++line)
                    CImg<float>::_cimg_recursive_apply(image.data() + (size_t) line * (size_t) w, gauss.filter, w, 1U,
                                                       0, true);
            });
        if (h > 1)
        {
            const int blocks = (w + gaussColumnsPerBand - 1) / gaussColumnsPerBand;
            sx::forEachIndex(blocks * planes, [&](int index) {
                const int c = index / blocks, left = (index % blocks) * gaussColumnsPerBand;
                for (int x = left; x < std::min(w, left + gaussColumnsPerBand); ++x)
                    CImg<float>::_cimg_recursive_apply(image.data(x, 0, 0, c), gauss.filter, h, (cimg_ulong) w, 0,
                                                       true);
            });
        }
        return true;
    }

    // CImg's symmetric_eigen of the 2 × 2 tensor [a b; b c], its double arithmetic step for
    // step, without the two small images it makes for every pixel.
    struct TensorEigen
    {
        float smaller, larger, ux, uy, vx, vy; // the eigenvalues; u goes with the larger

        TensorEigen(float ta, float tb, float tc) noexcept
        {
            const double a = ta, b = tb, c = tb, d = tc, e = a + d,
                         f = std::sqrt(std::max(e * e - 4 * (a * d - b * c), 0.0)), l1 = 0.5 * (e - f),
                         l2 = 0.5 * (e + f), n = std::sqrt(cimg_library::cimg::sqr(l2 - a) + b * b);
            smaller = (float) l1;
            larger = (float) l2;
            const float v0 = n > 0 ? (float) (b / n) : 1.0f, v2 = n > 0 ? (float) ((l2 - a) / n) : 0.0f;
            ux = -v2;
            uy = v0;
            vx = v0;
            vy = v2;
        }
    };

    // CImg's central-difference structure tensors (Neumann edges), summed over the planes in
    // plane order as CImg sums them.
    CImg<float> structureTensorRows(const CImg<float>& image)
    {
        const int w = image.width(), h = image.height(), planes = image.spectrum();
        const size_t wh = (size_t) w * (size_t) h;
        CImg<float> res(w, h, 1, 3, 0);
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const int above = std::max(y - 1, 0), below = std::min(y + 1, h - 1);
                float* const out = res.data(0, y);
                for (int c = 0; c < planes; ++c)
                {
                    const float *row = image.data(0, y, 0, c), *up = image.data(0, above, 0, c),
                                *down = image.data(0, below, 0, c);
                    for (int x = 0; x < w; ++x)
                    {
                        const float ix = (row[std::min(x + 1, w - 1)] - row[std::max(x - 1, 0)]) / 2,
                                    iy = (down[x] - up[x]) / 2;
                        out[x] += ix * ix;
                        out[x + wh] += ix * iy;
                        out[x + 2 * wh] += iy * iy;
                    }
                }
            }
        });
        return res;
    }
}

// diffusion_tensors(sharpness, anisotropy, alpha, sigma, isSqrt) of CImg, its four steps (the
// gradient blur, the tensors, their blur, the eigen weights) each shared out in bands.
void cimgsupport::diffusionTensorsRows(CImg<float>& image, float sharpness, float anisotropy, float alpha, float sigma,
                                       bool isSqrt)
{
    const float nalpha = alpha >= 0 ? alpha : -alpha * (float) std::max(image.width(), image.height()) / 100,
                nsigma = sigma >= 0 ? sigma : -sigma * (float) std::max(image.width(), image.height()) / 100;
    CImg<float> blurred(image);
    if (image.is_empty() || image.depth() != 1 || ! gaussianBlurLines(blurred, nalpha))
    {
        image.diffusion_tensors(sharpness, anisotropy, alpha, sigma, isSqrt);
        return;
    }
    blurred.normalize(0, 255);
    CImg<float> res = structureTensorRows(blurred);
    if (! gaussianBlurLines(res, nsigma))
    {
        image.diffusion_tensors(sharpness, anisotropy, alpha, sigma, isSqrt);
        return;
    }
    const float nsharpness = std::max(sharpness, 1e-5f), power1 = (isSqrt ? 0.5f : 1) * nsharpness,
                power2 = power1 / (1e-7f + 1 - anisotropy);
    const size_t wh = (size_t) res.width() * (size_t) res.height();
    sx::forEachRowBandOf(res.height(), res.width(), [&](int first, int end) {
        for (size_t i = (size_t) first * (size_t) res.width(); i < (size_t) end * (size_t) res.width(); ++i)
        {
            float* const t = res.data() + i;
            const TensorEigen eigen(t[0], t[wh], t[2 * wh]);
            const float l1 = eigen.smaller > 0 ? eigen.smaller : 0, l2 = eigen.larger > 0 ? eigen.larger : 0,
                        ux = eigen.ux, uy = eigen.uy, vx = eigen.vx, vy = eigen.vy,
                        n1 = (float) std::pow(1 + l1 + l2, -power1), n2 = (float) std::pow(1 + l1 + l2, -power2);
            t[0] = n1 * ux * ux + n2 * vx * vx;
            t[wh] = n1 * ux * uy + n2 * vx * vy;
            t[2 * wh] = n1 * uy * uy + n2 * vy * vy;
        }
    });
    res.move_to(image);
}

namespace
{
    struct ValueRange
    {
        unsigned char smallest, largest;
    };

    // The planes' smallest and largest value, their rows shared out in bands.
    ValueRange valueRange(const CImg<unsigned char>& planes)
    {
        const int w = planes.width(), rows = planes.height() * planes.spectrum();
        const int bandRows = sx::rowBandHeight(w);
        std::vector<ValueRange> bands((size_t) ((rows + bandRows - 1) / bandRows), ValueRange { 255, 0 });
        sx::forEachRowBand(rows, bandRows, [&](int first, int end) {
            ValueRange& band = bands[(size_t) (first / bandRows)];
            for (const unsigned char* p = planes.data() + (size_t) first * w; p < planes.data() + (size_t) end * w; ++p)
                band = { std::min(band.smallest, *p), std::max(band.largest, *p) };
        });
        ValueRange all { 255, 0 };
        for (const ValueRange& band : bands)
            all = { std::min(all.smallest, band.smallest), std::max(all.largest, band.largest) };
        return all;
    }

    // Planes of zeros, cleared in bands: a full-size sum planes' pages are first touched by all
    // cores instead of one.
    CImg<float> zeroPlanes(int w, int h, int channels)
    {
        CImg<float> planes(w, h, 1, channels);
        sx::forEachRowBandOf(h * channels, w, [&](int first, int end) {
            std::fill(planes.data() + (size_t) first * w, planes.data() + (size_t) end * w, 0.0f);
        });
        return planes;
    }
}

// Its rows are shared out by the row-band helper: every pixel's streamline reads only the image and
// the field, and each pixel sums its angles in the same order, so the result is the serial
// one to the bit whatever the thread count.
void cimgsupport::blurAnisotropicRows(CImg<unsigned char>& planes, const CImg<float>& G, float amplitude, float dl, float da,
                         float gaussPrecision)
{
    const bool stretched = G.depth() == 1 && ! planes.is_sameXYZ(G) && G.width() <= planes.width()
                           && G.height() <= planes.height() && ! G.is_empty();
    if (planes.is_empty() || dl < 0 || da <= 0 || planes.depth() != 1 || (planes.spectrum() != 1 && planes.spectrum() != 3)
        || G.spectrum() != 3 || (! planes.is_sameXYZ(G) && ! stretched))
    {
        planes.blur_anisotropic(G, amplitude, dl, da, gaussPrecision);
        return;
    }
    const int w = planes.width(), h = planes.height(), channels = planes.spectrum();
    const float namplitude = amplitude >= 0 ? amplitude : -amplitude * (float) std::max(w, h) / 100;
    const ValueRange range = valueRange(planes);
    const unsigned char valMin = range.smallest, valMax = range.largest;
    const size_t wh = (size_t) w * (size_t) h, fieldSize = (size_t) G.width() * (size_t) G.height();
    const float sqrt2amplitude = (float) std::sqrt(2 * namplitude);
    CImg<float> res = zeroPlanes(w, h, channels);
    std::vector<FieldStep> steps(fieldSize);
    std::vector<float> norms(fieldSize);
    std::unique_ptr<FieldLookup> lookup;
    if (stretched)
        lookup = std::make_unique<FieldLookup>(w, h, G.width(), G.height());
    [[maybe_unused]] const bool eightWide = vectorWalks(channels, w, h, G.width(), G.height()),
                                gathered = gatheredWalks();
    int N = 0;
    for (float theta = cimg_library::cimg::mod(360.f, da) / 2.f; theta < 360; (theta += da), ++N)
    {
        const float thetar = (float) (theta * cimg_library::cimg::PI / 180), vx = (float) (std::cos(thetar)),
                    vy = (float) (std::sin(thetar));
        const int fieldWidth = G.width();
        sx::forEachRowBandOf(G.height(), fieldWidth, [&](int first, int end) {
            for (size_t i = (size_t) first * fieldWidth; i < (size_t) end * fieldWidth; ++i)
            {
                const float a = G.data()[i], b = G.data()[i + fieldSize], c = G.data()[i + 2 * fieldSize];
                const float u = (float) (a * vx + b * vy), v = (float) (b * vx + c * vy),
                            n = std::max(1e-5f, cimg_library::cimg::hypot(u, v)), dln = dl / n;
                steps[i] = { u * dln, v * dln };
                norms[i] = n;
            }
        });
        const auto traceRows = [&](auto channelCount, int first, int end) {
            constexpr int C = decltype(channelCount)::value;
            const AnisotropicWalks<C> walks(steps.data(), norms.data(), lookup.get(), planes.data(), res.data(), w, h, wh,
                                            dl, sqrt2amplitude, gaussPrecision);
            for (int left = 0; left < w; left += walkColumns)
                for (int y = first; y < end; ++y)
                {
#if CORVELLA_VECTOR_WALKS
                    if constexpr (C == 1)
                        if (eightWide)
                        {
                            walks.runEightWide(y, left, std::min(w, left + walkColumns), gathered);
                            continue;
                        }
#endif
                    walks.run(y, left, std::min(w, left + walkColumns));
                }
        };
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            if (channels == 1)
                traceRows(std::integral_constant<int, 1>(), first, end);
            else
                traceRows(std::integral_constant<int, 3>(), first, end);
        });
    }
    sx::forEachRowBandOf(h, w, [&](int first, int end) {
        for (int c = 0; c < channels; ++c)
            for (size_t i = (size_t) first * w; i < (size_t) end * w; ++i)
            {
                const float value = res.data()[i + (size_t) c * wh] / N;
                planes.data()[i + (size_t) c * wh] =
                    value < valMin ? valMin : (value > valMax ? valMax : (unsigned char) value);
            }
    });
}

//==============================================================================
void colorToCImg(const SxImageRgbaBytes& image, CImg<unsigned char>& result)
{
    result.assign((unsigned) image.width, (unsigned) image.height, 1, 3);
    if (image.isEmpty())
        return;
    const size_t count = (size_t) image.width * (size_t) image.height, width = (size_t) image.width;
    adviseLargePages(result.data(), 3 * count);
    // The planes in locals: the byte stores may alias the result's own fields, which the loop
    // would then read again at every pixel.
    unsigned char* const red = result.data();
    unsigned char* const green = red + count;
    unsigned char* const blue = green + count;
    sx::forEachRowBandOf(image.height, image.width, [&image, width, red, green, blue](int first, int end) {
        const uint8_t* pixel = image.getLinePointer(first);
        for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i, pixel += 4)
        {
            red[i] = pixel[1];
            green[i] = pixel[2];
            blue[i] = pixel[3];
        }
    });
}

void colorToCImgFloat(const SxImageRgbaBytes& image, CImg<float>& result)
{
    CImg<unsigned char> planes;
    colorToCImg(image, planes);
    result.assign(planes);
    result /= 255.0f;
}

void alphaToCImg(const SxImageAlphaByte& mask, CImg<unsigned char>& result)
{
    result.assign((unsigned) mask.width, (unsigned) mask.height, 1, 1);
    if (mask.isEmpty())
        return;
    // In row bands: a full-size plane's fresh pages are faulted in by every core, not one.
    const size_t width = (size_t) mask.width;
    adviseLargePages(result.data(), width * (size_t) mask.height);
    sx::copyRowsInBands(result.data(), width, mask.data, width, mask.height, width, mask.width);
}

void alphaToCImgFloat(const SxImageAlphaByte& mask, CImg<float>& result)
{
    result.assign((unsigned) mask.width, (unsigned) mask.height, 1, 1);
    const size_t count = (size_t) mask.width * (size_t) mask.height;
    for (size_t i = 0; i < count; ++i)
        result.data()[i] = (float) mask.data[i] / 255.0f;
}

void cimgToAlpha(const CImg<unsigned char>& planes, SxImageAlphaByte& mask)
{
    if (!mask.isEmpty() && sameSize(mask, planes))
        sx::copyRowsInBands(mask.data, (size_t) mask.width, planes.data(), (size_t) mask.width, mask.height,
                            (size_t) mask.width, mask.width);
}

void cimgFloatToAlpha(const CImg<float>& planes, SxImageAlphaByte& mask)
{
    if (mask.isEmpty() || !sameSize(mask, planes))
        return;
    const size_t count = (size_t) mask.width * (size_t) mask.height;
    for (size_t i = 0; i < count; ++i)
        mask.data[i] = floatToByte(planes.data()[i]);
}

void cimgToColor(const CImg<unsigned char>& planes, SxImageRgbaBytes& image)
{
    writeColor(planes, image, [](unsigned char v) { return v; }, [](uint8_t a) { return a; });
}

void cimgFloatToColor(const CImg<float>& planes, SxImageRgbaBytes& image)
{
    writeColor(planes, image, floatToByte, [](uint8_t) { return (uint8_t) 255; });
}

void cimgFloatToColorKeepAlpha(const CImg<float>& planes, SxImageRgbaBytes& image)
{
    writeColor(planes, image, floatToByte, [](uint8_t a) { return a; });
}

//==============================================================================
bool anisotropicSmoothAlpha(SxImageAlphaByte& mask, float tensorSigma, float photocopyRadius, bool prepare, int style,
                            int passes)
{
    if (mask.isEmpty())
        return true;
    return guarded([&] {
        const float s = cimgImageScale(mask.width, mask.height);
        // Prepared on a copy, so a failure further on leaves the mask as it was; unprepared, the
        // planes are the copy.
        CImg<unsigned char> planes;
        if (prepare)
        {
            SxImageAlphaByte work(mask);
            medianFilterAlpha(mask, work, truncToInt(s));
            photocopyAlpha(work, work, s * photocopyRadius, 1.0f, 0.2f);
            alphaToCImg(work, planes);
        }
        else
            alphaToCImg(mask, planes);
        const float sigma = tensorSigma + 1.0f;
        // A field of the working size is walked as its nearest-neighbour resize to the mask.
        CImg<float> field = anisotropicSmoothAlphaAtFullSize(mask.width, mask.height)
                              ? diffusionTensors(planes, 0.0f, sigma)
                              : workingTensors(planes, 0.0f, sigma, false, false);
        const AnisotropicStyle look = anisotropicStyle(style);
        for (int pass = 0; pass < std::max(passes, 1); ++pass)
        {
            if (pass > 0)
                field = diffusionTensors(planes, 0.0f, sigma);
            blurAnisotropicRows(planes, field, 30.0f, 2.0f, look.angleStep, look.precision);
        }
        cimgToAlpha(planes, mask);
    });
}

bool diffusionTensorsFromColor(CImg<float>& result, const SxImageRgbaBytes& image, float tensorSigma, float tensorAlpha,
                               bool resizeBack, bool fullSize)
{
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        workingTensors(planes, tensorAlpha, tensorSigma + 1.0f, resizeBack, fullSize).move_to(result);
    });
}

bool diffusionTensorsFromGrey(CImg<float>& result, const SxImageAlphaByte& mask, float tensorSigma, float tensorAlpha,
                              bool resizeBack, bool fullSize)
{
    return guarded([&] {
        CImg<unsigned char> grey;
        alphaToCImg(mask, grey);
        CImg<unsigned char> planes(grey.width(), grey.height(), 1, 3);
        cimg_forC(planes, c) planes.get_shared_channel(c) = grey;
        workingTensors(planes, tensorAlpha, tensorSigma + 1.0f, resizeBack, fullSize).move_to(result);
    });
}

bool diffusionTensorsFromAlpha(CImg<float>& result, const SxImageAlphaByte& mask)
{
    return guarded([&] {
        const float s = cimgImageScale(mask.width, mask.height);
        CImg<unsigned char> planes;
        alphaToCImg(mask, planes);
        diffusionTensors(planes, s, 1.1f * s).move_to(result);
    });
}

bool structureTensorsFromColor(CImg<float>& result, const SxImageRgbaBytes& image, float tensorBlur, float preBlur)
{
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        const CImgWorkingSize size = cimgWorkingSize(image.width, image.height);
        CImg<float> work(planes.get_resize(size.width, size.height, keep, keep, nearestNeighbour, dirichlet));
        work.blur(preBlur, neumann).normalize(0.0f, 255.0f);
        // CImg 3 offers the centred and the forward-backward scheme; the latter is the one the
        // style's look was tuned with.
        CImg<float> tensors = work.get_structure_tensors(true);
        tensors.blur(tensorBlur + 1.0f);
        tensors.move_to(result);
    });
}

//==============================================================================
struct StreamlineRoom::Held
{
    CImg<unsigned char> planes;
    std::unique_ptr<uint64_t[]> cells;
    size_t cellCount = 0;

    // Cells for count pixels, left unset (the smoother writes each one before reading it).
    uint64_t* cellsFor(size_t count)
    {
        if (count != cellCount)
        {
            cells.reset();
            cells.reset(new uint64_t[count]);
            cellCount = count;
        }
        return cells.get();
    }
};

StreamlineRoom::StreamlineRoom() = default;
StreamlineRoom::~StreamlineRoom() = default;

void StreamlineRoom::release() noexcept { held.reset(); }

// Both smoothings, in the room's buffers when one is given.
static bool smoothAlongStreamlines(CImg<unsigned char>& planes, const CImg<float>& field, float amplitude, float step,
                                   float angleStep, float lengthScale, const SxImageAlphaByte* mask,
                                   StreamlineRoom::Held* room);
static bool smoothColorAlongStreamlines(SxImageRgbaBytes& image, float amplitude, float step, float angleStep,
                                        float lengthScale, const CImg<float>* field, const SxImageAlphaByte* mask,
                                        StreamlineRoom::Held* room);

bool lineIntegralSmooth(CImg<unsigned char>& planes, const CImg<float>& field, float amplitude, float step,
                        float angleStep, float lengthScale, const SxImageAlphaByte* mask)
{
    return smoothAlongStreamlines(planes, field, amplitude, step, angleStep, lengthScale, mask, nullptr);
}

bool anisotropicSmoothColor(SxImageRgbaBytes& image, float amplitude, float step, float angleStep, float lengthScale,
                            const CImg<float>* field, const SxImageAlphaByte* mask)
{
    return smoothColorAlongStreamlines(image, amplitude, step, angleStep, lengthScale, field, mask, nullptr);
}

bool anisotropicSmoothColor(SxImageRgbaBytes& image, float amplitude, float step, float angleStep, float lengthScale,
                            const CImg<float>* field, const SxImageAlphaByte* mask, StreamlineRoom& room)
{
    if (room.held == nullptr && !guarded([&] { room.held = std::make_unique<StreamlineRoom::Held>(); }))
        return false;
    return smoothColorAlongStreamlines(image, amplitude, step, angleStep, lengthScale, field, mask, room.held.get());
}

static bool smoothAlongStreamlines(CImg<unsigned char>& planes, const CImg<float>& field, float amplitude, float step,
                                   float angleStep, float lengthScale, const SxImageAlphaByte* mask,
                                   StreamlineRoom::Held* room)
{
    if (!usableSmoothArguments(step, angleStep) || field.is_empty() || field.spectrum() < 3 || planes.spectrum() < 3)
        return false;
    const int w = planes.width(), h = planes.height();
    if (mask != nullptr && (mask->width != w || mask->height != h))
        return false;
    return guarded([&] {
        // The smoother keeps its own copy of the colours: the planes then take the sums, rather
        // than a second set of planes the picture's size.
        StreamlineSmoother smoother(planes, field, step,
                                    room != nullptr ? room->cellsFor((size_t) w * (size_t) h) : nullptr);
        CImg<unsigned char>& result = planes.fill((unsigned char) 0);
        const float baseLength = std::sqrt(2.0f * std::max(amplitude, 0.0f)) * lengthScale;
        const float angleCount = 360.0f / angleStep;
        // A step moves about 1.1 pixels and a streamline is up to about 1.1 · baseLength long.
        const int margin = (int) std::min(64.0f, std::ceil(1.25f * baseLength / step));
        const bool wide = wideWalksFit((size_t) w * (size_t) h); // the sixteen-lane walk
        const StreamlineLengths lengths { baseLength, mask };
        for (float theta = (float) (360 % (int) angleStep) * 0.5f; theta < 360.0f; theta += angleStep)
        {
            smoother.setAngle(theta);
            // Each pixel's walk reads the unchanged samples and adds to its own place only. A band
            // goes in tiles of streamlineTileWidth columns.
            constexpr int tileWidth = streamlineTileWidth;
            sx::forEachRowBandOf(h, w, [&](int first, int end) {
                for (int left = 0; left < w; left += tileWidth)
                {
                    const int right = std::min(w, left + tileWidth), nextRight = std::min(w, right + tileWidth);
#if CORVELLA_VECTOR_WALKS
                    if (wide)
                    {
                        smoother.walkTileWide(result, first, end, left, right, nextRight, margin, lengths, angleCount);
                        continue;
                    }
#endif
                    smoother.walkTile(result, first, end, left, right, nextRight, margin, lengths, angleCount);
                }
            });
        }
    });
}

static bool smoothColorAlongStreamlines(SxImageRgbaBytes& image, float amplitude, float step, float angleStep,
                                        float lengthScale, const CImg<float>* field, const SxImageAlphaByte* mask,
                                        StreamlineRoom::Held* room)
{
    if (!usableSmoothArguments(step, angleStep))
        return false;
    if (image.isEmpty())
        return true;
    CImg<float> ownField;
    if (field == nullptr)
    {
        if (!diffusionTensorsFromAlpha(ownField, SxImageAlphaByte(image)))
            return false;
        field = &ownField;
    }
    CImg<unsigned char> ownPlanes;
    CImg<unsigned char>& planes = room != nullptr ? room->planes : ownPlanes;
    if (!guarded([&] { colorToCImg(image, planes); })
        || !smoothAlongStreamlines(planes, *field, amplitude, step, angleStep, lengthScale, mask, room))
        return false;
    cimgToColor(planes, image);
    return true;
}

float bilateralSpatialSigma(float spatialSigma, int width, int height) noexcept
{
    return spatialSigma >= 0.0f ? spatialSigma : (float) std::max({ width, height, 1 }) * -spatialSigma / 100.0f;
}

bool bilateralFilterColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent, int passes)
{
    BilateralGridCells cells;
    return bilateralFilterColor(image, spatialSigma, rangeSigma, gridPercent, passes, cells);
}

bool bilateralFilterColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent, int passes,
                          BilateralGridCells& cells)
{
    if (passes <= 0 || image.isEmpty())
        return true;
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        const float sigma = bilateralSpatialSigma(spatialSigma, image.width, image.height);
        const int percent = truncToInt(gridPercent);
        // CImg 3 takes the grid as samplings: pixels per cell along x and y (one cell in depth),
        // and range levels per cell, 32 cells over the guide's range.
        const float samplingX = bilateralGridSampling(image.width, percent), samplingY = bilateralGridSampling(image.height, percent);
        // One channel's grid at a time, its room kept from channel to channel and pass to pass:
        // a grid spreads its own work over every core, and a fine one is several times the
        // picture's size, too much to hold three of.
        for (int pass = 0; pass < passes; ++pass)
        {
            unsigned char low = 0;
            const unsigned char high = byteRange(planes, low);
            const float samplingRange = (float) (high - low) / (float) bilateralRangeCells;
            // The filter treats the channels one by one, each against its own guide channel;
            // each keeps the whole guide's value range. A channel is its own guide: the grid
            // reads each pixel before it is written.
            if ((size_t) planes.width() * (size_t) planes.height() < 2) // no room for the range channel
                planes.blur_bilateral(CImg<unsigned char>(planes), sigma, sigma, sigma, rangeSigma, samplingX, samplingY,
                                      1.0f, samplingRange);
            else
                for (unsigned c = 0; c < (unsigned) planes.spectrum(); ++c)
                {
                    CImg<unsigned char> channel = planes.get_shared_channel(c);
                    bilateralGridPlane(channel, channel.data(), low, high, sigma, rangeSigma, samplingX, samplingY,
                                       samplingRange, &cells);
                }
        }
        cimgToColor(planes, image);
    });
}

//==============================================================================
bool anisotropicSmoothAlphaSharpened(SxImageAlphaByte& mask, float tensorSigma, bool equalise)
{
    if (mask.isEmpty())
        return true;
    return guarded([&] {
        const float s = cimgImageScale(mask.width, mask.height);
        SxImageAlphaByte work(mask.width, mask.height);
        medianFilterAlpha(mask, work, truncToInt((s + 1.0f) * 0.5f));
        CImg<unsigned char> planes;
        alphaToCImg(work, planes);
        // The tensors come from the blurred and sharpened mask, which is also what gets smoothed.
        blurSharpen(planes, s);
        const CImg<float> field = workingTensors(planes, 0.0f, tensorSigma + 1.0f, true, false);
        blurAnisotropicRows(planes, field, 30.0f, 0.8f, 30.0f, 1.1f);
        if (equalise)
        {
            unsigned char low = 0;
            const unsigned char high = byteRange(planes, low);
            planes.equalize(256, low, high).normalize(0, 255);
        }
        cimgToAlpha(planes, mask);
    });
}

bool anisotropicSmoothColorCImg(SxImageRgbaBytes& image, float tensorSigma, float tensorAlpha, int passes)
{
    if (image.isEmpty() || passes <= 0)
        return true;
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        const CImg<float> field = workingTensors(planes, tensorAlpha, tensorSigma + 1.0f, true, false);
        for (int pass = 0; pass < passes; ++pass)
            blurAnisotropicRows(planes, field, 60.0f, 0.8f, 30.0f, 1.1f);
        cimgToColor(planes, image);
    });
}

bool anisotropicSmoothAlphaTwoStage(SxImageAlphaByte& mask, float tensorSigma, float tensorAlpha, int passes)
{
    if (mask.isEmpty() || passes <= 0)
        return true;
    return guarded([&] {
        CImg<unsigned char> planes;
        alphaToCImg(mask, planes);
        const CImg<float> field = workingTensors(planes, tensorAlpha, tensorSigma + 1.0f, true, false);
        blurAnisotropicRows(planes, field, 30.0f, 1.1f, 75.0f, 1.1f);
        for (int pass = 1; pass < passes; ++pass)
            blurAnisotropicRows(planes, field, 30.0f, 2.0f, 135.0f, 0.65f);
        cimgToAlpha(planes, mask);
    });
}
