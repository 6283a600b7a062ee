#include "SxThresholdBand.h"
#include "SxImageAlphaByte.h"

void thresholdBandAlpha(SxImageAlphaByte& mask, int low, int high, int value) noexcept
{
    if (mask.isEmpty())
        return;
    const uint8_t inside = (uint8_t) value, outside = (uint8_t) (255 - value);
    const size_t count = (size_t) mask.width * (size_t) mask.height;
    for (size_t i = 0; i < count; ++i)
        mask.data[i] = mask.data[i] >= low && mask.data[i] < high ? inside : outside;
}
