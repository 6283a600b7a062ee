/*
 * Turns pointer gestures into round dabs stamped straight into the picture that colorCallback
 * supplies, either laying down a colour or erasing alpha. Size, softness and opacity are built
 * into one tip, which also decides the dab spacing, the square to re-render and the mouse cursor,
 * so a change to any of the three rebuilds it. A press stamps one dab, drags stamp along the way
 * from lastStampPoint, and a release without painted movement stamps once more. The touched
 * squares are re-rendered and gathered in strokeDirtyRect.
 */
#include "SxColorBrushTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include "colour/strokes/SxBrush.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxSlider.h"

SxColorBrushTool::SxColorBrushTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                   const juce::Image& down, bool erase)
    : SxTool(name, normal, over, down), eraseMode(erase)
{
    // The tip has to exist from the start, since getTipWidth, stampDab and makeTipCursor
    // dereference it without a test.
    rebuildBrush();
}

SxColorBrushTool::~SxColorBrushTool() = default;

void SxColorBrushTool::rebuildBrush()
{
    // The size is cut to a whole number, so 40.9 builds the same tip as 40.
    brush = brushdabs::makeTip((int) brushSize, brushSoftness, brushOpacity);
    // The cursor is the tip, so it changes with it; the view is not repainted.
    if (isSelected() && getView() != nullptr)
        updateCursor();
}

void SxColorBrushTool::setBrushOpacity(float opacity)
{
    brushOpacity = opacity;
    rebuildBrush();
}

void SxColorBrushTool::setBrushSize(float size)
{
    brushSize = size;
    rebuildBrush();
}

void SxColorBrushTool::setBrushSoftness(float softness)
{
    brushSoftness = softness;
    rebuildBrush();
}

int SxColorBrushTool::getTipWidth() const
{
    return brush->getBrushImage(1.0f, 0.0f).width;
}

PathPoint SxColorBrushTool::imagePointOf(const juce::MouseEvent& event) const
{
    // Needs a view. The position is cut to whole view pixels before mapping, so 10.7 counts as 10.
    const PathPoint imagePoint = getView()->componentToImage(PathPoint((float) (int) event.position.x,
                                                                       (float) (int) event.position.y, 1.0f));
    return colorCallback != nullptr ? colorCallback->mapViewPoint(imagePoint) : imagePoint;
}

SxRectF SxColorBrushTool::dabRect(const PathPoint& point) const
{
    // For a tip 40 wide the half side is 40 / 2 + 3 = 23.
    return brushdabs::dabSquare(point, dabHalfSide());
}

void SxColorBrushTool::stampDab(const PathPoint& point)
{
    auto* picture = colorCallback != nullptr ? colorCallback->getColorImage() : nullptr;
    if (picture == nullptr)
        return;
    // Pressure plays no part: the tip's own opacity is the brush opacity.
    const PathPoint at(point.x, point.y, 1.0f);
    if (eraseMode)
        eraseBrushAlpha(*picture, nullptr, at, *brush);
    else
        stampBrushColor(*picture, nullptr, at, brushColor, *brush, 1.0f);
}

void SxColorBrushTool::stampSingle(const PathPoint& point)
{
    // The first drag segment starts from this point.
    lastStampPoint = point;
    stampDab(point);
    const SxRectF rect = dabRect(point);
    strokeDirtyRect.expandToInclude(rect);
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(rect, 0);
}

float SxColorBrushTool::stampSpacing() const
{
    const float tipWidth = (float) getTipWidth();
    // Without a callback the dabs lie a fifth of the tip apart: 8 for a tip 40 wide.
    return colorCallback != nullptr ? colorCallback->getStampSpacing(tipWidth) : tipWidth / 5.0f;
}

void SxColorBrushTool::viewMouseDown(const juce::MouseEvent& event)
{
    // Set before the test below, so that even a press that does not paint lets paintOverlay draw.
    pointerDown = true;
    movedSinceDown = false;
    if (! brushdabs::pressPaints(*this, pinchActive, event))
        return;
    strokeDirtyRect = SxRectF::empty();
    stampSingle(imagePointOf(event));
}

void SxColorBrushTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (! brushdabs::dragPaints(*this, pinchActive, event))
        return;

    const PathPoint from(lastStampPoint.x, lastStampPoint.y, 1.0f);
    const PathPoint to = imagePointOf(event);
    // With a spacing of 8, pointer positions 3 and 6 away from the start stamp nothing and leave
    // lastStampPoint alone; one 9 away stamps.
    const SxRectF dirty = brushdabs::stampAlong(from, to, stampSpacing(), dabHalfSide(),
                                                [this](const PathPoint& dab) { stampDab(dab); });
    if (dirty.isEmpty())
        return;   // slow movements add up from the same start until they reach the spacing

    // The next segment starts at the pointer, not at the last dab.
    lastStampPoint = to;
    strokeDirtyRect.expandToInclude(dirty);
    // Set only once a dab has been stamped, so a tremor shorter than the spacing still counts as a
    // click on release.
    movedSinceDown = true;
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(dirty, 0);
}

void SxColorBrushTool::viewMouseUp(const juce::MouseEvent& event)
{
    pointerDown = false;
    const size_t remaining = brushdabs::releasePointer(*this, event);
    // A click leaves a second dab on the same spot.
    if (remaining == 0 && ! pinchActive && ! movedSinceDown && getView() != nullptr)
        stampSingle(imagePointOf(event));
    // Cleared after the click test, so the release that ends a pinch adds no dab.
    if (remaining == 0)
        pinchActive = false;
}

juce::Image SxColorBrushTool::makeTipCursor(float zoom) const
{
    return brushdabs::tipCursorPicture(brush->getBrushImage(zoom, 0.0f), greyCursorBelow);
}

void SxColorBrushTool::updateCursor()
{
    auto* canvas = getView();
    if (canvas == nullptr || ! isSelected())
        return;
    cursorImage = makeTipCursor(canvas->getZoom());
    // The centre of the picture, cut to whole pixels: 20 for a width of 41.
    cursorHotSpot = { (int) ((float) cursorImage.getWidth() * 0.5f), (int) ((float) cursorImage.getHeight() * 0.5f) };
    canvas->setMouseCursor(juce::MouseCursor(cursorImage, cursorHotSpot.x, cursorHotSpot.y));
}

void SxColorBrushTool::setSelected(bool shouldBeSelected)
{
    // The base goes first because updateCursor does nothing unless isSelected() holds.
    SxTool::setSelected(shouldBeSelected);
    updateCursor();
    for (auto* slider : { sizeSlider, opacitySlider })
        if (slider != nullptr)
            slider->setSliderEnabled(shouldBeSelected);
}

void SxColorBrushTool::paintOverlay(juce::Graphics& g, const SxRectF& /*displayedRect*/)
{
    auto* canvas = getView();
    auto* picture = colorCallback != nullptr ? colorCallback->getColorImage() : nullptr;
    if (canvas == nullptr || picture == nullptr || hideMaskOverlay || ! pointerDown)
        return;
    // Only the part under the area being repainted is copied for the toolkit.
    const auto part = brushdabs::overlayPartUnderClip(*canvas, g, picture->width, picture->height);
    if (part.isEmpty())
        return;
    SxImageRgbaBytes piece(part.right - part.left, part.bottom - part.top);
    // The part's right and bottom are exclusive but the copied rectangle's are inclusive: 10 to 20
    // makes a piece 10 wide, filled from columns 10 to 19.
    piece.copyRegion(*picture, SxRectF((float) part.left, (float) part.top, (float) part.right - 1.0f, (float) part.bottom - 1.0f),
                     PathPoint(0.0f, 0.0f, 1.0f));
    // juce::Image holds a counted reference to the new pixel data, which is freed with the last
    // one.
    g.drawImageTransformed(juce::Image(new ImageRGBAPixelData(piece)), part.placement);
}
