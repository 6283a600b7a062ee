#pragma once
#include "SxTool.h"

#include <optional>

// The hand tool of the toolbar: dragging moves the picture inside the canvas, a double-click
// switches between the fitted view and a closer look, and two pointers pinch-zoom. A drag
// starts to pan once it leaves an 8-pixel circle around the press, then follows the pointer
// exactly.
class SxPanTool : public SxTool
{
public:
    static constexpr int dragThreshold = 8;
    // The pinch's zoom limits.
    static constexpr float minPinchZoom = 0.125f, maxPanPinchZoom = 3.0f;
    // A double-click counts as at the fitted view within this distance of the fit scale.
    static constexpr float fitTolerance = 0.1f;

    SxPanTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);

    void setPanEnabled(bool shouldPan) noexcept { panEnabled = shouldPan; }
    bool isPanning() const noexcept { return panning; }

    // The zoom at which the picture fills 85 % of the view; 0 without a picture.
    static float fitScaleOf(const GenericAppDocument& canvas);

    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void updateCursor() override;

private:
    void panTo(GenericAppDocument& canvas, juce::Point<int> position);
    void pinchStep(GenericAppDocument& canvas, const std::vector<juce::MouseEvent>& pointers);
    void toggleCloseLook(GenericAppDocument& canvas, juce::Point<int> clicked);

    // Where the press, the last pan step or the pinch's midpoint was; none without a press
    // (a press at coordinate 0 is still a press).
    std::optional<juce::Point<int>> pressPosition;
    float pinchDistance = 0.0f;
    bool panEnabled = true;
    bool panning = false;
};
