/*
 * Resamples the brush tip into a cached stamp and reads that stamp through an inverse rotation.
 * getBrushImage must run first, since it builds the stamp and sets the turn that sampleBrushImage
 * reads. turnOfStamp copies a turn into a separate object instead, leaving the shared fields
 * alone. Both routes end in the same bilinear sampler.
 */
#include "SxOilBrush.h"
#include <algorithm>
#include <cmath>

const SxImageAlphaByte& SxOilBrush::getBrushImage(float scale, float angle)
{
    if (!tip)
        updateBrushImage();

    // Sizes truncate but never reach 0: a tip 25 wide gives 12 at scale 0.5 and 1 at scale 0.01.
    const int w = std::max((int) ((float) tip->width * scale), 1);
    const int h = std::max((int) ((float) tip->height * scale), 1);
    cosine = std::cos(-angle);
    sine = std::sin(-angle);
    centreX = (float) w * 0.5f;
    centreY = (float) h * 0.5f;

    // Size alone decides reuse, so scales that truncate to the same width and height share one
    // stamp.
    if (!scaledTip || scaledTip->width != w || scaledTip->height != h)
    {
        // The whole tip, edge to edge, onto the whole stamp: the stamp keeps the tip's
        // proportions at every scale.
        scaledTip.reset(new SxImageAlphaByte(w, h));
        SxRectF from { 0.0f, 0.0f, (float) tip->width, (float) tip->height };
        SxRectF to { 0.0f, 0.0f, (float) w, (float) h };
        scaledTip->drawImage(*tip, from, to, ResampleQuality::bilinear);
    }
    return *(lastStamp = scaledTip.get());
}

namespace
{
// The stamp turned about its centre (cosine and sine of minus the angle), bilinearly, 0 outside.
uint8_t sampleTurnedStamp(const SxImageAlphaByte& stamp, float cosine, float sine, float centreX, float centreY,
                          float x, float y) noexcept
{
    const double dx = (double) x - centreX, dy = (double) y - centreY;
    // At a quarter turn cosine is 0 and sine −1, so a point 3 right of the centre reads the stamp
    // 3 below it.
    const double u = (double) cosine * dx + (double) sine * dy + centreX;
    const double v = (double) cosine * dy - (double) sine * dx + centreY;
    // Written negated so that NaN coordinates also return 0 before the casts to int.
    if (!(u >= 0.0 && v >= 0.0 && u < (double) stamp.width && v < (double) stamp.height))
        return 0;

    // Bilinear between the four stamp pixels around (u, v); the far ones clamp at the edge.
    const int x0 = (int) u, y0 = (int) v;
    const int x1 = std::min(x0 + 1, stamp.width - 1), y1 = std::min(y0 + 1, stamp.height - 1);
    const double fx = u - (double) x0, fy = v - (double) y0;
    const uint8_t* r0 = stamp.getLinePointer(y0);
    const uint8_t* r1 = stamp.getLinePointer(y1);
    const double top = (double) r0[x0] + ((double) r0[x1] - (double) r0[x0]) * fx;
    const double bottom = (double) r1[x0] + ((double) r1[x1] - (double) r1[x0]) * fx;
    return (uint8_t) std::clamp((int) std::lround(top + (bottom - top) * fy), 0, 255);
}
} // namespace

uint8_t SxOilBrush::sampleBrushImage(float x, float y) const
{
    if (lastStamp == nullptr)
        return 0;
    return sampleTurnedStamp(*lastStamp, cosine, sine, centreX, centreY, x, y);
}

SxOilBrush::Turn SxOilBrush::turnOfStamp(float angle) const noexcept
{
    Turn turn;
    if (lastStamp == nullptr)
        return turn;
    // Borrowed, not owned: the turn dangles once the stamp is rebuilt or released.
    turn.stamp = lastStamp;
    turn.cosine = std::cos(-angle);
    turn.sine = std::sin(-angle);
    turn.centreX = (float) lastStamp->width * 0.5f;
    turn.centreY = (float) lastStamp->height * 0.5f;
    return turn;
}

uint8_t SxOilBrush::Turn::sample(float x, float y) const noexcept
{
    return stamp != nullptr ? sampleTurnedStamp(*stamp, cosine, sine, centreX, centreY, x, y) : 0;
}

void SxOilBrush::releaseScaledTip() noexcept
{
    // Compared before the reset, which would otherwise leave lastStamp pointing at a freed stamp.
    if (lastStamp == scaledTip.get())
        lastStamp = nullptr;
    scaledTip.reset();
}
