#pragma once
#include "SxBrushTool.h"

#include <vector>

class SxBrushLineTool;

// What a brush line tool asks of an owner that paints the strokes itself. Of the brush tool's
// operations only the spacing is asked for.
class SxBrushLineToolCallback : public SxBrushToolCallback
{
public:
    float getStampSpacing(float tipWidth) override { return tipWidth / 5.0f; }
    // Paints one segment; a dab when both ends are equal.
    virtual void strokeMoved(SxBrushLineTool* /*tool*/, const PathPoint& /*to*/, const PathPoint& /*from*/,
                             SxBrush* /*brush*/, bool /*eraseMode*/) {}
    // After every stroke step.
    virtual void strokeUpdated(SxBrushLineTool* /*tool*/) {}
    virtual void paintStrokeOverlay(SxBrushLineTool* /*tool*/, juce::Graphics& /*g*/, GenericAppDocument* /*view*/,
                                    const SxRectF& /*displayedRect*/) {}
    // The stroke's points; the tool empties them at the next stroke, so copy what is needed.
    virtual void strokeFinished(SxBrushLineTool* /*tool*/, std::vector<PathPoint>& /*points*/) {}
    // Whether the tool has the main component re-render the stroke's regions.
    virtual bool shouldRenderStrokeRegion() { return true; }
    virtual bool canDraw(SxBrushLineTool* /*tool*/) { return true; }

protected:
    ~SxBrushLineToolCallback() = default;
};

// The brush for owners that paint strokes themselves: it cuts the pointer's path into points a
// spacing apart, hands each segment to the owner and gives it the stroke's points at the end.
// A stroke point keeps the pen in its extra places: pressure in z, then orientation, tilt x
// and tilt y.
class SxBrushLineTool : public SxBrushTool
{
public:
    SxBrushLineTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                    const juce::Image& down, bool eraseMode);

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    // The same stroke, driven by whole view coordinates instead of pointer events.
    void beginStrokeAt(float x, float y) override;
    void continueStrokeTo(float x, float y) override;
    void endStrokeAt(float x, float y) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;

    // False once the owner refused this stroke (or there is none); asks the owner otherwise.
    bool canDrawNow();

    const std::vector<PathPoint>& getStrokePoints() const noexcept { return strokePoints; }
    // An owner that resets its strokes forgets the last one handed over too.
    void clearStrokePoints() noexcept { strokePoints.clear(); }

    // Not owned; set after construction. The inherited brushCallback is not used.
    SxBrushLineToolCallback* lineCallback = nullptr;

private:
    // The view position in image pixels, carrying the pen of the event (or a full press).
    PathPoint imagePointAt(float x, float y) const;
    static PathPoint withPenOf(PathPoint point, const juce::MouseEvent& event);
    SxRectF strokeRect(const PathPoint& point) const;
    // strokeUpdated, then the rectangle re-rendered when the owner wants it.
    void endStep(const SxRectF& rect);
    void handOver(const PathPoint& to, const PathPoint& from);
    // Hands over the spaced points from the last stamp towards `to`; returns their rectangle.
    SxRectF walkTo(const PathPoint& to, float spacing);
    // One step of the stroke towards `to` once it is a spacing away (false otherwise); the
    // first such step of a pointer stroke paints the dab at the start instead.
    bool stepTo(const PathPoint& to, SxRectF& stepRect, bool allowFirstMove);
    // Ends the stroke at the image point; `clickDab` paints a click's single dab there.
    void finishStroke(const PathPoint& at, bool clickDab);

    std::vector<PathPoint> strokePoints;
    bool strokeDown = false;
    bool strokeHasMoved = false;
    bool drawingRefused = false;
};
