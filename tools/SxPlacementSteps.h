#pragma once
// The arithmetic the placement-like tools share: distances and pointer angles, the scale
// factor of a corner step with its on-screen floor, and the boxes of changed regions.
#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"
#include "foundation/SxTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sxplacement
{
    // Handles, icons and centres are grabbed within this many view pixels.
    constexpr float handleReach = 15.0f;
    // The nudge of the arrow keys: 1 image pixel per key until this many repeats, then 5.
    constexpr int smallNudgeRepeats = 20;
    constexpr int nudgeTimer = 10081;

    inline float pointDistance(const PathPoint& a, const PathPoint& b) noexcept
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    // The angle of the pointer around a centre, horizontal offset first: it grows with the
    // orientation of the transforms.
    inline float pointerAngle(const PathPoint& pointer, const PathPoint& centre) noexcept
    {
        return std::atan2(pointer.x - centre.x, pointer.y - centre.y);
    }

    inline float nudgeStep(int repeatCount) noexcept { return repeatCount <= smallNudgeRepeats ? 1.0f : 5.0f; }

    // The smallest larger side a corner drag shrinks to: three handle reaches on screen.
    inline float minimumCornerSide(float zoom) noexcept
    {
        return 3.0f * (float) (int) (handleReach / zoom);
    }

    // distance / lastDistance, except that a step does not scale when the last distance was 0
    // (the pointer crossed the centre: the ratio would be endless) or when it would shrink
    // the larger side below the on-screen floor or to nothing.
    inline float cornerStepFactor(float distance, float lastDistance, float largerSide, float zoom) noexcept
    {
        if (! (lastDistance > 0.0f))
            return 1.0f;
        const float factor = distance / lastDistance;
        if (! std::isfinite(factor) || ! (factor > 0.0f))
            return 1.0f;
        if (factor < 1.0f && largerSide * factor < minimumCornerSide(zoom))
            return 1.0f;
        return factor;
    }

    inline float largerSide(const SxTransform& t) noexcept { return std::max(std::abs(t.scale.x), std::abs(t.scale.y)); }

    // Grows each side by the margin unless the rectangle is empty or all zero.
    inline SxRectF grownBy(SxRectF rect, float margin) noexcept
    {
        if (rect.isEmpty())
            return rect;
        return { rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin };
    }

    inline SxRectF unionOf(const SxRectF& a, const SxRectF& b) noexcept
    {
        SxRectF out = a;
        out.expandToInclude(b);
        return out;
    }

    // Whether a pointer the owner once handed over is still in its current list.
    template <typename Item, typename List>
    bool isListed(const Item* item, const List& list) noexcept
    {
        return item != nullptr && std::find(list.begin(), list.end(), item) != list.end();
    }

    inline bool sameShape(const SxTransform& a, const SxTransform& b) noexcept
    {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.scale.x == b.scale.x && a.scale.y == b.scale.y
               && a.orientation == b.orientation;
    }
}

namespace sxplacement
{
    // Whether a centre lies on the picture: x in (0, width], y in (0, height].
    inline bool centreOnImage(const PathPoint& centre, const PathPoint& imageSize) noexcept
    {
        return centre.x > 0.0f && centre.x <= imageSize.x && centre.y > 0.0f && centre.y <= imageSize.y;
    }
}
