#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The radius filters: moving-average blurs that cost the same per pixel whatever the radius.
// Source and destination may be the same image.

// Box blur of all four channels over the window [x − r, x + r] × [y − r, y + r] with
// r = int(radius + 0.5); windows at the border average only the pixels that exist. A radius
// below 1 copies the source. Writes the extent the two images share.
void boxBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// The same on a mask. With an area only the pixels inside it are written (the windows still
// read the pixels around it); null writes the whole extent the two masks share.
void boxBlurAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                  const SxRectF* area = nullptr);

// Blur by any non-negative radius. Below 3 one box pass (a fractional radius mixes the passes
// of the two whole radii around it); from 3 two box passes of half the radius, which gives a
// smoother, tent-shaped response. A radius ≤ 0 or NaN copies.
void blurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);
// The same, the first of the two passes written into `through` (scratch of the source's size,
// neither image) rather than into a fresh image whose pages the kernel must clear.
void blurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius, SxImageRgbaBytes& through);
// blurColor at the two whole radii around the radius, mixed by the fraction, so that the
// result changes smoothly with the radius also across whole radii from 3 upward.
void blurColorInterpolated(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);
// The mask twins of blurColor and blurColorInterpolated.
void blurAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius);
void blurAlphaInterpolated(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius);

// Separable Gaussian of the mask in place, summed over runs of equal bytes so that flat
// regions cost one step per run. Nothing happens for a radius ≤ 0 or an empty mask.
void gaussianBlurAlphaInPlace(SxImageAlphaByte& mask, float radius);

// The edge shape of mask growth; bevel and torn-paper edges of the canvas tools derive from it.
class SxBevelCallback
{
public:
    virtual ~SxBevelCallback() = default;
    // Maps a grown value 0 … 1 at pixel (x, y) to the profiled value (clamped to 0 … 1 by the
    // caller). The plain profile keeps the grown value. Called from several row bands at once:
    // profiles hold no state that a call changes.
    virtual float profile(float value, float /*x*/, float /*y*/, float /*scale*/) { return value; }
};

// A band that is full almost all the way across and fades only over its innermost fifth: a
// straight edge with a soft foot.
class SxBevelStraightSoft : public SxBevelCallback
{
public:
    float profile(float value, float, float, float) override { return value < 0.2f ? value / 0.2f : 1.0f; }
};

// Grows the mask by the radius with a cone-shaped soft edge around its boundary pixels;
// with grow false shrinks it (grows the inverse). A radius ≤ 0 copies. With a profile the
// grown value is passed through it.
void growMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool grow,
              SxBevelCallback* profile = nullptr);
// Only the band that growing adds outside the source (grow true), or that shrinking removes
// along the inside of its edge (grow false). The source is left unchanged.
void growMaskEdgeBand(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool grow,
                      SxBevelCallback* profile = nullptr);
// Marks with 255 the pixels of the current row that are at least 128 and have a neighbour
// below 128 among the three rows (neighbours outside the width do not count); 0 elsewhere.
void findMaskTransitions(const uint8_t* above, const uint8_t* current, const uint8_t* below, int width,
                         uint8_t* output) noexcept;
