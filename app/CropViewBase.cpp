/*
 * Keeps a crop rectangle inside a fitted picture area and turns mouse input into changes of it.
 * layoutArea computes the area; setLayout stores it with the picture and resets the crop, and
 * paint and mouseDrag do nothing while the area is empty. mouseDown picks the drag mode, which
 * mouseDrag follows into dragCorner or moveRectangle, each paired with a repaint limited to the
 * region its change can touch. Rectangles are inclusive, so edges at 20 and 119 span 100 pixels.
 * The shape of a dragged size is decided by the subclass through constrainToAspect.
 */
#include "CropViewBase.h"

#include "foundation/SxGeometry.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxUiImages.h"

#include <cmath>

namespace
{
    struct CropHandles
    {
        juce::Image topLeft, topRight, bottomLeft, bottomRight;
    };

    // Decoded the first time a crop view paints and kept for the program's life.
    const CropHandles& cropHandles()
    {
        static const CropHandles handles { getUiJuceImage("crop-circle-l.r"), getUiJuceImage("crop-circle-l.l"),
                                           getUiJuceImage("crop-circle-u.r"), getUiJuceImage("crop-circle-u.l") };
        return handles;
    }

    float distance(float ax, float ay, float bx, float by)
    {
        return distanceBetween(PathPoint(ax, ay), PathPoint(bx, by));
    }

    // Rounds outwards so that partly covered pixels are included. The extra 1 turns the inclusive
    // far edge into JUCE's exclusive one: x from 10.4 to 20.2 gives 10 to 22, which covers pixels
    // 10 to 21.
    juce::Rectangle<int> spanOf(float x0, float y0, float x1, float y1)
    {
        return juce::Rectangle<int>::leftTopRightBottom((int) std::floor(x0), (int) std::floor(y0),
                                                        (int) std::ceil(x1) + 1, (int) std::ceil(y1) + 1);
    }

    juce::Rectangle<int> toInt(const SxRectF& r)
    {
        return spanOf(r.left, r.top, r.right, r.bottom);
    }

    // Both tests are meaningful for the corner modes only: dragMove and dragNothing give false,
    // which would read as the right or bottom edge.
    bool movesLeftEdge(int mode) { return mode == CropViewBase::dragTopLeft || mode == CropViewBase::dragBottomLeft; }
    bool movesTopEdge(int mode) { return mode == CropViewBase::dragTopLeft || mode == CropViewBase::dragTopRight; }
}

CropViewBase::CropViewBase(const juce::String& name) : SxComponent(name)
{
}

SxRectF CropViewBase::layoutArea(int iw, int ih, int cw, int ch)
{
    // Guards the divisions below; the caller gets a default-constructed rectangle.
    if (iw <= 0 || ih <= 0 || cw <= 0 || ch <= 0)
        return {};
    const float s = juce::jmin((float) cw / (float) iw, (float) ch / (float) ih);
    const float aspect = (float) iw / (float) ih;
    // The longer side gets a margin of 10 and the shorter one a proportional share: a 400 × 200
    // picture has aspect 2, so mx is 10 and my is 5.
    const float mx = aspect < 1.0f ? 10.0f * aspect : 10.0f;
    const float my = aspect < 1.0f ? 10.0f : 10.0f / aspect;

    SxRectF fitted = SxRectF::ofImage(iw, ih);
    fitted.fitInside({ 0.0f, 0.0f, (float) (int) ((float) iw * s) - 1.0f, (float) (int) ((float) ih * s) - 1.0f });
    const int w = (int) (spanX(fitted) - 2.0f * mx);
    const int h = (int) (spanY(fitted) - 2.0f * my);

    // The top is inset by the horizontal margin too, as the picture was always placed.
    SxRectF area;
    // The margins come off twice, once in w and h and once here. With a 400 × 200 fit in a
    // 400-wide view, w is 380, left is 10 + 10 = 20 and right is 20 + 380 − 1 − 20 = 379, so the
    // picture is 360 wide.
    area.left = (float) ((cw - w) / 2) + mx;
    area.right = area.left + (float) w - 1.0f - 2.0f * mx;
    area.top = (float) ((ch - h) / 2) + mx;
    area.bottom = area.top + (float) h - 1.0f - 2.0f * my;
    // Small fits turn the edges round: a 30-pixel fit with margins of 10 leaves w at 10, and right
    // lands 11 below left.
    if (area.left <= area.right && area.top <= area.bottom)
        return area;

    // Too small for the margins: 0.85 of the fit, centred.
    const SxRectF smaller { fitted.left * 0.85f, fitted.top * 0.85f, fitted.right * 0.85f, fitted.bottom * 0.85f };
    const int ws = (int) spanX(smaller), hs = (int) spanY(smaller);
    area.left = (float) ((cw - ws) / 2);
    area.right = area.left + (float) ws - 1.0f;
    area.top = (float) ((ch - hs) / 2);
    area.bottom = area.top + (float) hs - 1.0f;
    return area;
}

// Discards any earlier crop. A subclass that restores a saved crop has to do so after this call,
// because cropFromNormalised reads imageArea. Nothing is repainted here.
void CropViewBase::setLayout(const SxRectF& area, const juce::Image& picture)
{
    imageArea = area;
    cropRect = area;
    displayImage = picture;
}

// Divides by the span less one, the distance between inclusive edges, so that an untouched crop
// gives exactly 0 and 1. With an area from 20 to 119 the divisor is 99, and a crop from 53 to 86
// gives 1/3 and 2/3.
SxRectF CropViewBase::normalisedFromCrop() const noexcept
{
    const float w1 = spanX(imageArea) - 1.0f, h1 = spanY(imageArea) - 1.0f;
    // An area one pixel wide or high has no distance to divide by, so it counts as the whole
    // picture.
    if (w1 <= 0.0f || h1 <= 0.0f)
        return { 0.0f, 0.0f, 1.0f, 1.0f };
    return { (cropRect.left - imageArea.left) / w1, (cropRect.top - imageArea.top) / h1,
             1.0f - (imageArea.right - cropRect.right) / w1, 1.0f - (imageArea.bottom - cropRect.bottom) / h1 };
}

// Uses the same span less one as normalisedFromCrop: in an area from 20 to 119, 1/3 comes back as
// 20 + 33 = 53. The fractions are not clamped, so values outside 0 to 1 give a rectangle outside
// the area.
SxRectF CropViewBase::cropFromNormalised(const SxRectF& n) const noexcept
{
    const float w1 = spanX(imageArea) - 1.0f, h1 = spanY(imageArea) - 1.0f;
    return { imageArea.left + n.left * w1, imageArea.top + n.top * h1, imageArea.left + n.right * w1,
             imageArea.top + n.bottom * h1 };
}

//==============================================================================
void CropViewBase::mouseDown(const juce::MouseEvent& event)
{
    const float x = (float) event.x, y = (float) event.y;
    dragReference = PathPoint(x, y, 1.0f);

    const float l = cropRect.left, t = cropRect.top;
    const float r = l + spanX(cropRect) - 1.0f, b = t + spanY(cropRect) - 1.0f;
    // Corners are tested before the inside, so a press near a corner resizes even where it lies
    // within the rectangle, and it also counts slightly outside. In a narrow crop the reaches
    // overlap and the first match wins: halfway between top corners 20 apart, the left one is
    // taken.
    if (distance(x, y, l, t) <= handleReach)
        dragMode = dragTopLeft;
    else if (distance(x, y, r, t) <= handleReach)
        dragMode = dragTopRight;
    else if (distance(x, y, l, b) <= handleReach)
        dragMode = dragBottomLeft;
    else if (distance(x, y, r, b) <= handleReach)
        dragMode = dragBottomRight;
    else if (! cropRect.isEmpty() && x >= cropRect.left && x <= cropRect.right && y >= cropRect.top
             && y <= cropRect.bottom)
        dragMode = dragMove;
    else
        dragMode = dragNothing;
    repaint();
}

void CropViewBase::mouseDrag(const juce::MouseEvent& event)
{
    if (dragMode == dragNothing || imageArea.isEmpty())
        return;

    // The pointer is held to the area, so a drag that leaves the picture continues along its
    // border.
    const float px = juce::jlimit(imageArea.left, imageArea.left + spanX(imageArea) - 1.0f, (float) event.x);
    const float py = juce::jlimit(imageArea.top, imageArea.top + spanY(imageArea) - 1.0f, (float) event.y);
    // The repaints need the old rectangle as well, to clear the frame and handles from where they
    // were.
    const auto before = cropRect;
    if (dragMode == dragMove)
    {
        moveRectangle(px, py);
        repaintMove(before);
    }
    else
    {
        dragCorner(px, py);
        repaintCornerStrips(before);
    }
    // The reference follows the clamped pointer, not the rectangle. Once the rectangle has stopped
    // at a border, it therefore moves again as soon as the pointer turns back. Corner drags do not
    // read it.
    dragReference = PathPoint(px, py, 1.0f);
}

// The corner opposite the dragged one stays fixed. The pointer gives a wanted size,
// constrainToAspect reshapes it, and the result is laid out again from the fixed corner.
void CropViewBase::dragCorner(float px, float py)
{
    const bool left = movesLeftEdge(dragMode), top = movesTopEdge(dragMode);
    const float areaRight = imageArea.left + spanX(imageArea) - 1.0f;
    const float areaBottom = imageArea.top + spanY(imageArea) - 1.0f;

    // First keeps the dragged edge minimumSide away from the fixed one, which also stops the
    // rectangle from turning inside out. The area limit comes second and so has the last word.
    float nx = left ? juce::jmin(px, cropRect.right - minimumSide) : juce::jmax(px, cropRect.left + minimumSide);
    float ny = top ? juce::jmin(py, cropRect.bottom - minimumSide) : juce::jmax(py, cropRect.top + minimumSide);
    nx = juce::jlimit(imageArea.left, areaRight, nx);
    ny = juce::jlimit(imageArea.top, areaBottom, ny);

    PathPoint size(left ? cropRect.right - nx : nx - cropRect.left, top ? cropRect.bottom - ny : ny - cropRect.top);
    size = constrainToAspect(size);

    // A ratio may ask for more than lies between the fixed corner and the area's edge; the
    // rectangle shrinks, keeping its shape, rather than leave the picture.
    const float roomX = left ? cropRect.right - imageArea.left : areaRight - cropRect.left;
    const float roomY = top ? cropRect.bottom - imageArea.top : areaBottom - cropRect.top;
    if (size.x > 0.0f && size.y > 0.0f && roomX > 0.0f && roomY > 0.0f)
    {
        // One factor for both sides keeps the ratio. A size of 100 × 80 with room for 100 × 50
        // gives min(1, 1, 0.625), so it becomes 62.5 × 50. The 1 prevents any enlargement.
        const float shrink = juce::jmin(1.0f, roomX / size.x, roomY / size.y);
        size.x *= shrink;
        size.y *= shrink;
    }

    if (left)
        cropRect.left = cropRect.right - size.x;
    else
        cropRect.right = cropRect.left + size.x;
    if (top)
        cropRect.top = cropRect.bottom - size.y;
    else
        cropRect.bottom = cropRect.top + size.y;
}

void CropViewBase::moveRectangle(float px, float py)
{
    const float areaRight = imageArea.left + spanX(imageArea) - 1.0f;
    const float areaBottom = imageArea.top + spanY(imageArea) - 1.0f;

    // The sign is reversed: a positive dx moves the rectangle left, since it is subtracted below.
    // With the area starting at 20, the crop at 30 and a pointer step of 20 to the left, dx is cut
    // from 20 to 10 and the crop stops at 20.
    float dx = dragReference.x - px;
    if (imageArea.left > cropRect.left - dx)
        dx = juce::jmin(cropRect.left - imageArea.left, dx);
    if (cropRect.right - dx > areaRight)
        dx = juce::jmax(cropRect.right - areaRight, dx);
    float dy = dragReference.y - py;
    if (imageArea.top > cropRect.top - dy)
        dy = juce::jmin(cropRect.top - imageArea.top, dy);
    if (cropRect.bottom - dy > areaBottom)
        dy = juce::jmax(cropRect.bottom - areaBottom, dy);

    // Opposite edges take the same step, so a move never changes the size.
    cropRect.left -= dx;
    cropRect.right -= dx;
    cropRect.top -= dy;
    cropRect.bottom -= dy;
}

// Two strips, one along each edge that meets at the dragged corner.
void CropViewBase::repaintCornerStrips(const SxRectF& before)
{
    const bool left = movesLeftEdge(dragMode), top = movesTopEdge(dragMode);
    const float oldX = left ? before.left : before.right, newX = left ? cropRect.left : cropRect.right;
    const float oldY = top ? before.top : before.bottom, newY = top ? cropRect.top : cropRect.bottom;
    const float fixedX = left ? cropRect.right : cropRect.left, fixedY = top ? cropRect.bottom : cropRect.top;
    const auto m = (float) repaintMargin;

    // The strip along the moving horizontal edge runs the full width to the fixed side, because
    // that whole edge shifts. Dragging the right edge from 300 to 280 with the left at 100 covers
    // x from 55 to 345.
    repaint(spanOf(juce::jmin(oldX, newX, fixedX) - m, juce::jmin(oldY, newY) - m,
                   juce::jmax(oldX, newX, fixedX) + m, juce::jmax(oldY, newY) + m));
    repaint(spanOf(juce::jmin(oldX, newX) - m, juce::jmin(oldY, newY, fixedY) - m, juce::jmax(oldX, newX) + m,
                   juce::jmax(oldY, newY, fixedY) + m));
}

// The ring around the old and the new rectangle; their shared middle stays as it was.
void CropViewBase::repaintMove(const SxRectF& before)
{
    const auto now = toInt(cropRect);
    auto changed = now;
    juce::Rectangle<int> shared;
    if (before.left != SxRectF::emptyLow)
    {
        const auto old = toInt(before);
        changed = changed.getUnion(old);
        // The picture itself stands still, so pixels inside both rectangles look the same. The
        // margin is taken off because frame and handles reach inwards: a move from 100–300 to
        // 110–310 leaves 155 to 255 untouched. A shared part under about 90 pixels wide or high
        // shrinks to nothing, and then the whole region is repainted.
        shared = old.getIntersection(now).reduced(repaintMargin);
    }
    juce::RectangleList<int> strips(changed.expanded(repaintMargin));
    if (! shared.isEmpty())
        strips.subtract(shared);
    for (const auto& strip : strips)
        repaint(strip);
}

//==============================================================================
void CropViewBase::paint(juce::Graphics& g)
{
    if (imageArea.isEmpty() || ! displayImage.isValid())
        return;

    const juce::Rectangle<float> area(imageArea.left, imageArea.top, spanX(imageArea), spanY(imageArea));
    const auto kept = juce::Rectangle<float>(cropRect.left, cropRect.top, spanX(cropRect), spanY(cropRect));
    {
        // Outside the rectangle: the picture under a dark veil.
        juce::Graphics::ScopedSaveState outside(g);
        // Both passes clip to the same whole-pixel container, one excluding it and one keeping it,
        // so they meet without a gap. Both draw the picture into the same area, so it lines up
        // across the border.
        g.excludeClipRegion(kept.getSmallestIntegerContainer());
        g.setOpacity(1.0f);
        g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
        g.drawImage(displayImage, area);
        g.setOpacity(0.6f);
        g.setColour(juce::Colour(15, 15, 15).withAlpha((juce::uint8) 160));
        g.fillRect(area);
    }
    {
        juce::Graphics::ScopedSaveState inside(g);
        g.reduceClipRegion(kept.getSmallestIntegerContainer());
        g.setOpacity(1.0f);
        g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
        g.drawImage(displayImage, area);
    }

    // Outside the two saved states the clip is back to normal, so frame and handles can straddle
    // the crop's border.
    const float l = cropRect.left, t = cropRect.top, w = spanX(cropRect), h = spanY(cropRect);
    g.setColour(juce::Colours::white);
    g.drawLine(l, t, l + w, t, 3.0f);
    g.drawLine(l + w, t, l + w, t + h, 3.0f);
    g.drawLine(l + w, t + h, l, t + h, 3.0f);
    g.drawLine(l, t + h, l, t, 3.0f);

    const auto& handles = cropHandles();
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    const auto drawHandle = [&g](const juce::Image& image, float x, float y) {
        // A handle image that failed to load is skipped; the frame and the dragging work without
        // it.
        if (image.isValid())
            g.drawImage(image, juce::Rectangle<float>(x - 10.0f, y - 10.0f, 20.0f, 20.0f));
    };
    drawHandle(handles.topLeft, l, t);
    drawHandle(handles.topRight, l + w, t);
    drawHandle(handles.bottomLeft, l, t + h);
    drawHandle(handles.bottomRight, l + w, t + h);
}

//==============================================================================
void addCropPanelFrame(juce::Component& panel)
{
    // JUCE stacks children in the order they are added, so the background goes first.
    // addAndMakeVisible takes no ownership, and no pointer is kept here: afterwards these
    // components are reached only through the panel's child list.
    auto* background = new ColorComponent();
    background->colour = juce::Colour(32, 32, 32);
    background->setOpaque(true);
    panel.addAndMakeVisible(background);
    setBoundsExpression(*background, "0, 0, left + parent.width, top+parent.height");

    auto* titleBar = new SxColorComponent();
    titleBar->setColour(packed::make(255, 72, 72, 72));
    panel.addAndMakeVisible(titleBar);
    setBoundsExpression(*titleBar, "0, 0, left + parent.width, top + 26");

    auto* title = new juce::Label("presetEffectTitleLabel", "Crop");
    title->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    title->setFont(juce::Font(14.0f, juce::Font::plain));
    title->setJustificationType(juce::Justification::centred);
    panel.addAndMakeVisible(title);
    setBoundsExpression(*title, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

int cropPanelSide(const juce::Component& window)
{
    // Each quotient is truncated: a 1000 × 700 window gives 666 and 466, so the side is 466.
    return juce::jmin((int) ((float) window.getWidth() / 1.5f), (int) ((float) window.getHeight() / 1.5f));
}
