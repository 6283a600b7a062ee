// The bevel, torn and lit paper frames cut out of a shape mask.
#include "SxBevelEdges.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxBevelProfiles.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxRadiusFilters.h"
#include "SxResourcePack.h"
#include "SxRowBands.h"
#include "SxShading.h"
#include "SxSmartPtr.h"

namespace
{
    using HeldMask = SxHeldImage<SxImageAlphaByte>;

    // Radii are whole pixels, truncated; a NaN or negative radius grows nothing, and one beyond
    // any image is capped (growMask caps it at the image's side anyway).
    int wholeRadius(double radius) noexcept
    {
        // NaN fails the comparison and gives 0, and the cap comes before the cast so that the
        // value fits an int. A radius of 2.9 becomes 2, and 0.9 becomes 0.
        return radius > 0.0 ? (int) std::min(radius, 1.0e6) : 0;
    }

    HeldMask clearedLike(const SxImageAlphaByte& shape)
    {
        return HeldMask(new SxImageAlphaByte(shape.width, shape.height));
    }

    // shape = round(shape · source alpha / 255).
    void multiplyBySourceAlpha(SxImageAlphaByte& shape, const SxImageRgbaBytes& source)
    {
        sx::forEachRowBandOf(shape.height, shape.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* s = shape.getLinePointer(y);
                const uint8_t* p = source.getLinePointer(y);
                // Byte 0 of each four-byte pixel is its alpha. Adding 127 rounds to nearest: 100 ·
                // 150 is 15000, and 15127 / 255 gives 59 where plain truncation would give 58.
                for (int x = 0; x < shape.width; ++x)
                    s[x] = (uint8_t) ((s[x] * p[(size_t) x * 4] + 127) / 255);
            }
        });
    }

    // One non-zero byte is enough, and the scan stops there. It reads the mask as one unbroken run
    // of width · height bytes.
    bool hasCoverage(const SxImageAlphaByte& mask)
    {
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        return std::any_of(mask.data, mask.data + count, [](uint8_t v) { return v != 0; });
    }

    // The two masks that each style is reduced to: the border colour is painted through frame, the
    // source picture through window. Both have the shape's size, which the row loops below rely
    // on.
    struct EdgeMasks
    {
        HeldMask frame, window;
        double reliefRadius = 0.0; // D, the un-scaled band width the relief shrinks the frame by
    };

    // Returns a new mask and leaves the given one as it was, so one shape can feed several calls.
    // With grow false the mask shrinks. The profile is borrowed for the call, which is why callers
    // can keep it on the stack.
    HeldMask grown(const SxImageAlphaByte& from, double radius, bool grow, SxBevelCallback* profile)
    {
        HeldMask out = clearedLike(from);
        growMask(from, *out, wholeRadius(radius), grow, profile);
        return out;
    }

    void blurInPlace(SxImageAlphaByte& mask, double radius)
    {
        blurAlpha(mask, mask, (float) radius);
    }

    // The shape is first widened by half of d, then cut back by d for the frame and by 1.5 d for
    // the window. With amount 0.5 and scale 1, d is 16.5: 8 pixels out, then 16 and 24 in, so the
    // edges lie about 8 and 16 pixels inside the original outline before tearing and blur.
    EdgeMasks rippedFrameMasks(const SxImageAlphaByte& shape, const SxBevelEdgeOptions& o)
    {
        const double g = o.scale, d = (o.amount * 0.9 + 0.1) * 30.0;
        SxBevelStraight straight;
        const HeldMask s = grown(shape, g * d * 0.5, true, &straight);
        // Tear size follows both roughness and band width. For d 20, scale 1 and roughness 0, h is
        // 1.5 and the noise scale 1.875; roughness 1 triples both.
        const double h = (o.roughness * 3.0 + 1.5) * g * (d / 20.0);
        const float noiseScale = (float) (h / 20.0 * 25.0);
        // Different seeds for the two profiles, so the outer and the inner tear do not share one.
        SxBevelRipOutside outside(o.seed + 2, noiseScale);
        SxBevelRipInside inside(o.seed, noiseScale);
        EdgeMasks m { grown(*s, g * d, false, &outside), grown(*s, d * 1.5 * g, false, &inside), d };
        blurInPlace(*m.frame, g * 1.25);
        blurInPlace(*m.window, g);
        return m;
    }

    // The frame is the shape itself and only the window shrinks, so the border lies wholly inside
    // the outline. Amounts 0 to 1 give a band of 6 to 14 pixels at scale 1; 0.5 gives 10.
    EdgeMasks straightMasks(const SxImageAlphaByte& shape, const SxBevelEdgeOptions& o)
    {
        const double e = o.amount * 0.8 + 0.2, d = e * 10.0 + 4.0;
        SxBevelStraight straight;
        return { HeldMask(shape.clone()), grown(shape, o.scale * d, false, &straight), d };
    }

    // Frame and window shrink by the same distance, so the visible border comes from the
    // difference between the two torn profiles, not from a gap in radius. At amount 0.5 and scale
    // 1, d is 5.6; roughness 1 then gives noise scales of 2.8 outside and 3.5 inside.
    EdgeMasks rippedBorderMasks(const SxImageAlphaByte& shape, const SxBevelEdgeOptions& o)
    {
        const double g = o.scale, e = o.amount * 0.8 + 0.2, d = e * 6.0 + 2.0, f = d / 20.0;
        SxBevelRipOutside outside(o.seed + 2, (float) ((o.roughness * 4.0 + 4.0) * g * f / 20.0 * 25.0));
        SxBevelRipInside inside(o.seed, (float) ((o.roughness * 6.0 + 4.0) * g * f / 20.0 * 25.0));
        EdgeMasks m { grown(shape, g * d, false, &outside), grown(shape, g * d, false, &inside), d };
        blurInPlace(*m.frame, g * 0.75);
        blurInPlace(*m.window, g * 0.75);
        return m;
    }

    EdgeMasks edgeMasks(const SxImageAlphaByte& shape, const SxBevelEdgeOptions& o)
    {
        switch (o.style)
        {
            case bevelRippedPaperFrame: return rippedFrameMasks(shape, o);
            case bevelStraight: return straightMasks(shape, o);
            case bevelRippedBorder: return rippedBorderMasks(shape, o);
            // Reached by the cut-out style, as drawBevelEdge turns unknown ones away. Each member
            // owns its image, hence two clones, and equal masks leave a border mask of zeros.
            default: return { HeldMask(shape.clone()), HeldMask(shape.clone()), 0.0 };
        }
    }

    // The border colour through the frame, then the source through the window; the cut-out style
    // only keeps the source where the window is.
    void compositeEdge(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, const EdgeMasks& m, int style,
                       PackedColor colour)
    {
        // Opaque border colour in the pixels' byte order: alpha, red, green, blue.
        const uint8_t border[4] = { 255, packed::red(colour), packed::green(colour), packed::blue(colour) };
        sx::forEachRowBandOf(target.height, target.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* t = target.getLinePointer(y);
                const uint8_t* s = source.getLinePointer(y);
                const uint8_t* f = m.frame->getLinePointer(y);
                const uint8_t* w = m.window->getLinePointer(y);
                for (int x = 0; x < target.width; ++x, t += 4, s += 4)
                {
                    // This style replaces the target pixel, colour and alpha, even where the
                    // window is empty; the others blend over what the target already holds.
                    if (style == bevelCutOut)
                    {
                        std::copy_n(s, 4, t);
                        t[0] = (uint8_t) (int) ((float) w[x] / 255.0f * (float) s[0]);
                        continue;
                    }
                    // Border first, source second: the picture has to cover the border colour
                    // wherever the window is open.
                    blendPixelOverAtAlpha(t, border, f[x]);
                    blendPixelOverAtAlpha(t, s, (int) ((float) w[x] / 255.0f * (float) s[0]));
                }
            }
        });
    }

    // Over the extent the masks share: a border mask of another size keeps the rest.
    void writeBorderMask(SxImageAlphaByte& borderMask, const EdgeMasks& m)
    {
        const int w = std::min(borderMask.width, m.frame->width), h = std::min(borderMask.height, m.frame->height);
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* b = borderMask.getLinePointer(y);
                const uint8_t* f = m.frame->getLinePointer(y);
                const uint8_t* win = m.window->getLinePointer(y);
                // The subtraction is done in int and can go below zero where a torn window reaches
                // past the frame, so it is clamped before the cast. Frame 255 and window 55 give
                // 200.
                for (int x = 0; x < w; ++x)
                    b[x] = (uint8_t) std::max(f[x] - win[x], 0);
            }
        });
    }

    // plane = mask / 255, positive heights × heightScale, over the part both cover; the rest of
    // the plane stays cleared.
    void fillPlane(FloatPlane& plane, const SxImageAlphaByte& mask, float heightScale)
    {
        // A plane supplied by the caller may be larger than the mask and hold old heights, so it
        // is cleared whole before the shared part is written.
        std::fill_n(plane.values, (size_t) plane.width * (size_t) plane.height, 0.0f);
        const int w = std::min(plane.width, mask.width), h = std::min(plane.height, mask.height);
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* m = mask.getLinePointer(y);
                float* p = plane.values + (size_t) y * (size_t) plane.width;
                for (int x = 0; x < w; ++x)
                {
                    const float v = (float) m[x] / 255.0f;
                    // A mask value of 51 is 0.2, which a heightScale of 2 turns into a height of
                    // 0.4.
                    p[x] = v > 0.0f ? v * heightScale : v;
                }
            }
        });
    }

    void lightBorder(SxImageRgbaBytes& target, const FloatPlane& plane, const SxImageAlphaByte* borderMask,
                     const SxBevelEdgeOptions& o, SxShading& shading)
    {
        // Without the texture the material adds no fine relief: the frame is still lit.
        const HeldMask newsprint(loadResourceAlphaImage("Generic_Shared_Content", "Newsprint_t"));
        // The material holds a plain pointer to the texture, so newsprint is declared before it
        // and stays alive until render has returned.
        SxMaterial material;
        material.reliefDepth = o.reliefDepth * 0.1f;
        material.reliefTexture = newsprint.get();
        material.reliefTiled = true;
        material.reliefScale = 0.35f;
        material.textureMix = 0.0f;
        material.bulge = 0.0f;
        material.setup(&plane, o.plainRelief);
        material.scale = o.scale;
        shading.prepare(target, &material, true);
        // prepare's own normal depth, unless the scale and depth give a finite one.
        if (o.scale > 0.0f && shading.depth > 0.0f)
            shading.normalZ = 0.2f / o.scale / shading.depth;
        shading.render(&target, target, borderMask, plane, material, 1.0f, nullptr);
    }

    // The frame's relief: the frame shrunk by the band width and softened, as heights.
    void raiseFrame(SxImageRgbaBytes& target, const EdgeMasks& m, FloatPlane* given, SxImageAlphaByte* borderMask,
                    const SxBevelEdgeOptions& o, SxShading* shading)
    {
        FloatPlane owned;
        FloatPlane& plane = given != nullptr ? *given : owned;
        // Storage is allocated only for a plane without any, whether local or the caller's, and is
        // marked as owned by that plane. A plane that arrives with values keeps its buffer and
        // size.
        if (plane.values == nullptr)
        {
            plane.width = m.window->width, plane.height = m.window->height;
            plane.values = new float[(size_t) plane.width * (size_t) plane.height];
            plane.ownsValues = true;
        }
        // The shrink uses the band width without the scale, while the blur after it does follow
        // the scale. A null profile means no tearing is applied here.
        const HeldMask relief = grown(*m.frame, m.reliefRadius, false, nullptr);
        boxBlurAlpha(*relief, *relief, o.scale * 3.0f);
        fillPlane(plane, *relief, o.heightScale);
        if (shading != nullptr)
            lightBorder(target, plane, borderMask, o, *shading);
    }

    // shape = frame ∪ window: frame + trunc((255 − frame) · window / 255).
    void uniteInto(SxImageAlphaByte& shape, const EdgeMasks& m)
    {
        // Truncated union that cannot pass 255: frame 100 and window 50 give 100 + 155 · 50 / 255
        // = 130. A full frame pixel stays 255.
        sx::forEachRowBandOf(shape.height, shape.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* s = shape.getLinePointer(y);
                const uint8_t* f = m.frame->getLinePointer(y);
                const uint8_t* w = m.window->getLinePointer(y);
                for (int x = 0; x < shape.width; ++x)
                    s[x] = (uint8_t) (f[x] + (255 - f[x]) * w[x] / 255);
            }
        });
    }

    // Equal sizes let the row loops walk target, source and masks with a single width and height.
    bool sameSize(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, const SxImageAlphaByte& c) noexcept
    {
        return a.width == b.width && a.height == b.height && a.width == c.width && a.height == c.height;
    }
}

// Draws the chosen edge style into target and turns shape into the outline of the result. A false
// from the opening checks means nothing was touched; a false at the end means both masks came out
// empty, yet shape, and the border mask and height plane where they apply, have still been
// written.
bool drawBevelEdge(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, SxImageAlphaByte& shape,
                   FloatPlane* heightPlane, SxImageAlphaByte* borderMask, const SxBevelEdgeOptions& options,
                   SxShading* shading)
{
    // An unknown style would empty the caller's shape and draw nothing: leave everything as it is.
    if (options.style < bevelRippedPaperFrame || options.style > bevelCutOut || target.isEmpty() || shape.isEmpty()
        || source.isEmpty() || !sameSize(target, source, shape))
        return false;
    // Comes before the masks are made, so that transparent parts of the source count as outside
    // the shape and the edge follows the visible picture.
    multiplyBySourceAlpha(shape, source);
    const EdgeMasks masks = edgeMasks(shape, options);
    const bool covered = hasCoverage(*masks.frame) || hasCoverage(*masks.window);
    if (covered)
        compositeEdge(target, source, masks, options.style, options.colour);
    // Written before the relief is lit, because the shading is handed this same border mask.
    if (borderMask != nullptr)
        writeBorderMask(*borderMask, masks);
    // Nothing to frame: no relief to light either, so the target stays as it was.
    if (options.style == bevelRippedPaperFrame)
        raiseFrame(target, masks, heightPlane, borderMask, options, covered ? shading : nullptr);
    // Left to the end, since the masks are derived from shape. They hold their own pixels, so
    // overwriting it row by row does not disturb them; with two empty masks shape becomes all
    // zero.
    uniteInto(shape, masks);
    return covered;
}
