#include "SxAutoMaskSelection.h"
#include "SxImageRgbaBytes.h"

namespace
{
    constexpr uint32_t fnvPrime = 16777619u;
    constexpr uint32_t fnvOffsetBasis = 2166136261u;
    constexpr int fingerprintGrid = 64;

    void hashWord(uint32_t& h, uint32_t word) noexcept { h = (h ^ word) * fnvPrime; }

    // The grid line i of a side of n pixels, as the float arithmetic of the stored stamps had it.
    int gridLine(int i, int n) noexcept { return (int) (((float) i + 0.5f) / (float) fingerprintGrid * (float) n); }
}

uint32_t sourceFingerprint(const SxImageRgbaBytes* image)
{
    if (image == nullptr || image->data == nullptr || image->width <= 0 || image->height <= 0)
        return 0;

    uint32_t h = fnvOffsetBasis;
    hashWord(h, (uint32_t) image->width);
    hashWord(h, (uint32_t) image->height);
    for (int i = 0; i < fingerprintGrid; ++i)
    {
        const int y = gridLine(i, image->height);
        for (int k = 0; k < fingerprintGrid; ++k)
        {
            const PackedColor c = image->getPixel(gridLine(k, image->width), y);
            hashWord(h, packed::red(c));
            hashWord(h, packed::green(c));
            hashWord(h, packed::blue(c));
        }
    }
    return h & 0x7fffffffu;
}
