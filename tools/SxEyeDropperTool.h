#pragma once
#include "app/SxTool.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"

class GenericAppDocument;

// The owner of an eyedropper or click tool: told of each picked point, and asked for the
// colour the eyedropper shows beside the pointer.
class SxEyeDropperToolCallback
{
public:
    virtual ~SxEyeDropperToolCallback() = default;

    // The pointer was released at this image point, which may lie outside the picture.
    virtual void pointPicked(SxTool* tool, const PathPoint& imagePoint, bool shiftHeld) = 0;
    // Extra painting over the view, before the eyedropper's disc.
    virtual void paintToolOverlay(SxTool* /*tool*/, juce::Graphics& /*g*/, GenericAppDocument* /*view*/,
                                  const SxRectF& /*displayedRect*/) {}
    // The colour at the point of the main component's work image. The point is clamped in place
    // to the picture, its far edges included; there, and without a photo, transparent black.
    virtual PackedColor getColorAt(SxTool* tool, PathPoint& imagePoint);
};

// Shows an eyedropper cursor and, beside the pointer while it is over the picture, a disc of
// the colour under it; releasing the pointer reports the image point to the owner.
class SxEyeDropperTool : public SxTool
{
public:
    // The disc: its side, its offset from the pointer and how far it keeps from the view's
    // right and top edges.
    static constexpr int discSide = 30, discOffsetX = 10, discOffsetY = -30;
    static constexpr int rightEdgeInset = 36, topEdgeInset = 4;
    // The half side of the box repainted around the pointer, which holds the disc.
    static constexpr int repaintHalfSide = 40;

    SxEyeDropperTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down, SxEyeDropperToolCallback* owner);
    ~SxEyeDropperTool() override;

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent&) override {}
    void viewMouseDrag(const juce::MouseEvent&) override {}

    // The view's cursor picture and its hot spot.
    static const juce::Image& cursorPicture();
    static juce::Point<int> cursorHotSpot();

    juce::Point<int> getLastMousePosition() const noexcept { return lastMousePosition; }

    // Not owned; the owner outlives the tool.
    SxEyeDropperToolCallback* const dropperCallback;

private:
    // Where the disc's left-top corner goes for a pointer at the view position.
    juce::Point<int> discCorner(juce::Point<int> pointer) const;

    juce::Point<int> lastMousePosition;
};

// Reports the image point of a click to its owner, unless the press became a two-pointer
// gesture; the tool base's pinch handles the drags.
class SxClickTool : public SxTool
{
public:
    SxClickTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, SxEyeDropperToolCallback* owner);
    ~SxClickTool() override;

    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;

    // Not owned; the owner outlives the tool.
    SxEyeDropperToolCallback* const clickCallback;

private:
    bool gestureSeen = false;
};
