#pragma once
#include <vector>
#include "SxImageTypes.h"
#include "SxFloatPlane.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxMaterial;
class SxShading;

// The bulge's centre: the pass reads the first two values; the other four travel with it.
struct SxPerspectiveCentre
{
    float x = 0.0f, y = 0.0f;
    float unused[4] {};
};

// Inclusive row ranges that split an image's rows between the workers of a paper pass. Each
// band lies inside the image, they are disjoint and together cover every row.
struct SxRowSpan
{
    int first = 0, last = -1;
};

// One band for one CPU; halves for two; four bands (c = rows / 4: 0 … c − 1, c … 2c − 2,
// 2c − 1 … 3c − 3 and 3c − 2 … rows − 1) for more, or one band when there are fewer rows than bands.
std::vector<SxRowSpan> perspectiveBands(int rows, int cpuCount);
// The shadow pass's halves: the first half's rows for the worker, the rest for the caller.
std::vector<SxRowSpan> shadowBands(int rows, int cpuCount);

// A band of the marched two-plane shadows. It owns nothing; its band's rows of the target are
// the only ones it writes. It runs as a task of the shared scheduler, joined by the caller.
class ShadowPaperThread
{
public:
    ShadowPaperThread(SxImageRgbaBytes& image, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                      const FloatPlane& secondPlane, float amount, const SxShading& shading) noexcept;
    virtual ~ShadowPaperThread() = default;
    virtual void run();

    SxImageRgbaBytes& image;
    const SxImageAlphaByte* mask;
    const FloatPlane& heightPlane;
    const FloatPlane& secondPlane;
    float amount;
    const SxShading& shading;
    SxRectF area;
};

// A band of the bulge pass: reads the source, writes its band's rows of the target.
class PerspectiveThread
{
public:
    PerspectiveThread(const SxImageRgbaBytes& source, SxImageRgbaBytes& target, const FloatPlane& heightPlane,
                      const SxMaterial& material, const SxPerspectiveCentre& centre, const SxRectF& area) noexcept;
    virtual ~PerspectiveThread() = default;
    virtual void run();

    const SxImageRgbaBytes& source;
    SxImageRgbaBytes& target;
    const FloatPlane& heightPlane;
    const SxMaterial& material;
    SxPerspectiveCentre centre;
    SxRectF area;
};

// Pushes the target's pixels outward where the surface is high: each pixel of the area takes
// the source at the point moved away from the centre by the height there.
void renderPerspectiveRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& target, const FloatPlane& heightPlane,
                           const SxMaterial& material, const SxPerspectiveCentre& centre, const SxRectF& area);
// renderPerspectiveRows over the whole target from a copy of it, in bands; cpuCount 0 asks the system.
void renderPerspective(SxImageRgbaBytes& target, const FloatPlane& heightPlane, const SxMaterial& material,
                       const SxPerspectiveCentre& centre, int cpuCount = 0);
// The bulge about the plane's middle in one pass, through bulgePoint.
void bulgeImage(SxImageRgbaBytes& target, const FloatPlane& heightPlane, const SxMaterial& material);
