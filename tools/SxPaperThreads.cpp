/*
 * Splits the bulge and shadow passes over an image into bands of rows and runs the bands through
 * sx::forEachIndex. A render call picks the bands, builds one worker object for each, and a
 * worker's run() forwards to the row renderer with its own area. The workers hold references to
 * the images and the plane, so the caller's objects must stay alive until the call returns. The
 * bulge passes read from a clone of the target, since their pixels come from displaced positions.
 */
#include "SxPaperThreads.h"
#include <algorithm>
#include <memory>
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxRowBands.h"
#include "SxShading.h"
#include "SxUtilities.h"

namespace
{
    int cpusOrSystem(int cpuCount)
    {
        return cpuCount > 0 ? cpuCount : getCpuCount();
    }

    SxRectF rowsOf(const SxRowSpan& span, int width) noexcept
    {
        // Both ends are inclusive, so a band of rows 0 to 4 in a plane 100 wide becomes left 0,
        // top 0, right 99, bottom 4.
        return { 0.0f, (float) span.first, (float) (width - 1), (float) span.last };
    }
}

std::vector<SxRowSpan> perspectiveBands(int rows, int cpuCount)
{
    if (rows <= 0)
        return {};
    if (cpuCount <= 1 || rows < 2)
        return { { 0, rows - 1 } };
    if (cpuCount == 2)
        return { { 0, rows / 2 - 1 }, { rows / 2, rows - 1 } };
    // Fewer rows than bands would give bands above row 0: one band does them all.
    if (rows < 4)
        return { { 0, rows - 1 } };
    const int c = rows / 4;
    // The last band takes what the division leaves over: 100 rows give 0 to 24, 25 to 48, 49 to 72
    // and 73 to 99. With 4 to 7 rows c is 1 and the two middle bands come out as 1 to 0, which is
    // empty, so a caller has to skip bands whose first exceeds their last.
    return { { 0, c - 1 }, { c, 2 * c - 2 }, { 2 * c - 1, 3 * c - 3 }, { 3 * c - 2, rows - 1 } };
}

std::vector<SxRowSpan> shadowBands(int rows, int cpuCount)
{
    if (rows <= 0)
        return {};
    if (cpuCount <= 1 || rows < 2)
        return { { 0, rows - 1 } };
    // An odd row goes to the second half: 5 rows give 0 to 1 and 2 to 4.
    return { { 0, rows / 2 - 1 }, { rows / 2, rows - 1 } };
}

ShadowPaperThread::ShadowPaperThread(SxImageRgbaBytes& im, const SxImageAlphaByte* m, const FloatPlane& plane,
                                     const FloatPlane& second, float a, const SxShading& s) noexcept
    : image(im), mask(m), heightPlane(plane), secondPlane(second), amount(a), shading(s)
{
}

void ShadowPaperThread::run()
{
    shading.renderShadowRows(image, mask, heightPlane, secondPlane, amount, &area);
}

void SxShading::renderShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                              const FloatPlane& secondPlane, float amount, int cpuCount) const
{
    const auto bands = shadowBands(heightPlane.height, cpusOrSystem(cpuCount));
    if (bands.size() <= 1)
    {
        renderShadowRows(target, mask, heightPlane, secondPlane, amount, nullptr);
        return;
    }
    std::vector<std::unique_ptr<ShadowPaperThread>> workers;
    for (const auto& band : bands)
    {
        workers.push_back(std::make_unique<ShadowPaperThread>(target, mask, heightPlane, secondPlane, amount, *this));
        workers.back()->area = rowsOf(band, heightPlane.width);
    }
    // The bands write disjoint rows of the target; the call returns once every one is done.
    sx::forEachIndex((int) workers.size(), [&](int i) { workers[(size_t) i]->run(); });
}

PerspectiveThread::PerspectiveThread(const SxImageRgbaBytes& s, SxImageRgbaBytes& t, const FloatPlane& plane,
                                     const SxMaterial& m, const SxPerspectiveCentre& c, const SxRectF& a) noexcept
    : source(s), target(t), heightPlane(plane), material(m), centre(c), area(a)
{
}

void PerspectiveThread::run()
{
    renderPerspectiveRows(source, target, heightPlane, material, centre, area);
}

void renderPerspectiveRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& target, const FloatPlane& heightPlane,
                           const SxMaterial& material, const SxPerspectiveCentre& centre, const SxRectF& area)
{
    if (target.isEmpty() || source.isEmpty() || heightPlane.values == nullptr || heightPlane.width <= 0
        || heightPlane.height <= 0)
        return;
    SxRectF clipped = area;
    clipped.clipTo(SxRectF::ofImage(target.width, target.height));
    const int left = (int) clipped.left, top = (int) clipped.top, right = (int) clipped.right, bottom = (int) clipped.bottom;
    if (left > right || top > bottom)
        return;
    // A target whose larger side is 2048 with a bulge of 0.5 gives e = 1; the push thus grows with
    // the image size, which keeps the effect in proportion.
    const float e = (float) std::max(target.width, target.height) / 1024.0f * material.bulge;
    const float halfW = (float) heightPlane.width / 2.0f, halfH = (float) heightPlane.height / 2.0f;
    const float maxX = (float) std::min(heightPlane.width, target.width) - 1.0f;
    const float maxY = (float) std::min(heightPlane.height, target.height) - 1.0f;
    sx::forEachRowBandOf(bottom - top + 1, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
        {
            auto* row = reinterpret_cast<PackedColor*>(target.getLinePointer(y));
            for (int x = left; x <= right; ++x)
            {
                const float push = planeValueAt(heightPlane, (float) x, (float) y) * 2.75f * e;
                // With halfW 100, centre.x 100, push 4 and x 150 the source is read at 150 - 0.5 *
                // 4 = 148, nearer the centre, which moves the picture outward. At the centre the
                // shift is 0. The clamp stays inside the smaller of plane and target.
                const float sx = std::clamp(x - (x - centre.x) / halfW * push, 0.0f, maxX);
                const float sy = std::clamp(y - (y - centre.y) / halfH * push, 0.0f, maxY);
                row[x] = source.getInterpolatedPixel(sx, sy, ResampleQuality::bilinear);
            }
        }
    });
}

void renderPerspective(SxImageRgbaBytes& target, const FloatPlane& heightPlane, const SxMaterial& material,
                       const SxPerspectiveCentre& centre, int cpuCount)
{
    if (target.isEmpty())
        return;
    // The workers refer to this clone, so it has to live until forEachIndex has returned. Reading
    // from the target itself would pick up pixels that another row or band has already replaced.
    const SxHeldImage<SxImageRgbaBytes> source(target.clone());
    std::vector<std::unique_ptr<PerspectiveThread>> workers;
    for (const auto& band : perspectiveBands(target.height, cpusOrSystem(cpuCount)))
        if (band.first <= band.last)
            workers.push_back(std::make_unique<PerspectiveThread>(*source, target, heightPlane, material, centre,
                                                                  rowsOf(band, target.width)));
    sx::forEachIndex((int) workers.size(), [&](int i) { workers[(size_t) i]->run(); });
}

void bulgeImage(SxImageRgbaBytes& target, const FloatPlane& heightPlane, const SxMaterial& material)
{
    if (target.isEmpty() || heightPlane.values == nullptr)
        return;
    const SxHeldImage<SxImageRgbaBytes> source(target.clone());
    const float amount = material.scale * material.bulge;
    sx::forEachRowBandOf(target.height, target.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* row = reinterpret_cast<PackedColor*>(target.getLinePointer(y));
            for (int x = 0; x < target.width; ++x)
            {
                float sx = (float) x, sy = (float) y;
                // bulgePoint moves sx and sy in place, starting from the pixel's own position; the
                // result may lie outside the picture, hence the clamps before sampling.
                bulgePoint(sx, sy, heightPlane, amount);
                sx = std::clamp(sx, 0.0f, (float) target.width - 1.0f);
                sy = std::clamp(sy, 0.0f, (float) target.height - 1.0f);
                row[x] = source->getInterpolatedPixel(sx, sy, ResampleQuality::bilinear);
            }
        }
    });
}
