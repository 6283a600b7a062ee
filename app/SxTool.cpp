#include "SxTool.h"

#include "GenericAppComponent.h"
#include "GenericAppDocument.h"

#include "widgets/SxComponent.h"

#include <cmath>

namespace
{
    // Host kind 7 is the touch-first mode, the only one where two pointers zoom.
    constexpr int gestureHostKind = 7;
}

SxTool::SxTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& selectedImg)
    : juce::ImageButton(name), normalImage(normal), overImage(over), selectedImage(selectedImg)
{
    auto* panel = new SxComponent("toolUIComponent");
    juce::RelativeRectangle("0, 0, left + parent.width, top + parent.height").applyToComponent(*panel);
    toolUIComponent = panel;

    setStateImages(false);
    setInterceptsMouseClicks(false, false);
    addListener(this);
}

SxTool::~SxTool()
{
    callback = nullptr;
    forgetCanvasLinks();
    deleteToolUIComponent();
}

void SxTool::forgetCanvasLinks() noexcept
{
    // The main canvas too: a test or an owner may have linked the tool without setting its view.
    for (auto* document : { view.getComponent(), GenericAppDocument::mainDocument })
        if (document != nullptr && document->activeTool == this)
            document->activeTool = nullptr;
}

void SxTool::deleteToolUIComponent()
{
    // A parent that deletes its children may have taken the panel along already.
    std::unique_ptr<juce::Component> panel(toolUIComponent.getComponent());
    if (panel != nullptr)
        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel.get());
}

SxComponent* SxTool::getToolUIComponent() const noexcept
{
    return dynamic_cast<SxComponent*>(toolUIComponent.getComponent());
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

void SxTool::updateToolUI()
{
    auto* panel = toolUIComponent.getComponent();
    if (panel == nullptr)
        return;
    // Collected first: an update may rebuild the panel's rows.
    juce::Array<juce::Component::SafePointer<juce::Component>> children;
    for (auto* child : panel->getChildren())
        children.add(child);
    for (auto& child : children)
        if (auto* bound = dynamic_cast<SxUpdateComponent*>(child.getComponent()))
            bound->update();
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

bool SxTool::gesturesAllowed()
{
    const auto* mainComponent = getGenericAppComponent();
    return mainComponent != nullptr && mainComponent->isHost(gestureHostKind);
}

float SxTool::distanceBetween(juce::Point<int> a, juce::Point<int> b) noexcept
{
    return a.toFloat().getDistanceFrom(b.toFloat());
}

PathPoint SxTool::midpointOf(juce::Point<int> a, juce::Point<int> b) noexcept
{
    return { (float) ((a.x + b.x) / 2), (float) ((a.y + b.y) / 2), 1.0f };
}

void SxTool::resetPinch() noexcept
{
    pinchCentre = PathPoint(0.0f, 0.0f, 1.0f);
    pinchDistance = 0.0f;
}

void SxTool::viewMouseDown(const juce::MouseEvent&)
{
    if (view == nullptr || ! gesturesAllowed())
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
    if (view == nullptr || ! gesturesAllowed())
        return;

    const auto pointers = view->getActiveMouseEvents();
    if (pointers.size() != 2 || view->pointerIdOf(event) != 0 || pinchCentre.x == 0.0f || pinchCentre.y == 0.0f)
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
    zoom = juce::jlimit(minPinchFitShare * fit, maxPinchZoom, zoom);
    view->zoomTo(zoom, false);

    const auto centre = midpointOf(pointers[0].getPosition(), pointers[1].getPosition());
    PathPoint delta(centre.x - pinchCentre.x, centre.y - pinchCentre.y);
    view->panBy(delta);
    pinchCentre = centre;
}

void SxTool::viewMouseUp(const juce::MouseEvent&)
{
    if (gesturesAllowed())
        resetPinch();
}
