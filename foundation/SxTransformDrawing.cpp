/*
 * Composites pictures, masks, flat colours and borders through a turned rectangle. Each drawing
 * pass hands a per-pixel lambda to one shared walk over destination pixels; the lambda weighs the
 * pixel by the quad's coverage, maps it back into the unit square and samples the source there, so
 * an enlarged source leaves no holes. Colour results are blended over and alpha results are
 * screened in, but the border overwrites. The corners and the mapping must be current, so
 * updateCorners() has to run after a change of centre, size or angle and before drawing.
 */
#include <algorithm>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxTransform.h"
#include "SxWeightedBlend.h"

// Rendering through a transform's quad. Every renderer walks the same pixels: the bounding
// box grown by 2 (the soft fall-off reaches one pixel out), clipped to the destination and
// to the optional clip rectangle.

namespace
{
    // Bounds are inclusive. Spans that do not meet give a right below the left or a bottom above
    // the top, which the walk treats as nothing: columns 0–9 and 20–29 become 20–9.
    PixelSpan intersect(const PixelSpan& a, const PixelSpan& b) noexcept
    {
        return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom) };
    }

    // d + (255 − d)·s/255.
    uint8_t screen(uint8_t d, float s) noexcept
    {
        // With d = 100 and s = 51 this gives 100 + 155 · 0.2 = 131. The cast drops the fraction,
        // and a full d of 255 stays full.
        return (uint8_t) juce::jlimit(0.0f, 255.0f, (float) d + (255.0f - (float) d) * s / 255.0f);
    }

    // Soft coverage also accepts pixels just outside the quad, where u or v falls a little below 0
    // or above 1. Clamping makes them repeat the source's edge instead of sampling beyond it.
    void mapClamped(const SxTransform& transform, float x, float y, float& u, float& v) noexcept
    {
        u = x;
        v = y;
        transform.mapToUnitSquare(u, v);
        u = juce::jlimit(0.0f, 1.0f, u);
        v = juce::jlimit(0.0f, 1.0f, v);
    }
}

template <typename Visit>
void SxTransform::forEachPixelNear(int width, int height, const SxRectF* clip, Visit&& visit) const
{
    SxRectF box = getBoundingBox();
    // An empty box is left as it is, since growing it could turn it into a real area.
    if (!box.isEmpty())
        box = { box.left - 2.0f, box.top - 2.0f, box.right + 2.0f, box.bottom + 2.0f };
    PixelSpan span = spanInImage(box, width, height);
    if (clip != nullptr)
        span = intersect(span, spanInImage(*clip, width, height));
    for (int y = span.top; y <= span.bottom; ++y)
        for (int x = span.left; x <= span.right; ++x)
            visit(x, y);
}

void SxTransform::drawImage(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int quality,
                            bool soft, float opacity, const SxRectF* clip) const
{
    drawImageWithin(*this, destination, source, quality, soft, opacity, clip);
}

void SxTransform::drawImageWithin(const SxTransform& sourceTransform, SxImageRgbaBytes& destination,
                                  const SxImageRgbaBytes& source, int quality, bool soft, float opacity,
                                  const SxRectF* clip) const
{
    if (destination.isEmpty() || source.isEmpty())
        return;
    // drawImage passes this same object, and its coverage must count once: multiplied twice, a
    // soft edge of 0.5 would fade to 0.25. The test compares addresses, so an equal copy still
    // counts as a second quad.
    const bool sameQuad = &sourceTransform == this;
    forEachPixelNear(destination.width, destination.height, clip, [&](int x, int y)
    {
        const float px = (float) x, py = (float) y;
        float weight = getCoverage(px, py, soft);
        if (!sameQuad && weight > 0.0f)
            weight *= sourceTransform.getCoverage(px, py, soft);
        if (weight <= 0.0f)
            return;
        float u, v;
        mapClamped(sourceTransform, px, py, u, v);
        // Unit coordinates scale to the source's own size, so u = 0.25 samples a 400-pixel-wide
        // source at 100 whatever the size of the quad.
        const PackedColor colour = source.getInterpolatedPixel(u * (float) source.width, v * (float) source.height, quality);
        blendColourOverWeighted(destination.getLinePointer(y) + (size_t) x * 4, colour, weight * opacity);
    });
}

void SxTransform::drawAlphaImage(SxImageAlphaByte& destination, const SxImageAlphaByte& source, int quality,
                                 bool soft, float opacity, const SxRectF* clip) const
{
    if (destination.isEmpty() || source.isEmpty())
        return;
    forEachPixelNear(destination.width, destination.height, clip, [&](int x, int y)
    {
        const float weight = getCoverage((float) x, (float) y, soft);
        if (weight <= 0.0f)
            return;
        float u, v;
        mapClamped(*this, (float) x, (float) y, u, v);
        const float s = source.getInterpolatedPixel(u * (float) source.width, v * (float) source.height, quality);
        uint8_t& d = destination.getLinePointer(y)[x];
        // The sample stays on the 0–255 scale that screen expects; only the weight and the opacity
        // are fractions.
        d = screen(d, s * weight * opacity);
    });
}

void SxTransform::fillCoverage(SxImageAlphaByte& destination, uint8_t value, const SxRectF* clip) const
{
    if (destination.isEmpty())
        return;
    forEachPixelNear(destination.width, destination.height, clip, [&](int x, int y)
    {
        const float weight = getCoverage((float) x, (float) y, true);
        if (weight > 0.0f)
        {
            uint8_t& d = destination.getLinePointer(y)[x];
            // Fills accumulate: 255 at half coverage takes 0 to 127, and the same fill again takes
            // 127 to 191.
            d = screen(d, weight * (float) value);
        }
    });
}

void SxTransform::drawColorThroughAlpha(SxImageRgbaBytes& destination, const SxImageAlphaByte& alpha,
                                        PackedColor colour, const SxRectF* clip) const
{
    if (destination.isEmpty() || alpha.isEmpty())
        return;
    forEachPixelNear(destination.width, destination.height, clip, [&](int x, int y)
    {
        const float weight = getCoverage((float) x, (float) y, true);
        if (weight <= 0.0f)
            return;
        float u, v;
        mapClamped(*this, (float) x, (float) y, u, v);
        const float a = alpha.getInterpolatedPixel(u * (float) alpha.width, v * (float) alpha.height, ResampleQuality::bilinear);
        // The sampled alpha is 0–255, and the division brings the weight back to the 0–1 range the
        // blend expects.
        blendColourOverWeighted(destination.getLinePointer(y) + (size_t) x * 4, colour, weight * a / 255.0f);
    });
}

void SxTransform::drawBorder(SxImageAlphaByte& destination, float amount, const SxRectF* clip) const
{
    if (destination.isEmpty())
        return;
    const float w = scale.x, h = scale.y;
    // A 400 × 200 quad with amount 0.5 gets a band of 0.08 · 0.5 · 400 = 16 pixels on all four
    // sides, because the longer side sets it.
    const float band = 0.08f * amount * std::max(w, h);
    forEachPixelNear(destination.width, destination.height, clip, [&](int x, int y)
    {
        float level = 0.0f;
        const float weight = getCoverage((float) x, (float) y, true);
        if (amount > 0.05f && weight > 0.0f)
        {
            float u, v;
            mapClamped(*this, (float) x, (float) y, u, v);
            // Multiplying by the sides turns unit distances into pixels along the quad's own axes,
            // so the band keeps its width at any angle. With the 16-pixel band, a distance of 16.5
            // gives a level of 127.5 and one of 17 or more gives 0.
            const float edgeDistance = std::min(std::min(u, 1.0f - u) * w, std::min(v, 1.0f - v) * h);
            // Full inside the band, then one pixel falling to 0.
            level = 255.0f * juce::jlimit(0.0f, 1.0f, band + 1.0f - edgeDistance);
        }
        // Stored even when the level is 0, so earlier mask values in the walked box are replaced;
        // pixels beyond the box or the clip keep theirs.
        destination.getLinePointer(y)[x] = (uint8_t) (level * weight);
    });
}
