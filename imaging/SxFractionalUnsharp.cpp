#include "SxFractionalUnsharp.h"
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxSourceCopy.h"

namespace
{
int wholeRadiusAbove(float radius) noexcept { return std::max((int) std::ceil(radius), 1); }

// Share of the blur at the whole radius above: an integer radius takes that blur alone.
float upperShare(float radius) noexcept { return 1.0f - ((float) wholeRadiusAbove(radius) - radius); }

uint8_t sharpen(int v, int blurred, float amount) noexcept
{
    const float s = (float) (v - blurred) * amount + (float) v;
    return (uint8_t) std::clamp((int) s, 0, 255);
}

template <typename Image>
bool sameSize(const Image& a, const Image& b) noexcept
{
    return haveSameSize(a, b) && a.data != nullptr;
}

} // namespace

void unsharpMaskFractional(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxImageRgbaBytes* /*unused*/, float amount, float radius)
{
    if (!sameSize(destination, source))
        return;
    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& s = readableSource(source, destination, copy);

    {
        SxHeldImage<SxImageRgbaBytes> upper(s.clone());
        boxBlurColor(s, *upper, (float) wholeRadiusAbove(radius));
        boxBlurColor(s, destination, radius);
        destination.mixWith(*upper, upperShare(radius));
    }

    const size_t numPixels = (size_t) s.width * (size_t) s.height;
    for (size_t i = 0; i < numPixels; ++i)
    {
        const uint8_t* v = s.data + i * 4;
        uint8_t* d = destination.data + i * 4;
        d[0] = v[0];
        for (int c = 1; c < 4; ++c)
            d[c] = sharpen(v[c], d[c], amount);
    }
}

void unsharpMaskFractionalAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, float amount,
                                float radius)
{
    if (!sameSize(destination, source))
        return;
    SxHeldImage<SxImageAlphaByte> copy;
    const SxImageAlphaByte& s = readableSource(source, destination, copy);

    {
        SxHeldImage<SxImageAlphaByte> upper(s.clone());
        boxBlurAlpha(s, *upper, (float) wholeRadiusAbove(radius));
        boxBlurAlpha(s, destination, radius);
        destination.mixWith(*upper, upperShare(radius));
    }

    const size_t numPixels = (size_t) s.width * (size_t) s.height;
    for (size_t i = 0; i < numPixels; ++i)
        destination.data[i] = sharpen(s.data[i], destination.data[i], amount);
}
