#pragma once
#include "app/SxTool.h"

#include "foundation/SxPathPoint.h"
#include "foundation/SxSegment.h"

#include <vector>

// The keeper of the segments a segment tool edits. It outlives its tools and is never deleted
// through this interface.
class SxSegmentOwner
{
public:
    // The owner's list, which the tool reads, appends to, changes and erases in place.
    virtual std::vector<SxSegment>& segments() = 0;
    virtual void segmentChanged(int index) = 0;
    virtual void segmentSelected(int index) = 0;

protected:
    ~SxSegmentOwner() = default;
};

// Edits the owner's straight line segments on the canvas: a drag from empty canvas draws a new
// one, a press picks one, the selected one's ends, middle or line move it, and its delete icon,
// Delete or Backspace erase it. A click on empty canvas toggles the hidden state, in which
// presses hit nothing.
class SxSegmentTool : public SxTool
{
public:
    enum DragMode : int
    {
        noGesture = -1,
        movingFirstEnd = 0,
        movingSecondEnd = 1,
        movingSegment = 2,
        pressingDelete = 3,
        drawingSegment = 10,
        pickedSegment = 12
    };

    // Ends, middle and other segments are picked within this many view pixels.
    static constexpr float pickReach = 25.0f;
    // The selected segment's line is picked within this many image pixels, whatever the zoom.
    static constexpr float lineReach = 25.0f;
    // Image pixels the pointer travels from empty canvas before a new segment starts.
    static constexpr float newSegmentReach = 10.0f;
    // Image pixels a whole-segment move must cover before the owner hears of it.
    static constexpr float moveReportReach = 5.0f;
    static constexpr int deleteIconSize = 22;
    static constexpr float deleteIconLeft = 11.0f, deleteIconAbove = 39.0f, deleteIconMargin = 3.0f;

    SxSegmentTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& selected, SxSegmentOwner* owner);
    ~SxSegmentTool() override;

    virtual void selectSegment(int index);
    virtual void notifySegmentChanged();
    virtual void addSegment(const PathPoint& first, const PathPoint& second);
    virtual void removeSelectedSegment();

    void setSelected(bool shouldBeSelected) override;
    void updateCursor() override {}
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    bool viewKeyPressed(const juce::KeyPress& key) override;
    bool viewKeyStateChanged(bool /*isKeyDown*/) override { return false; }
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& /*event*/) override {}
    void viewMouseEnter(const juce::MouseEvent& /*event*/) override {}
    void viewMouseExit(const juce::MouseEvent& /*event*/) override {}

    // The delete icon of a segment in view pixels (without the margin its hit area adds).
    juce::Rectangle<float> deleteIconArea(const SxSegment& segment) const;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getDragMode() const noexcept { return dragMode; }
    bool isHidden() const noexcept { return hidden; }

    // The hidden state also hides the overlay.
    bool hideWhenToggled = false;
    // The overlay is drawn even while a full-size render runs.
    bool alwaysDraw = false;

private:
    std::vector<SxSegment>* list() const noexcept;
    // The selected segment, or none when the index lies outside the owner's list.
    SxSegment* selectedSegment() const noexcept;
    size_t pointersDown() const;
    PathPoint toImage(const juce::MouseEvent& event) const;
    PathPoint toView(const PathPoint& imagePoint) const;
    // What a press at the image point (view point for the icon) grabs of the selected segment.
    int grabbedPartOfSelected(const PathPoint& imagePoint, const PathPoint& viewPoint);
    void pickOtherSegment(const PathPoint& imagePoint);
    // The view area a segment's overlay covers, handles and icon included.
    juce::Rectangle<int> overlayArea(const PathPoint& first, const PathPoint& second) const;
    void eraseSelected();
    void paintSegment(juce::Graphics& g, const SxSegment& segment, bool isSelectedOne);

    int selectedIndex = 0;
    // The selected segment as it was hit-tested.
    SxSegment workingSegment { PathPoint(), PathPoint() };
    SxSegmentOwner* owner = nullptr;
    bool hidden = false;
    int dragMode = drawingSegment;
    bool pinching = false;
    PathPoint lastPoint;
    PathPoint pressPoint;
    bool dragging = false;
    juce::Image deleteIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxSegmentTool)
};
