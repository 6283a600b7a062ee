/*
 * Stamps dabs of a soft tip into the owner's mask as the pointer moves over the view, and has the
 * main component re-render the rectangles they touched. A press stamps one dab, a drag stamps
 * spaced dabs onward from lastStampPoint, and the release of the last pointer ends the stroke. A
 * second pointer hands the gesture to SxTool, and pinchActive then keeps the brush idle until all
 * pointers are up. The cursor is drawn by the tool itself from cursorImage at lastPointer, so
 * pointer moves must repaint both its old and its new place. The functions in brushdabs hold the
 * dab arithmetic and pointer decisions that SxBrushLineTool uses too.
 */
#include "SxBrushTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include "colour/strokes/SxBrush.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxSlider.h"

#include <algorithm>
#include <cmath>

namespace brushdabs
{
    uint8_t paintValue(float opacity, float pressure) noexcept
    {
        // Half opacity at half pressure gives 63.75, cut to 63. The negated test below also turns
        // a value that is not a number into 0.
        const float value = opacity * pressure * 255.0f;
        if (! (value > 0.0f))
            return 0;
        return (uint8_t) std::min(255, (int) value);
    }

    // Full opacity at full pressure gives 0.35, so one erasing dab never gets a higher strength
    // than that from inputs up to 1.
    float eraseStrength(float opacity, float pressure) noexcept { return opacity * 0.35f * pressure; }

    float pressureOf(const juce::MouseEvent& event) noexcept
    {
        // Input without a valid pressure, as from a plain mouse, counts as a full press.
        return event.isPressureValid() ? event.pressure : 1.0f;
    }

    // From 0 to 25 with a spacing of 10 this gives dabs at 10 and 20: the start is left out, and
    // so is the remainder of 5. An unusable spacing gives the end alone, even when it equals the
    // start.
    std::vector<PathPoint> spacedDabs(const PathPoint& from, const PathPoint& to, float spacing)
    {
        const PathPoint end(to.x, to.y, 1.0f);
        if (! std::isfinite(spacing) || spacing < minimumSpacing)
            return { end };
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Written as a negation so that a distance that is not a number also ends here, before it
        // is turned into a count.
        if (! (distance >= spacing))
            return {};
        const int n = (int) (distance / spacing);
        std::vector<PathPoint> dabs;
        dabs.reserve((size_t) n);
        for (int i = 1; i <= n; ++i)
        {
            // Each dab is measured from the start rather than from the one before, so rounding
            // errors do not add up along a long segment.
            const float along = (float) i * spacing / distance;
            dabs.emplace_back(from.x + along * dx, from.y + along * dy, 1.0f);
        }
        return dabs;
    }

    std::unique_ptr<SxBrush> makeTip(int size, float softness, float opacity)
    {
        auto tip = std::make_unique<SxBrush>();
        tip->size = (float) size;
        tip->softness = softness;
        tip->opacity = opacity;
        // Comes after the three settings, which the tip's picture has to reflect.
        tip->updateBrushImage();
        return tip;
    }

    juce::Image tipCursorPicture(const SxImageAlphaByte& tip, uint8_t greyAtOrBelow)
    {
        // At least one pixel each way, because a juce::Image needs a positive size. An empty tip
        // gives one transparent pixel.
        juce::Image picture(juce::Image::ARGB, std::max(1, (int) tip.width), std::max(1, (int) tip.height), true);
        for (int y = 0; y < tip.height; ++y)
        {
            const uint8_t* row = tip.getLinePointer(y);
            for (int x = 0; x < tip.width; ++x)
            {
                // The tip's value becomes the alpha, and faint values are also darkened. With a
                // threshold of 55, a value of 40 is drawn in grey 150 and a value of 200 in white.
                const uint8_t grey = row[x] <= greyAtOrBelow ? 150 : 255;
                picture.setPixelAt(x, y, juce::Colour(grey, grey, grey, row[x]));
            }
        }
        return picture;
    }

    OverlayPart overlayPartUnderClip(const GenericAppDocument& view, const juce::Graphics& g, int width, int height)
    {
        // The whole picture maps onto the view rectangle of the image.
        const PathPoint topLeft = view.imageToComponent(PathPoint(0.0f, 0.0f, 1.0f));
        const PathPoint bottomRight = view.imageToComponent(PathPoint((float) width, (float) height, 1.0f));
        const int viewX = (int) topLeft.x, viewY = (int) topLeft.y;
        const int viewWidth = (int) (bottomRight.x - topLeft.x), viewHeight = (int) (bottomRight.y - topLeft.y);
        // This also guards the divisions below: a picture shrunk to less than one view pixel has
        // nothing to draw.
        if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0)
            return {};
        // Image pixels per view pixel. A picture 2000 wide shown 500 wide gives 4, and a margin of
        // 2 + 4 = 6 if the height has the same ratio.
        const float toImageX = (float) width / (float) viewWidth, toImageY = (float) height / (float) viewHeight;

        // A margin of what the resampling reads around a view pixel keeps the edges of the part
        // the same as a whole-picture draw.
        const int margin = 2 + (int) std::ceil(std::max(toImageX, toImageY));
        const auto clip = g.getClipBounds();
        OverlayPart part;
        // With that ratio of 4, a view rectangle starting at 50 and a clip from 100 to 200, left
        // is 50 * 4 - 6 = 194 and right is 150 * 4 + 6 = 606. The limits keep the part inside the
        // picture.
        part.left = std::max(0, (int) std::floor((float) (clip.getX() - viewX) * toImageX) - margin);
        part.top = std::max(0, (int) std::floor((float) (clip.getY() - viewY) * toImageY) - margin);
        part.right = std::min(width, (int) std::ceil((float) (clip.getRight() - viewX) * toImageX) + margin);
        part.bottom = std::min(height, (int) std::ceil((float) (clip.getBottom() - viewY) * toImageY) + margin);
        // The order matters: shift to the part's place in the picture, scale to view size, then
        // move to the picture's corner. In the example above, 194 lands at 194 / 4 + 50 = 98.5,
        // just before the clip.
        part.placement = juce::AffineTransform::translation((float) part.left, (float) part.top)
                             .scaled((float) viewWidth / (float) width, (float) viewHeight / (float) height)
                             .translated((float) viewX, (float) viewY);
        return part;
    }

    SxRectF dabSquare(const PathPoint& point, int halfSide) noexcept
    {
        const float h = (float) halfSide;
        return { point.x - h, point.y - h, point.x + h, point.y + h };
    }

    bool pressPaints(SxTool& tool, bool& pinchActive, const juce::MouseEvent& event)
    {
        auto* canvas = tool.getView();
        if (canvas == nullptr)
            return false;
        const auto pointerCount = canvas->getActiveMouseEvents().size();
        if (pointerCount == 2)
        {
            pinchActive = true;
            // The qualified name bypasses the override. A virtual call would land in the brush's
            // own viewMouseDown again, which is what called this function.
            tool.SxTool::viewMouseDown(event);
            return false;
        }
        // Three or more pointers paint nothing, and neither does the one left over from a pinch.
        return pointerCount == 1 && ! pinchActive;
    }

    bool dragPaints(SxTool& tool, bool pinchActive, const juce::MouseEvent& event)
    {
        auto* canvas = tool.getView();
        if (canvas == nullptr)
            return false;
        const auto pointerCount = canvas->getActiveMouseEvents().size();
        if (pointerCount == 2)
        {
            tool.SxTool::viewMouseDrag(event);
            return false;
        }
        return pointerCount == 1 && ! pinchActive;
    }

    size_t releasePointer(SxTool& tool, const juce::MouseEvent& event)
    {
        auto* canvas = tool.getView();
        const size_t remaining = canvas != nullptr ? canvas->getActiveMouseEvents().size() : 0;
        // When one of two pointers lifts, one remains, and SxTool gets the release that belongs to
        // the press it was given. Without a view the count is 0, so callers test the view again
        // before painting.
        if (remaining == 1)
            tool.SxTool::viewMouseUp(event);
        return remaining;
    }
}

SxBrushTool::SxBrushTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, bool erase)
    : SxTool(name, normal, over, down), eraseMode(erase)
{
    // The tip must exist from the start, since getTipWidth and the stamping use brush without a
    // null test.
    rebuildBrush();
}

SxBrushTool::~SxBrushTool() = default;

void SxBrushTool::rebuildBrush()
{
    // Starts again from the plain settings, so a tip scaled for the zoom is lost until the next
    // press scales it anew.
    brush = brushdabs::makeTip((int) brushSize, brushSoftness, brushOpacity);
    if (isSelected() && getView() != nullptr)
        updateCursor();
}

void SxBrushTool::setBrushOpacity(float opacity)
{
    brushOpacity = opacity;
    rebuildBrush();
}

void SxBrushTool::setBrushSoftness(float softness)
{
    brushSoftness = softness;
    rebuildBrush();
}

void SxBrushTool::setBrushSize(float size)
{
    const float oldSize = brushSize;
    brushSize = size;
    rebuildBrush();
    auto* canvas = getView();
    if (canvas == nullptr || ! hasPointer())
        return;
    // Both the old and the new cursor must be redrawn.
    const int half = (int) ((std::max(oldSize, size) * 0.5f + 1.0f) * canvas->getZoom());
    // Going from size 20 to 40 at zoom 2, half is (20 + 1) * 2 = 42, and a square of 84 around the
    // pointer is repainted.
    canvas->repaint((int) lastPointer.x - half, (int) lastPointer.y - half, 2 * half, 2 * half);
}

int SxBrushTool::getTipWidth() const
{
    // Read from the tip's picture, not from brushSize, so it follows a tip rescaled for the zoom.
    return brush->getBrushImage(1.0f, 0.0f).width;
}

PathPoint SxBrushTool::imagePointOf(const juce::MouseEvent& event) const
{
    // Needs a view, which the callers check first. The owner's mapping is applied last, to the
    // point already in image pixels.
    const PathPoint imagePoint = getView()->componentToImage(PathPoint((float) (int) event.position.x,
                                                                       (float) (int) event.position.y, 1.0f));
    return brushCallback != nullptr ? brushCallback->mapViewPoint(imagePoint) : imagePoint;
}

SxRectF SxBrushTool::dabRect(const PathPoint& point) const
{
    return brushdabs::dabSquare(point, getTipWidth() / 2 + 1);
}

void SxBrushToolCallback::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab)
{
    // An owner without a mask gets no dab, but the stroke carries on.
    if (auto* mask = getBrushMask())
        dab(*mask);
}

void SxBrushTool::stampDab(const PathPoint& point, float pressure)
{
    if (brushCallback == nullptr)
        return;
    const PathPoint at(point.x, point.y, 1.0f);
    // The dab refers to locals of this call, so it has to run before stampIntoMask returns.
    brushCallback->stampIntoMask([&](SxImageAlphaByte& mask) {
        if (eraseMode)
            eraseBrushDab(mask, nullptr, at, *brush, brushdabs::eraseStrength(brushOpacity, pressure));
        else
            paintBrushDab(mask, nullptr, at, brushdabs::paintValue(brushOpacity, pressure), *brush, 1.0f);
    });
}

void SxBrushTool::renderRegion(const SxRectF& imageRect) const
{
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(imageRect, 0);
}

void SxBrushTool::strokeCommitted() const
{
    if (auto* mainComponent = getGenericAppComponent(); mainComponent != nullptr && strokesAreUndoSteps)
        mainComponent->saveUndoState();
}

float SxBrushTool::stampSpacing() const
{
    const float tipWidth = (float) getTipWidth();
    // Without an owner, a tip 40 wide leaves a dab every 8 pixels.
    return brushCallback != nullptr ? brushCallback->getStampSpacing(tipWidth) : tipWidth / 5.0f;
}

void SxBrushTool::viewMouseDown(const juce::MouseEvent& event)
{
    pointerDown = true;
    movedSinceDown = false;
    if (! brushdabs::pressPaints(*this, pinchActive, event))
        return;

    const float pressure = brushdabs::pressureOf(event);
    // Comes before the stamp and before dabRect, as both depend on the tip chosen here.
    rescaleTipForZoom(pressure);
    lastStampPoint = imagePointOf(event);
    stampDab(lastStampPoint, pressure);
    strokeDirtyRect = dabRect(lastStampPoint);
    renderRegion(strokeDirtyRect);
}

bool SxBrushTool::rescaleTipForZoom(float pressure)
{
    auto* canvas = getView();
    if (! scaleBrushWithZoom || canvas == nullptr)
        return false;
    // A size of 40 at zoom 2 becomes 20 image pixels, which again cover 40 on the view, so the
    // brush looks equally large at each zoom.
    const int onScreen = (int) (brushSize / canvas->getZoom());
    // Comparing floats exactly works because makeTip stores whole sizes.
    if ((float) onScreen == brush->size)
        return false;
    brush = brushdabs::makeTip(onScreen, brushSoftness, brushOpacity * pressure);
    return true;
}

float SxBrushTool::cursorHalfBox() const noexcept
{
    // The cursor picture is shown at half size, so a quarter of its width is half the shown
    // cursor: 84 wide gives 21, plus 1 for the rim.
    return cursorImage.isValid() ? (float) cursorImage.getWidth() * 0.25f + 1.0f : 1.0f;
}

void SxBrushTool::moveCursorTo(juce::Point<float> position)
{
    const float c = cursorHalfBox();
    // The box reaches c to the left and above but 2c to the right and below; viewMouseExit
    // repaints the same extent of 3c.
    const auto boxAt = [c](juce::Point<float> p) { return SxRectF(p.x - c, p.y - c, p.x + 2.0f * c, p.y + 2.0f * c); };
    SxRectF area;
    if (hasPointer())
        area = boxAt(lastPointer);
    lastPointer = position;
    area.expandToInclude(boxAt(lastPointer));
    // One repaint covers the old box and the new one, so the cursor leaves no trace behind. The
    // extra 1 makes up for cutting to whole pixels.
    getView()->repaint((int) area.left, (int) area.top, (int) (area.right - area.left + 1.0f),
                       (int) (area.bottom - area.top + 1.0f));
}

void SxBrushTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (! brushdabs::dragPaints(*this, pinchActive, event))
        return;

    moveCursorTo(event.position);
    const PathPoint from(lastStampPoint.x, lastStampPoint.y, 1.0f);
    const PathPoint to = imagePointOf(event);
    const float pressure = brushdabs::pressureOf(event);
    const SxRectF dirty = brushdabs::stampAlong(from, to, stampSpacing(), getTipWidth() / 2 + 1,
                                                [&](const PathPoint& dab) { stampDab(dab, pressure); });
    if (dirty.isEmpty())
        return;   // slow movements add up from the same start until they reach the spacing

    // The next segment starts at the pointer, not at the last dab.
    lastStampPoint = to;
    strokeDirtyRect.expandToInclude(dirty);
    // Set only once a dab has landed, so a tremble shorter than the spacing still ends as a click.
    movedSinceDown = true;
    renderRegion(dirty);
}

void SxBrushTool::viewMouseUp(const juce::MouseEvent& event)
{
    pointerDown = false;
    // The mask's tint shows only while the pointer is down: what it covered is drawn afresh.
    if (! hideMaskOverlay)
        repaintView();
    const size_t remaining = brushdabs::releasePointer(*this, event);
    if (remaining == 0 && ! pinchActive && getView() != nullptr)
    {
        if (! movedSinceDown)
        {
            // A click leaves a second dab on the same spot.
            lastStampPoint = imagePointOf(event);
            stampDab(lastStampPoint, brushdabs::pressureOf(event));
            const SxRectF rect = dabRect(lastStampPoint);
            strokeDirtyRect.expandToInclude(rect);
            renderRegion(rect);
        }
        // The owner hears of the end before strokeCommitted saves the undo state, so what it does
        // here is part of that state.
        if (brushCallback != nullptr)
            brushCallback->strokeEnded(this);
        strokeCommitted();
    }
    // Cleared only after the test above has read it; otherwise the last finger of a pinch would
    // end in a dab.
    if (remaining == 0)
        pinchActive = false;
}

void SxBrushTool::viewMouseMove(const juce::MouseEvent& event)
{
    if (getView() != nullptr)
        moveCursorTo(event.position);
}

void SxBrushTool::viewMouseEnter(const juce::MouseEvent& /*event*/)
{
    if (auto* canvas = getView())
        canvas->setMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::viewMouseExit(const juce::MouseEvent& /*event*/)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    if (hasPointer())
    {
        const float c = cursorHalfBox();
        canvas->repaint((int) (lastPointer.x - c), (int) (lastPointer.y - c), (int) (3.0f * c + 1.0f),
                        (int) (3.0f * c + 1.0f));
    }
    // Reset after its box has been computed. JUCE paints later, and by then there is no pointer
    // position to draw a cursor at.
    lastPointer = { noPointer, noPointer };
    canvas->setMouseCursor(juce::MouseCursor::NormalCursor);
}

juce::Image SxBrushTool::makeRingCursor(float zoom) const
{
    // Softness draws the ring in by up to 15 percent, since the rim of a soft tip is hardly
    // visible.
    const float k = juce::jlimit(0.0f, 0.15f, 0.15f * brushSoftness);
    const int diameter = (int) ((1.0f - k) * brushSize);
    // A diameter of 40 at zoom 1.5 gives a picture 120 wide, shown at 60. Beyond the limits the
    // ring no longer follows the brush size.
    const int side = juce::jlimit(minCursorSide, maxCursorSide, (int) ((float) diameter * 2.0f * zoom));
    juce::Image picture(juce::Image::ARGB, side, side, true);
    juce::Graphics g(picture);
    // The wider stroke reaches 2 pixels past its line, so an inset of 3 keeps it inside the
    // picture.
    const juce::Rectangle<float> ring(3.0f, 3.0f, (float) (side - 6), (float) (side - 6));
    g.setColour(juce::Colour((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) 100));
    g.drawEllipse(ring, 4.0f);
    // The white line is 2 wide over a dark one of 4, which leaves a dark rim of 1 on both sides
    // and keeps the ring visible on light and dark pictures.
    g.setColour(juce::Colours::white);
    g.drawEllipse(ring, 2.0f);
    return picture;
}

juce::Image SxBrushTool::makeTipCursor(float zoom) const
{
    // Twice the view size, to match how the cursor is drawn: a size of 30 at zoom 2 makes a tip of
    // 120, shown at 60.
    auto preview = brushdabs::makeTip((int) (2.0f * zoom * brushSize), brush->softness, brush->opacity);
    return brushdabs::tipCursorPicture(preview->getBrushImage(1.0f, 0.0f), 55);
}

void SxBrushTool::updateCursor()
{
    auto* canvas = getView();
    // A tool that is not selected must leave the view's mouse cursor alone.
    if (canvas == nullptr || ! isSelected())
        return;
    // The picture is made for the current zoom, so it has to be made again when the zoom changes.
    cursorImage = outlineCursor ? makeRingCursor(canvas->getZoom()) : makeTipCursor(canvas->getZoom());
    canvas->setMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::setSelected(bool shouldBeSelected)
{
    // The base class goes first, because updateCursor asks isSelected.
    SxTool::setSelected(shouldBeSelected);
    updateCursor();
    for (auto* slider : { sizeSlider, opacitySlider })
        if (slider != nullptr)
            slider->setSliderEnabled(shouldBeSelected);
}

void SxBrushTool::paintBrushCursor(juce::Graphics& g, const SxRectF& /*displayedRect*/)
{
    if (! cursorImage.isValid() || ! hasPointer())
        return;
    // The picture has twice the on-screen size, for a crisp ring.
    const float c = (float) cursorImage.getWidth() * 0.25f;
    g.drawImage(cursorImage, (int) (lastPointer.x - c), (int) (lastPointer.y - c), (int) (2.0f * c), (int) (2.0f * c), 0, 0,
                cursorImage.getWidth(), cursorImage.getHeight());
}

void SxBrushTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    auto* canvas = getView();
    auto* mask = brushCallback != nullptr ? brushCallback->getBrushMask() : nullptr;
    if (canvas != nullptr && mask != nullptr && ! mask->isEmpty() && ! hideMaskOverlay && pointerDown)
        paintMaskOverlay(g, *mask);
    // Drawn last, so the cursor lies on top of the mask's tint.
    paintBrushCursor(g, displayedRect);
}

void SxBrushTool::paintMaskOverlay(juce::Graphics& g, const SxImageAlphaByte& mask) const
{
    // Only the part under the area being repainted is built, since a drag repaints little more
    // than the cursor's box.
    const auto part = brushdabs::overlayPartUnderClip(*getView(), g, mask.width, mask.height);
    if (part.isEmpty())
        return;

    // The part of the mask is copied out so the composite runs over whole images, in bands.
    SxImageAlphaByte piece(part.right - part.left, part.bottom - part.top);
    // Rows of the piece count from 0 and those of the mask from part.top, hence the offset.
    for (int y = part.top; y < part.bottom; ++y)
        std::copy(mask.getLinePointer(y) + part.left, mask.getLinePointer(y) + part.right, piece.getLinePointer(y - part.top));
    SxImageRgbaBytes overlay(piece.width, piece.height);
    // The colour is composited over what the image holds, so it has to start out transparent.
    overlay.clear();
    compositeColorThroughMask(overlay, packed::make(255, 255, 0, 0), piece);
    // juce::Image keeps a counted reference to the pixel data, so the object made with new is
    // freed along with the image.
    g.drawImageTransformed(juce::Image(new ImageRGBAPixelData(overlay)), part.placement);
}
