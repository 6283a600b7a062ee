#pragma once
#include "app/SxTool.h"

#include "foundation/SxGeometry.h"
#include "foundation/SxPathPoint.h"

#include <vector>

// What an ellipse tool asks of the effect that keeps the ellipses. The owner outlives its
// tools and is never deleted through this interface.
class SxEllipseToolCallback
{
public:
    // The ellipses were added, removed or edited.
    virtual void ellipsesChanged() {}
    // The owner's ellipses, which the tool edits in place.
    virtual std::vector<EllipseShape>& getEllipses() = 0;

protected:
    ~SxEllipseToolCallback() = default;
};

// Places, selects, moves, resizes and turns up to four ellipses over the picture: a press
// grabs a handle of the selected ellipse (the edge midpoints of its turned box), its centre,
// or selects the ellipse under the pointer; a drag edits the grabbed part; the owner hears of
// the change once, on release.
class SxEllipseTool : public SxTool
{
public:
    // What a press grabbed: 0 … 3 a handle, or one of these.
    static constexpr int grabbedCentre = 5, grabbedNothing = 10, selectionChanged = 12;
    // A handle or the centre is grabbed within this many view pixels.
    static constexpr float handleReach = 30.0f;
    // A radius follows the pointer only beyond this many image pixels from the centre.
    static constexpr float minimumRadiusReach = 20.0f;

    SxEllipseTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxEllipseTool() override;

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& /*event*/) override {}
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent& /*event*/) override {}
    void viewMouseExit(const juce::MouseEvent& /*event*/) override {}

    // Appends the ellipse, selected alone, while the owner holds fewer than maxEllipses.
    void addEllipse(const EllipseShape& ellipse);
    // Keeps the unselected ellipses, the first of them selected. The last one stays unless
    // allowRemovingLast is set.
    void removeSelectedEllipses(bool allowRemovingLast);

    int getDragTarget() const noexcept { return dragTarget; }

    bool overlayHidden = false;
    int maxEllipses = 4;
    // Not owned; set by the owner after construction.
    SxEllipseToolCallback* ellipseCallback = nullptr;

protected:
    // What a press at the view point grabs of the selected ellipse (whose cache is fresh).
    int grabbedPartOf(const EllipseShape& ellipse, const PathPoint& viewPoint, const PathPoint& imagePoint) const;
    // Selects the first ellipse under the image point alone; dragTarget tells whether another lost it.
    void selectEllipseAt(std::vector<EllipseShape>& ellipses, const PathPoint& imagePoint);
    EllipseShape* lastSelected() const;
    void dragHandle(EllipseShape& ellipse, int handle, const PathPoint& viewPoint, const PathPoint& imagePoint,
                    bool keepProportions) const;
    void paintOutline(juce::Graphics& g, const EllipseShape& ellipse) const;
    void paintHandles(juce::Graphics& g, const EllipseShape& ellipse) const;
    PathPoint toView(const PathPoint& imagePoint) const;

    PathPoint grabOffset;
    int dragTarget = grabbedNothing;
    bool pinchActive = false;
    bool pressActive = false;
    EllipseShape startEllipse;
    PathPoint downPoint { 0.0f, 0.0f, 1.0f };
};
