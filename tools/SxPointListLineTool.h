#pragma once
#include "app/SxTool.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"

#include <cstdint>

// What the owner of a point-list tool receives, with the value it gave the tool.
class SxPointListLineToolCallback
{
public:
    virtual ~SxPointListLineToolCallback() = default;
    // A click without movement, in image pixels.
    virtual void addPoint(const PathPoint& /*point*/, int /*value*/) {}
    // A finished stroke; the callee owns the list.
    virtual void takePointList(Path /*list*/, int /*value*/) {}
};

// A free-hand line tool: it records the line in image pixels, shows it over the picture (or,
// with live render, has the main component re-render what it touched) and hands it to its
// owner when the last pointer lifts. Two pointers turn the gesture into the base's pinch.
class SxPointListLineTool : public SxTool
{
public:
    // The spacing, in image pixels, of the list handed to the owner.
    static constexpr float deliveredSpacing = 10.0f;
    // The repaint of a drag covers the stroke's width and its end circles.
    static constexpr int repaintMargin = 10;

    SxPointListLineTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                        const juce::Image& selectedImg, int ownerValue);

    void updateCursor() override {}
    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;

    bool isStroking() const noexcept { return stroking; }
    bool isPinching() const noexcept { return pinching; }
    const Path& getPoints() const noexcept { return points; }
    const SxRectF& getStrokeBounds() const noexcept { return bounds; }

    // Not owned; set by the owner before the tool can become active. Without one a finished
    // stroke is dropped.
    SxPointListLineToolCallback* pointListCallback = nullptr;
    // Set by the owner: the main component re-renders the touched region instead of the tool
    // drawing its line.
    bool liveRender = false;

private:
    PathPoint toImage(const juce::MouseEvent& event) const;
    void startStroke(const juce::MouseEvent& event);
    void extendStroke(const juce::MouseEvent& event);
    void finishStroke(const juce::MouseEvent& event);
    void showTouched(const SxRectF& imageRect);
    void extendOutlines();
    void paintEndCircle(juce::Graphics& g, const PathPoint& imagePoint) const;

    PathPoint lastPoint;
    SxRectF bounds;
    Path points;
    juce::Path greyOutline, whiteOutline;
    int drawnCount = 0;
    uint8_t value = 0;
    bool pinching = false;
    bool stroking = false;
};
