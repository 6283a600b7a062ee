#pragma once
// What the cubist styles' tests share.
#include "OndelleTestSupport.h"

#include "effects/tesserin/TesserinPlane.h"

namespace tesserintest
{
    // The style's render of the input, as a copy of its own.
    inline SxHeldImage<SxImageRgbaBytes> render(Tesserin_Plane& style, SxImageRgbaBytes& input, bool fullSize = false)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        request.fullSize = fullSize ? 1 : 0;
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }
}
