#include "SxStackBlur.h"
#include <algorithm>
#include <vector>
#include "SxImageRgbaBytes.h"

namespace
{
    // One tent pass over `count` pixels, `inStride` bytes apart in `in` and `outStride` apart in
    // `out`; the quotient table turns the weighted sum into the mean without a division per pixel.
    void tentPass(const uint8_t* in, size_t inStride, uint8_t* out, size_t outStride, int count, int r,
                  const std::vector<uint8_t>& quotient)
    {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int k = -r; k <= r; ++k)
                {
                    const int j = std::clamp(i + k, 0, count - 1);
                    sum += (r + 1 - std::abs(k)) * in[(size_t) j * inStride + (size_t) c];
                }
                out[(size_t) i * outStride + (size_t) c] = quotient[(size_t) sum];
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
    for (int y = 0; y < height; ++y)
        tentPass(source.getLinePointer(y), 4, rows.data() + (size_t) y * rowBytes, 4, width, r, quotient);
    const auto destinationStride = (size_t) destination.getLineStride();
    for (int x = 0; x < width; ++x)
        tentPass(rows.data() + (size_t) x * 4, rowBytes, destination.data + (size_t) x * 4, destinationStride, height, r,
                 quotient);
}
