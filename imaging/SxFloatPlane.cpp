/*
 * Scans a plane once for its smallest and largest value; scale and reserved keep their defaults.
 */
#include "SxFloatPlane.h"
#include <algorithm>

FloatRange findFloatRange(const FloatPlane& plane) noexcept
{
    FloatRange range;
    if (plane.values == nullptr || plane.width <= 0 || plane.height <= 0)
        return range;
    const float* end = plane.values + (size_t) plane.width * (size_t) plane.height;
    for (const float* v = plane.values; v != end; ++v)
    {
        // A NaN fails both comparisons, so it never enters the range.
        range.minimum = std::min(range.minimum, *v);
        range.maximum = std::max(range.maximum, *v);
    }
    return range;
}
