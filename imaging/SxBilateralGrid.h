#pragma once
// The 2-D bilateral grid of CImg's blur_bilateral for one plane, with the same operations in
// the same order, so it gives the same bytes; its splat, grid blurs and slicing are spread over
// the row bands instead of running on one core.
#include <cstdint>

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

// plane: one channel (depth 1), filtered in place. guide: the plane's values before the filter
// (width × height bytes); edgeMin … edgeMax the range the grid covers (at least the guide's).
// Samplings of 0 take CImg's defaults.
void bilateralGridPlane(cimg_library::CImg<unsigned char>& plane, const uint8_t* guide, uint8_t edgeMin, uint8_t edgeMax,
                        float sigma, float sigmaRange, float samplingX, float samplingY, float samplingRange);
