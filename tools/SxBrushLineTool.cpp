/*
 * Turns pointer events, or plain view coordinates, into spaced stroke points and hands each
 * segment to lineCallback, which does the painting. A press or beginStrokeAt sets lastStampPoint,
 * stepTo and walkTo move it on, and finishStroke passes on the collected strokePoints and commits
 * the stroke. The helpers that talk to the owner use lineCallback without a null test, so the
 * entry points must pass canDrawNow before calling them.
 */
#include "SxBrushLineTool.h"

#include "app/GenericAppDocument.h"

#include "colour/strokes/SxBrush.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The owner's spacing; one that would let an event hand over points without bound (tiny or
    // not finite) counts as none: one segment straight to the pointer.
    float usableSpacing(float spacing) noexcept
    {
        // With 0 the distance test in stepTo holds nothing back, and spacedDabs returns just the
        // end point. NaN and infinity fail the first test.
        return std::isfinite(spacing) && spacing >= brushdabs::minimumSpacing ? spacing : 0.0f;
    }

    float imageDistance(const PathPoint& a, const PathPoint& b) noexcept
    {
        return std::hypot(b.x - a.x, b.y - a.y);
    }

    void copyPen(PathPoint& target, const PathPoint& pen) noexcept
    {
        target.z = pen.z;
        target.extra0 = pen.extra0;
        target.extra1 = pen.extra1;
        target.extra2 = pen.extra2;
    }
}

SxBrushLineTool::SxBrushLineTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                 const juce::Image& down, bool erase)
    : SxBrushTool(name, normal, over, down, erase)
{
}

bool SxBrushLineTool::canDrawNow()
{
    if (drawingRefused)
        return false;
    if (lineCallback != nullptr && lineCallback->canDraw(this))
        return true;
    // The refusal sticks: later calls answer false without asking the owner, until viewMouseDown
    // or beginStrokeAt clears the flag. While the owner agrees, it is asked again at each step, so
    // it can also stop a stroke midway.
    drawingRefused = true;
    return false;
}

PathPoint SxBrushLineTool::imagePointAt(float x, float y) const
{
    // Positions are cut to whole view pixels, so 10.7 maps as 10.
    return getView()->componentToImage(PathPoint((float) (int) x, (float) (int) y, 1.0f));
}

PathPoint SxBrushLineTool::withPenOf(PathPoint point, const juce::MouseEvent& event)
{
    point.z = brushdabs::pressureOf(event);
    point.extra0 = event.orientation;
    point.extra1 = event.tiltX;
    point.extra2 = event.tiltY;
    return point;
}

SxRectF SxBrushLineTool::strokeRect(const PathPoint& point) const
{
    // Integer half of the tip plus a margin of 3: a tip 21 wide gives 10 + 3 = 13 on each side.
    const float t = (float) (getTipWidth() / 2 + 3);
    return { point.x - t, point.y - t, point.x + t, point.y + t };
}

void SxBrushLineTool::endStep(const SxRectF& rect)
{
    lineCallback->strokeUpdated(this);
    if (lineCallback->shouldRenderStrokeRegion())
        renderRegion(rect);
}

void SxBrushLineTool::handOver(const PathPoint& to, const PathPoint& from)
{
    // The brush pointer is only good for this call, because rebuilding or rescaling the tip
    // replaces the brush.
    lineCallback->strokeMoved(this, to, from, brush.get(), eraseMode);
}

// With a spacing of 10 and a target 35 away, points go out at 10, 20 and 30, and lastStampPoint
// stops at 30, so the next step needs only 5 more.
SxRectF SxBrushLineTool::walkTo(const PathPoint& to, const float spacing)
{
    SxRectF rect;
    PathPoint from = lastStampPoint;
    for (PathPoint q : brushdabs::spacedDabs(lastStampPoint, to, spacing))
    {
        // spacedDabs fills in position only, with z at 1. The points of one step therefore share
        // the pen of its target; nothing is interpolated.
        copyPen(q, to);
        handOver(q, from);
        strokePoints.push_back(q);
        rect.expandToInclude(strokeRect(q));
        from = q;
    }
    // What is left after the last point carries into the next step.
    lastStampPoint = from;
    return rect;
}

bool SxBrushLineTool::stepTo(const PathPoint& to, SxRectF& stepRect, bool allowFirstMove)
{
    const float spacing = usableSpacing(lineCallback->getStampSpacing((float) getTipWidth()));
    // lastStampPoint is left alone here, so short moves add up. With the default spacing a tip 40
    // wide has to travel 8 pixels.
    if (imageDistance(lastStampPoint, to) < spacing)
        return false;
    // In this branch lastStampPoint stays at the start, so the next event walks the path from
    // there.
    if (allowFirstMove && ! strokeHasMoved)
    {
        // Past the first spacing: the dab at the start.
        handOver(lastStampPoint, lastStampPoint);
        strokePoints.push_back(lastStampPoint);
    }
    else
    {
        stepRect.expandToInclude(walkTo(to, spacing));
    }
    strokeDirtyRect.expandToInclude(stepRect);
    strokeHasMoved = true;
    return true;
}

void SxBrushLineTool::finishStroke(const PathPoint& at, bool clickDab)
{
    lastStampPoint = at;
    if (clickDab)
    {
        handOver(lastStampPoint, lastStampPoint);
        strokePoints.push_back(lastStampPoint);
    }
    const SxRectF rect = strokeRect(lastStampPoint);
    strokeDirtyRect.expandToInclude(rect);
    lineCallback->strokeUpdated(this);
    lineCallback->strokeFinished(this, strokePoints);
    if (lineCallback->shouldRenderStrokeRegion())
        renderRegion(rect);
    // The undo state is saved last, after the owner has finished its stroke and the region was
    // rendered.
    strokeCommitted();
}

void SxBrushLineTool::viewMouseDown(const juce::MouseEvent& event)
{
    strokeDown = true;
    strokeHasMoved = false;
    if (! brushdabs::pressPaints(*this, pinchActive, event))
        return;
    drawingRefused = false;
    if (! canDrawNow())
        return;
    // Done before strokeRect, which reads the width of the tip that may just have been replaced.
    if (rescaleTipForZoom(brushdabs::pressureOf(event)))
        updateCursor();
    // Nothing is painted yet: a click paints on release, a drag once it passes the spacing.
    lastStampPoint = withPenOf(imagePointAt(event.position.x, event.position.y), event);
    strokePoints.clear();
    strokeDirtyRect = strokeRect(lastStampPoint);
    endStep(strokeDirtyRect);
}

void SxBrushLineTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (! brushdabs::dragPaints(*this, pinchActive, event))
        return;
    moveCursorTo(event.position);
    if (! canDrawNow())
        return;

    const PathPoint to = withPenOf(imagePointAt(event.position.x, event.position.y), event);
    // Seeded with the pointer's own square, so endStep has an area to render even when no point
    // was handed over.
    SxRectF stepRect = strokeRect(to);
    if (! stepTo(to, stepRect, true) && ! strokeHasMoved && strokeDown)
    {
        // Pressing harder before the first move starts the stroke harder; easing off does not.
        const float pressure = std::max(lastStampPoint.z, to.z);
        copyPen(lastStampPoint, to);
        lastStampPoint.z = pressure;
    }
    endStep(stepRect);
}

void SxBrushLineTool::viewMouseUp(const juce::MouseEvent& event)
{
    // Copied before the reset, because the finish below must still tell a click from a drag.
    const bool wasDown = strokeDown, hadMoved = strokeHasMoved;
    strokeDown = strokeHasMoved = false;
    const size_t remaining = brushdabs::releasePointer(*this, event);
    // Only the last pointer to lift ends a stroke, and not after a pinch. The owner is asked last,
    // once all else holds.
    if (remaining == 0 && ! pinchActive && getView() != nullptr && (wasDown || hadMoved) && canDrawNow())
    {
        // The release keeps the pen the stroke had; after a drag it adds no point.
        PathPoint at = lastStampPoint;
        const PathPoint released = imagePointAt(event.position.x, event.position.y);
        at.x = released.x;
        at.y = released.y;
        finishStroke(at, ! hadMoved);
    }
    if (remaining == 0)
        pinchActive = false;
}

void SxBrushLineTool::beginStrokeAt(float x, float y)
{
    strokeDown = true;
    strokeHasMoved = false;
    drawingRefused = false;
    if (getView() == nullptr || ! canDrawNow())
        return;
    lastStampPoint = imagePointAt(x, y);
    // The start replaces the points of the stroke before, in step with the dab handed over next.
    strokePoints.assign(1, lastStampPoint);
    // Unlike a press, the first dab is painted at once.
    handOver(lastStampPoint, lastStampPoint);
    strokeDirtyRect = strokeRect(lastStampPoint);
    endStep(strokeDirtyRect);
}

void SxBrushLineTool::continueStrokeTo(float x, float y)
{
    if (getView() == nullptr || ! canDrawNow())
        return;
    moveCursorTo({ x, y });
    const PathPoint to = imagePointAt(x, y);
    SxRectF stepRect = strokeRect(to);
    // beginStrokeAt has already painted the start dab, so the first step walks at once.
    stepTo(to, stepRect, false);
    endStep(stepRect);
}

void SxBrushLineTool::endStrokeAt(float x, float y)
{
    strokeDown = strokeHasMoved = false;
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    if (canDrawNow())
        finishStroke(imagePointAt(x, y), false);
    // The pinch flag falls only when no pointer is left on the view.
    if (canvas->getActiveMouseEvents().empty())
        pinchActive = false;
}

void SxBrushLineTool::setSelected(bool shouldBeSelected)
{
    SxBrushTool::setSelected(shouldBeSelected);
    updateCursor();
}

void SxBrushLineTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    // The owner draws its strokes; the mask overlay of the plain brush is not shown.
    if (lineCallback != nullptr)
        lineCallback->paintStrokeOverlay(this, g, getView(), displayedRect);
    paintBrushCursor(g, displayedRect);
}
