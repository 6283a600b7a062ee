#pragma once
#include "SxBrushTool.h"

#include "app/SxTool.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"

#include <memory>

class SxBrush;
class SxImageRgbaBytes;
class SxSlider;

// What a colour brush asks of its owner: the brush callback's operations (the tool uses the
// point mapping and the spacing) and the colour picture it paints into.
class SxColorBrushToolCallback : public SxBrushToolCallback
{
public:
    // The picture painted into; without one nothing is stamped.
    virtual SxImageRgbaBytes* getColorImage() { return nullptr; }

protected:
    ~SxColorBrushToolCallback() = default;
};

// Paints a colour source-over (or erases alpha) with the soft round tip straight into the
// owner's colour picture, along the pointer's path, re-rendering each touched square. The
// mouse cursor is the tip itself at the view's zoom. Two pointers turn the gesture into the
// base's pinch and suspend painting until all are up.
class SxColorBrushTool : public SxTool
{
public:
    // The tip value at and below which the cursor shows grey, so faint edges stay visible.
    static constexpr uint8_t greyCursorBelow = 25;

    SxColorBrushTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down, bool eraseMode);
    ~SxColorBrushTool() override;

    void updateCursor() override;
    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent&) override {}
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent&) override {}
    void viewMouseExit(const juce::MouseEvent&) override {}

    void setBrushColor(PackedColor colour) noexcept { brushColor = colour; }
    void setBrushOpacity(float opacity);
    void setBrushSize(float size);
    void setBrushSoftness(float softness);

    bool isPinchActive() const noexcept { return pinchActive; }
    const PathPoint& getLastStampPoint() const noexcept { return lastStampPoint; }
    const SxRectF& getStrokeDirtyRect() const noexcept { return strokeDirtyRect; }
    // The picture and hot spot of the mouse cursor last set on the view.
    const juce::Image& getCursorImage() const noexcept { return cursorImage; }
    juce::Point<int> getCursorHotSpot() const noexcept { return cursorHotSpot; }
    // The width of the tip picture at scale 1.
    int getTipWidth() const;
    // The half side of a dab's square: the tip's half width and a margin for the resampling.
    int dabHalfSide() const { return getTipWidth() / 2 + 3; }

    // Not owned; set by the owner after construction.
    SxColorBrushToolCallback* colorCallback = nullptr;
    // The owner's sliders, enabled only while the tool is selected; not owned.
    SxSlider* sizeSlider = nullptr;
    SxSlider* opacitySlider = nullptr;
    // Suppresses the picture overlay while the button is held.
    bool hideMaskOverlay = false;

private:
    void rebuildBrush();
    PathPoint imagePointOf(const juce::MouseEvent& event) const;
    SxRectF dabRect(const PathPoint& point) const;
    void stampDab(const PathPoint& point);
    // Stamps one dab, grows the stroke by it and re-renders its square.
    void stampSingle(const PathPoint& point);
    float stampSpacing() const;
    juce::Image makeTipCursor(float zoom) const;

    std::unique_ptr<SxBrush> brush;
    PathPoint lastStampPoint;
    SxRectF strokeDirtyRect;
    juce::Image cursorImage;
    juce::Point<int> cursorHotSpot;
    bool pinchActive = false;
    PackedColor brushColor = packed::make(255, 255, 0, 0);
    float brushOpacity = 0.5f;
    float brushSize = 40.0f;
    float brushSoftness = 1.0f;
    bool eraseMode = false;
    bool pointerDown = false;
    bool movedSinceDown = false;
};
