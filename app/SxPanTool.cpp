/*
 * Turns presses, drags and releases on the canvas into panning, pinch-zooming and a double-click
 * zoom toggle. A press records a start position, drags move it along step by step, and a release
 * clears the gesture. Without a recorded position, drags do nothing.
 */
#include "SxPanTool.h"

#include <algorithm>
#include <cmath>

SxPanTool::SxPanTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down)
    : SxTool(name, normal, over, down)
{
}

void SxPanTool::updateCursor()
{
    if (auto* canvas = getView())
        canvas->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

// The smaller ratio wins so that the whole picture fits: 1000 x 500 in an 800 x 600 view gives
// 0.68 across and 1.02 down, hence 0.68.
float SxPanTool::fitScaleOf(const GenericAppDocument& canvas)
{
    const PathPoint imageSize = canvas.getImageSize();
    if (imageSize.x <= 0.0f || imageSize.y <= 0.0f)
        return 0.0f;
    return std::min(0.85f * (float) canvas.getWidth() / imageSize.x, 0.85f * (float) canvas.getHeight() / imageSize.y);
}

void SxPanTool::viewMouseDown(const juce::MouseEvent& event)
{
    pressPosition.reset();
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto pointers = canvas->getActiveMouseEvents();
    // A pinch starts even with panning disabled; three or more pointers record no position, so
    // their drags are ignored.
    if (pointers.size() == 2)
    {
        const PathPoint centre = midpointOf(pointers[0].getPosition(), pointers[1].getPosition());
        pressPosition = juce::Point<int>((int) centre.x, (int) centre.y);
        pinchDistance = distanceBetween(pointers[0].getMouseDownPosition(), pointers[1].getMouseDownPosition());
    }
    else if (pointers.size() <= 1 && panEnabled)
    {
        pressPosition = event.getPosition();
    }
}

// Needs a pressPosition. Advancing it after each step keeps the next delta from counting earlier
// movement again.
void SxPanTool::panTo(GenericAppDocument& canvas, juce::Point<int> position)
{
    PathPoint delta((float) (position.x - pressPosition->x), (float) (position.y - pressPosition->y), 1.0f);
    canvas.panBy(delta);
    pressPosition = position;
}

void SxPanTool::viewMouseDrag(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr || ! pressPosition)
        return;
    const auto pointers = canvas->getActiveMouseEvents();
    // Once panning has begun, coming back inside the circle does not stop it.
    const bool pastThreshold = panning || event.getDistanceFromDragStart() > dragThreshold;
    if (panEnabled && pastThreshold && pointers.size() <= 1)
    {
        panning = true;
        panTo(*canvas, event.getPosition());
    }
    else if (pointers.size() == 2 && canvas->pointerIdOf(event) == 0)
    {
        pinchStep(*canvas, pointers);
    }
}

// Zooms by the change since the last step, then pans by the midpoint's shift. Fingers going from
// 100 to 200 apart at zoom 2 ask for 4 and get the limit, 3.
void SxPanTool::pinchStep(GenericAppDocument& canvas, const std::vector<juce::MouseEvent>& pointers)
{
    const float distance = distanceBetween(pointers[0].getPosition(), pointers[1].getPosition());
    // Pointers that went down at one point give no ratio: the zoom stays until they part.
    const float ratio = distance / pinchDistance;
    if (std::isfinite(ratio) && ratio > 0.0f)
        canvas.zoomTo(juce::jlimit(minPinchZoom, maxPanPinchZoom, ratio * canvas.getZoom()), false);
    pinchDistance = distance;
    const PathPoint centre = midpointOf(pointers[0].getPosition(), pointers[1].getPosition());
    panTo(canvas, { (int) centre.x, (int) centre.y });
}

void SxPanTool::toggleCloseLook(GenericAppDocument& canvas, juce::Point<int> clicked)
{
    // With a fit of 0.68, a zoom of 0.7 counts as fitted and goes to 1.36; 0.9 or 0.5 returns to
    // the fit.
    const float fit = fitScaleOf(canvas);
    const float zoom = canvas.getZoom();
    if (zoom >= fit + fitTolerance || zoom <= fit - fitTolerance)
        canvas.fitToWindow(true);
    else
        canvas.zoomAbout(2.0f * fit, PathPoint((float) clicked.x, (float) clicked.y, 1.0f), true);
}

void SxPanTool::viewMouseUp(const juce::MouseEvent& event)
{
    if (auto* canvas = getView())
    {
        if (event.getNumberOfClicks() >= 2)
            toggleCloseLook(*canvas, event.getPosition());
        else if (pressPosition && canvas->getActiveMouseEvents().size() == 1 && fitScaleOf(*canvas) >= canvas->getZoom())
            canvas->fitToWindow(true);   // a pinch that ended zoomed out below the fit
    }
    // Any release ends the gesture, so a finger still down after a pinch cannot drag until a new
    // press.
    pinchDistance = 0.0f;
    panning = false;
    pressPosition.reset();
}
