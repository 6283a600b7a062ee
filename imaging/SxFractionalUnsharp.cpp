#include "SxFractionalUnsharp.h"
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"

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

void boxBlur(const SxImageRgbaBytes& s, SxImageRgbaBytes& d, float radius) { boxBlurColor(s, d, radius); }
void boxBlur(const SxImageAlphaByte& s, SxImageAlphaByte& d, float radius) { boxBlurAlpha(s, d, radius); }

// Bytes a pixel of the image holds; a colour pixel's first byte is its alpha, which is kept.
constexpr int bytesPerPixel(const SxImageRgbaBytes*) noexcept { return 4; }
constexpr int bytesPerPixel(const SxImageAlphaByte*) noexcept { return 1; }

// The blur at the radius, mixed between the two whole radii around it, then every byte pushed
// away from its blurred value.
template <typename Image>
void unsharpFractional(Image& destination, const Image& source, float amount, float radius)
{
    if (!haveSameSize(destination, source) || source.data == nullptr)
        return;
    // Both blurs go to images of their own, which every byte overwrites: the source stays
    // readable to the last pass without a copy of it, even when it is the destination, since
    // each byte reads its own place before it writes it.
    const SxHeldImage<Image> blurred(new Image(source.width, source.height));
    {
        const SxHeldImage<Image> upper(new Image(source.width, source.height));
        boxBlur(source, *upper, (float) wholeRadiusAbove(radius));
        boxBlur(source, *blurred, radius);
        blurred->mixWith(*upper, upperShare(radius));
    }

    constexpr int bytes = bytesPerPixel((Image*) nullptr);
    const size_t rowBytes = (size_t) source.width * bytes;
    sx::forEachRowBandOf(source.height, source.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* v = source.data + (size_t) y * rowBytes;
            const uint8_t* b = blurred->data + (size_t) y * rowBytes;
            uint8_t* d = destination.data + (size_t) y * rowBytes;
            for (size_t i = 0; i < rowBytes; ++i)
                d[i] = bytes == 4 && i % 4 == 0 ? v[i] : sharpen(v[i], b[i], amount);
        }
    });
}

} // namespace

void unsharpMaskFractional(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxImageRgbaBytes* /*unused*/, float amount, float radius)
{
    unsharpFractional(destination, source, amount, radius);
}

void unsharpMaskFractionalAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, float amount,
                                float radius)
{
    unsharpFractional(destination, source, amount, radius);
}
