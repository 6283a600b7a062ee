// The shadows the shading's lights cast from a raised paper surface: the geometry of one
// light's shadow and the four ways of rendering them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include "GPUImageGaussianBlur.h"
#include "SxBlendArithmetic.h"
#include "SxDropShadows.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxShading.h"

namespace
{
    // Stands for "nothing sampled yet". Times 255 it is −16,711,425, which still fits an int, so
    // scaled255 can take it like any height.
    constexpr float noSample = -65535.0f;

    // Points outside read the nearest edge pixel, so the x − 1 and y − 1 neighbours of a border
    // pixel have a value. The plane must have passed hasValues: with a width of 0 the clamp's
    // upper bound would lie below its lower one.
    inline float at(const FloatPlane& plane, int x, int y) noexcept
    {
        x = std::clamp(x, 0, plane.width - 1);
        y = std::clamp(y, 0, plane.height - 1);
        return plane.values[(size_t) y * (size_t) plane.width + (size_t) x];
    }

    // A point known to be inside the plane: the marching loops read one per step.
    inline float inPlane(const FloatPlane& plane, float x, float y) noexcept
    {
        return plane.values[(size_t) (int) y * (size_t) plane.width + (size_t) (int) x];
    }

    bool hasValues(const FloatPlane& plane) noexcept
    {
        return plane.values != nullptr && plane.width > 0 && plane.height > 0;
    }

    // Reads outside the mask give 0, so neighbours beyond the border count as not part of the
    // shape.
    uint8_t byteOrZero(const SxImageAlphaByte& mask, int x, int y) noexcept
    {
        return mask.contains(x, y) ? mask.getLinePointer(y)[x] : 0;
    }

    bool inside(const FloatPlane& plane, float x, float y) noexcept
    {
        // The test is made on the floats because truncation would hide a miss: (int) −0.5 is 0.
        // The upper limit is exclusive, so 99.9 in a plane 100 wide passes and truncates to column
        // 99.
        return x >= 0.0f && y >= 0.0f && x < (float) plane.width && y < (float) plane.height;
    }

    int scaled255(float value) noexcept
    {
        // Truncates toward zero: 0.5 becomes 127. The marches compare heights in these whole
        // units, so both sides of a comparison have to go through here.
        return (int) (value * 255.0f);
    }

    // The light's shadow colour: its shadowColor at the opacity of its shadowStrength.
    struct ShadowInk
    {
        // Byte 0 is the opacity, bytes 1 to 3 the colour, the same layout as the pixels putBehind
        // writes.
        uint8_t bytes[4];

        explicit ShadowInk(const SxLight& light) noexcept
        {
            const PackedColor colour = light.shadowColor;
            std::memcpy(bytes, &colour, 4);
            // The opacity the packed colour brought along is overwritten. A strength of 0.5 gives
            // 127, and strengths above 1 stop at 255.
            bytes[0] = (uint8_t) std::clamp((int) (light.shadowStrength * 255.0f), 0, 255);
        }
    };

    // Inclusive integer bounds, or none: the working form of the shadow boxes.
    struct Box
    {
        // The default is an empty box, so that a union can start from it.
        int left = 1, top = 1, right = 0, bottom = 0;

        bool empty() const noexcept { return left > right || top > bottom; }
        void join(const Box& o) noexcept
        {
            if (o.empty())
                return;
            // An empty box is replaced, not merged: min and max against 1, 1, 0, 0 would stretch a
            // box starting at column 50 back to column 1.
            if (empty())
            {
                *this = o;
                return;
            }
            left = std::min(left, o.left), top = std::min(top, o.top);
            right = std::max(right, o.right), bottom = std::max(bottom, o.bottom);
        }
        // Growing can make an empty box non-empty (1..0 grown by 1 is 0..1), so the shadow bounds
        // are tested with empty() before they are grown.
        void grow(int by) noexcept { left -= by, top -= by, right += by, bottom += by; }
        // A box that lies wholly outside ends up with left > right or top > bottom, which is how a
        // miss shows in empty().
        void clip(int w, int h) noexcept
        {
            left = std::max(left, 0), top = std::max(top, 0);
            right = std::min(right, w - 1), bottom = std::min(bottom, h - 1);
        }
        void clip(const Box& o) noexcept
        {
            left = std::max(left, o.left), top = std::max(top, o.top);
            right = std::min(right, o.right), bottom = std::min(bottom, o.bottom);
        }
        SxRectF rect() const noexcept { return { (float) left, (float) top, (float) right, (float) bottom }; }
    };

    Box boxOf(const SxRectF& r) noexcept
    {
        // Right and bottom are taken as the last pixel inside, not one past it, in line with
        // rect().
        return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom };
    }

    // The box spanned by the three points p − A − h·B (truncated minimum to truncated maximum + 1).
    Box spanOf(float x, float y, const float a[2], const float b[2], const float heights[3]) noexcept
    {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int k = 0; k < 3; ++k)
        {
            // The shift a is the same for each point, b counts per unit of height. With x = 100, a
            // = 10, b = 20 and heights 0, 0.5 and 1 the points fall on 90, 80 and 70, and the box
            // runs from 70 to 91.
            const float px = x - a[0] - heights[k] * b[0], py = y - a[1] - heights[k] * b[1];
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        return { (int) minX, (int) minY, (int) maxX + 1, (int) maxY + 1 };
    }

    // The mask at the given size, area-averaged when it differs.
    void resampleMask(SxImageAlphaByte& mask, int w, int h)
    {
        if (mask.width != w || mask.height != h)
            mask.resize(w, h, ResampleQuality::areaAverage);
    }

    // The marked mask (the target area's size) over the target's area by the over rule, weighted
    // by the caller's mask at target coordinates.
    void compositeMarked(SxImageRgbaBytes& target, const SxImageAlphaByte& marked, const SxImageAlphaByte* mask,
                         const ShadowInk& ink, int left, int top)
    {
        // Each band writes its own target rows, so no lock is needed. The marked area, shifted by
        // left and top, has to lie inside the target, and the mask must have the target's size, as
        // sameSizeOrNone ensures.
        sx::forEachRowBandOf(marked.height, marked.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* m = marked.getLinePointer(y);
                uint8_t* row = target.getLinePointer(top + y);
                const uint8_t* weights = mask != nullptr ? mask->getLinePointer(top + y) : nullptr;
                for (int x = 0; x < marked.width; ++x)
                {
                    if (m[x] == 0)
                        continue;
                    const int weighted = blendmath::mulDiv255(m[x], weights != nullptr ? weights[left + x] : 255);
                    // With a mark of 128, full weight and an ink opacity of 127 this is 128 / 255
                    // × 127 = 63.
                    const int sa = (int) ((float) weighted / 255.0f * ink.bytes[0]);
                    blendPixelOverAtAlpha(row + (size_t) (left + x) * 4, ink.bytes, sa);
                }
            }
        });
    }

    // A mask of another size is dropped, not resampled. The callers then go on as if none had been
    // given: full weight in compositeMarked, the target's own alpha in castShapeShadows.
    const SxImageAlphaByte* sameSizeOrNone(const SxImageAlphaByte* mask, const SxImageRgbaBytes& target) noexcept
    {
        return mask != nullptr && mask->width == target.width && mask->height == target.height ? mask : nullptr;
    }

    // A shadow of opacity sa and colour rgb put behind the pixel: its opaque parts keep their colour.
    void putBehind(uint8_t* pixel, const uint8_t* colour, int sa, int shapeByte) noexcept
    {
        // d is how much of the pixel counts as picture in front of the shadow: its alpha, weighted
        // by the shape byte when there is one. A shapeByte of −1 means no separate shape.
        int d = pixel[0];
        if (shapeByte >= 0)
            d = blendmath::mulDiv255(d, shapeByte);
        // Nothing in front: the shadow replaces opacity and colour together. A shape byte of 0
        // leads here too, whatever the pixel's alpha was.
        if (d == 0)
        {
            pixel[0] = (uint8_t) sa;
            std::memcpy(pixel + 1, colour + 1, 3);
            return;
        }
        if (d == 255)
            return;
        // The shadow gets just the part the pixel leaves open. For d = 155 and sa = 255, w is 100:
        // a colour value of 200 over black becomes 200 × 155 / 255 = 121, and the alpha 255.
        const int w = blendmath::mulDiv255(255 - d, sa);
        if (d + w == 0)
            return;
        for (int i = 1; i < 4; ++i)
            pixel[i] = (uint8_t) ((pixel[i] * d + colour[i] * w) / (d + w));
        pixel[0] = (uint8_t) (d + w);
    }
}

// Gives the direction in the plane as cosine and sine, and in t the length of shadow per unit of
// height. All the shadow methods get their lengths from here, so a change moves the bounds and the
// rendered shadows alike.
SxShading::ShadowGeometry SxShading::shadowGeometry(const SxLight& light) const noexcept
{
    // Lights nearer the horizon than this would throw shadows without end.
    const float lower = std::max(light.lightElevationLowerModifier, 0.35f);
    // The elevation runs between the two modifiers. With lower 0.35, upper 1 and elevation 0.5 the
    // fraction is 0.675, and t = tan(29.25°), about 0.56. A fraction of 1 is a light straight
    // above, with t = 0.
    const float fraction = lower + (light.lightElevationUpperModifier - lower) * light.lightDirection.elevation;
    // The azimuth counts in turns: 0.25 is a quarter turn, with cosine 0 and sine 1.
    const float a = light.lightDirection.azimuth * 2.0f * 3.141592f;
    // The limit of 10 matters when the upper modifier pulls the fraction below about 0.06, where
    // the tangent grows without bound.
    return { std::cos(a), std::sin(a), std::min(std::tan((1.0f - fraction) * 3.141592f / 2.0f), 10.0f) };
}

// The offset is read as well as written: the result is the shadow vector minus what the caller
// passed in. Set it to zero first to get the plain vector, as marchOffset and moveAgainstShadow
// do. An index out of range leaves it as it was.
void SxShading::getShadowOffset(float offset[2], float height, int lightIndex) const noexcept
{
    if (lightIndex < 0 || (size_t) lightIndex >= lights.size())
        return;
    const auto g = shadowGeometry(*lights[(size_t) lightIndex]);
    offset[0] = g.cosA * g.t * height - offset[0];
    offset[1] = g.sinA * g.t * height - offset[1];
}

GPUShadowLight SxShading::getShadowLight(int index) const noexcept
{
    // The index is not checked here, unlike in getShadowOffset; it must be below the number of
    // lights.
    const SxLight& light = *lights[(size_t) index];
    return { light.shadowColor, light.shadowStrength, light.shadowHeight, light.shadowRadius };
}

void SxShading::moveAgainstShadow(float point[2], float height, int lightIndex) const noexcept
{
    float offset[2] = { 0.0f, 0.0f };
    // With an invalid index the offset stays zero and the point does not move.
    getShadowOffset(offset, height, lightIndex);
    point[0] -= offset[0];
    point[1] -= offset[1];
}

// Clips area to the plane in place, then joins to it the box each light's shadow can reach, so out
// is never smaller than the clipped area. Without plane values neither rectangle is touched.
void SxShading::getShadowBounds(SxRectF& out, SxRectF& area, const FloatPlane& plane, float boundsScale, float amount) const
{
    if (!hasValues(plane))
        return;
    const SxRectF whole = SxRectF::ofImage(plane.width, plane.height);
    area.clipTo(whole);
    out = area;
    const Box region = boxOf(area);
    if (region.empty())
        return;
    Box joined = boxOf(out);
    for (const auto& light : lights)
    {
        const auto g = shadowGeometry(*light);
        // a is the fixed throw from the light's shadowHeight, b the extra throw per unit of plane
        // height. castShapeShadows splits its shadow lengths the same way.
        const float a[2] = { g.cosA * g.t * light->shadowHeight * boundsScale, g.sinA * g.t * light->shadowHeight * boundsScale };
        const float b[2] = { g.cosA * g.t * amount * 10.0f * depth, g.sinA * g.t * amount * 10.0f * depth };
        Box box;
        // The lock is taken once per band, not per pixel: each band first gathers its own box.
        std::mutex joinLock;
        sx::forEachRowBandOf(region.bottom - region.top + 1, region.right - region.left + 1, [&](int first, int end) {
            Box band;
            for (int y = region.top + first; y < region.top + end; ++y)
                for (int x = region.left; x <= region.right; ++x)
                {
                    // The pixel is taken with its neighbours above and above left, so that where
                    // the height jumps the box covers the whole stretch between their projections.
                    const float heights[3] = { at(plane, x, y), at(plane, x, y - 1), at(plane, x - 1, y - 1) };
                    band.join(spanOf((float) x, (float) y, a, b, heights));
                }
            const std::lock_guard<std::mutex> lock(joinLock);
            box.join(band);
        });
        // A box of just pixel (0, 0) counts as no shadow as well.
        if (box.empty() || (box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0))
            continue;
        // The same blur radius and margin as in castShapeShadows, and they have to change together
        // or the bounds no longer fit the shadow. With shadowRadius 20 and scale 1 the radius is
        // 20 and the margin (int) (22.5 + 4) = 26.
        box.grow((int) ((light->shadowRadius * 0.85f + 3.0f) * boundsScale * 1.125f + 4.0f));
        joined.join(box);
    }
    out = joined.rect();
    out.clipTo(whole);
}

namespace
{
    // One light's projected shadow: every raised shape pixel's three points p − A − h·B span a
    // box that takes the shape byte (max-combined) in the mark mask of f × the shape's size.
    struct Projection
    {
        const SxImageAlphaByte& shape;
        const FloatPlane& plane;
        // Both in pixels of the mark mask, so already multiplied by f.
        float a[2], b[2];
        int f;
        // Range of the plane's heights; markRows uses it to limit the rows it has to search.
        FloatRange heights;

        // Takes mark mask coordinates: with f = 3, columns 3 to 5 read shape column 1.
        uint8_t shapeAt(int x, int y) const noexcept { return byteOrZero(shape, x / f, y / f); }

        // A neighbour outside the shape takes the fallback, the pixel's own height, so that the
        // surface beyond the shape's edge does not stretch the box.
        float heightAt(int x, int y, float fallback) const noexcept
        {
            return shapeAt(x, y) == 0 ? fallback : at(plane, x / f, y / f);
        }

        // Marks the boxes that fall into rows [bandTop, bandEnd) of the mark mask from the
        // points of the region that can reach them; returns the union of those boxes.
        Box markRows(SxImageAlphaByte& marks, const Box& region, int bandTop, int bandEnd) const
        {
            // b[1] is negative for half of the directions, so either end of the height range can
            // give the smaller shift.
            const float lo = std::min(heights.minimum * b[1], heights.maximum * b[1]);
            const float hi = std::max(heights.minimum * b[1], heights.maximum * b[1]);
            // Turns the projection round: a point of row y lands on y − a − h·b, so row r is
            // reached from r + a + h·b. For rows 100 to 149, a = 10 and h·b from 0 to 20 the
            // search covers rows 108 to 181. The 2 extra rows make up for truncation and the box's
            // added pixel.
            const int firstRow = std::max(region.top, (int) std::floor(bandTop + a[1] + lo) - 2);
            const int lastRow = std::min(region.bottom, (int) std::ceil(bandEnd - 1 + a[1] + hi) + 2);
            Box marked;
            for (int y = firstRow; y <= lastRow; ++y)
                for (int x = region.left; x <= region.right; ++x)
                {
                    const uint8_t value = shapeAt(x, y);
                    if (value == 0)
                        continue;
                    const float h0 = at(plane, x / f, y / f);
                    const float hs[3] = { h0, heightAt(x, y - 1, h0), heightAt(x - 1, y - 1, h0) };
                    Box box = spanOf((float) x, (float) y, a, b, hs);
                    box.clip(marks.width, marks.height);
                    // Cutting the box to the band's rows is what lets the bands mark in parallel
                    // without a lock. A point near a band's border is visited by several bands,
                    // and each draws its own part.
                    box.top = std::max(box.top, bandTop);
                    box.bottom = std::min(box.bottom, bandEnd - 1);
                    if (box.empty())
                        continue;
                    for (int by = box.top; by <= box.bottom; ++by)
                    {
                        uint8_t* row = marks.getLinePointer(by);
                        // The maximum makes the result independent of the order in which
                        // overlapping boxes are drawn.
                        for (int bx = box.left; bx <= box.right; ++bx)
                            row[bx] = std::max(row[bx], value);
                    }
                    marked.join(box);
                }
            return marked;
        }

        // The bands divide the rows written to, not the rows read from. The lock guards just the
        // union of their boxes.
        Box mark(SxImageAlphaByte& marks, const Box& region) const
        {
            std::mutex joinLock;
            Box all;
            sx::forEachRowBandOf(marks.height, marks.width, [&](int first, int end) {
                const Box band = markRows(marks, region, first, end);
                const std::lock_guard<std::mutex> lock(joinLock);
                all.join(band);
            });
            return all;
        }
    };

    // One factor serves all lights, chosen by the smallest blur radius. Above 7 pixels the blur
    // smooths the blocky marks by itself and 1 is enough.
    int supersampling(const std::vector<std::unique_ptr<SxLight>>& lights, float scale, bool supersample) noexcept
    {
        if (!supersample || lights.empty())
            return 1;
        float smallest = 1e30f;
        for (const auto& light : lights)
            smallest = std::min(smallest, (light->shadowRadius * 0.85f + 3.0f) * scale);
        // shadowRadius 2 at scale 1 gives 4.7 and so a factor of 3; at scale 3 it gives 14.1 and
        // 1. A radius of 0 at scale 2.2 gives 6.6 and 2.
        return smallest > 7.0f ? 1 : (scale > 2.0f ? 2 : 3);
    }

    // The blurred shadow values of one light within its bounds: a crop of the marks with the
    // blur's reach around them, so a small shape does not blur the whole picture.
    struct BlurredCrop
    {
        SxHeldImage<SxImageAlphaByte> values;
        // Where the crop's first pixel lies in the full mask; at() takes full mask coordinates and
        // subtracts these.
        int left = 0, top = 0;

        BlurredCrop(const SxImageAlphaByte& marks, const Box& bounds, float radius)
        {
            Box crop = bounds;
            // Marks just outside the bounds still blur into them, so the crop reaches further: 22
            // pixels for a radius of 20. The bounds must not be empty.
            crop.grow((int) std::ceil(radius) + 2);
            crop.clip(marks.width, marks.height);
            left = crop.left, top = crop.top;
            values.reset(new SxImageAlphaByte(crop.right - crop.left + 1, crop.bottom - crop.top + 1));
            SxRectF from = crop.rect();
            values->copyRegion(marks, from, PathPoint { 0.0f, 0.0f });
            blurAlpha(*values, *values, radius);
        }

        uint8_t at(int x, int y) const noexcept { return byteOrZero(*values, x - left, y - top); }
    };
}

// For each light the raised shape is projected into a mark mask, shrunk back if it was
// supersampled, blurred around its bounds and put behind the picture. One light goes straight into
// the target; two or more are first blended in a layer of their own, which is put behind at the
// end.
void SxShading::castShapeShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* shapeMask, const FloatPlane& plane,
                                 const SxRectF* area, float castScale, float amount, bool supersample) const
{
    if (target.isEmpty() || !hasValues(plane) || lights.empty())
        return;
    // A shape of another size than the target cannot be read at target pixels: use the target's alpha.
    shapeMask = sameSizeOrNone(shapeMask, target);
    SxImageAlphaByte ownShape;
    // The alpha is copied before any shadow is written, so the shape stays as it was while the
    // target changes. shapeMask remains null, which the −1 passed to putBehind depends on.
    if (shapeMask == nullptr)
        copyAlphaChannelToMask(ownShape, target);
    const SxImageAlphaByte& shape = shapeMask != nullptr ? *shapeMask : ownShape;

    const Box targetBox = boxOf(SxRectF::ofImage(target.width, target.height));
    const bool wholeArea = area == nullptr || area->isEmpty();
    Box areaBox = wholeArea ? targetBox : boxOf(*area);
    areaBox.clip(targetBox);
    const int f = supersampling(lights, castScale, supersample);
    // putBehind raises the pixel's alpha, which a second light would then take for picture in
    // front of its own shadow. Collecting the shadows first avoids that.
    const bool collecting = lights.size() >= 2;
    SxHeldImage<SxImageRgbaBytes> collected(collecting ? new SxImageRgbaBytes(target.width, target.height) : nullptr);
    Box overall;

    for (const auto& light : lights)
    {
        const auto g = shadowGeometry(*light);
        const float r = (light->shadowRadius * 0.85f + 3.0f) * castScale;
        // The lengths are in mark pixels. With t = 1, shadowHeight 10, castScale 1 and f = 3 the
        // shadow moves 30 mark pixels, which are 10 in the picture.
        const float lengthA = g.t * light->shadowHeight * castScale * (float) f;
        const float lengthB = g.t * amount * 10.0f * castScale * 0.35f * (float) f;
        SxImageAlphaByte marks(shape.width * f, shape.height * f);
        Box region { 0, 0, marks.width - 1, marks.height - 1 };
        if (!wholeArea)
        {
            // Scales inclusive edges: columns 10 to 19 at f = 3 become 30 to 59.
            region = { areaBox.left * f, areaBox.top * f, (areaBox.right + 1) * f - 1, (areaBox.bottom + 1) * f - 1 };
            // Raised points outside the area can throw their shadow into it, so more of the shape
            // is read than is drawn: 120 pixels on each side for r = 20 and f = 1.
            region.grow((int) ((r + 20.0f) * 3.0f * (float) f));
            region.clip(marks.width, marks.height);
        }
        const Projection projection { shape, plane, { g.cosA * lengthA, g.sinA * lengthA },
                                      { g.cosA * lengthB, g.sinA * lengthB }, f, findFloatRange(plane) };
        Box bounds = projection.mark(marks, region);
        if (bounds.empty())
            continue;

        if (f > 1)
        {
            bounds = { bounds.left / f, bounds.top / f, bounds.right / f, bounds.bottom / f };
            // Averaging turns hard marks into partial cover at the edges: 3 marked pixels of a 3 ×
            // 3 block give 85.
            marks.resize(shape.width, shape.height, ResampleQuality::areaAverage);
        }
        // Room for the blur to spread. It comes after the test for empty bounds, and the clips
        // after it keep the drawing inside the area.
        bounds.grow((int) (r * 1.125f + 4.0f));
        bounds.clip(targetBox);
        bounds.clip(areaBox);
        if (bounds.empty())
            continue;
        overall.join(bounds);

        const BlurredCrop blurred(marks, bounds, r);
        const ShadowInk ink(*light);
        sx::forEachRowBandOf(bounds.bottom - bounds.top + 1, bounds.right - bounds.left + 1, [&](int first, int end) {
            for (int y = bounds.top + first; y < bounds.top + end; ++y)
            {
                uint8_t* row = collecting ? collected->getLinePointer(y) : target.getLinePointer(y);
                const uint8_t* shapeRow = shape.getLinePointer(y);
                for (int x = bounds.left; x <= bounds.right; ++x)
                {
                    // A fully opaque shape pixel hides the shadow completely.
                    if (shapeRow[x] == 255)
                        continue;
                    const int sa = blendmath::mulDiv255(blurred.at(x, y), ink.bytes[0]);
                    uint8_t* pixel = row + (size_t) x * 4;
                    if (!collecting)
                        putBehind(pixel, ink.bytes, sa, shapeMask != nullptr ? shapeRow[x] : -1);
                    else if (sa != 0)
                        blendPixelOverAtAlpha(pixel, ink.bytes, sa);
                }
            }
        });
    }

    if (!collecting || overall.empty())
        return;
    overall.clip(areaBox);
    // The second pass, for two or more lights: byte 0 of each collected pixel serves as the
    // shadow's opacity, its other bytes as the colour.
    sx::forEachRowBandOf(overall.bottom - overall.top + 1, overall.right - overall.left + 1, [&](int first, int end) {
        for (int y = overall.top + first; y < overall.top + end; ++y)
        {
            const uint8_t* shadows = collected->getLinePointer(y);
            uint8_t* row = target.getLinePointer(y);
            const uint8_t* shapeRow = shape.getLinePointer(y);
            for (int x = overall.left; x <= overall.right; ++x)
                if (shapeRow[x] != 255)
                    putBehind(row + (size_t) x * 4, shadows + (size_t) x * 4, shadows[(size_t) x * 4],
                              shapeMask != nullptr ? shapeRow[x] : -1);
        }
    });
}

void SxShading::castImageShadows(SxImageRgbaBytes& target, const FloatPlane& plane, const SxRectF* area,
                                 float castScale, float amount) const
{
    // Without a shape mask the target's own alpha is the shape.
    castShapeShadows(target, nullptr, plane, area, castScale, amount, true);
}

namespace
{
    float planeScaleOf(int w, int h) noexcept
    {
        // The march lengths are meant for a longest side of 1024, so a 2048 × 1000 plane doubles
        // them and the shadows keep their proportion to the picture.
        return (float) std::max(w, h) / 1024.0f;
    }

    float lengthOf(const float d[2]) noexcept
    {
        return std::sqrt(d[0] * d[0] + d[1] * d[1]);
    }

    // The march offset of one light for the height; false when there is no step to take (a flat
    // plane, amount 0, a light straight above), which would march for ever or step by 0 / 0.
    bool marchOffset(const SxShading& shading, int light, float height, float d[2], float& length) noexcept
    {
        // getShadowOffset subtracts what it finds in the offset, so it must start at zero.
        d[0] = d[1] = 0.0f;
        shading.getShadowOffset(d, height, light);
        length = lengthOf(d);
        return length > 0.0f;
    }

    // The highest value (× 255, truncated) in each square tile of one or two planes of one size.
    // A ray that stands above a tile's highest value plus its tolerance touches nothing in that
    // tile, and as it only rises it cannot until it leaves: the marches cross such tiles in one go.
    struct TileMaxima
    {
        // The members are initialised in the order declared here, and columns, rows and highest
        // are computed from the ones before them, so the order must stay.
        int shift, size;
        int columns = 0, rows = 0;
        std::vector<int> highest;

        // The second plane is read with the first one's width and must have its size. Tiles are
        // counted rounded up: 100 columns in tiles of 16 make 7, the last one partly filled.
        TileMaxima(const FloatPlane& plane, const FloatPlane* second, int tileShift)
            : shift(tileShift), size(1 << tileShift), columns((plane.width + size - 1) >> shift),
              rows((plane.height + size - 1) >> shift),
              highest((size_t) columns * (size_t) rows, std::numeric_limits<int>::min())
        {
            // Each task fills one row of tiles and no other, so the maxima need no lock.
            sx::forEachIndex(rows, [&](int tileRow) {
                for (int y = tileRow * size; y < std::min(plane.height, (tileRow + 1) * size); ++y)
                    for (int x = 0; x < plane.width; ++x)
                    {
                        int& top = highest[(size_t) tileRow * (size_t) columns + (size_t) (x >> shift)];
                        top = std::max(top, scaled255(plane.values[(size_t) y * (size_t) plane.width + (size_t) x]));
                        if (second != nullptr)
                            top = std::max(top, scaled255(second->values[(size_t) y * (size_t) plane.width + (size_t) x]));
                    }
            });
        }

        // The point must be inside the plane. With tiles of 16, the point (20.5, 70) lies in tile
        // column 1, tile row 4.
        int tileOf(float px, float py) const noexcept { return ((int) py >> shift) * columns + ((int) px >> shift); }

        // How many further steps of (sx, sy) from the point surely stay inside its tile.
        int stepsInside(float px, float py, float sx, float sy) const noexcept
        {
            const auto along = [this](float p, float s) {
                const float low = (float) (((int) p >> shift) << shift), high = low + (float) size;
                // One step is held back from the tile's edge. From 18 in the tile 16 to 32 with
                // steps of 2, (32 − 18) / 2 = 7 gives 6 steps, ending at 30. The limit of 1.0e6
                // keeps the quotient of a tiny step within an int.
                if (s > 0.0f)
                    return (int) std::min((high - p) / s, 1.0e6f) - 1;
                if (s < 0.0f)
                    return (int) std::min((p - low) / -s, 1.0e6f) - 1;
                // No movement along this axis, so the other one decides.
                return 1000000;
            };
            return std::max(0, std::min(along(px, sx), along(py, sy)));
        }
    };

    // A ray from a plane point: its position and height after a number of steps, computed
    // afresh each time (not summed), so that it can jump over many steps and land where the
    // single steps would have.
    struct Ray
    {
        // Starting point and height, then the change of x, y and height with each step. The
        // current values below are initialised from these, so these have to come first.
        float x0, y0, h0, sx, sy, rise;
        int step = 0;
        float x = x0, y = y0, height = h0;

        void advance(int steps) noexcept
        {
            step += steps;
            x = x0 + (float) step * sx, y = y0 + (float) step * sy, height = h0 + (float) step * rise;
        }

        // Above everything in its tile of 16 pixels: jumps to the last step still inside it, or
        // inside its tile of 64 pixels when the ray stands above that one too, and says so. The
        // small tile is asked first: a ray below it, the common case, costs one look-up.
        bool crossedAbove(const TileMaxima& coarse, const TileMaxima& fine, int tolerance) noexcept
        {
            if (!above(fine, tolerance))
                return false;
            if (!above(coarse, tolerance) || !jumpWithin(coarse))
                jumpWithin(fine);
            // True even if no jump was possible: the ray is still clear of the tile at this point,
            // so the caller need not sample here.
            return true;
        }

        bool above(const TileMaxima& maxima, int tolerance) const noexcept
        {
            // The tolerance must be the one the march uses for touching. With a highest value of
            // 120 and a tolerance of 5, a ray at 127 is at least 7 from each value in the tile.
            return scaled255(height) > maxima.highest[(size_t) maxima.tileOf(x, y)] + tolerance;
        }

        bool jumpWithin(const TileMaxima& maxima) noexcept
        {
            const int steps = maxima.stepsInside(x, y, sx, sy);
            if (steps <= 0)
                return false;
            Ray ahead = *this;
            ahead.advance(steps);
            // Rounding could still put the computed position over the tile's edge, where this
            // tile's maximum says nothing; then the jump is not taken.
            if (maxima.tileOf(ahead.x, ahead.y) != maxima.tileOf(x, y))
                return false;
            *this = ahead;
            return true;
        }
    };

    // Marks every plane point for which shadowed(x, y) holds, in plane row bands.
    template <typename Test>
    void markPoints(SxImageAlphaByte& marks, const Box& region, const Test& shadowed)
    {
        sx::forEachRowBandOf(region.bottom - region.top + 1, region.right - region.left + 1, [&](int first, int end) {
            for (int y = region.top + first; y < region.top + end; ++y)
            {
                uint8_t* row = marks.getLinePointer(y - region.top);
                for (int x = region.left; x <= region.right; ++x)
                    row[x - region.left] = shadowed(x, y) ? 255 : 0;
            }
        });
    }

    // The GPU blur where a context can be had, else the same Gaussian on the CPU.
    void blurMarks(SxImageAlphaByte& marks, float radius)
    {
        // Written as a negation so that a radius that is not a number returns here too.
        if (!(radius > 0.0f))
            return;
        if (!gpuGaussianBlurMask(marks, radius, false))
            gaussianBlurAlphaInPlace(marks, radius);
    }
}

// From each plane point a ray goes toward the light, rising by a fiftieth of the height range per
// step. If it meets a surface at least as high as itself, the point is in shadow. The marks are
// then brought to the target's size, blurred and blended over the picture.
void SxShading::castBlurredShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& plane,
                                   float amount) const
{
    if (target.isEmpty() || !hasValues(plane))
        return;
    mask = sameSizeOrNone(mask, target);
    const FloatRange found = findFloatRange(plane);
    const float top = found.maximum, range = std::fabs(found.maximum - found.minimum), stepHeight = range / 50.0f;
    const float imageScale = planeScaleOf(target.width, target.height);
    for (int i = 0; i < (int) lights.size(); ++i)
    {
        float d[2], length;
        if (!marchOffset(*this, i, range * 0.15f * amount * planeScaleOf(plane.width, plane.height), d, length)
            || !(stepHeight > 0.0f))
            continue;
        // At most 51 steps, each of many pixels: jumping over tiles would not pay here.
        SxImageAlphaByte marks(plane.width, plane.height);
        markPoints(marks, { 0, 0, plane.width - 1, plane.height - 1 }, [&](int x, int y) {
            Ray ray { (float) x, (float) y, at(plane, x, y), d[0], d[1], stepHeight };
            // Stays far below any ray if the very first step leaves the plane, so such a point is
            // not marked.
            float sample = noSample;
            // Above the highest value nothing can block the ray any more.
            while (ray.height <= top && inside(plane, ray.x, ray.y))
            {
                ray.advance(1);
                // The last sample was below the ray one step earlier, and the ray has risen since,
                // so the test after the loop fails and the point stays lit.
                if (!inside(plane, ray.x, ray.y))
                    break;
                sample = inPlane(plane, ray.x, ray.y);
                if (ray.height <= sample)
                    break;
            }
            return sample >= ray.height;
        });
        resampleMask(marks, target.width, target.height);
        // The marks already have the target's size, so the radius follows the target: shadowRadius
        // 20 on a picture of 2048 pixels gives 10.
        blurMarks(marks, lights[(size_t) i]->shadowRadius * 0.25f * imageScale);
        compositeMarked(target, marks, mask, ShadowInk(*lights[(size_t) i]), 0, 0);
    }
}

// Marches in half pixels and marks a point when its ray comes within a small tolerance of the
// surface, far enough above its start and above the plane's lowest height. The marks are not
// blurred.
void SxShading::castMarchedShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& plane,
                                   float amount) const
{
    if (target.isEmpty() || !hasValues(plane))
        return;
    mask = sameSizeOrNone(mask, target);
    const FloatRange found = findFloatRange(plane);
    const float range = found.maximum - found.minimum, h = range / 255.0f;
    const int bottom255 = scaled255(found.minimum);
    for (int i = 0; i < (int) lights.size(); ++i)
    {
        float d[2], length;
        if (!marchOffset(*this, i, range * (6.5f / 255.0f) * amount * planeScaleOf(plane.width, plane.height), d, length)
            || !(h > 0.0f))
            continue;
        // Makes each step half a pixel long and scales the rise with it, so the slope stays the
        // same: for length 2, w is 0.25 and the rise a quarter of h.
        const float w = 0.5f / length, rise = h * w;
        // near is the rise of two steps, own that of ten, in 255ths. With a range of 1 and length
        // 0.4, w is 1.25, near 2 and own 12.
        const int near = (int) (h * w * 2.0f * 255.0f), own = (int) (h * w * 2.0f * 5.0f * 255.0f);
        const TileMaxima coarse(plane, nullptr, 6), fine(plane, nullptr, 4);
        SxImageAlphaByte marks(plane.width, plane.height);
        markPoints(marks, { 0, 0, plane.width - 1, plane.height - 1 }, [&](int x, int y) {
            const float k = at(plane, x, y);
            const int k255 = scaled255(k);
            Ray ray { (float) x, (float) y, k, d[0] * w, d[1] * w, rise };
            float sample = noSample;
            bool skipped = false;
            // After a skipped tile the sample belongs to an earlier place, so it must not count as
            // a touch.
            const auto touching = [&] { return !skipped && std::abs(scaled255(ray.height) - scaled255(sample)) <= near; };
            while (true)
            {
                ray.advance(1);
                if (!inside(plane, ray.x, ray.y))
                    break;
                // Nothing in the tile can touch the ray: a stop there would mark nothing.
                skipped = ray.crossedAbove(coarse, fine, near);
                if (skipped)
                {
                    // Still clear of its tile and already at the highest value: nothing further on
                    // can touch the ray.
                    if (ray.height >= found.maximum)
                        return false;
                    continue;
                }
                sample = inPlane(plane, ray.x, ray.y);
                // Near its start the ray still runs close to the surface it came from. Such
                // touches do not end the march until it has risen by more than own.
                if ((touching() && std::abs(scaled255(ray.height) - k255) > own) || ray.height >= found.maximum)
                    break;
            }
            const int end255 = scaled255(ray.height);
            // The touch is judged again here, as the loop also ends at the top height or outside
            // the plane, where no valid touch may have been found.
            return touching() && std::abs(end255 - bottom255) > near && std::abs(end255 - k255) > own;
        });
        resampleMask(marks, target.width, target.height);
        compositeMarked(target, marks, mask, ShadowInk(*lights[(size_t) i]), 0, 0);
    }
}

// Marches like castMarchedShadows but against two height planes, touching either of which counts,
// and for a part of the picture if asked. The area is in plane pixels, and null means the whole
// plane.
void SxShading::renderShadowRows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& plane,
                                 const FloatPlane& secondPlane, float amount, const SxRectF* area) const
{
    if (target.isEmpty() || !hasValues(plane))
        return;
    mask = sameSizeOrNone(mask, target);
    const Box whole { 0, 0, plane.width - 1, plane.height - 1 };
    Box planeBox = whole;
    if (area != nullptr)
    {
        planeBox = boxOf(*area);
        planeBox.clip(whole);
    }
    if (planeBox.empty())
        return;
    // Edge to edge, so that bands of plane rows map to bands of target rows without a gap.
    const float rx = (float) target.width / (float) plane.width, ry = (float) target.height / (float) plane.height;
    // With a target twice the plane's size, plane columns 10 to 19 fill target columns 20 to 39,
    // and the next band starts at 40.
    Box targetBox { (int) (planeBox.left * rx), (int) (planeBox.top * ry), (int) ((planeBox.right + 1) * rx) - 1,
                    (int) ((planeBox.bottom + 1) * ry) - 1 };
    targetBox.clip(target.width, target.height);
    if (targetBox.empty())
        return;

    // Taken from the whole plane even when an area is given, so that separately rendered areas
    // share the same steps and tolerances.
    const FloatRange found = findFloatRange(plane);
    const float range = found.maximum - found.minimum;
    const bool hasSecond = hasValues(secondPlane);
    const bool sameSize = hasSecond && secondPlane.width == plane.width && secondPlane.height == plane.height;
    // A plane of another size is read at the same indices, clamped to its edges and not scaled.
    // Without one, noSample keeps it from ever touching a ray.
    const auto second = [&](int x, int y) {
        if (sameSize)
            return secondPlane.values[(size_t) y * (size_t) plane.width + (size_t) x];
        return hasSecond ? at(secondPlane, x, y) : noSample;
    };
    for (int i = 0; i < (int) lights.size(); ++i)
    {
        float d[2], length;
        if (!marchOffset(*this, i, range * (5.5f / 255.0f) * amount * planeScaleOf(plane.width, plane.height), d, length)
            || !(range > 0.0f))
            continue;
        // Steps shorter than a pixel are lengthened to one, the rise with them.
        const float stretch = length < 1.0f ? 1.0f / length : 1.0f;
        const float step[2] = { d[0] * stretch, d[1] * stretch };
        const float rise = range / 255.0f * stretch, tol = 2.0f * rise;
        // Two steps' rise for a touch, six for leaving the start: with a range of 1 and a stretch
        // of 1.25, near is 2 and own 7.
        const int near = (int) (tol * 255.0f), own = (int) (3.0f * tol * 255.0f), bottom255 = scaled255(found.minimum);
        const FloatPlane* tiled = sameSize ? &secondPlane : nullptr;
        const TileMaxima coarse(plane, tiled, 6), fine(plane, tiled, 4);
        // The marks cover the area alone, but the rays run over the whole plane, so heights
        // outside the area still throw shadows into it.
        SxImageAlphaByte marks(planeBox.right - planeBox.left + 1, planeBox.bottom - planeBox.top + 1);
        markPoints(marks, planeBox, [&](int x, int y) {
            const float h0 = at(plane, x, y), p0 = second(x, y);
            Ray ray { (float) x, (float) y, h0, step[0], step[1], rise };
            float k = noSample, p = noSample;
            bool touching = false, itself = true, skipped = false;
            while (true)
            {
                const int c = scaled255(ray.height);
                touching = !skipped && (std::abs(c - scaled255(k)) <= near || std::abs(c - scaled255(p)) <= near);
                // Still close to the starting height of either plane, where a touch would be the
                // point's own surface.
                itself = std::abs(c - scaled255(h0)) <= own || std::abs(c - scaled255(p0)) <= own;
                if ((touching && !itself) || ray.height >= found.maximum || !inside(plane, ray.x, ray.y))
                    break;
                ray.advance(1);
                // Goes back to the test above, which ends the march there and judges it by the
                // last samples taken inside.
                if (!inside(plane, ray.x, ray.y))
                    continue;
                // A second plane of another size has no tiles: every step samples it.
                skipped = (sameSize || !hasSecond) && ray.crossedAbove(coarse, fine, near);
                if (!skipped)
                    k = inPlane(plane, ray.x, ray.y), p = second((int) ray.x, (int) ray.y);
            }
            return touching && std::abs(scaled255(ray.height) - bottom255) > near && !itself;
        });
        // The marks are resampled to the target's share of the area alone and then placed at its
        // corner.
        resampleMask(marks, targetBox.right - targetBox.left + 1, targetBox.bottom - targetBox.top + 1);
        compositeMarked(target, marks, mask, ShadowInk(*lights[(size_t) i]), targetBox.left, targetBox.top);
    }
}
