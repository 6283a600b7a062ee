#pragma once
#include "app/SxTool.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SxBrush;
class SxBrushTool;
class SxImageAlphaByte;
class SxSlider;

// What a brush tool asks of the effect that owns the mask it paints. The owner outlives its
// tools and is never deleted through this interface.
class SxBrushToolCallback
{
public:
    // No tool calls it.
    virtual void brushToolReserved() {}
    // The mask the tool paints into; without one nothing is stamped.
    virtual SxImageAlphaByte* getBrushMask() { return nullptr; }
    // Stamps one dab into the mask. An owner whose mask a render reads at the same time runs
    // the dab under the lock that render takes; the default stamps straight into getBrushMask.
    virtual void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab);
    // Maps a pointer already converted to image pixels to the point to stamp at.
    virtual PathPoint mapViewPoint(const PathPoint& point) { return point; }
    // The distance between dabs along a drag, in image pixels.
    virtual float getStampSpacing(float tipWidth) { return tipWidth * 0.125f; }
    // The pointer went up after a stroke.
    virtual void strokeEnded(SxBrushTool* /*tool*/) {}

protected:
    ~SxBrushToolCallback() = default;
};

namespace brushdabs
{
    // The paint value of one dab: opacity × pressure × 255, truncated into 0 … 255.
    uint8_t paintValue(float opacity, float pressure) noexcept;
    // How strongly one erase dab lowers the mask.
    float eraseStrength(float opacity, float pressure) noexcept;
    // The pen's pressure; a device that reports none (every X11 mouse) presses fully.
    float pressureOf(const juce::MouseEvent& event) noexcept;

    // Below this a spacing would let one event stamp without bound: it counts as none.
    constexpr float minimumSpacing = 0.1f;
    // The dabs a drag from `from` to `to` stamps at `spacing` apart, starting one spacing after
    // `from`; the distance left after the last dab is dropped. Closer than one spacing: none.
    // No usable spacing: one dab at `to`.
    std::vector<PathPoint> spacedDabs(const PathPoint& from, const PathPoint& to, float spacing);

    // A round tip of a whole-pixel diameter, its picture built.
    std::unique_ptr<SxBrush> makeTip(int size, float softness, float opacity);
    // The tip as a cursor picture: its value as alpha, white, or grey at and below
    // `greyAtOrBelow` so that faint edges stay visible on light pictures.
    juce::Image tipCursorPicture(const SxImageAlphaByte& tip, uint8_t greyAtOrBelow);

    // The part of a picture of the image's size that lies under the graphics' clip when the
    // picture is drawn over the image on the view, and where that part goes on the view.
    // Empty when none of it shows.
    struct OverlayPart
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        juce::AffineTransform placement;
        bool isEmpty() const noexcept { return right <= left || bottom <= top; }
    };
    OverlayPart overlayPartUnderClip(const GenericAppDocument& view, const juce::Graphics& g, int width, int height);

    // The square a dab at the point touches, in image pixels.
    SxRectF dabSquare(const PathPoint& point, int halfSide) noexcept;

    // One drag step of the walk: stamps each spaced dab from `from` to `to` with `stamp` and
    // returns the square covering them and the pointer's own dab; empty when the pointer is
    // still closer than one spacing.
    template <typename StampDab>
    SxRectF stampAlong(const PathPoint& from, const PathPoint& to, float spacing, int halfSide, StampDab&& stamp)
    {
        const auto dabs = spacedDabs(from, to, spacing);
        if (dabs.empty())
            return {};
        SxRectF dirty = dabSquare(to, halfSide);
        for (const auto& dab : dabs)
        {
            stamp(dab);
            dirty.expandToInclude(dabSquare(dab, halfSide));
        }
        return dirty;
    }

    // Pointer routing shared by the brush tools: a second pointer goes to the tool base's pinch
    // and suspends painting until all pointers are up. True when the event should paint.
    bool pressPaints(SxTool& tool, bool& pinchActive, const juce::MouseEvent& event);
    bool dragPaints(SxTool& tool, bool pinchActive, const juce::MouseEvent& event);
    // The pointers still down once the lifted one is gone; a single one left ends the pinch.
    size_t releasePointer(SxTool& tool, const juce::MouseEvent& event);
}

// Paints (or erases) the owner's grey mask with a soft round tip along the pointer's path, and
// has the main component re-render the touched region after every event. Two pointers turn
// the gesture into the base's pinch and suspend painting until all are up.
class SxBrushTool : public SxTool
{
public:
    // The square side of the ring cursor picture, which is drawn at half size.
    static constexpr int minCursorSide = 8, maxCursorSide = 2048;
    // Where no pointer is over the view.
    static constexpr float noPointer = -1000.0f;

    SxBrushTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, bool eraseMode);
    ~SxBrushTool() override;

    void updateCursor() override;
    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent& event) override;
    void viewMouseExit(const juce::MouseEvent& event) override;
    virtual void paintBrushCursor(juce::Graphics& g, const SxRectF& displayedRect);

    void setBrushOpacity(float opacity);
    void setBrushSoftness(float softness);
    void setBrushSize(float size);

    float getBrushOpacity() const noexcept { return brushOpacity; }
    float getBrushSize() const noexcept { return brushSize; }
    float getBrushSoftness() const noexcept { return brushSoftness; }
    bool isEraseMode() const noexcept { return eraseMode; }
    bool isPinchActive() const noexcept { return pinchActive; }
    bool isPointerDown() const noexcept { return pointerDown; }
    const PathPoint& getLastStampPoint() const noexcept { return lastStampPoint; }
    const SxRectF& getStrokeDirtyRect() const noexcept { return strokeDirtyRect; }
    juce::Point<float> getLastPointer() const noexcept { return lastPointer; }
    const juce::Image& getCursorImage() const noexcept { return cursorImage; }
    // The width of the tip picture at scale 1.
    int getTipWidth() const;

    // Not owned; set by the owner after construction.
    SxBrushToolCallback* brushCallback = nullptr;
    // Rebuild the tip at its on-screen size at every pointer-down.
    bool scaleBrushWithZoom = false;
    // The owner's sliders, enabled only while the tool is selected; not owned.
    SxSlider* sizeSlider = nullptr;
    SxSlider* opacitySlider = nullptr;
    // Cursor style: a ring (true) or a picture of the tip (false).
    bool outlineCursor = true;
    // Suppresses the red mask overlay while the button is held.
    bool hideMaskOverlay = false;
    // A finished stroke is a step of the document's undo history. Off for tools that paint
    // something other than the document (the mask wizard's marks).
    bool strokesAreUndoSteps = true;

protected:
    // The pointer's image point, mapped by the owner.
    PathPoint imagePointOf(const juce::MouseEvent& event) const;
    // The square a dab at the point touches, in image pixels.
    SxRectF dabRect(const PathPoint& point) const;
    // One dab into the owner's mask, painting or erasing.
    void stampDab(const PathPoint& point, float pressure);
    void renderRegion(const SxRectF& imageRect) const;
    // The stroke is over and its owner told: one undo step for the whole stroke.
    void strokeCommitted() const;
    // Repaints the old and the new cursor boxes as the pointer moves to a view position.
    void moveCursorTo(juce::Point<float> position);
    // With scaleBrushWithZoom, rebuilds the tip at its on-screen size; true when it did.
    bool rescaleTipForZoom(float pressure);
    float cursorHalfBox() const noexcept;
    // The spacing the owner asks for, or a fifth of the tip without an owner.
    float stampSpacing() const;

    std::unique_ptr<SxBrush> brush;
    PathPoint lastStampPoint;
    SxRectF strokeDirtyRect;
    juce::Image cursorImage;
    juce::Point<float> lastPointer { noPointer, noPointer };
    bool pinchActive = false;
    float brushOpacity = 0.5f;
    float brushSize = 40.0f;
    float brushSoftness = 1.0f;
    bool eraseMode = false;
    bool pointerDown = false;
    bool movedSinceDown = false;

    void rebuildBrush();

private:
    bool hasPointer() const noexcept { return lastPointer.x != noPointer && lastPointer.y != noPointer; }
    juce::Image makeRingCursor(float zoom) const;
    juce::Image makeTipCursor(float zoom) const;
    // The mask in red over the part of the view the graphics may draw into.
    void paintMaskOverlay(juce::Graphics& g, const SxImageAlphaByte& mask) const;
};
