/*
 * Records a one-pointer drag as a dense list of image-pixel points and, on release, hands the
 * owner a resampled copy, or one point for a plain click. A press resets the stroke, drags append
 * to the points and show the touched area, and painting outlines just the points added since the
 * last paint. Two flags steer this: a second pointer sets pinching, which stops recording and
 * drawing until no pointer is down, so a stroke broken by a pinch is dropped.
 */
#include "SxPointListLineTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include "foundation/SxGeometry.h"

#include <cmath>

namespace
{
    const juce::Colour outlineGrey(128, 128, 128);
    constexpr float greyWidth = 3.0f, whiteWidth = 2.0f;
    constexpr float endCircleDiameter = 10.0f;

    // The rectangle spanned by two points, each coordinate truncated.
    SxRectF spannedRect(const PathPoint& a, const PathPoint& b)
    {
        // Edges are cut towards zero, not rounded outwards: (12.9, 7.2) and (10.5, 9.8) span 10,
        // 7, 12, 9.
        return { (float) (int) std::min(a.x, b.x), (float) (int) std::min(a.y, b.y),
                 (float) (int) std::max(a.x, b.x), (float) (int) std::max(a.y, b.y) };
    }

    SxRectF pointRect(const PathPoint& p) { return { p.x, p.y, p.x, p.y }; }

    // The outline of a polyline stroked at a width, appended to a path.
    void appendStrokeOutline(juce::Path& target, const juce::Path& line, float width)
    {
        juce::Path outline;
        juce::PathStrokeType(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath(outline, line);
        target.addPath(outline);
    }
}

// Only the low eight bits of ownerValue are kept, so the callback receives 0 to 255; 300 would
// come back as 44.
SxPointListLineTool::SxPointListLineTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                         const juce::Image& selectedImg, int ownerValue)
    : SxTool(name, normal, over, selectedImg), value((uint8_t) ownerValue)
{
}

void SxPointListLineTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    updateCursor();
}

PathPoint SxPointListLineTool::toImage(const juce::MouseEvent& event) const
{
    return getView()->componentToImage(PathPoint(event.position.x, event.position.y, 1.0f));
}

void SxPointListLineTool::showTouched(const SxRectF& imageRect)
{
    auto* canvas = getView();
    if (liveRender)
    {
        // With live render the line shows only through what the main component renders, so no
        // canvas repaint is asked for here.
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->renderRegion(imageRect, 0);
        return;
    }
    auto area = canvas->imageRectToComponent(imageRect);
    if (! area.isEmpty())
        area = { area.left - repaintMargin, area.top - repaintMargin, area.right + repaintMargin,
                 area.bottom + repaintMargin };
    // The 1 counts the right and bottom edges as part of the area: 10 to 14 is five wide.
    canvas->repaint((int) area.left, (int) area.top, (int) (area.right - area.left + 1), (int) (area.bottom - area.top + 1));
}

void SxPointListLineTool::viewMouseDown(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto pointerCount = canvas->getActiveMouseEvents().size();
    if (pointerCount == 1 && ! pinching)
        startStroke(event);
    else if (pointerCount == 2)
    {
        // stroking stays set here; pinching alone holds recording and the overlay off, and the
        // next release discards the points.
        pinching = true;
        SxTool::viewMouseDown(event);
    }
}

void SxPointListLineTool::startStroke(const juce::MouseEvent& event)
{
    stroking = true;
    greyOutline.clear();
    whiteOutline.clear();
    // Must be reset together with the outlines: extendOutlines relies on them holding exactly the
    // first drawnCount points.
    drawnCount = 0;
    lastPoint = toImage(event);
    points.clearQuick();
    points.add(lastPoint);
    bounds = pointRect(lastPoint);
    if (liveRender)
        showTouched(bounds);
    else
        repaintView();
}

void SxPointListLineTool::viewMouseDrag(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto pointerCount = canvas->getActiveMouseEvents().size();
    if (pointerCount == 2)
        SxTool::viewMouseDrag(event);
    else if (pointerCount == 1 && ! pinching && stroking)
        extendStroke(event);
}

void SxPointListLineTool::extendStroke(const juce::MouseEvent& event)
{
    const PathPoint p = toImage(event);
    const SxRectF segment = spannedRect(lastPoint, p);
    const float dx = p.x - lastPoint.x, dy = p.y - lastPoint.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance >= 1.0f)
    {
        // One point per whole pixel, so the line has no gaps however fast the pointer moves.
        const int n = (int) distance;
        for (int i = 1; i <= n; ++i)
        {
            PathPoint step = lastPoint;
            // From (0, 0) to (3, 4) the distance is 5 and the steps run (0.6, 0.8), (1.2, 1.6) up
            // to (3, 4). A distance of 5.7 also gives five steps; the pointer's own position is
            // then not stored, though the next segment starts from it.
            step.x = lastPoint.x + (float) i * dx / distance;
            step.y = lastPoint.y + (float) i * dy / distance;
            points.add(step);
        }
        // Advances only after a move of a whole pixel, so slow moves add up: two moves of 0.6 the
        // same way give a point on the second.
        lastPoint = p;
        bounds.expandToInclude(segment);
    }
    showTouched(segment);
}

void SxPointListLineTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    const size_t remaining = canvas != nullptr ? canvas->getActiveMouseEvents().size() : 0;
    if (remaining > 0 || pinching)
    {
        if (remaining == 1)
            SxTool::viewMouseUp(event);
    }
    else if (stroking)
    {
        finishStroke(event);
    }
    // Outlives the first lifted pointer of a pinch, so the one still down cannot resume drawing.
    if (remaining == 0)
        pinching = false;
    stroking = false;
}

void SxPointListLineTool::finishStroke(const juce::MouseEvent& event)
{
    // Cleared before the repaint below, because paintOverlay draws only while stroking; that
    // repaint takes the line off the picture.
    stroking = false;
    const PathPoint end = toImage(event);
    points.add(end);
    bounds.expandToInclude(pointRect(end));
    // A copy goes to the resampling, so points keeps the dense stroke for getPoints until the next
    // press.
    Path thinned = points;
    Path delivered = resamplePath(thinned, deliveredSpacing);
    if (! liveRender)
        repaintView();

    // An owner that set no callback gets nothing; the stroke is dropped rather than sent
    // through a null pointer.
    if (pointListCallback == nullptr)
        return;
    if (! event.mouseWasDraggedSinceMouseDown())
        pointListCallback->addPoint(end, value);
    else
        pointListCallback->takePointList(std::move(delivered), value);
}

void SxPointListLineTool::extendOutlines()
{
    if (drawnCount >= points.size())
        return;
    auto* canvas = getView();
    juce::Path line;
    // Starts one point back so the new piece joins the old one: with 5 points drawn and 8
    // recorded, the line runs through indices 4 to 7. The first paint of a single point adds no
    // segment.
    const int from = std::max(0, drawnCount - 1);
    for (int i = from; i < points.size(); ++i)
    {
        const auto p = canvas->imageToComponent(points.getReference(i));
        if (i == from)
            line.startNewSubPath(p.x, p.y);
        else
            line.lineTo(p.x, p.y);
    }
    appendStrokeOutline(greyOutline, line, greyWidth);
    appendStrokeOutline(whiteOutline, line, whiteWidth);
    drawnCount = points.size();
}

void SxPointListLineTool::paintEndCircle(juce::Graphics& g, const PathPoint& imagePoint) const
{
    const auto centre = getView()->imageToComponent(imagePoint);
    const float r = endCircleDiameter * 0.5f;
    juce::Path circle;
    circle.addEllipse(centre.x - r, centre.y - r, endCircleDiameter, endCircleDiameter);
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered;
    g.setColour(outlineGrey);
    g.strokePath(circle, juce::PathStrokeType(greyWidth, joint, juce::PathStrokeType::butt));
    g.setColour(juce::Colours::white);
    g.strokePath(circle, juce::PathStrokeType(whiteWidth, joint, juce::PathStrokeType::butt));
}

void SxPointListLineTool::paintOverlay(juce::Graphics& g, const SxRectF&)
{
    auto* canvas = getView();
    if (canvas == nullptr || canvas->getWorkingImage() == nullptr || liveRender || ! stroking || pinching || points.isEmpty())
        return;

    // The circles go first, so the line lies over them. White of width 2 over grey of width 3
    // leaves half a pixel of grey on each side.
    paintEndCircle(g, points.getFirst());
    paintEndCircle(g, points.getLast());
    extendOutlines();
    g.setColour(outlineGrey);
    g.fillPath(greyOutline);
    g.setColour(juce::Colours::white);
    g.fillPath(whiteOutline);
}
