/*
 * Straight-alpha compositing of 4-byte pixels, and clipping, joining and fitting of rectangles.
 * The blendPixelOver forms all end in blendPixelOverAtAlpha, which does the arithmetic; the
 * rectangle methods change their own object and only read the other.
 */
#include "SxImageTypes.h"
#include <algorithm>
#include <cmath>
#include <cstring>
// PackedColor and SxRectF operations (the geometry members live with the geometry helpers).

//==============================================================================
void blendPixelOverAtAlpha(uint8_t* dst, const uint8_t* src, int sourceAlpha) noexcept
{
    const int s = std::clamp(sourceAlpha, 0, 255);
    if (s == 0)
        return;

    // Copied directly, so an opaque source keeps its exact bytes instead of passing through the
    // truncating float step.
    if (s == 255)
    {
        dst[0] = 255;
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = src[3];
        return;
    }

    // k = (255 − s) · d / 255 rounded to nearest, without a division.
    const int t = (255 - s) * dst[0] + 128;
    // k is what the source lets through of the old alpha. With s = 128 over 255, t = 32513 and k =
    // 127, so total = 255. As s is at least 1 here, total is never 0.
    const int k = (t + (t >> 8)) >> 8;
    const int total = s + k;
    const float reciprocal = (float) (1.0 / (double) total);

    dst[0] = (uint8_t) total;
    // Colours are weighted by s and k, then truncated: 200 over 100 with those weights gives 38300
    // / 255, stored as 150.
    for (int c = 1; c < 4; ++c)
        dst[c] = (uint8_t) (int) ((float) (src[c] * s + dst[c] * k) * reciprocal);
}

void blendPixelOver(uint8_t* dst, const uint8_t* src) noexcept
{
    blendPixelOverAtAlpha(dst, src, src[0]);
}

void blendPixelOver(PackedColor& pixel, PackedColor colour) noexcept
{
    // The word's bytes in memory order are alpha, red, green, blue on the little-endian target.
    uint8_t dst[4], src[4];
    std::memcpy(dst, &pixel, 4);
    std::memcpy(src, &colour, 4);
    blendPixelOver(dst, src);
    std::memcpy(&pixel, dst, 4);
}

//==============================================================================
bool SxRectF::isEmpty() const noexcept
{
    return *this == empty() || (left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f);
}

bool SxRectF::clipTo(const SxRectF& other) noexcept
{
    if (isEmpty())
    {
        *this = other;
        return true;
    }

    // A rectangle wholly outside collapses onto the nearest edge: 20 … 30 clipped to 0 … 10
    // becomes 10 … 10.
    left = std::min(std::max(left, other.left), other.right);
    right = std::max(std::min(right, other.right), other.left);
    top = std::min(std::max(top, other.top), other.bottom);
    bottom = std::max(std::min(bottom, other.bottom), other.top);
    return false;
}

void SxRectF::expandToInclude(const SxRectF& other) noexcept
{
    // An all-zero rectangle counts as a real one at the origin and grows from there.
    if (*this == empty())
    {
        *this = other;
        return;
    }

    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void SxRectF::fitToCover(const SxRectF& other) noexcept
{
    // Inclusive pixel counts.
    const int w = (int) (right - left + 1.0f), h = (int) (bottom - top + 1.0f);
    if (w == 0 || h == 0)
        return;

    const float aspect = (float) w / (float) h;
    const float ow = other.right - other.left + 1.0f, oh = other.bottom - other.top + 1.0f;
    const float newHeight = std::max(oh, ow / aspect);
    // A 100 × 50 rectangle covering 50 × 50 becomes 100 × 50 with left = −25 and right = 74.
    const float newWidth = oh > ow / aspect ? oh * aspect : ow;

    left = other.left - (newWidth - ow) / 2.0f;
    top = other.top - (newHeight - oh) / 2.0f;
    right = left + newWidth - 1.0f;
    bottom = top + newHeight - 1.0f;
}

void SxRectF::fitInside(const SxRectF& other) noexcept
{
    // The differences, not the inclusive sizes, throughout; 64-bit so that no product overflows.
    const int64_t a = (int64_t) (right - left), b = (int64_t) (bottom - top);
    // Both serve as divisors below.
    if (a == 0 || b == 0)
        return;

    const int64_t W = (int64_t) (other.right - other.left), H = (int64_t) (other.bottom - other.top);
    const int64_t fittedHeight = b * W / a;
    // Differences of 200 × 100 fitted into 100 × 100 give fittedHeight 50, so the width stays 100
    // and top becomes 25.
    const int64_t newWidth = H < fittedHeight ? a * H / b : W;
    const int64_t newHeight = H < fittedHeight ? H : fittedHeight;

    left = (float) ((W - newWidth) / 2);
    top = (float) ((H - newHeight) / 2);
    right = left + (float) newWidth;
    bottom = top + (float) newHeight;
}
