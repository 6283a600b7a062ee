#include "SxOilStrokePainting.h"
#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>
#include "SxGeometry.h"
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxOilStrokes.h"
#include "SxSharedRandom.h"
#include "SxStroke.h"

namespace
{
// Strokes this short are specks of the tracing, not brush strokes.
constexpr int minPaintedPoints = 6;

float resampleSpacing(float size) noexcept
{
    return 0.3f * std::max((1.0f - (16.0f - (size - 3.0f)) * 0.0625f) * 4.5f, 0.25f);
}

// The seeded value of stroke f: what seededRandomAt(f, seed) gives, from a private generator.
float strokeRandom(int f, int32_t seed)
{
    juce::Random random(positionSeed(f, seed));
    return random.nextFloat();
}

void paintStroke(SxImageRgbaBytes& canvas, SxImageRgbaBytes& reservoir, const SxStroke& stroke, SxOilBrush& brush,
                 float factor, float curlRandom, float pickup, const SxOilTipTable& tips)
{
    const Path& points = stroke.points;
    const double curl = (2.0 * curlRandom - 1.0) * 0.0775;
    const float strength = stroke.getOpacity() * factor * 0.6f;

    const PathPoint& p0 = points.getReference(0);
    const PathPoint& p1 = points.getReference(1);
    PathPoint previous(p0.x - (p1.x - p0.x), p0.y - (p1.y - p0.y));
    for (int i = 0; i < points.size(); ++i)
    {
        const PathPoint& p = points.getReference(i);
        const float angle = (float) ((double) std::atan2(p.x - previous.x, p.y - previous.y) + (i + 1) * curl);
        paintOilDab(canvas, reservoir, p, brush, strength, angle, pickup, &tips);
        previous = p;
    }
}
} // namespace

void paintOilStrokes(SxImageRgbaBytes& canvas, std::vector<SxStroke>& strokes, SxOilBrush& brush, float factor,
                     int32_t seed, bool resample, float pickup)
{
    if (canvas.isEmpty())
        return;

    const SxOilTipTable tips(brush);
    if (resample)
        for (SxStroke& stroke : strokes)
            if (!stroke.points.isEmpty())
                stroke.points = resamplePath(stroke.points, resampleSpacing(brush.size));

    const int n = (int) (brush.size + 1.0f);
    SxImageRgbaBytes reservoir(std::max(n, 1), std::max(n, 1));

    for (size_t f = 0; f < strokes.size(); ++f)
    {
        const SxStroke& stroke = strokes[f];
        const float curlRandom = strokeRandom((int) f, seed);
        if (stroke.points.isEmpty())
            continue;
        reservoir.fill(stroke.getColor());
        if (stroke.points.size() >= minPaintedPoints)
            paintStroke(canvas, reservoir, stroke, brush, factor, curlRandom, pickup, tips);
    }
}
