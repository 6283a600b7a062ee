/*
 * Converts single colours between sRGB and other colour models, three floats in and three out
 * through references. Lab, Luv, LCh and CAT02 LMS go by way of XYZ, so sRGB is first decoded to
 * linear light and encoded again on the way back. YUV, YCbCr, YPbPr, YDbDr and YIQ apply one
 * matrix straight to the encoded values, while HSV, HSL and HSI work from the channels' extremes,
 * sums and hue angle. Inputs are taken by value, so a caller may pass the same variables as
 * outputs. Results are not limited to 1, so an sRGB result can need clamping before it is stored
 * as bytes.
 */
#include "SxColorModels.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double degreesPerRadian = 180.0 / pi;

    // A 3 × 3 matrix in double precision; the inverse conversions use the exact inverse of
    // the forward matrix rather than rounded published coefficients.
    struct Matrix3
    {
        double m[3][3];

        // Row times column vector: the sums are formed in double and narrowed to float only when
        // stored.
        void apply(double a, double b, double c, float& x, float& y, float& z) const noexcept
        {
            x = (float) (m[0][0] * a + m[0][1] * b + m[0][2] * c);
            y = (float) (m[1][0] * a + m[1][1] * b + m[1][2] * c);
            z = (float) (m[2][0] * a + m[2][1] * b + m[2][2] * c);
        }

        // Cofactors divided by the determinant; the first row's cofactors serve both the
        // determinant and the first column of the result. There is no test for a zero determinant,
        // so the matrix must be invertible.
        Matrix3 inverse() const noexcept
        {
            const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
            const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
            const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
            const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
            const double k = 1.0 / det;
            return { { { c00 * k, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k },
                       { c01 * k, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k },
                       { c02 * k, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k } } };
        }
    };

    constexpr Matrix3 srgbToXyzMatrix { { { 0.41239558896741424, 0.3575834307637148, 0.18049264738170157 },
                                          { 0.21258623078559555, 0.7151703037034108, 0.07220049864333623 },
                                          { 0.019297215491746945, 0.11918386458084854, 0.9504971251315798 } } };
    // Written out by itself, not derived through inverse(), so a change to srgbToXyzMatrix does
    // not carry over to it.
    constexpr Matrix3 xyzToSrgbMatrix { { { 3.2406, -1.5372, -0.4986 }, { -0.9689, 1.8758, 0.0415 }, { 0.0557, -0.2040, 1.0570 } } };
    // Each row sums to 1, so x = y = z gives three equal responses.
    constexpr Matrix3 cat02Matrix { { { 0.7328, 0.4296, -0.1624 }, { -0.7036, 1.6975, 0.0061 }, { 0.0030, 0.0136, 0.9834 } } };

    // In the video matrices the chroma rows sum to 0, or to within a rounding digit of it, so a
    // grey has no chroma. Their inverses are derived below and follow any change made here.
    constexpr Matrix3 yuvMatrix { { { 0.299, 0.587, 0.114 }, { -0.147, -0.289, 0.436 }, { 0.615, -0.515, -0.100 } } };
    // Scaled for inputs of 0 … 1 and outputs in byte units: the first row sums to 219, the luma
    // span before the offset of 16 is added.
    constexpr Matrix3 ycbcrMatrix { { { 65.481, 128.553, 24.966 }, { -37.797, -74.203, 112.0 }, { 112.0, -93.786, -18.214 } } };
    constexpr Matrix3 ypbprMatrix { { { 0.299, 0.587, 0.114 }, { -0.1687367, -0.331264, 0.5 }, { 0.5, -0.418688, -0.081312 } } };
    constexpr Matrix3 ydbdrMatrix { { { 0.299, 0.587, 0.114 }, { -0.450, -0.883, 1.333 }, { -1.333, 1.116, 0.217 } } };
    constexpr Matrix3 yiqMatrix { { { 0.299, 0.587, 0.114 },
                                    { 0.595716, -0.274453, -0.321263 },
                                    { 0.211456, -0.522591, 0.311135 } } };

    // Built once, on first use; the statics are thread-safe to initialise.
    const Matrix3& cat02InverseMatrix() noexcept { static const Matrix3 m = cat02Matrix.inverse(); return m; }
    const Matrix3& yuvInverseMatrix() noexcept { static const Matrix3 m = yuvMatrix.inverse(); return m; }
    const Matrix3& ycbcrInverseMatrix() noexcept { static const Matrix3 m = ycbcrMatrix.inverse(); return m; }
    const Matrix3& ypbprInverseMatrix() noexcept { static const Matrix3 m = ypbprMatrix.inverse(); return m; }
    const Matrix3& ydbdrInverseMatrix() noexcept { static const Matrix3 m = ydbdrMatrix.inverse(); return m; }
    const Matrix3& yiqInverseMatrix() noexcept { static const Matrix3 m = yiqMatrix.inverse(); return m; }

    // The sRGB transfer curve, decoding in double as the XYZ matrix expects.
    float srgbToLinear(float c) noexcept
    {
        const double v = c;
        // Negative input takes the linear branch, so pow never sees a negative base. For example
        // 0.5 decodes to about 0.214.
        return (float) (v <= 0.0404482362771076 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }

    float linearToSrgb(float c) noexcept
    {
        // The limit is the other function's limit divided by 12.92, so both directions change
        // branch at the same colour.
        return c <= 0.0031306684425005883f ? 12.92f * c : 1.055f * std::pow(c, 0.41666666f) - 0.055f;
    }

    // The CIE lightness function and its inverse.
    float labF(float t) noexcept
    {
        // The straight part replaces the cube root near 0, where its slope would grow without
        // bound. At t = 0 it gives 16/116, which makes the lightness 116 · f − 16 come out as 0.
        return t >= 0.008856451679035631f ? std::pow(t, 0.33333334f)
                                          : (float) (7.787037037037037 * t + 0.13793103448275862);
    }

    float labFInverse(float t) noexcept
    {
        // The limit is the cube root of the one in labF, so each value returns through the branch
        // it came from.
        return t >= 0.20689655172413793f ? t * t * t : (float) ((t - 0.13793103448275862) * 0.12841854934601665);
    }

    // The shared part of the HSV and HSL hues: hue in degrees of a colour with chroma c > 0.
    float hueOf(float r, float g, float b, float mx, float c) noexcept
    {
        float h;
        // Exact comparison works because mx is a copy of one of the three channels. On a tie red
        // wins over green, and green over blue. The added 6 keeps hues just below red positive:
        // (0.8, 0.4, 0.6) has c = 0.4 and gives −0.5 + 6 = 5.5, which is 330°.
        if (mx == r)
            h = (g - b) / c + (g < b ? 6.0f : 0.0f);
        else if (mx == g)
            h = (b - r) / c + 2.0f;
        else
            h = (r - g) / c + 4.0f;
        return 60.0f * h;
    }

    // The sextant step of the HSV and HSL conversions back: chroma c, lightness offset m.
    void sextantToSrgb(float hue, float c, float m, float& r, float& g, float& b) noexcept
    {
        // Wraps the hue by whole turns, negative ones included: −30 becomes 330, so h = 5.5.
        const float h = (hue - 360.0f * std::floor(hue / 360.0f)) / 60.0f;
        // The middle channel rises and falls linearly over each pair of sextants: 0 at even h, c
        // at odd h. At h = 5.5 it is c / 2.
        const float x = c * (1.0f - std::fabs(h - 2.0f * std::floor(h / 2.0f) - 1.0f));
        // NaN, infinite and huge hues (whose reduction loses all precision) have no sextant.
        const int sextant = h >= 0.0f && h < 6.0f ? (int) h : -1;
        switch (sextant)
        {
            case 0: r = c; g = x; b = 0.0f; break;
            case 1: r = x; g = c; b = 0.0f; break;
            case 2: r = 0.0f; g = c; b = x; break;
            case 3: r = 0.0f; g = x; b = c; break;
            case 4: r = x; g = 0.0f; b = c; break;
            case 5: r = c; g = 0.0f; b = x; break;
            // Returns before the offset is added, so a hue without a sextant gives black whatever
            // m is.
            default: r = g = b = 0.0f; return;
        }
        // One channel is still 0 here, so m becomes the smallest channel. With c = 0.4, m = 0.4
        // and hue 330 the result is (0.8, 0.4, 0.6).
        r += m;
        g += m;
        b += m;
    }
}

//==============================================================================
void srgbToXyz(float r, float g, float b, float& x, float& y, float& z) noexcept
{
    // The decoding has to come first, as the matrix holds for linear light only.
    srgbToXyzMatrix.apply(srgbToLinear(r), srgbToLinear(g), srgbToLinear(b), x, y, z);
}

void xyzToSrgb(float x, float y, float z, float& r, float& g, float& b) noexcept
{
    float lr, lg, lb;
    xyzToSrgbMatrix.apply(x, y, z, lr, lg, lb);
    // A colour outside the sRGB gamut gives a negative channel. Subtracting the lowest from all
    // three lifts it to 0 and keeps the differences: (−0.1, 0.2, 0.5) becomes (0, 0.3, 0.6). Such
    // a colour gets lighter and does not convert back to its original XYZ.
    const float lowest = std::min({ lr, lg, lb });
    if (lowest < 0.0f)
    {
        lr -= lowest;
        lg -= lowest;
        lb -= lowest;
    }
    r = linearToSrgb(lr);
    g = linearToSrgb(lg);
    b = linearToSrgb(lb);
}

void xyzToLab(float x, float y, float z, float& l, float& a, float& b) noexcept
{
    // y is not divided, so the white's Y is taken as 1 and l runs from 0 to 100 for y of 0 … 1.
    const float fx = labF(x / colourmodels::whiteX), fy = labF(y), fz = labF(z / colourmodels::whiteZ);
    l = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
}

void labToXyz(float l, float a, float b, float& x, float& y, float& z) noexcept
{
    // Solves xyzToLab backwards: lightness alone fixes fy, and a and b are then offsets from it.
    const float fy = (l + 16.0f) / 116.0f;
    x = colourmodels::whiteX * labFInverse(fy + a / 500.0f);
    y = labFInverse(fy);
    z = colourmodels::whiteZ * labFInverse(fy - b / 200.0f);
}

void xyzToLuv(float x, float y, float z, float& l, float& u, float& v) noexcept
{
    l = 116.0f * labF(y) - 16.0f;
    const float d = x + 15.0f * y + 3.0f * z;
    // Black has d = 0; the test avoids 0 / 0, and u and v still come out near 0 because they are
    // scaled by l.
    const float uPrime = d > 0.0f ? 4.0f * x / d : 0.0f;
    const float vPrime = d > 0.0f ? 9.0f * y / d : 0.0f;
    u = (float) (13.0 * l * (uPrime - colourmodels::whiteU));
    v = (float) (13.0 * l * (vPrime - colourmodels::whiteV));
}

void luvToXyz(float l, float u, float v, float& x, float& y, float& z) noexcept
{
    y = labFInverse((l + 16.0f) / 116.0f);
    // At l = 0 the division is skipped. With u and v also 0 the chromaticity is then the white's,
    // and a y of about 0 brings x and z down to about 0.
    if (l != 0.0f)
    {
        u /= l;
        v /= l;
    }
    const float uPrime = (float) (u / 13.0 + colourmodels::whiteU);
    const float vPrime = (float) (v / 13.0 + colourmodels::whiteV);
    // These two lines solve the u′ and v′ definitions of xyzToLuv for x and z, using d = 9y / v′.
    x = 9.0f * uPrime / (4.0f * vPrime) * y;
    z = ((3.0f - 0.75f * uPrime) / vPrime - 5.0f) * y;
}

void xyzToLch(float x, float y, float z, float& l, float& c, float& h) noexcept
{
    float a, b;
    xyzToLab(x, y, z, l, a, b);
    c = std::sqrt(a * a + b * b);
    // atan2 covers −180 … 180, so negative angles move up a turn: a = 3, b = −4 gives c = 5 and h
    // ≈ 306.9. Near grey, a and b are mostly rounding residue and the hue means little.
    h = (float) (std::atan2(b, a) * degreesPerRadian);
    if (h < 0.0f)
        h += 360.0f;
}

void lchToXyz(float l, float c, float h, float& x, float& y, float& z) noexcept
{
    // The hue needs no wrapping, since cosine and sine repeat every turn.
    const double radians = h / degreesPerRadian;
    labToXyz(l, (float) (c * std::cos(radians)), (float) (c * std::sin(radians)), x, y, z);
}

void xyzToCat02Lms(float x, float y, float z, float& l, float& m, float& s) noexcept
{
    cat02Matrix.apply(x, y, z, l, m, s);
}

void cat02LmsToXyz(float l, float m, float s, float& x, float& y, float& z) noexcept
{
    cat02InverseMatrix().apply(l, m, s, x, y, z);
}

//==============================================================================
void srgbToLab(float r, float g, float b, float& l, float& a, float& bStar) noexcept
{
    float x, y, z;
    srgbToXyz(r, g, b, x, y, z);
    xyzToLab(x, y, z, l, a, bStar);
}

void labToSrgb(float l, float a, float bStar, float& r, float& g, float& b) noexcept
{
    float x, y, z;
    labToXyz(l, a, bStar, x, y, z);
    // Lab values outside the sRGB gamut get the lift in xyzToSrgb, so they do not survive a round
    // trip; the Luv, LCh and LMS versions share this.
    xyzToSrgb(x, y, z, r, g, b);
}

void srgbToLuv(float r, float g, float b, float& l, float& u, float& v) noexcept
{
    float x, y, z;
    srgbToXyz(r, g, b, x, y, z);
    xyzToLuv(x, y, z, l, u, v);
}

void luvToSrgb(float l, float u, float v, float& r, float& g, float& b) noexcept
{
    float x, y, z;
    luvToXyz(l, u, v, x, y, z);
    xyzToSrgb(x, y, z, r, g, b);
}

void srgbToLch(float r, float g, float b, float& l, float& c, float& h) noexcept
{
    float x, y, z;
    srgbToXyz(r, g, b, x, y, z);
    xyzToLch(x, y, z, l, c, h);
}

void lchToSrgb(float l, float c, float h, float& r, float& g, float& b) noexcept
{
    float x, y, z;
    lchToXyz(l, c, h, x, y, z);
    xyzToSrgb(x, y, z, r, g, b);
}

void srgbToCat02Lms(float r, float g, float b, float& l, float& m, float& s) noexcept
{
    float x, y, z;
    srgbToXyz(r, g, b, x, y, z);
    xyzToCat02Lms(x, y, z, l, m, s);
}

void cat02LmsToSrgb(float l, float m, float s, float& r, float& g, float& b) noexcept
{
    float x, y, z;
    cat02LmsToXyz(l, m, s, x, y, z);
    xyzToSrgb(x, y, z, r, g, b);
}

//==============================================================================
void srgbToYuv(float r, float g, float b, float& y, float& u, float& v) noexcept
{
    yuvMatrix.apply(r, g, b, y, u, v);
}

void yuvToSrgb(float y, float u, float v, float& r, float& g, float& b) noexcept
{
    yuvInverseMatrix().apply(y, u, v, r, g, b);
}

void srgbToYcbcr(float r, float g, float b, float& y, float& cb, float& cr) noexcept
{
    ycbcrMatrix.apply(r, g, b, y, cb, cr);
    // The offsets put black at (16, 128, 128) and white at (235, 128, 128).
    y += 16.0f;
    cb += 128.0f;
    cr += 128.0f;
}

void ycbcrToSrgb(float y, float cb, float cr, float& r, float& g, float& b) noexcept
{
    // The offsets are not part of the matrix and must come off before its inverse is applied.
    ycbcrInverseMatrix().apply(y - 16.0, cb - 128.0, cr - 128.0, r, g, b);
}

void srgbToYpbpr(float r, float g, float b, float& y, float& pb, float& pr) noexcept
{
    ypbprMatrix.apply(r, g, b, y, pb, pr);
}

void ypbprToSrgb(float y, float pb, float pr, float& r, float& g, float& b) noexcept
{
    ypbprInverseMatrix().apply(y, pb, pr, r, g, b);
}

void srgbToJpegYcbcr(float r, float g, float b, float& y, float& cb, float& cr) noexcept
{
    // The YPbPr values with chroma moved from −0.5 … 0.5 to 0 … 1; everything stays on the unit
    // scale, unlike srgbToYcbcr.
    srgbToYpbpr(r, g, b, y, cb, cr);
    cb += 0.5f;
    cr += 0.5f;
}

void jpegYcbcrToSrgb(float y, float cb, float cr, float& r, float& g, float& b) noexcept
{
    ypbprInverseMatrix().apply(y, cb - 0.5, cr - 0.5, r, g, b);
}

void srgbToYdbdr(float r, float g, float b, float& y, float& db, float& dr) noexcept
{
    ydbdrMatrix.apply(r, g, b, y, db, dr);
}

void ydbdrToSrgb(float y, float db, float dr, float& r, float& g, float& b) noexcept
{
    ydbdrInverseMatrix().apply(y, db, dr, r, g, b);
}

void srgbToYiq(float r, float g, float b, float& y, float& i, float& q) noexcept
{
    yiqMatrix.apply(r, g, b, y, i, q);
}

void yiqToSrgb(float y, float i, float q, float& r, float& g, float& b) noexcept
{
    yiqInverseMatrix().apply(y, i, q, r, g, b);
}

//==============================================================================
void srgbToHsv(float r, float g, float b, float& h, float& s, float& v) noexcept
{
    const float mx = std::max({ r, g, b });
    const float c = mx - std::min({ r, g, b });
    v = mx;
    // Greys and black leave here, which keeps c / mx and the divisions by c in hueOf away from
    // zero.
    if (c <= 0.0f)
    {
        h = s = 0.0f;
        return;
    }
    s = c / mx;
    h = hueOf(r, g, b, mx, c);
}

void hsvToSrgb(float h, float s, float v, float& r, float& g, float& b) noexcept
{
    const float c = s * v;
    // v − c is the smallest channel: s = 0.5, v = 0.8 gives c = 0.4 and an offset of 0.4.
    sextantToSrgb(h, c, v - c, r, g, b);
}

void srgbToHsl(float r, float g, float b, float& h, float& s, float& l) noexcept
{
    const float mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const float c = mx - mn;
    l = (mx + mn) / 2.0f;
    if (c <= 0.0f)
    {
        h = s = 0.0f;
        return;
    }
    // Divides by the largest chroma possible at this lightness. (0.8, 0.4, 0.6) has l = 0.6 and c
    // = 0.4, so s = 0.4 / 0.8 = 0.5. For channels in 0 … 1 neither divisor is 0, because l = 0 and
    // l = 1 imply c = 0.
    s = l <= 0.5f ? c / (2.0f * l) : c / (2.0f - 2.0f * l);
    h = hueOf(r, g, b, mx, c);
}

void hslToSrgb(float h, float s, float l, float& r, float& g, float& b) noexcept
{
    // Undoes the saturation formula; the chroma lies evenly around l, so the smallest channel is l
    // − c / 2.
    const float c = (l <= 0.5f ? 2.0f * l : 2.0f - 2.0f * l) * s;
    sextantToSrgb(h, c, l - c / 2.0f, r, g, b);
}

void srgbToHsi(float r, float g, float b, float& h, float& s, float& i) noexcept
{
    i = (r + g + b) / 3.0f;
    // Only the division by i needs this guard; a grey goes on and gets a saturation of about 0.
    if (i <= 0.0f)
    {
        h = s = 0.0f;
        return;
    }
    s = 1.0f - std::min({ r, g, b }) / i;
    // A true angle around the grey axis, not the piecewise hue of hueOf, so the two can differ
    // slightly between the primary and secondary colours.
    h = (float) (std::atan2((g - b) * 0.866025403784439, (2.0f * r - g - b) / 2.0f) * degreesPerRadian);
    if (h < 0.0f)
        h += 360.0f;
}

void hsiToSrgb(float h, float s, float i, float& r, float& g, float& b) noexcept
{
    h -= 360.0f * std::floor(h / 360.0f);
    // Gives the channel that leads the current 120° sector. The argument stays within 0 … 120, so
    // the divisor is a cosine of at most 60° and never falls below 0.5.
    const auto lifted = [s, i](float hueDegrees) {
        const double x = hueDegrees / degreesPerRadian;
        return (float) (i * (1.0 + s * std::cos(x) / std::cos(pi / 3.0 - x)));
    };
    const float low = (1.0f - s) * i;

    // Each sector sets the smallest channel first, then the leading one, and takes the third from
    // the sum 3i, so that order matters. For h = 330, s = 1/3, i = 0.6: g = 0.4, b = lifted(90) =
    // 0.6, r = 1.8 − 1.0 = 0.8. Strong colours can exceed 1: h = 0, s = 1, i = 1 gives r = 3.
    if (h < 120.0f)
    {
        b = low;
        r = lifted(h);
        g = 3.0f * i - r - b;
    }
    else if (h < 240.0f)
    {
        r = low;
        g = lifted(h - 120.0f);
        b = 3.0f * i - r - g;
    }
    else
    {
        g = low;
        b = lifted(h - 240.0f);
        r = 3.0f * i - g - b;
    }
}
