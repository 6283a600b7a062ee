#pragma once
#include <algorithm>
#include <cstdint>

// Pixel conversions between the toolkit's premultiplied blue, green, red, alpha bytes and the
// system's straight alpha, red, green, blue bytes.
namespace toolkitpixels
{
    // min(255, c · 255 / a) in integers; alpha 0 gives four zero bytes, alpha 255 copies.
    inline uint8_t unpremultiplied(uint8_t c, uint8_t a) noexcept
    {
        return (uint8_t) std::min(255, c * 255 / a);
    }

    // Toolkit ARGB (memory order b, g, r, a; premultiplied) to straight a, r, g, b.
    inline void unpremultiplyBgra(const uint8_t* bgra, uint8_t* argb) noexcept
    {
        const uint8_t a = bgra[3];
        if (a == 0)
        {
            argb[0] = argb[1] = argb[2] = argb[3] = 0;
            return;
        }
        argb[0] = a;
        argb[1] = a == 255 ? bgra[2] : unpremultiplied(bgra[2], a);
        argb[2] = a == 255 ? bgra[1] : unpremultiplied(bgra[1], a);
        argb[3] = a == 255 ? bgra[0] : unpremultiplied(bgra[0], a);
    }

    // Toolkit RGB (memory order b, g, r) to opaque a, r, g, b.
    inline void fromBgr(const uint8_t* bgr, uint8_t* argb) noexcept
    {
        argb[0] = 255;
        argb[1] = bgr[2];
        argb[2] = bgr[1];
        argb[3] = bgr[0];
    }

    // Straight a, r, g, b to toolkit ARGB: each colour byte trunc(c · a / 255), in float.
    inline void premultiplyToBgra(const uint8_t* argb, uint8_t* bgra) noexcept
    {
        const float k = (float) argb[0] / 255.0f;
        bgra[0] = (uint8_t) ((float) argb[3] * k);
        bgra[1] = (uint8_t) ((float) argb[2] * k);
        bgra[2] = (uint8_t) ((float) argb[1] * k);
        bgra[3] = argb[0];
    }
}
