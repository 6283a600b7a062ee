#pragma once
#include <algorithm>
#include "SxBlendArithmetic.h"

// The blend value of each mode for one colour channel: b of the base, t of the top, both
// 0 … 255. The image blends and pixel blends turn these into pixels.
namespace blendvalue
{
    inline int darken(int b, int t) noexcept { return std::min(b, t); }

    // Divided by 256, truncated: white on white gives 254.
    inline int multiply(int b, int t) noexcept { return (b * t) >> 8; }

    inline int colorBurn(int b, int t) noexcept
    {
        if (t == 0)
            return 0;
        const float bf = (float) b / 255.0f, tf = (float) t / 255.0f;
        const double v = 255.0 * std::max(0.0, 1.0 - (1.0 - (double) bf) / (double) tf);
        return std::min((int) v, 255);
    }

    inline int screen(int b, int t) noexcept
    {
        return (int) (255.0f - (float) ((255 - t) * (255 - b)) / 255.0f);
    }

    inline int colorDodge(int b, int t) noexcept { return std::min(255, (b * 256) / (256 - t)); }

    // `decider` picks the branch: the base for Overlay, the top for Hard Light.
    inline int overlayWith(int b, int t, int decider) noexcept
    {
        if (decider < 128)
            return std::min(255, (2 * b * t) / 255);
        return 255 - (2 * (255 - b) * (255 - t)) / 255;
    }

    inline int overlay(int b, int t) noexcept { return overlayWith(b, t, b); }
    inline int hardLight(int b, int t) noexcept { return overlayWith(b, t, t); }

    // Overlay in the /128 form that the further variants use, the base deciding.
    inline int overlayByHalves(int b, int t) noexcept
    {
        if (b < 128)
            return std::min(255, (b * t) >> 7);
        return std::max(0, 255 - ((255 - b) * (255 - t)) / 128);
    }

    // b + t − 255, never below 0.
    inline int linearBurn(int b, int t) noexcept { return std::max(0, b + t - 255); }

    // The reflect rule: b² / (255 − t), white where the top is white.
    inline int reflect(int b, int t) noexcept { return t == 255 ? 255 : std::min(255, (b * b) / (255 - t)); }

    // Soft dodge: a dodge of b by a below the diagonal a + b = 256, a burn of a by b above it.
    // Above it b is at least 1, so neither branch divides by zero.
    inline int softDodge(int a, int b) noexcept
    {
        if (a + b < 256)
            return a == 255 ? 255 : std::min(255, (128 * b) / (255 - a));
        return std::max(0, 255 - (128 * (255 - a)) / b);
    }

    inline int softLight(int b, int t) noexcept
    {
        using blendmath::mulDiv255;
        const int multiplied = mulDiv255(b, t);
        const int screened = 255 - mulDiv255(255 - b, 255 - t);
        return mulDiv255(255 - b, multiplied) + mulDiv255(b, screened);
    }

    // Colour burn by 2t below mid-grey, colour dodge by 2(t − 127.5) above, on bytes and
    // truncated toward zero. At the poles, where the rule divides by zero, it follows the
    // Color Burn and Color Dodge modes: a black top gives 0, a white top gives 255 (0 on black).
    inline int vividLight(int b, int t) noexcept
    {
        if (t < 128)
        {
            if (t == 0)
                return 0;
            const int divisor = 2 * t;
            const int burnt = ((255 - b) * 255 + divisor - 1) / divisor; // rounded up: the result truncates
            return std::max(0, 255 - burnt);
        }
        if (t == 255)
            return b == 0 ? 0 : 255;
        return std::min(255, (b * 255) / (2 * (255 - t)));
    }

    // The burn of the pixel function burnPixel (its dodge is colorDodge).
    inline int burnPixelChannel(int b, int t) noexcept
    {
        const float bf = (float) b;
        return blendmath::clampByte((int) (bf - (1.0f - bf / 255.0f) * 255.0f * (1.0f - (float) t / 255.0f)));
    }
}
