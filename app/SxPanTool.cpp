#include "SxPanTool.h"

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

void SxPanTool::viewMouseDown(const juce::MouseEvent& event)
{
    SxTool::viewMouseDown(event);
    lastPosition.reset();
    panning = false;
    // A second pointer is the base's pinch, not a pan.
    if (panEnabled && event.source.getIndex() == 0)
        lastPosition = event.getPosition();
}

void SxPanTool::viewMouseDrag(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    const bool singlePointer = canvas != nullptr && canvas->getActiveMouseEvents().size() <= 1;
    if (canvas == nullptr || ! lastPosition || ! panEnabled || ! singlePointer)
    {
        SxTool::viewMouseDrag(event);
        return;
    }
    if (! panning && event.getDistanceFromDragStart() <= dragThreshold)
        return;

    panning = true;
    const auto position = event.getPosition();
    PathPoint delta((float) (position.x - lastPosition->x), (float) (position.y - lastPosition->y), 1.0f);
    canvas->panBy(delta);
    lastPosition = position;
}

void SxPanTool::viewMouseUp(const juce::MouseEvent& event)
{
    SxTool::viewMouseUp(event);
    lastPosition.reset();
    panning = false;
}
