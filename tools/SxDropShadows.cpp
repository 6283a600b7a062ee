#include "SxDropShadows.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"

namespace
{
// Radii come from presets: an infinite, NaN or huge one is held to the image (a blur wider than
// the image changes nothing more), a negative one does not blur.
float heldRadius(float radius, int width, int height) noexcept
{
    const float limit = (float) std::max(width, height);
    if (!(radius <= limit))
        return limit;
    return radius > 0.0f ? radius : 0.0f;
}

// Whole pixels toward zero; a shift beyond any image lands nothing, so huge ones are held
// where the pixel arithmetic cannot overflow.
int heldOffset(float offset) noexcept
{
    return std::isfinite(offset) ? (int) std::clamp(offset, -1.0e7f, 1.0e7f) : 0;
}

bool isUsableArea(const SxRectF& area) noexcept
{
    return std::isfinite(area.left) && std::isfinite(area.top) && std::isfinite(area.right)
        && std::isfinite(area.bottom);
}

// Two box passes at half the radius through a second buffer: a tent-shaped soft edge.
void blurShadowMask(SxImageAlphaByte& mask, float radius)
{
    const float half = radius * 0.5f;
    if (half < 1.0f)
        return;
    SxImageAlphaByte second(mask.width, mask.height);
    boxBlurAlpha(mask, second, half);
    boxBlurAlpha(second, mask, half);
}

struct ShadowColour
{
    uint8_t bytes[4]; // A (opacity), R, G, B as in a pixel

    explicit ShadowColour(PackedColor colour) noexcept { std::memcpy(bytes, &colour, 4); }

    int alphaAt(uint8_t blurred) const noexcept { return blendmath::mulDiv255(blurred, bytes[0]); }

    void over(uint8_t* pixel, uint8_t blurred) const noexcept
    {
        if (blurred != 0) // most of a shadow's extent is empty
            blendPixelOverAtAlpha(pixel, bytes, alphaAt(blurred));
    }

    // The pixel over the shadow: its own alpha decides how much of the shadow shows through.
    void under(uint8_t* pixel, uint8_t blurred) const noexcept
    {
        uint8_t shadow[4] = { (uint8_t) alphaAt(blurred), bytes[1], bytes[2], bytes[3] };
        blendPixelOverAtAlpha(shadow, pixel, pixel[0]);
        std::memcpy(pixel, shadow, 4);
    }
};

// Calls body(target pixel, mask byte) for every mask pixel (i, j) whose target position
// (originX + i, originY + j) lies inside the target. Mask rows map to distinct target rows, so
// they run in bands.
template <typename Body>
void forEachShiftedMaskPixel(SxImageRgbaBytes& target, const SxImageAlphaByte& mask, int originX, int originY,
                             Body body)
{
    const int firstRow = std::max(0, -originY), endRow = std::min(mask.height, target.height - originY);
    const int firstColumn = std::max(0, -originX), endColumn = std::min(mask.width, target.width - originX);
    if (firstRow >= endRow || firstColumn >= endColumn)
        return;
    sx::forEachRowBandOf(endRow - firstRow, endColumn - firstColumn, [&](int first, int end) {
        for (int j = firstRow + first; j < firstRow + end; ++j)
        {
            const uint8_t* m = mask.getLinePointer(j);
            uint8_t* pixel = target.getLinePointer(originY + j) + (size_t) (originX + firstColumn) * 4;
            for (int i = firstColumn; i < endColumn; ++i, pixel += 4)
                body(pixel, m[i]);
        }
    });
}
} // namespace

void drawDropShadow(SxImageRgbaBytes& target, const SxImageAlphaByte& shape, PackedColor colour, float radius,
                    float offsetX, float offsetY, const SxRectF* area)
{
    if (target.isEmpty() || shape.isEmpty())
        return;
    SxRectF region = area != nullptr ? *area : SxRectF::ofImage(target.width, target.height);
    if (!isUsableArea(region) || region.left > region.right || region.top > region.bottom)
        return;

    radius = heldRadius(radius, target.width, target.height);
    const int dx = heldOffset(offsetX), dy = heldOffset(offsetY);
    // An all-zero area is not grown: it stands for the single pixel (0, 0).
    if (!region.isEmpty())
    {
        // The shadow of shape pixel p lands at p + offset, so the pixels that reach the grown
        // area lie against the offset from it.
        const float grow = 1.25f * radius;
        region = { region.left - grow - (float) dx, region.top - grow - (float) dy, region.right + grow - (float) dx,
                   region.bottom + grow - (float) dy };
    }
    // clipTo would widen an all-zero rectangle to the whole shape; pixel (0, 0) lies inside any.
    if (!region.isEmpty())
        region.clipTo(SxRectF::ofImage(shape.width, shape.height));

    const int left = (int) region.left, top = (int) region.top;
    SxImageAlphaByte cast((int) (region.right - region.left + 1.0f), (int) (region.bottom - region.top + 1.0f));
    cast.copyRegion(shape, region, PathPoint(0.0f, 0.0f));
    blurShadowMask(cast, radius);

    const ShadowColour shadow(colour);
    forEachShiftedMaskPixel(target, cast, left + dx, top + dy,
                            [&](uint8_t* pixel, uint8_t v) { shadow.over(pixel, v); });
}

void drawShadowBehindImage(SxImageRgbaBytes& target, PackedColor colour, float radius, float offsetX, float offsetY)
{
    if (target.isEmpty())
        return;
    SxImageAlphaByte mask;
    copyAlphaChannelToMask(mask, target);
    blurShadowMask(mask, heldRadius(radius, target.width, target.height));

    const ShadowColour shadow(colour);
    forEachShiftedMaskPixel(target, mask, heldOffset(offsetX), heldOffset(offsetY),
                            [&](uint8_t* pixel, uint8_t v) { shadow.under(pixel, v); });
}

void drawPlacedShadow(SxImageRgbaBytes& target, const SxImageAlphaByte& shape, PackedColor colour, float radius,
                      float offsetX, float offsetY, const PathPoint& origin)
{
    const float shiftX = origin.x - offsetX, shiftY = origin.y - offsetY;
    if (target.isEmpty() || shape.isEmpty() || !std::isfinite(shiftX) || !std::isfinite(shiftY))
        return;
    SxHeldImage<SxImageAlphaByte> blurred(shape.clone());
    blurShadowMask(*blurred, heldRadius(radius, shape.width, shape.height));

    // Positions are truncated toward zero, so a position just left of (or above) the shape
    // still reads its first column (row).
    const auto insideShape = [](float v, int size) { return v > -1.0f && v < (float) size; };
    const ShadowColour shadow(colour);
    sx::forEachRowBandOf(target.height, target.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const float shapeY = (float) y + origin.y - offsetY;
            if (!insideShape(shapeY, shape.height))
                continue;
            const uint8_t* row = blurred->getLinePointer((int) shapeY);
            uint8_t* pixel = target.getLinePointer(y);
            for (int x = 0; x < target.width; ++x, pixel += 4)
            {
                const float shapeX = (float) x + origin.x - offsetX;
                if (insideShape(shapeX, shape.width))
                    shadow.over(pixel, row[(int) shapeX]);
            }
        }
    });
}

void copyAlphaChannelToMask(SxImageAlphaByte& mask, const SxImageRgbaBytes& image)
{
    mask.resize(image.width, image.height, ResampleQuality::resizeOnly);
    if (mask.isEmpty() || image.isEmpty())
        return;
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* pixel = image.getLinePointer(y);
            uint8_t* m = mask.getLinePointer(y);
            for (int x = 0; x < image.width; ++x)
                m[x] = pixel[(size_t) x * 4];
        }
    });
}
