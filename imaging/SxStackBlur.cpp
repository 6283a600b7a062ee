#include "SxStackBlur.h"
#include <algorithm>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // One tent pass over `count` pixels, `inStride` bytes apart in `in` and `outStride` apart in
    // `out`, pixels beyond the ends repeating the end pixels. The weighted sum slides: one step
    // right adds the r + 1 pixels right of the centre and takes away the r + 1 from the centre
    // leftwards, so a pixel costs the same at any radius. The sums are whole numbers, as a
    // direct sum would give them; the quotient table turns them into the mean without a division.
    void tentPass(const uint8_t* in, size_t inStride, uint8_t* out, size_t outStride, int count, int r,
                  const std::vector<uint8_t>& quotient)
    {
        for (int c = 0; c < 4; ++c)
        {
            const auto p = [&](int j) { return (int) in[(size_t) std::clamp(j, 0, count - 1) * inStride + (size_t) c]; };
            int sum = 0, left = 0, right = 0; // left: offsets −r … 0, right: 1 … r + 1
            for (int k = -r; k <= r; ++k)
                sum += (r + 1 - std::abs(k)) * p(k);
            for (int k = -r; k <= 0; ++k)
                left += p(k);
            for (int k = 1; k <= r + 1; ++k)
                right += p(k);
            for (int i = 0; i < count; ++i)
            {
                out[(size_t) i * outStride + (size_t) c] = quotient[(size_t) sum];
                sum += right - left;
                left += p(i + 1) - p(i - r);
                right += p(i + r + 2) - p(i + 1);
            }
        }
    }
}

void stackBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    const int r = (int) radius;
    if (!(radius >= 1.0f))
    {
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        return;
    }
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    const int divisor = (r + 1) * (r + 1);
    std::vector<uint8_t> quotient((size_t) divisor * 256);
    for (size_t s = 0; s < quotient.size(); ++s)
        quotient[s] = (uint8_t) (s / (size_t) divisor);

    // The row pass goes to a buffer of the shared extent, so the source may be the destination.
    const size_t rowBytes = (size_t) width * 4;
    std::vector<uint8_t> rows(rowBytes * (size_t) height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            tentPass(source.getLinePointer(y), 4, rows.data() + (size_t) y * rowBytes, 4, width, r, quotient);
    });
    const auto destinationStride = (size_t) destination.getLineStride();
    sx::forEachIndex(width, [&](int x) {
        tentPass(rows.data() + (size_t) x * 4, rowBytes, destination.data + (size_t) x * 4, destinationStride, height, r,
                 quotient);
    });
}
