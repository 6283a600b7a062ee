/*
 * Converts colours between RGB, HSV, HSL and CMYK on ints and snaps a colour to a palette
 * polyline. The converters return their results through the arguments they read, so values that
 * several results depend on are computed before the first write. Both conversions from RGB to a
 * hue go through hueDegrees and handle greys apart, because a grey has no hue.
 */
#include "SxColorConversionsInt.h"
#include <algorithm>
#include <cmath>
#include "SxHueSaturation.h" // hslValueDegrees

namespace
{
    int roundHalfAway(double v) noexcept { return (int) std::round(v); }

    // Hue in degrees from the sextant formula, brought into 0 … 360.
    double hueDegrees(int r, int g, int b, int mx, double d) noexcept
    {
        double h;
        if (r == mx)
            h = (g - b) * 60.0 / d;
        else if (g == mx)
            h = (b - r) * 60.0 / d + 120.0;
        else
            h = (r - g) * 60.0 / d + 240.0;
        if (h < 0.0)
            h += 360.0;
        else if (h > 360.0)
            h -= 360.0;
        return h;
    }
}

void rgbToHsvInt(int& r, int& g, int& b) noexcept
{
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const double s = mx != 0 ? (double) (mx - mn) / mx : 0.0;
    const double hue = s != 0.0 ? hueDegrees(r, g, b, mx, mx - mn) : 0.0;
    const int h = roundHalfAway(hue);
    // Rounding can turn 359.6 into 360, which is the same hue as 0.
    r = h == 360 ? 0 : h;
    g = roundHalfAway(s * 255.0);
    b = mx;
}

void hsvToRgbInt(int& h, int& s, int& v) noexcept
{
    if (s == 0)
    {
        h = s = v;
        return;
    }

    const double hue = h == 360 ? 0.0 : (double) h;
    const int sector = (int) std::floor(hue / 60.0);
    // A hue outside 0 … 360 leaves the three values as they came in.
    if (sector < 0 || sector > 5)
        return;

    const double S = s / 255.0, V = v / 255.0, f = hue / 60.0 - sector;
    const int p = roundHalfAway((1.0 - S) * V * 255.0);
    const int q = roundHalfAway((1.0 - f * S) * V * 255.0);
    const int t = roundHalfAway((1.0 - (1.0 - f) * S) * V * 255.0);
    const int w = roundHalfAway(V * 255.0);
    // One row for each sector of 60 degrees. (340, 191, 200) falls in sector 5 with f = 0.67, so w
    // = 200, p = 50 and q = 100 give (200, 50, 100).
    const int rgb[6][3] = { { w, t, p }, { q, w, p }, { p, w, t }, { p, q, w }, { t, p, w }, { w, p, q } };
    h = rgb[sector][0];
    s = rgb[sector][1];
    v = rgb[sector][2];
}

void rgbToHslInt(int& r, int& g, int& b) noexcept
{
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const double l = (mx + mn) * 0.5;
    double h = 0.0, s = 0.0;
    if (mx != mn)
    {
        const double d = mx - mn;
        s = l < 128.0 ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn);
        h = hueDegrees(r, g, b, mx, d);
    }
    // The hue is not wrapped here: (255, 0, 1) gives 359.76 and goes out as 360, where rgbToHsvInt
    // gives 0.
    r = (int) (h + 0.5);
    g = (int) (s + 0.5);
    b = (int) (l + 0.5);
}

void hslToRgbInt(int& h, int& s, int& l) noexcept
{
    if (s == 0)
    {
        h = s = l;
        return;
    }

    const double L = l, S = s, H = h;
    // m1 + m2 is twice the lightness on a 0 … 1 scale. L = 100 with S = 255 gives m2 = 0.784 and
    // m1 = 0.
    const double m2 = L < 128.0 ? L * (255.0 + S) / 65025.0 : (L + S - L * S / 255.0) / 255.0;
    const double m1 = L / 127.5 - m2;
    h = hslValueDegrees(m1, m2, H + 120.0);
    s = hslValueDegrees(m1, m2, H);
    l = hslValueDegrees(m1, m2, H - 120.0);
}

int rgbToLightnessInt(int r, int g, int b) noexcept
{
    return roundHalfAway((std::max({ r, g, b }) + std::min({ r, g, b })) * 0.5);
}

void cmykToRgbInt(int& c, int& m, int& y, int k) noexcept
{
    if (k != 0)
        for (int* v : { &c, &m, &y })
            *v = (((256 - k) * *v) >> 8) + k;
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
}

void rgbToCmykInt(int& r, int& g, int& b, int& k) noexcept
{
    r = 255 - r;
    g = 255 - g;
    b = 255 - b;
    if (k == 0)
        return;

    const int pullOut = std::clamp(k, 0, 100);
    // Black is a share of the smallest ink, and the division by 256 − black undoes the mix in
    // cmykToRgbInt up to rounding. Inks (200, 150, 100) at 50 percent give black 50 and (186, 124,
    // 62).
    const int black = std::min({ r, g, b }) * pullOut / 100;
    for (int* v : { &r, &g, &b })
        *v = ((*v - black) << 8) / (256 - black);
    k = black;
}

//==============================================================================
int nearestPointOnColorRamp(const std::vector<PackedColor>& palette, PackedColor& colour) noexcept
{
    if (palette.size() < 2)
        return 0;

    struct Rgb { float r, g, b; };
    const auto rgbOf = [](PackedColor p) { return Rgb { (float) packed::red(p), (float) packed::green(p), (float) packed::blue(p) }; };
    const auto dot = [](Rgb a, Rgb b) { return a.r * b.r + a.g * b.g + a.b * b.b; };
    const auto minus = [](Rgb a, Rgb b) { return Rgb { a.r - b.r, a.g - b.g, a.b - b.b }; };

    const Rgb c = rgbOf(colour);
    // The start value lies above 3 · 255² = 195075, the largest squared distance between two byte
    // colours, so the first segment is always taken.
    int best = 16581375, bestIndex = 0;
    PackedColor bestPoint = colour;

    for (size_t i = 1; i < palette.size(); ++i)
    {
        const Rgb p = rgbOf(palette[i - 1]), q = rgbOf(palette[i]);
        const Rgb along = minus(q, p);
        const float lengthSquared = dot(along, along);
        Rgb point = p;
        // Two equal neighbours in the palette have length 0; they skip the division and stand for
        // the single point p.
        if (lengthSquared > 0.0f)
        {
            // On the segment from (0, 0, 0) to (100, 0, 0) the colour (30, 40, 0) gives t = 0.3
            // and the point (30, 0, 0). The clamp keeps the point between the two entries.
            const float t = std::clamp(dot(minus(c, p), along) / lengthSquared, 0.0f, 1.0f);
            point = { p.r + t * along.r, p.g + t * along.g, p.b + t * along.b };
        }
        const Rgb offset = minus(c, point);
        // The fraction is dropped, so 4.2 and 4.9 count as a tie.
        const int distance = (int) dot(offset, offset);
        if (distance < best)
        {
            best = distance;
            bestIndex = (int) i;
            bestPoint = packed::make(255, (uint8_t) (int) point.r, (uint8_t) (int) point.g, (uint8_t) (int) point.b);
        }
    }

    colour = bestPoint;
    return bestIndex;
}
