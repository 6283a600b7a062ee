/*
 * Edits ellipses over the picture, working directly on the list the owner hands out through
 * ellipseCallback. A press decides what is grabbed and copies the pressed ellipse into
 * startEllipse, drags then change the owner's entry in place, and the release compares entry and
 * copy to decide whether there is anything to report. Two-pointer gestures go to the SxTool base,
 * and pinchActive keeps editing off until the last pointer lifts. Ellipses are stored in image
 * pixels, while grab distances and painting use view pixels.
 */
#include "SxEllipseTool.h"

#include "app/GenericAppDocument.h"

#include <cmath>

namespace
{
    // Used for view and for image pixels alike, so both points must come from the same space.
    float pointDistance(const PathPoint& a, const PathPoint& b) noexcept
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    // Exact comparison is enough because startEllipse is a copy taken at the press. Selection is
    // left out: a change of selection alone is no edit.
    bool differsInShape(const EllipseShape& a, const EllipseShape& b) noexcept
    {
        return a.centre.x != b.centre.x || a.centre.y != b.centre.y || a.radii.x != b.radii.x || a.radii.y != b.radii.y
               || a.angle != b.angle;
    }

    const juce::Colour handleGrey((uint8_t) 128, (uint8_t) 128, (uint8_t) 128);
}

SxEllipseTool::SxEllipseTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                             const juce::Image& down)
    : SxTool(name, normal, over, down)
{
    startEllipse.radii = PathPoint(1.0f, 1.0f, 1.0f);
}

SxEllipseTool::~SxEllipseTool() = default;

// At the limit the call does nothing and the owner hears nothing.
void SxEllipseTool::addEllipse(const EllipseShape& ellipse)
{
    if (ellipseCallback == nullptr)
        return;
    auto& ellipses = ellipseCallback->getEllipses();
    if ((int) ellipses.size() >= maxEllipses)
        return;
    for (auto& other : ellipses)
        other.ellipseSelected = false;
    ellipses.push_back(ellipse);
    ellipses.back().ellipseSelected = true;
    ellipses.back().update();
    ellipseCallback->ellipsesChanged();
}

void SxEllipseTool::removeSelectedEllipses(bool allowRemovingLast)
{
    if (ellipseCallback == nullptr)
        return;
    auto& ellipses = ellipseCallback->getEllipses();
    if (ellipses.empty() || (ellipses.size() == 1 && ! allowRemovingLast))
        return;
    // Only unselected ellipses are copied, so marking the first of them afterwards leaves exactly
    // one selected. Replacing the list invalidates pointers into it, such as one from
    // lastSelected.
    std::vector<EllipseShape> kept;
    for (const auto& ellipse : ellipses)
        if (! ellipse.ellipseSelected)
            kept.push_back(ellipse);
    if (! kept.empty())
        kept.front().ellipseSelected = true;
    ellipses = std::move(kept);
    ellipseCallback->ellipsesChanged();
}

// Uses the view unchecked, so callers test getView() for null first.
PathPoint SxEllipseTool::toView(const PathPoint& imagePoint) const
{
    return getView()->imageToComponent(imagePoint);
}

int SxEllipseTool::grabbedPartOf(const EllipseShape& ellipse, const PathPoint& viewPoint, const PathPoint& imagePoint) const
{
    // The nearest within reach wins; a handle only replaces a strictly nearer one, so the lower
    // number wins a tie, and the centre comes last.
    float nearest = 5000.0f;
    int grabbed = grabbedNothing;
    // Measured in view pixels, so the reach feels the same at any zoom.
    const auto consider = [&](const PathPoint& part, int target) {
        const float d = pointDistance(toView(part), viewPoint);
        if (d < handleReach && d < nearest)
        {
            nearest = d;
            grabbed = target;
        }
    };
    for (int handle = 0; handle < 4; ++handle)
        consider(ellipse.getHandlePoint(handle), handle);
    consider(ellipse.centre, grabbedCentre);
    if (grabbed != grabbedNothing)
        return grabbed;
    // With no handle or centre in reach, a press anywhere inside counts as the centre, so the body
    // can be dragged too.
    return ellipse.contains(imagePoint) ? grabbedCentre : grabbedNothing;
}

// The first hit in list order wins where ellipses overlap. If no other ellipse loses its
// selection, dragTarget stays as the caller left it.
void SxEllipseTool::selectEllipseAt(std::vector<EllipseShape>& ellipses, const PathPoint& imagePoint)
{
    for (auto& candidate : ellipses)
    {
        // Refreshed before the hit test, since the owner may have changed the ellipse since its
        // last update.
        candidate.update();
        if (! candidate.contains(imagePoint))
            continue;
        for (auto& other : ellipses)
            if (&other != &candidate && other.ellipseSelected)
            {
                other.ellipseSelected = false;
                dragTarget = selectionChanged;
            }
        candidate.ellipseSelected = true;
        startEllipse = candidate;
        return;
    }
}

void SxEllipseTool::viewMouseDown(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto pointerCount = canvas->getActiveMouseEvents().size();
    if (pointerCount == 2)
    {
        pinchActive = true;
        SxTool::viewMouseDown(event);
        return;
    }
    // After a pinch, one finger may still be down; it must not start an edit.
    if (pointerCount != 1 || pinchActive || ellipseCallback == nullptr)
        return;

    pressActive = true;
    downPoint = PathPoint(event.position.x, event.position.y, 1.0f);
    const PathPoint imagePoint = canvas->componentToImage(downPoint);
    auto& ellipses = ellipseCallback->getEllipses();
    dragTarget = grabbedNothing;
    // Selected ellipses get the press first, so their handles win even where they lie over another
    // ellipse.
    for (auto& ellipse : ellipses)
    {
        if (! ellipse.ellipseSelected)
        {
            dragTarget = grabbedNothing;
            continue;
        }
        startEllipse = ellipse;
        startEllipse.update();
        dragTarget = grabbedPartOf(startEllipse, downPoint, imagePoint);
        // Keeps the centre from jumping to the pointer: with the centre at x = 100 and a press at
        // 110 the offset is -10, so dragging to 150 puts the centre at 140.
        grabOffset = PathPoint(ellipse.centre.x - imagePoint.x, ellipse.centre.y - imagePoint.y, 1.0f);
        if (dragTarget != grabbedNothing)
            break;
    }
    if (dragTarget == grabbedNothing && ! ellipses.empty())
        selectEllipseAt(ellipses, imagePoint);
}

// Needs a non-null ellipseCallback. The result points into the owner's list and holds only until
// that list grows or is replaced.
EllipseShape* SxEllipseTool::lastSelected() const
{
    auto& ellipses = ellipseCallback->getEllipses();
    for (auto it = ellipses.rbegin(); it != ellipses.rend(); ++it)
        if (it->ellipseSelected)
            return &*it;
    return nullptr;
}

void SxEllipseTool::dragHandle(EllipseShape& ellipse, int handle, const PathPoint& viewPoint, const PathPoint& imagePoint,
                               bool keepProportions) const
{
    const PathPoint c = toView(ellipse.centre);
    // The arguments are x, then y, so the angle counts from straight down in the view. For handle
    // 1, a pointer straight right of the centre gives a turn of π/2 and an ellipse angle of 0;
    // straight below gives 0 and an angle of π/2, a clockwise quarter turn.
    const double turn = std::atan2((double) (viewPoint.x - c.x), (double) (viewPoint.y - c.y));
    const bool vertical = handle == 0 || handle == 2;
    const double pi = juce::MathConstants<double>::pi;
    ellipse.angle = (vertical ? -turn : pi / 2.0 - turn) + (handle >= 2 ? pi : 0.0);

    // Too near the centre the radius would collapse: the ellipse only turns.
    const float reach = pointDistance(imagePoint, ellipse.centre);
    // Written as a negated test so that a NaN distance also stops here. The angle has already been
    // set.
    if (! (reach > minimumRadiusReach))
        return;
    float& radius = vertical ? ellipse.radii.y : ellipse.radii.x;
    float& other = vertical ? ellipse.radii.x : ellipse.radii.y;
    // Read before the radius is overwritten, as the ratio needs it. Pulling a radius of 40 out to
    // 60 takes the other from 20 to 30; an old radius of 0 has no ratio and leaves the other
    // alone.
    const float oldRadius = radius;
    radius = reach;
    if (keepProportions && oldRadius > 0.0f)
        other *= reach / oldRadius;
}

void SxEllipseTool::viewMouseDrag(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto pointerCount = canvas->getActiveMouseEvents().size();
    if (pointerCount == 2)
    {
        SxTool::viewMouseDrag(event);
        return;
    }
    if (pointerCount != 1 || pinchActive || ! pressActive || ellipseCallback == nullptr || dragTarget == grabbedNothing
        || dragTarget == selectionChanged)
        return;
    auto* ellipse = lastSelected();
    if (ellipse == nullptr)
        return;

    const PathPoint viewPoint(event.position.x, event.position.y, 1.0f);
    const PathPoint imagePoint = canvas->componentToImage(viewPoint);
    if (dragTarget == grabbedCentre)
    {
        ellipse->centre = PathPoint(imagePoint.x + grabOffset.x, imagePoint.y + grabOffset.y, 1.0f);
        downPoint = viewPoint;
    }
    else
    {
        dragHandle(*ellipse, dragTarget, viewPoint, imagePoint, event.mods.isShiftDown());
    }
    ellipse->update();
    canvas->repaint();
}

void SxEllipseTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    const size_t remaining = canvas != nullptr ? canvas->getActiveMouseEvents().size() : 0;
    if (remaining == 1)
        SxTool::viewMouseUp(event);
    else if (remaining == 0 && ! pinchActive && pressActive && canvas != nullptr && ellipseCallback != nullptr)
    {
        // A click that grabs nothing toggles the outlines; any other release shows them.
        overlayHidden = dragTarget == grabbedNothing && ! event.mouseWasDraggedSinceMouseDown() && ! overlayHidden;
        canvas->repaint();
        if (dragTarget == grabbedNothing || dragTarget == selectionChanged)
            return;
        // A press and release without movement leaves the shape equal to the copy, so the owner is
        // not told.
        if (auto* ellipse = lastSelected(); ellipse != nullptr && differsInShape(*ellipse, startEllipse))
            ellipseCallback->ellipsesChanged();
        downPoint = PathPoint(0.0f, 0.0f, 1.0f);
    }
    if (remaining == 0)
        pinchActive = false;
    pressActive = false;
}

void SxEllipseTool::setSelected(bool shouldBeSelected)
{
    // Compared before the base call, so selecting an already selected tool leaves hidden outlines
    // hidden.
    if (shouldBeSelected != isSelected())
        overlayHidden = false;
    SxTool::setSelected(shouldBeSelected);
}

void SxEllipseTool::paintOutline(juce::Graphics& g, const EllipseShape& ellipse) const
{
    // The unturned box in view pixels, then the path turned about the centre.
    EllipseShape upright = ellipse;
    upright.angle = 0.0;
    upright.update();
    const PathPoint top = toView(upright.getHandlePoint(0)), right = toView(upright.getHandlePoint(1));
    const PathPoint bottom = toView(upright.getHandlePoint(2)), left = toView(upright.getHandlePoint(3));
    const PathPoint centre = toView(ellipse.centre);
    juce::Path outline;
    outline.addEllipse(left.x, top.y, right.x - left.x, bottom.y - top.y);
    outline.applyTransform(juce::AffineTransform::rotation((float) ellipse.angle, centre.x, centre.y));
    // The grey stroke is one pixel wider than the white one above it, leaving a half-pixel rim on
    // each side that stands out on bright pictures.
    g.setColour(handleGrey.withAlpha((uint8_t) 150));
    g.strokePath(outline, juce::PathStrokeType(3.0f));
    g.setColour(juce::Colours::white.withAlpha((uint8_t) 150));
    g.strokePath(outline, juce::PathStrokeType(2.0f));
}

void SxEllipseTool::paintHandles(juce::Graphics& g, const EllipseShape& ellipse) const
{
    const auto disc = [&g](const PathPoint& at, float diameter, juce::Colour colour) {
        g.setColour(colour);
        g.fillEllipse(at.x - diameter / 2.0f, at.y - diameter / 2.0f, diameter, diameter);
    };
    // Number 4 stands for the centre here, not grabbedCentre. The discs are 16 view pixels wide at
    // any zoom, smaller than the area that grabs them.
    for (int handle = 0; handle <= 4; ++handle)
    {
        const PathPoint at = toView(handle < 4 ? ellipse.getHandlePoint(handle) : ellipse.centre);
        disc(at, 16.0f, handleGrey);
        disc(at, 14.0f, juce::Colours::white);
    }
}

void SxEllipseTool::paintOverlay(juce::Graphics& g, const SxRectF& /*displayedRect*/)
{
    if (overlayHidden || ellipseCallback == nullptr || getView() == nullptr)
        return;
    auto& ellipses = ellipseCallback->getEllipses();
    // Outlines come first for all ellipses, so no outline covers a handle. This pass also
    // refreshes the caches that the handle pass reads.
    for (auto& ellipse : ellipses)
    {
        ellipse.update();
        paintOutline(g, ellipse);
    }
    for (const auto& ellipse : ellipses)
        if (ellipse.ellipseSelected)
            paintHandles(g, ellipse);
}
