#pragma once
#include "SxTool.h"

#include <optional>

// The hand tool of the toolbar: dragging moves the picture inside the canvas. A drag starts
// to pan once it leaves an 8-pixel circle around the press, then follows the pointer exactly.
class SxPanTool : public SxTool
{
public:
    static constexpr int dragThreshold = 8;

    SxPanTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);

    void setPanEnabled(bool shouldPan) noexcept { panEnabled = shouldPan; }
    bool isPanning() const noexcept { return panning; }

    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void updateCursor() override;

private:
    std::optional<juce::Point<int>> lastPosition;
    bool panEnabled = true;
    bool panning = false;
};
