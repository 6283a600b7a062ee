#include "SxTool.h"

#include "GenericAppComponent.h"
#include "GenericAppDocument.h"

#include <cmath>

namespace
{
    float distanceBetween(juce::Point<int> a, juce::Point<int> b)
    {
        return a.toFloat().getDistanceFrom(b.toFloat());
    }

    PathPoint midpointOf(juce::Point<int> a, juce::Point<int> b)
    {
        return { (float) ((a.x + b.x) / 2), (float) ((a.y + b.y) / 2) };
    }
}

SxTool::SxTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& selectedImg)
    : juce::ImageButton(name), normalImage(normal), overImage(over), selectedImage(selectedImg)
{
    setStateImages(false);
    setInterceptsMouseClicks(false, false);
    addListener(this);
}

SxTool::~SxTool()
{
    callback = nullptr;
    if (view != nullptr && view->activeTool == this)
        view->activeTool = nullptr;
}

void SxTool::setStateImages(bool showSelected)
{
    const auto& normalState = showSelected ? selectedImage : normalImage;
    const auto& overState = showSelected ? selectedImage : overImage;
    setImages(false, true, true, normalState, 1.0f, {}, overState, 1.0f, {}, selectedImage, 1.0f, {}, 0.0f);
}

void SxTool::setSelected(bool shouldBeSelected)
{
    const bool wasSelected = selected;
    selected = shouldBeSelected;

    for (auto* listener : { callback, secondCallback })
        if (listener != nullptr)
            listener->toolSelectionChanged(this, shouldBeSelected);

    setStateImages(shouldBeSelected);

    if (view == nullptr || shouldBeSelected)
        return;
    if (wasSelected && view->activeTool == this)
        view->activeTool = nullptr;
    view->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void SxTool::buttonClicked(juce::Button* button)
{
    if (button != this)
        return;
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->setActiveTool(isSelected() ? nullptr : this);
}

void SxTool::repaintView()
{
    if (view != nullptr)
        view->repaint();
}

void SxTool::resetPinch() noexcept
{
    pinchCentre = PathPoint(0.0f, 0.0f, 1.0f);
    pinchDistance = 0.0f;
}

void SxTool::viewMouseDown(const juce::MouseEvent&)
{
    if (! gesturesAllowed || view == nullptr)
        return;

    resetPinch();
    const auto pointers = view->getActiveMouseEvents();
    if (pointers.size() != 2)
        return;
    pinchCentre = midpointOf(pointers[0].getPosition(), pointers[1].getPosition());
    pinchDistance = distanceBetween(pointers[0].getMouseDownPosition(), pointers[1].getMouseDownPosition());
}

void SxTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (! gesturesAllowed || view == nullptr)
        return;

    const auto pointers = view->getActiveMouseEvents();
    if (pointers.size() != 2 || event.source.getIndex() != 0 || pinchCentre.x == 0.0f || pinchCentre.y == 0.0f)
        return;

    // Two pointers that went down at one point give a zero start distance; the clamp below
    // then settles the zoom at its maximum.
    const float distance = distanceBetween(pointers[0].getPosition(), pointers[1].getPosition());
    float zoom = pinchDistance > 0.0f ? distance / pinchDistance * view->getZoom() : maxPinchZoom;
    pinchDistance = distance;

    const auto imageSize = view->getImageSize();
    if (imageSize.x <= 0.0f || imageSize.y <= 0.0f)
        return;
    const float fit = std::min((float) view->getWidth() / imageSize.x, (float) view->getHeight() / imageSize.y);
    zoom = juce::jlimit(0.5f * fit, maxPinchZoom, zoom);
    view->zoomTo(zoom, false);

    const auto centre = midpointOf(pointers[0].getPosition(), pointers[1].getPosition());
    PathPoint delta(centre.x - pinchCentre.x, centre.y - pinchCentre.y);
    view->panBy(delta);
    pinchCentre = centre;
}

void SxTool::viewMouseUp(const juce::MouseEvent&)
{
    if (gesturesAllowed)
        resetPinch();
}
