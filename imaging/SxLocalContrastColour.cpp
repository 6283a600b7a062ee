// The new brightness back into a colour pixel: its XYZ tristimulus values are scaled, with
// the chromaticity pulled towards white where the brightness would leave the sRGB gamut.
#include <algorithm>
#include <cmath>
#include "SxLocalContrastSeries.h"
#include "SxWideLanes.h"
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVELLA_BRIGHTNESS_WIDE_LANES 1
#endif

namespace localcontrast
{
    namespace
    {
        // The white point is both the origin limitingPrimary measures from and the end point of
        // clipToGamut's pull. The third coordinate is implied: 1 - 0.3128 - 0.329 = 0.3582.
        constexpr float whiteX = 0.3128f, whiteY = 0.329f;

        // Rows of the XYZ-to-RGB matrix.
        constexpr double toRgb[3][3] = { { 3.240479, -1.53715, -0.498535 },
                                         { -0.969256, 1.876992, 0.041556 },
                                         { 0.055648, -0.204043, 1.057311 } };

        // X and Y, each divided by X + Y + Z. The fields are float because lanesPastGamut tests
        // float lanes; double here could decide differently at a boundary.
        struct Chromaticity
        {
            float x, y;
        };

        // The primary that first reaches 255 as this chromaticity brightens.
        int limitingPrimary(Chromaticity c) noexcept
        {
            // Above white, red limits only to the right of white and below a line through it of
            // slope 0.176247 / 0.106519, about 1.65. Everything else above white is green's.
            if (c.y > whiteY)
                return (c.x > whiteX && (c.y - whiteY) < (c.x - whiteX) * 0.176247f / 0.106519f) ? 0 : 1;
            // At or below white the choice is between blue and red. For (0.15, 0.06) the left side
            // is about 0.013 and the right about -0.163, so blue limits. White itself compares 0
            // with 0 and gives red.
            return (c.y - whiteY) * 0.008146f / (-0.174805f) > c.x - whiteX ? 2 : 0;
        }

        // The primary's value per unit of brightness at a chromaticity.
        double primaryPerBrightness(int primary, double x, double y) noexcept
        {
            const double* row = toRgb[primary];
            // At brightness Y, X is Y·x / y and Z is Y·(1 - x - y) / y, so dividing the matrix row
            // by Y leaves this. It needs y above 0, which holds because applyColourBrightness
            // returns early when yp is 0 or less.
            return row[0] * x / y + row[1] + row[2] * (1.0 - x - y) / y;
        }

        // Pulls the chromaticity towards white until the limiting primary is 255 at brightness d;
        // d ≥ 255 becomes white. Returns false when it already fits.
        bool clipToGamut(Chromaticity& c, double& d) noexcept
        {
            const int primary = limitingPrimary(c);
            const double perBrightness = primaryPerBrightness(primary, c.x, c.y);
            // The highest brightness that fits is cut to a whole number. For X 100, Y 54, Z 2 red
            // limits at about 4.45 per unit, so 255 / 4.45 gives 57: brightness 57 fits and 58 is
            // pulled in. The negated test also lets a NaN through as fitting.
            if (!(perBrightness > 0.0) || (int) (255.0 / perBrightness) >= d)
                return false;
            if (d >= 255.0)
            {
                c = { whiteX, whiteY };
                d = 255.0;
                return true;
            }
            // Along x = xw + t·dx, y = yw + t·dy the primary per brightness is (n0 + t·n1) / y:
            // solve (n0 + t·n1) = k·y for k = 255 / d.
            const double* row = toRgb[primary];
            const double dx = c.x - whiteX, dy = c.y - whiteY, k = 255.0 / d;
            const double n0 = row[0] * whiteX + row[1] * whiteY + row[2] * (1.0 - whiteX - whiteY);
            // The last term is subtracted because 1 - x - y falls by dx + dy as x and y move away
            // from white.
            const double n1 = row[0] * dx + row[1] * dy - row[2] * (dx + dy);
            const double denominator = n1 - k * dy;
            // t is 0 at white and 1 at the original colour, and the clamp keeps the result between
            // the two. For X 100, Y 54, Z 2 at d = 100, k is 2.55 and t about 0.437, giving
            // roughly (0.456, 0.337), where red is 255. A zero denominator falls back to white.
            const double t = denominator != 0.0 ? std::clamp((k * whiteY - n0) / denominator, 0.0, 1.0) : 0.0;
            c = { (float) (whiteX + t * dx), (float) (whiteY + t * dy) };
            return true;
        }

        // Rounds to nearest, then clamps, since the matrix can give values below 0 or above 255
        // for saturated colours.
        inline unsigned char toByte(double v) noexcept { return (unsigned char) std::clamp((int) (v + 0.5), 0, 255); }

        bool isGreyOrNearBlack(int r, int g, int b) noexcept
        {
            // With whole-number channels the second test means r up to 5, g up to 1 and b up to
            // 14. Such pixels carry too little colour to scale, so they take the plain grey level.
            return (r == g && g == b) || (r < 5.20209854658134 && g < 1.898288494882264 && b < 14.356364921226566);
        }
    }

    // Gives one pixel the brightness m, which may lie outside 0 to 255. The alpha in argb[0] is
    // never written. brightenFour repeats this arithmetic four pixels at a time, so a change to a
    // constant, a truncation or the order of operations here must be made there too.
    void applyColourBrightness(unsigned char* argb, int m) noexcept
    {
        const int r = argb[1], g = argb[2], b = argb[3];
        const unsigned char o = (unsigned char) std::clamp(m, 0, 255);
        const int yp = lumaOf(r, g, b);
        // This return also protects the divisions by yp further down.
        if (isGreyOrNearBlack(r, g, b) || yp <= 0)
        {
            argb[1] = argb[2] = argb[3] = o;
            return;
        }
        // X and Z are cut to whole numbers before scaling, and brightenFour truncates at the same
        // points.
        const int x = (int) (0.392453 * r + 0.37758 * g + 0.180423 * b);
        const int z = (int) (0.009334 * r + 0.119193 * g + 0.950227 * b);

        // Only the lower end is clamped: a level above 255 has to reach clipToGamut, which handles
        // it as white.
        double d = std::max(m, 0);
        // Scaling X and Z by the same ratio as Y keeps the chromaticity. With x 100, yp 54 and d
        // 27, xOut is 50. When the pixel is not brightened these values are used as they are.
        int xOut = (int) (x * d / yp), zOut = (int) (z * d / yp);
        if (yp < m)
        {
            const float sum = (float) (x + yp + z);
            Chromaticity c { (float) x / sum, (float) yp / sum };
            // On true both c and d may have changed, so X and Z are rebuilt from them instead of
            // scaled from the old pixel.
            if (clipToGamut(c, d))
            {
                xOut = (int) (d * c.x / c.y);
                zOut = (int) ((1.0 - c.x - c.y) * d / c.y);
            }
            else
            {
                xOut = (int) (x * d / yp);
                zOut = (int) (z * d / yp);
            }
        }

        const double xyz[3] = { (double) xOut, d, (double) zOut };
        for (int c = 0; c < 3; ++c)
            argb[1 + c] = toByte(toRgb[c][0] * xyz[0] + toRgb[c][1] * xyz[1] + toRgb[c][2] * xyz[2]);

        // Dark pixels fade towards the new grey level.
        const int brightest = std::max({ r, g, b });
        if (brightest <= 126)
        {
            // The cube makes the fade strongest near black: a brightest channel of 51 gives f =
            // 0.8 and fade = 0.512, while 126 gives about 0.13. The channels tested are the
            // original ones, read before argb was overwritten.
            const double f = (255.0 - brightest) / 255.0, fade = f * f * f;
            for (int c = 1; c <= 3; ++c)
                argb[c] = (unsigned char) (int) (argb[c] * (1.0 - fade) + o * fade);
        }
    }

#if defined(CORVELLA_BRIGHTNESS_WIDE_LANES)
#pragma GCC push_options
#pragma GCC target("avx2")
    namespace
    {
        inline __m256d lanes(double v) noexcept { return _mm256_set1_pd(v); }

        // (a·p + b·q) + c·r, in applyColourBrightness's order.
        inline __m256d weighted(double a, __m256d p, double b, __m256d q, double c, __m256d r) noexcept
        {
            // Floating-point addition depends on its order, so regrouping these sums could move a
            // value across a truncation and make the two roads differ by one level.
            return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(lanes(a), p), _mm256_mul_pd(lanes(b), q)),
                                 _mm256_mul_pd(lanes(c), r));
        }

        // Cuts towards zero like the scalar (int) casts; the rounding conversion would not match
        // them.
        inline __m128i truncated(__m256d v) noexcept { return _mm256_cvttpd_epi32(v); }
        inline __m256d widened(__m128i v) noexcept { return _mm256_cvtepi32_pd(v); }

        // A 4-lane double mask as 4 32-bit lanes.
        inline __m128i narrowMask(__m256d mask) noexcept
        {
            const __m256i m = _mm256_castpd_si256(mask);
            // Each 64-bit mask lane is all ones or all zeros, so its low half is enough. The 0x88
            // shuffle picks those low halves in lane order.
            return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(_mm256_castsi256_si128(m)),
                                                   _mm_castsi128_ps(_mm256_extracti128_si256(m, 1)), 0x88));
        }

        // Sign extension turns a 32-bit -1 into a 64-bit -1, so a set lane stays set across its
        // full width.
        inline __m256d wideMask(__m128i mask) noexcept { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }

        // Per lane, the value of the primary's row: 0, 1 or 2.
        inline __m256d rowValue(__m256d is0, __m256d is2, double v0, double v1, double v2) noexcept
        {
            // Green's row is the default where neither mask is set; is0 and is2 never overlap in
            // lanesPastGamut.
            return _mm256_blendv_pd(_mm256_blendv_pd(lanes(v1), lanes(v0), is0), lanes(v2), is2);
        }

        // The brightened lanes whose limiting primary would pass 255 at brightness d, as bits:
        // clipToGamut's test of whether the colour already fits.
        int lanesPastGamut(__m128i x, __m128i yp, __m128i z, __m256d d, __m128i brightened) noexcept
        {
            const __m128 sum = _mm_cvtepi32_ps(_mm_add_epi32(_mm_add_epi32(x, yp), z));
            const __m128 cx = _mm_div_ps(_mm_cvtepi32_ps(x), sum), cy = _mm_div_ps(_mm_cvtepi32_ps(yp), sum);
            const __m128 wx = _mm_set1_ps(whiteX), wy = _mm_set1_ps(whiteY);
            const __m128 ox = _mm_sub_ps(cx, wx), oy = _mm_sub_ps(cy, wy);
            const __m128 above = _mm_cmpgt_ps(cy, wy);
            const __m128 red = _mm_and_ps(_mm_cmpgt_ps(cx, wx),
                                          _mm_cmplt_ps(oy, _mm_div_ps(_mm_mul_ps(ox, _mm_set1_ps(0.176247f)),
                                                                      _mm_set1_ps(0.106519f))));
            const __m128 blue = _mm_cmpgt_ps(_mm_div_ps(_mm_mul_ps(oy, _mm_set1_ps(0.008146f)), _mm_set1_ps(-0.174805f)), ox);
            // The scalar choice written as masks: red is the upper red sector, or the lower half
            // where blue does not win. andnot inverts its first operand, so the all-ones operand
            // only serves to negate blue.
            const __m128 is0 = _mm_or_ps(_mm_and_ps(above, red), _mm_andnot_ps(above, _mm_andnot_ps(blue, _mm_castsi128_ps(_mm_set1_epi32(-1)))));
            const __m128 is2 = _mm_andnot_ps(above, blue);
            const __m256d p0 = wideMask(_mm_castps_si128(is0)), p2 = wideMask(_mm_castps_si128(is2));
            const __m256d px = _mm256_cvtps_pd(cx), py = _mm256_cvtps_pd(cy);
            const __m256d perBrightness = _mm256_add_pd(
                _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(rowValue(p0, p2, toRgb[0][0], toRgb[1][0], toRgb[2][0]), px), py),
                              rowValue(p0, p2, toRgb[0][1], toRgb[1][1], toRgb[2][1])),
                _mm256_div_pd(_mm256_mul_pd(rowValue(p0, p2, toRgb[0][2], toRgb[1][2], toRgb[2][2]),
                                            _mm256_sub_pd(_mm256_sub_pd(lanes(1.0), px), py)),
                              py));
            const __m256d reach = widened(truncated(_mm256_div_pd(lanes(255.0), perBrightness)));
            // The unordered not-greater compare is true for NaN as well, mirroring !(perBrightness
            // > 0.0) in clipToGamut.
            const __m256d fits = _mm256_or_pd(_mm256_cmp_pd(perBrightness, _mm256_setzero_pd(), _CMP_NGT_UQ),
                                              _mm256_cmp_pd(reach, d, _CMP_GE_OQ));
            // Lanes that are not brightened are masked out here, including flat ones whose
            // quotients may be meaningless. Bit k of the result stands for pixel k.
            return _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(narrowMask(fits), brightened)));
        }

        // Four pixels of applyColourBrightness (grey ones included: they take the clamped level).
        // Returns the lanes whose chromaticity must be pulled towards white: those are left to
        // the one-pixel road, every other lane is written.
        int brightenFour(unsigned char* argb, const int* brightness) noexcept
        {
            // A pixel is alpha, red, green, blue in memory: one 32-bit lane each.
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
            const __m128i byteMask = _mm_set1_epi32(255);
            const __m128i r = _mm_and_si128(_mm_srli_epi32(pixels, 8), byteMask);
            const __m128i g = _mm_and_si128(_mm_srli_epi32(pixels, 16), byteMask);
            // Blue is the top byte, and the logical shift brings in zeros, so it needs no mask.
            const __m128i b = _mm_srli_epi32(pixels, 24);
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(brightness));
            const __m128i zero = _mm_setzero_si128();
            const __m128i o = _mm_min_epi32(_mm_max_epi32(m, zero), byteMask);
            const __m128i grey = _mm_and_si128(_mm_cmpeq_epi32(r, g), _mm_cmpeq_epi32(g, b));
            // Four grey pixels (a grey picture's every pixel) simply take the clamped level.
            if (_mm_movemask_ps(_mm_castsi128_ps(grey)) == 15)
            {
                const __m128i level = _mm_or_si128(_mm_slli_epi32(o, 8), _mm_or_si128(_mm_slli_epi32(o, 16), _mm_slli_epi32(o, 24)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(argb), _mm_or_si128(_mm_and_si128(pixels, byteMask), level));
                return 0;
            }
            const __m256d rd = widened(r), gd = widened(g), bd = widened(b);

            // The added 1.0e-9 lifts a sum that rounding left just under a whole number, which
            // truncation would otherwise drop by one.
            const __m128i yp = truncated(_mm256_add_pd(weighted(0.212671, rd, 0.71516, gd, 0.072169, bd), lanes(1.0e-9)));
            const __m256d nearBlack = _mm256_and_pd(
                _mm256_and_pd(_mm256_cmp_pd(rd, lanes(5.20209854658134), _CMP_LT_OQ),
                              _mm256_cmp_pd(gd, lanes(1.898288494882264), _CMP_LT_OQ)),
                _mm256_cmp_pd(bd, lanes(14.356364921226566), _CMP_LT_OQ));
            // Collects the cases in which the scalar code returns early with the grey level; the
            // last compare is yp <= 0.
            const __m128i flat = _mm_or_si128(_mm_or_si128(grey, narrowMask(nearBlack)), _mm_cmpgt_epi32(_mm_set1_epi32(1), yp));

            const __m128i x = truncated(weighted(0.392453, rd, 0.37758, gd, 0.180423, bd));
            const __m128i z = truncated(weighted(0.009334, rd, 0.119193, gd, 0.950227, bd));
            const __m256d d = widened(_mm_max_epi32(m, zero)), xd = widened(x), zd = widened(z), ypd = widened(yp);
            // A lane with yp 0 divides by zero here. That does no harm, because the lane is flat
            // and its result is replaced by o in the blend below.
            const __m256d xOut = widened(truncated(_mm256_div_pd(_mm256_mul_pd(xd, d), ypd)));
            const __m256d zOut = widened(truncated(_mm256_div_pd(_mm256_mul_pd(zd, d), ypd)));

            // Brightened lanes past the gamut are the one-pixel road's.
            const __m128i brightened = _mm_andnot_si128(flat, _mm_cmplt_epi32(yp, m));
            const int clipped =
                _mm_movemask_ps(_mm_castsi128_ps(brightened)) != 0 ? lanesPastGamut(x, yp, z, d, brightened) : 0;

            // Starts from the alpha byte alone; the loop ORs each finished channel into its own
            // empty byte.
            __m128i written = _mm_and_si128(pixels, byteMask);
            const __m128i brightest = _mm_max_epi32(_mm_max_epi32(r, g), b);
            const __m128i dark = _mm_andnot_si128(flat, _mm_cmpgt_epi32(_mm_set1_epi32(127), brightest));
            const bool anyDark = _mm_movemask_ps(_mm_castsi128_ps(dark)) != 0;
            const __m256d od = widened(o);
            // Dark pixels fade towards the new grey level.
            __m256d fade = _mm256_setzero_pd(), keep = fade;
            if (anyDark)
            {
                const __m256d f = _mm256_div_pd(_mm256_sub_pd(lanes(255.0), widened(brightest)), lanes(255.0));
                fade = _mm256_mul_pd(_mm256_mul_pd(f, f), f);
                keep = _mm256_sub_pd(lanes(1.0), fade);
            }
            for (int c = 0; c < 3; ++c)
            {
                const __m256d v = weighted(toRgb[c][0], xOut, toRgb[c][1], d, toRgb[c][2], zOut);
                __m128i byte = _mm_min_epi32(_mm_max_epi32(truncated(_mm256_add_pd(v, lanes(0.5))), zero), byteMask);
                // The fade works on the already rounded and clamped byte and then truncates, as
                // the scalar code does. Blending by dark leaves brighter and flat lanes alone.
                if (anyDark)
                    byte = _mm_blendv_epi8(byte, truncated(_mm256_add_pd(_mm256_mul_pd(widened(byte), keep), _mm256_mul_pd(od, fade))),
                                           dark);
                written = _mm_or_si128(written, _mm_slli_epi32(_mm_blendv_epi8(byte, o, flat), 8 * (c + 1)));
            }
            // Clipped lanes must keep their original pixel, because applyColourBrightness reads
            // the old colour from the same memory afterwards. With clipped = 5 the AND gives 1, 0,
            // 4, 0, so only lanes 1 and 3 are stored.
            const __m128i ours = _mm_cmpeq_epi32(_mm_and_si128(_mm_setr_epi32(1, 2, 4, 8), _mm_set1_epi32(clipped)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(argb), _mm_blendv_epi8(pixels, written, ours));
            return clipped;
        }
    }
#pragma GCC pop_options
#endif

    // Expects count pixels of four bytes at argb and count levels at brightness. The result goes
    // back into argb, and a count of 0 does nothing.
    void applyBrightnessRun(unsigned char* argb, const int* brightness, size_t count) noexcept
    {
        size_t i = 0;
#if defined(CORVELLA_BRIGHTNESS_WIDE_LANES)
        // The AVX2 code may run only after this run-time check. Writing the bound as i + 4 <=
        // count avoids the unsigned wrap that count - 4 would have for short runs.
        if (sx::wideLanesTaken())
            for (; i + 4 <= count; i += 4)
                if (const int clipped = brightenFour(argb + i * 4, brightness + i); clipped != 0)
                    for (size_t k = 0; k < 4; ++k)
                        if ((clipped >> k) & 1)
                            applyColourBrightness(argb + (i + k) * 4, brightness[i + k]);
#endif
        // Carries on from where the groups of four stopped: of 10 pixels, 8 go in two groups and 2
        // are done here. Without wide lanes i is still 0 and this loop does the whole run.
        for (; i < count; ++i)
            applyBrightness(argb + i * 4, brightness[i]);
    }
}
