#pragma once
// The picture and the render the build-time preset tools make their thumbnails with.
#include "BundleWriter.h"
#include "app/Layer.h"
#include "foundation/SxImageRgbaBytes.h"

namespace presetThumbnails
{
    constexpr int thumbnailWidth = 150, thumbnailHeight = 100;

    // A landscape a painting suits: sky, sun, layered hills and a few trees, with grain; the
    // same pixels on every run.
    SxHeldImage<SxImageRgbaBytes> makeLandscape();

    // The style's preset-thumbnail render of the picture, as a JPEG.
    Bytes render(Layer& style, SxImageRgbaBytes& landscape);
}
