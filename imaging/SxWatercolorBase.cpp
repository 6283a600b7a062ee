/*
 * Builds flat painted areas with a mask of their edges, and line art from local contrast. The
 * painting path fits a working size, draws the image over opaque grey, oilifies that copy, takes
 * the edges from it and only then draws it back over the image. The outline functions are layered:
 * the image form calls the colour form, which reduces to grey and calls the mask form.
 */
#include "SxWatercolorBase.h"
#include <algorithm>
#include <cstdint>
#include "SxImageAlphaByte.h"
#include "SxImageCache.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxOilPaint.h"
#include "SxOutlines.h"
#include "SxRadiusFilters.h"
#include "SxResourceBundleLookups.h"
#include "SxScatterPixels.h"
#include "SxToneAdjust.h"

namespace
{
    constexpr const char* paintTipName = "Octagon";
    constexpr int previewLongSide = 1500;
    constexpr PackedColor paintGround = packed::make(255, 127, 127, 127);

    // The image drawn at the working size over opaque mid grey.
    SxImageRgbaBytes* workingCopy(const SxImageRgbaBytes& image, const WatercolorWorkingSize& size)
    {
        SxImageRgbaBytes scaled(size.width, size.height);
        scaled.drawImage(image, SxRectF::ofImage(image.width, image.height), SxRectF::ofImage(size.width, size.height),
                         ResampleQuality::bilinear);
        auto* grounded = new SxImageRgbaBytes(size.width, size.height);
        grounded->fill(paintGround);
        compositeImageOver(*grounded, scaled);
        return grounded;
    }

    // The wet edges of the paint areas at the image's own size, scattered into ragged lines.
    SxImageAlphaByte* wetEdges(const SxImageRgbaBytes& paint, int width, int height, float detail, float strength,
                               float scale)
    {
        SxImageAlphaByte grey(paint);
        SxImageAlphaByte* edges = grey.clone();
        // For settings in 0 … 1, strength becomes 0.1 … 0.55, while detail runs the other way,
        // from 1.0 at 0 down to 0.1 at 1; neither value reaches zero.
        inkOutlineAlpha(grey, *edges, strength * 0.45f + 0.1f, (1.0f - detail) * 0.9f + 0.1f, 0.0f, true, scale);
        edges->resize(width, height, ResampleQuality::bilinear);
        return edges;
    }
}

WatercolorWorkingSize watercolorWorkingSize(int width, int height, bool fast) noexcept
{
    WatercolorWorkingSize size;
    size.targetLongSide = (float) (fast ? previewLongSide : width);
    // The zero size returned here tells renderWatercolorBase not to paint, and the test keeps the
    // divisions below from a zero divisor.
    if (width <= 0 || height <= 0)
        return size;
    // The long side becomes about the target; the +1 and the single-precision products decide
    // the last pixel, as stored looks were tuned with.
    const int64_t c = fast ? previewLongSide : width;
    // This is the working width before the +1, in 64 bits because width · width passes int above
    // 46340. A fast 2000 × 3000 image gives 2250 > 1500, so fitted is 1000, s is 0.5005 and the
    // copy is 1001 × 1501.
    const int64_t fitted = (int64_t) height * c / width <= c ? c : (int64_t) width * c / height;
    const float s = (float) (fitted + 1) / (float) width;
    // A very thin side would truncate to 0: a fast 10000 × 1 image has s = 0.1501, and its height
    // is held at 1.
    size.width = std::max(1, truncToInt((float) width * s));
    size.height = std::max(1, truncToInt((float) height * s));
    return size;
}

void renderWatercolorBase(SxImageRgbaBytes& image, SxHeldImage<SxImageAlphaByte>& edgeMask,
                          const SxImageAlphaByte& paintTip, float wetEdgeDetail, float wetEdgeStrength,
                          float paintAreaSize, float scatterFactor, bool fast)
{
    const WatercolorWorkingSize size = watercolorWorkingSize(image.width, image.height, fast);
    if (image.isEmpty() || size.width == 0)
    {
        edgeMask.reset(new SxImageAlphaByte(image.width, image.height));
        return;
    }
    const SxHeldImage<SxImageRgbaBytes> paint(workingCopy(image, size));
    const float t = (float) std::max(size.width, size.height) / size.targetLongSide;

    // The last argument falls from 19 · t at a paintAreaSize of 0 to 9 · t at 1.
    oilifyWithMaskColor(*paint, paintTip, ((1.0f - paintAreaSize) * 10.0f + 9.0f) * t);
    edgeMask.reset(wetEdges(*paint, image.width, image.height, wetEdgeDetail, wetEdgeStrength, t));
    // The mask already has the image's size here, so the scatter works in image pixels, not
    // working pixels. It is 0 at a paintAreaSize of 1.
    scatterPixelsAlpha(*edgeMask, (1.0f - paintAreaSize) * scatterFactor, 0);

    image.drawImage(*paint, SxRectF::ofImage(size.width, size.height), SxRectF::ofImage(image.width, image.height),
                    ResampleQuality::bilinear);
}

SxImageAlphaByte* getWatercolorPaintTip()
{
    SxGrayImageCache& cache = getUiGrayImageCache();
    if (auto* cached = cache.getImage(paintTipName))
        return cached;
    SxImageAlphaByte* decoded = getBrushShapeAlphaImage(paintTipName);
    // A null decode is returned before add(), so it is not cached and the next call looks the
    // shape up again.
    if (decoded == nullptr || cache.add(decoded, paintTipName))
        return decoded;
    decoded->release(); // another thread added it meanwhile; its entry wins
    return cache.getImage(paintTipName);
}

void makeOutlineMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxImageAlphaByte* restrict,
                     float radius, float blurRadius, float amount)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    // The work happens in m and reaches the destination last, so the destination may be the source
    // or the restricting mask itself.
    SxImageAlphaByte m(destination.width, destination.height);
    normalizeByLocalMeanAlpha(source, m, radius, amount);
    m.invert();
    adjustBrightnessContrastAlpha(m, m, 0.4f, 0.985f);
    if (blurRadius > 0.0f)
        blurAlpha(m, m, blurRadius);
    // A restricting mask of another size is ignored. It is applied after the blur, so blurred
    // lines do not spread into the parts it blacks out.
    if (restrict != nullptr && restrict->width == m.width && restrict->height == m.height)
    {
        const size_t count = (size_t) m.width * (size_t) m.height;
        // The product truncates: 128 over a line value of 200 gives 100.39, stored as 100; 255
        // keeps the value.
        for (size_t i = 0; i < count; ++i)
            m.data[i] = (uint8_t) truncToInt((float) restrict->data[i] / 255.0f * (float) m.data[i]);
    }
    destination.copyPixelsFrom(m);
}

void makeOutlineMaskFromColor(const SxImageRgbaBytes& source, SxImageAlphaByte& destination,
                              const SxImageAlphaByte* restrict, float radius, float blurRadius, float amount)
{
    const SxImageAlphaByte grey(source);
    makeOutlineMask(grey, destination, restrict, radius, blurRadius, amount);
}

void makeOutlineImage(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte* restrict,
                      float radius, float blurRadius, float amount)
{
    SxImageAlphaByte mask(source.width, source.height);
    makeOutlineMaskFromColor(source, mask, restrict, radius, blurRadius, amount);
    destination.copyFromAlphaImage(mask);
}
