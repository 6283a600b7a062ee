#pragma once
// What the two crop views share: the picture fitted into the view once, the crop rectangle
// over it in view pixels, the corner and move drags and their limited repaints, and the veiled
// drawing with a white frame and corner handles. The views differ in where the picture comes
// from and in how a dragged size keeps its shape.
#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"
#include "widgets/SxComponent.h"

class CropViewBase : public SxComponent
{
public:
    enum DragMode
    {
        dragNothing = 0,
        dragTopLeft = 1,
        dragTopRight = 2,
        dragBottomLeft = 3,
        dragBottomRight = 4,
        dragMove = 5
    };

    // A corner press counts within this many view pixels; a corner stops this far before the
    // opposite edge.
    static constexpr float handleReach = 20.0f;
    static constexpr float minimumSide = 20.0f;
    // The handles and the 3-px frame reach over the rectangle's edges.
    static constexpr int repaintMargin = 45;

    // Both inclusive, in view pixels.
    const SxRectF& getImageArea() const noexcept { return imageArea; }
    const SxRectF& getCropArea() const noexcept { return cropRect; }
    int getDragMode() const noexcept { return dragMode; }
    const juce::Image& getDisplayImage() const noexcept { return displayImage; }

    // A size (x = width, y = height) brought to the view's shape.
    virtual PathPoint constrainToAspect(PathPoint size) = 0;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent&) override {}
    void paint(juce::Graphics& g) override;
    // The layout is made once; later sizes do not move the picture.
    void resized() override {}

    // Where a picture of iw × ih goes in a view of cw × ch: fitted, inset by margins in the
    // picture's own proportions, or at 0.85 of the fit when the view is too small for them.
    static SxRectF layoutArea(int iw, int ih, int cw, int ch);
    // The truncated width or height of an inclusive rectangle.
    static float spanX(const SxRectF& r) noexcept { return (float) (int) (r.right - r.left + 1.0f); }
    static float spanY(const SxRectF& r) noexcept { return (float) (int) (r.bottom - r.top + 1.0f); }

protected:
    explicit CropViewBase(const juce::String& name);

    // The crop rectangle as fractions of the image area, and back.
    SxRectF normalisedFromCrop() const noexcept;
    SxRectF cropFromNormalised(const SxRectF& normalised) const noexcept;
    // The area and the crop rectangle become the same rectangle: the whole picture is kept.
    void setLayout(const SxRectF& area, const juce::Image& picture);

    juce::Image displayImage;
    SxRectF imageArea;
    SxRectF cropRect;
    int dragMode = dragNothing;
    PathPoint dragReference;

private:
    void dragCorner(float px, float py);
    void moveRectangle(float px, float py);
    void repaintCornerStrips(const SxRectF& before);
    void repaintMove(const SxRectF& before);
};

// The crop panels' frame: the dark background, the title bar and the "Crop" title.
void addCropPanelFrame(juce::Component& panel);
// The side of a square crop panel: two thirds of the main window's smaller side.
int cropPanelSide(const juce::Component& window);
