// The new brightness back into a colour pixel: its XYZ tristimulus values are scaled, with
// the chromaticity pulled towards white where the brightness would leave the sRGB gamut.
#include <algorithm>
#include <cmath>
#include "SxLocalContrastSeries.h"

namespace localcontrast
{
    namespace
    {
        constexpr float whiteX = 0.3128f, whiteY = 0.329f;

        // Rows of the XYZ-to-RGB matrix.
        constexpr double toRgb[3][3] = { { 3.240479, -1.53715, -0.498535 },
                                         { -0.969256, 1.876992, 0.041556 },
                                         { 0.055648, -0.204043, 1.057311 } };

        struct Chromaticity
        {
            float x, y;
        };

        // The primary that first reaches 255 as this chromaticity brightens.
        int limitingPrimary(Chromaticity c) noexcept
        {
            if (c.y > whiteY)
                return (c.x > whiteX && (c.y - whiteY) < (c.x - whiteX) * 0.176247f / 0.106519f) ? 0 : 1;
            return (c.y - whiteY) * 0.008146f / (-0.174805f) > c.x - whiteX ? 2 : 0;
        }

        // The primary's value per unit of brightness at a chromaticity.
        double primaryPerBrightness(int primary, double x, double y) noexcept
        {
            const double* row = toRgb[primary];
            return row[0] * x / y + row[1] + row[2] * (1.0 - x - y) / y;
        }

        // Pulls the chromaticity towards white until the limiting primary is 255 at brightness d;
        // d ≥ 255 becomes white. Returns false when it already fits.
        bool clipToGamut(Chromaticity& c, double& d) noexcept
        {
            const int primary = limitingPrimary(c);
            const double perBrightness = primaryPerBrightness(primary, c.x, c.y);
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
            const double n1 = row[0] * dx + row[1] * dy - row[2] * (dx + dy);
            const double denominator = n1 - k * dy;
            const double t = denominator != 0.0 ? std::clamp((k * whiteY - n0) / denominator, 0.0, 1.0) : 0.0;
            c = { (float) (whiteX + t * dx), (float) (whiteY + t * dy) };
            return true;
        }

        inline unsigned char toByte(double v) noexcept { return (unsigned char) std::clamp((int) (v + 0.5), 0, 255); }

        bool isGreyOrNearBlack(int r, int g, int b) noexcept
        {
            return (r == g && g == b) || (r < 5.20209854658134 && g < 1.898288494882264 && b < 14.356364921226566);
        }
    }

    void applyColourBrightness(unsigned char* argb, int m) noexcept
    {
        const int r = argb[1], g = argb[2], b = argb[3];
        const unsigned char o = (unsigned char) std::clamp(m, 0, 255);
        const int yp = lumaOf(r, g, b);
        if (isGreyOrNearBlack(r, g, b) || yp <= 0)
        {
            argb[1] = argb[2] = argb[3] = o;
            return;
        }
        const int x = (int) (0.392453 * r + 0.37758 * g + 0.180423 * b);
        const int z = (int) (0.009334 * r + 0.119193 * g + 0.950227 * b);

        double d = std::max(m, 0);
        int xOut = (int) (x * d / yp), zOut = (int) (z * d / yp);
        if (yp < m)
        {
            const float sum = (float) (x + yp + z);
            Chromaticity c { (float) x / sum, (float) yp / sum };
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
            const double f = (255.0 - brightest) / 255.0, fade = f * f * f;
            for (int c = 1; c <= 3; ++c)
                argb[c] = (unsigned char) (int) (argb[c] * (1.0 - fade) + o * fade);
        }
    }
}
