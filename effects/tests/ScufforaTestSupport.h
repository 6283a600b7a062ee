#pragma once
// Small fixtures the grunge style tests share.
#include "OndelleTestSupport.h"
#include "app/Layer.h"

#include <algorithm>
#include <cstdlib>

namespace scufforaTest
{
    // Opaque grey everywhere.
    inline SxHeldImage<SxImageRgbaBytes> greyPicture(int width, int height, uint8_t grey)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        image->fill(packed::make(255, grey, grey, grey));
        return image;
    }

    // The largest difference of any byte of two images of one size.
    inline int largestDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        int largest = 0;
        for (size_t i = 0; i < a.getNumBytes(); ++i)
            largest = std::max(largest, std::abs((int) a.data[i] - (int) b.data[i]));
        return largest;
    }

    // A copy of the style's result for the input, rendered anew.
    inline SxHeldImage<SxImageRgbaBytes> renderOnce(Layer& style, SxImageRgbaBytes& input)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }
}
