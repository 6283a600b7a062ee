/*
 * Holds the working picture of a canvas, with optional temporary, overlay and mask-tint layers,
 * and the zoom and pan that place it. Each layer keeps its pixels beside a juce::Image copy for
 * display; the setters swap or refresh the pair under the message-manager lock and then ask for a
 * repaint. One zoom and one offset pair tie the two spaces together: canvas = image * zoom +
 * offset. While keepsFit is set, a resize or a picture of another size refits the view; zooming by
 * hand or panning ends that. Animated moves run on a one-shot timer that restarts itself until the
 * duration has passed.
 */
#include "GenericAppDocument.h"

#include "GenericAppComponent.h"
#include "SxTool.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxTransform.h"
#include "widgets/SxEaseComponentAnimator.h"
#include "widgets/SxUiImages.h"

#include <cmath>

namespace
{
    // Must stay in ascending order: zoomOutStep searches from the back and zoomInStep from the
    // front, and each takes the first match.
    const float zoomSteps[] = { 0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };
    // Zooming in stops at this step; only zooming out knows the last one.
    constexpr float largestZoomInStep = 8.0f;

    // The message-manager lock for the calling thread; on the message thread it is had at once.
    // A juce::Thread that is asked to stop gives up waiting for it.
    struct CanvasLock
    {
        juce::MessageManagerLock lock { juce::Thread::getCurrentThread() };
        bool held() const { return lock.lockWasGained(); }
    };

    // An invalid view counts as having no size, so the first showing of a picture creates its
    // display copy.
    bool hasSize(const juce::Image& view, const SxImageRgbaBytes& image)
    {
        return view.isValid() && view.getWidth() == image.width && view.getHeight() == image.height;
    }

    // Refreshes the display copy in place where it already has the image's size (only the
    // rectangle, or the whole image without one); otherwise makes it anew.
    void showInView(const SxImageRgbaBytes& image, juce::Image& view, const SxRectF* rect)
    {
        if (! hasSize(view, image))
        {
            createJuceImage(image, view);
            return;
        }
        SxRectF area = rect != nullptr ? *rect : SxRectF::ofImage(image.width, image.height);
        image.copyToJuceImage(view, area, true);
    }

    constexpr PackedColor tintColour = packed::make(GenericAppDocument::maskTintAlpha, 255, 0, 0);
}

// Only the main document registers itself in mainDocument and may show the placeholder; any other
// one stops after the basic component set-up.
GenericAppDocument::GenericAppDocument(bool isMain)
    : isMainDocument(isMain)
{
    setName("GenericAppDocument");
    setComponentID("GenericAppDocument");
    setWantsKeyboardFocus(true);
    if (! isMainDocument)
        return;

    mainDocument = this;
    const auto* mainComponent = getGenericAppComponent();
    if (mainComponent == nullptr || mainComponent->isHost(0))
        addPlaceholder();
}

GenericAppDocument::~GenericAppDocument()
{
    stopTimer(zoomAnimationTimer);
    // Cleared only if it still points here, so destroying another document leaves the main one
    // registered.
    if (mainDocument == this)
        mainDocument = nullptr;
    // Other children (the busy display) belong to the main component.
    placeholder.reset();
}

void GenericAppDocument::addPlaceholder()
{
    placeholder = std::make_unique<juce::ImageComponent>();
    placeholder->setImage(getUiJuceImage("drag-image-here"), juce::RectanglePlacement::stretchToFit);
    placeholder->setInterceptsMouseClicks(false, false);
    // The size is set, and the parent given, before the relative rectangle is applied: its
    // expressions read both. The 273 here has to match the 273 in the expressions, which set the
    // right and bottom edges from the left and top.
    placeholder->setSize(273, 273);
    addAndMakeVisible(*placeholder);
    juce::RelativeRectangle("(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), left + 273, top + 273")
        .applyToComponent(*placeholder);
}

//==============================================================================
void GenericAppDocument::retainInto(HeldImage& holder, SxImageRgbaBytes* image)
{
    // The holder takes over one reference, so it is added before reset lets go of the previous
    // image. A null image simply empties the holder.
    if (image != nullptr)
        image->retain();
    holder.reset(image);
}

void GenericAppDocument::setImage(SxImageRgbaBytes* image)
{
    setTemporaryImage(nullptr);

    const CanvasLock lock;
    if (! lock.held())
        return;

    placeholder.reset();
    // Compared before workingImage is replaced below, while the old size is still known. A first
    // picture counts as resized, which is how a fit requested before it arrived gets done.
    const bool resizedPicture = image != nullptr
                                && (workingImage == nullptr || image->width != workingImage->width
                                    || image->height != workingImage->height);
    // The same pointer means the pixels were edited in place: the reference is already held and
    // only the display copy needs refreshing.
    if (image != workingImage.get())
        retainInto(workingImage, image);

    if (image == nullptr)
        workingView = juce::Image();
    else
        showInView(*image, workingView, nullptr);
    if (resizedPicture && keepsFit)
        fitToWindow(false);
    repaint();
}

void GenericAppDocument::setTemporaryImage(SxImageRgbaBytes* image)
{
    const CanvasLock lock;
    if (! lock.held())
        return;

    if (image == nullptr)
    {
        // Clearing a layer that is already empty returns without a repaint; setImage and
        // updateImageRegion call this on every update.
        if (temporaryImage == nullptr)
            return;
        temporaryImage.reset();
        temporaryView = juce::Image();
        repaint();
        return;
    }

    if (image != temporaryImage.get())
        retainInto(temporaryImage, image);
    showInView(*image, temporaryView, nullptr);
    repaint();
}

void GenericAppDocument::setOverlayImage(SxImageRgbaBytes* image, const SxRectF* dirtyRect)
{
    const CanvasLock lock;
    if (! lock.held())
        return;

    if (image == nullptr)
    {
        if (overlayImage == nullptr)
            return;
        overlayImage.reset();
        overlayView = juce::Image();
        repaint();
        return;
    }

    if (image != overlayImage.get())
    {
        // A different image gets a whole new display copy and dirtyRect is ignored, because the
        // old view holds another image's pixels. The rectangle only counts when the same image
        // comes back with changes.
        retainInto(overlayImage, image);
        createJuceImage(*image, overlayView);
    }
    else
    {
        showInView(*image, overlayView, dirtyRect);
    }
    repaint();
}

// The mask is not retained. These methods keep its pointer only to recognise the same mask next
// time, and read its pixels through the argument. A new mask, a missing tint or a view of the
// wrong size leads to a full rebuild; otherwise just the dirty rectangle is tinted again.
void GenericAppDocument::setMaskOverlay(const SxImageAlphaByte* mask, const SxRectF* dirtyRect)
{
    const CanvasLock lock;
    if (! lock.held())
        return;

    if (mask == nullptr)
    {
        maskImage = nullptr;
        maskTint.reset();
        maskView = juce::Image();
    }
    else if (mask != maskImage || maskTint == nullptr || ! hasSize(maskView, *maskTint))
    {
        maskImage = mask;
        rebuildMaskTint(*mask);
    }
    else
    {
        refreshMaskTint(*mask, dirtyRect);
    }
    repaint();
}

void GenericAppDocument::rebuildMaskTint(const SxImageAlphaByte& mask)
{
    // The tint buffer is reused while the size matches, so it must be cleared before compositing
    // or the previous mask would show through.
    if (maskTint == nullptr || maskTint->width != mask.width || maskTint->height != mask.height)
        maskTint.reset(new SxImageRgbaBytes(mask.width, mask.height));
    maskTint->clear();
    compositeColorThroughMask(*maskTint, tintColour, mask);
    createJuceImage(*maskTint, maskView);
}

void GenericAppDocument::refreshMaskTint(const SxImageAlphaByte& mask, const SxRectF* dirtyRect)
{
    // fillRect clips the rectangle to the tint in place, so the tint and the view see the same area.
    SxRectF area = dirtyRect != nullptr ? *dirtyRect : SxRectF::ofImage(maskTint->width, maskTint->height);
    // Wiped first because compositing adds to what is there: without it the tint would build up
    // with each stroke, and parts erased from the mask would stay tinted.
    maskTint->fillRect(area, 0);
    compositeColorThroughMask(*maskTint, tintColour, mask, &area);
    maskTint->copyToJuceImage(maskView, area, true);
}

void GenericAppDocument::updateImageRegion(const SxRectF& rect)
{
    // The lock first, so the image is not read while the message thread replaces it; the
    // thread that holds it may take it again inside setTemporaryImage.
    const CanvasLock lock;
    if (! lock.held() || workingImage == nullptr)
        return;
    setTemporaryImage(nullptr);

    SxRectF area = rect;
    showInView(*workingImage, workingView, &area);
    area.clipTo(getImageBounds());

    // The repaint area is rounded outwards and takes in one more image pixel at the right and
    // bottom. At zoom 2 and offset 10, an area from 3.4 to 7.2 repaints from 2 * 3 + 10 = 16 to 2
    // * 9 + 10 = 28.
    const int left = (int) (zoom * std::floor(area.left) + offsetX);
    const int top = (int) (zoom * std::floor(area.top) + offsetY);
    const int right = (int) std::ceil(zoom * std::ceil(area.right + 1.0f) + offsetX);
    const int bottom = (int) std::ceil(zoom * std::ceil(area.bottom + 1.0f) + offsetY);
    repaint(left, top, right - left, bottom - top);

    // A stroke shows while it is being drawn, not when the message loop next gets round to it.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}

//==============================================================================
SxRectF GenericAppDocument::getImageBounds() const
{
    if (workingImage == nullptr)
        return { 0.0f, 0.0f, 0.0f, 0.0f };
    return SxRectF::ofImage(workingImage->width, workingImage->height);
}

// Needs a working image; getDisplayedImageRect checks for one before calling. The box it fits into
// has inclusive edges: a picture 100 wide at zoom 1.5 ends at 149, before x is added.
SxRectF GenericAppDocument::displayedRectAt(float x, float y) const
{
    SxRectF rect = getImageBounds();
    rect.fitInside({ 0.0f, 0.0f, (float) (int) (zoom * (float) workingImage->width) - 1.0f,
                     (float) (int) (zoom * (float) workingImage->height) - 1.0f });
    return { rect.left + x, rect.top + y, rect.right + x, rect.bottom + y };
}

SxRectF GenericAppDocument::getDisplayedImageRect() const
{
    if (workingImage == nullptr)
        return { 0.0f, 0.0f, 0.0f, 0.0f };
    return displayedRectAt(offsetX, offsetY);
}

float GenericAppDocument::getScaleFactor() const
{
    // Asked only while an image is shown; 1 without one keeps callers' sizes unscaled.
    if (workingImage == nullptr)
        return 1.0f;
    // Relative to a longer side of 1024 pixels: a 2048 x 1000 picture gives 2.
    return (float) std::max(workingImage->width, workingImage->height) / 1024.0f;
}

PathPoint GenericAppDocument::getImageSize() const
{
    if (workingImage == nullptr)
        return { 0.0f, 0.0f, 1.0f };
    return { (float) workingImage->width, (float) workingImage->height, 1.0f };
}

juce::Rectangle<int> GenericAppDocument::getWorkingImageBounds() const
{
    if (workingImage == nullptr)
        return {};
    return { 0, 0, workingImage->width, workingImage->height };
}

PathPoint GenericAppDocument::imageToComponent(const PathPoint& p) const noexcept
{
    PathPoint out = p;
    out.x = p.x * zoom + offsetX;
    out.y = p.y * zoom + offsetY;
    return out;
}

// Exact inverse of imageToComponent, so the two must change together. At zoom 2 and offset 10,
// image x 5 maps to 20, and 20 / 2 - 10 / 2 gives 5 again.
PathPoint GenericAppDocument::componentToImage(const PathPoint& p) const noexcept
{
    PathPoint out = p;
    out.x = p.x / zoom - offsetX / zoom;
    out.y = p.y / zoom - offsetY / zoom;
    return out;
}

juce::Point<float> GenericAppDocument::componentToImage(juce::Point<float> canvasPoint) const
{
    const auto p = componentToImage(PathPoint(canvasPoint.x, canvasPoint.y));
    return { p.x, p.y };
}

SxRectF GenericAppDocument::imageRectToComponent(const SxRectF& r) const noexcept
{
    return { r.left * zoom + offsetX, r.top * zoom + offsetY, r.right * zoom + offsetX, r.bottom * zoom + offsetY };
}

SxRectF GenericAppDocument::componentRectToImage(const SxRectF& r) const noexcept
{
    return { r.left / zoom - offsetX / zoom, r.top / zoom - offsetY / zoom, r.right / zoom - offsetX / zoom,
             r.bottom / zoom - offsetY / zoom };
}

PackedColor GenericAppDocument::getColourAtComponentPoint(const PathPoint& p) const
{
    if (workingImage == nullptr)
        return 0;
    const auto at = componentToImage(p);
    // Outside the image, including the negative side that truncation would fold onto row 0.
    if (at.x < 0.0f || at.y < 0.0f)
        return 0;
    return workingImage->getPixel((int) at.x, (int) at.y);
}

PackedColor GenericAppDocument::getColourAtComponentPoint(juce::Point<int> canvasPoint) const
{
    return getColourAtComponentPoint(PathPoint((float) canvasPoint.x, (float) canvasPoint.y));
}

// The steps apply in the order written: scale to the placed size, turn about the image's own
// centre by moving that centre to the origin and back, then move into place. The centre ends at
// center * zoom + offset, so center 100 at zoom 2 and offset 10 lands on 210.
juce::AffineTransform GenericAppDocument::getPlacementTransform(SxTransform t, const SxImageRgbaBytes& image) const
{
    const float width = t.scale.x, height = t.scale.y;
    const float sx = width / (float) image.width * zoom;
    const float sy = height / (float) image.height * zoom;
    return juce::AffineTransform::scale(sx, sy)
        .translated(-width * zoom / 2.0f, -height * zoom / 2.0f)
        .rotated((float) -t.orientation)
        .translated(width * zoom / 2.0f, height * zoom / 2.0f)
        .translated(offsetX, offsetY)
        .translated((t.center.x - width / 2.0f) * zoom, (t.center.y - height / 2.0f) * zoom);
}

//==============================================================================
float GenericAppDocument::zoomOutStep(float currentZoom) noexcept
{
    // Takes the largest step strictly below the current zoom, so a fitted 0.6 goes to 0.5 and an
    // exact 0.5 goes to 0.25.
    for (auto step = std::rbegin(zoomSteps); step != std::rend(zoomSteps); ++step)
        if (*step < currentZoom)
            return *step;
    return zoomSteps[0];
}

float GenericAppDocument::zoomInStep(float currentZoom) noexcept
{
    // Strictly above, so 0.3 gives 0.5 and 1 gives 2. At 8 no step qualifies and the limit below
    // returns 8; a zoom of 12 stays 12.
    for (float step : zoomSteps)
        if (step > currentZoom && step <= largestZoomInStep)
            return step;
    // From the largest step on (fit or zoom-about can go beyond it) zooming in keeps the zoom,
    // never passing the largest zoom-out step.
    return juce::jlimit(largestZoomInStep, zoomSteps[std::size(zoomSteps) - 1], currentZoom);
}

// Keeps the image point under the canvas centre where it is. On a canvas 800 wide with offset 100,
// going from 1 to 2 gives (100 - 400) * 2 + 400 = -200; image x 300 was at 400 and still is. It
// changes the offsets in place, so it runs once per zoom change and needs the zoom from before it.
void GenericAppDocument::keepCentreAcrossZoom(float from, float to)
{
    const float halfWidth = (float) getWidth() * 0.5f, halfHeight = (float) getHeight() * 0.5f;
    offsetX = (offsetX - halfWidth) / from * to + halfWidth;
    offsetY = (offsetY - halfHeight) / from * to + halfHeight;
}

void GenericAppDocument::toolZoomChanged()
{
    repaint();
    if (activeTool != nullptr)
        activeTool->updateCursor();
}

void GenericAppDocument::zoomOut()
{
    // A zoom chosen by hand ends the automatic fit, so later resizes keep it.
    keepsFit = false;
    const float previous = zoom;
    zoom = zoomOutStep(zoom);
    keepCentreAcrossZoom(previous, zoom);
    toolZoomChanged();
}

void GenericAppDocument::zoomIn()
{
    keepsFit = false;
    const float previous = zoom;
    zoom = zoomInStep(zoom);
    keepCentreAcrossZoom(previous, zoom);
    toolZoomChanged();
}

void GenericAppDocument::zoomTo(float scale, bool animate)
{
    if (workingImage == nullptr)
        return;

    keepsFit = false;
    // The requested scale is not used as it is: zoomInStep moves it to the next step above, so 0.3
    // becomes 0.5.
    const float target = zoomInStep(scale);
    if (animate)
    {
        startZoomAnimation(target, ((float) getWidth() - (float) workingImage->width * target) * 0.5f,
                           ((float) getHeight() - (float) workingImage->height * target) * 0.5f);
        return;
    }

    const float previous = zoom;
    zoom = target;
    keepCentreAcrossZoom(previous, zoom);
    PathPoint none;
    // Scaling about the centre can push a picture near the edge off the canvas: offset 700 on a
    // width of 800 becomes 1600 at four times the zoom. The call is made for its limits, not to
    // pan.
    clampPan(none);
    toolZoomChanged();
}

PathPoint GenericAppDocument::getOffsetsForZoom(float newZoom) const
{
    const float halfWidth = (float) getWidth() * 0.5f, halfHeight = (float) getHeight() * 0.5f;
    return { (offsetX - halfWidth) / zoom * newZoom + halfWidth, (offsetY - halfHeight) / zoom * newZoom + halfHeight,
             1.0f };
}

void GenericAppDocument::zoomAbout(float newZoom, const PathPoint& canvasPoint, bool animate)
{
    if (! animate)
    {
        zoomTo(newZoom, false);
        return;
    }
    if (workingImage == nullptr)
        return;

    keepsFit = false;
    const auto offsets = getOffsetsForZoom(newZoom);
    // Half the zoom ratio makes a doubling hold the given point still. On a canvas 800 wide, going
    // from 1 to 2 about x 600, keeping the centre alone would move that point to 800; the shift of
    // 1 * (400 - 600) brings it back to 600.
    const float k = newZoom / zoom * 0.5f;
    startZoomAnimation(newZoom, offsets.x + k * ((float) (getWidth() / 2) - canvasPoint.x),
                       offsets.y + k * ((float) (getHeight() / 2) - canvasPoint.y));
}

void GenericAppDocument::fitToWindow(bool animate)
{
    // Asked before the picture arrives, the fit waits for it.
    keepsFit = true;
    if (workingImage == nullptr)
        return;

    const float width = (float) getWidth(), height = (float) getHeight();
    // The smaller ratio wins, so both sides fit with a margin. A 2000 x 1000 picture on a 1000 x
    // 600 canvas gets min(0.475, 0.57) = 0.475, with offsets 25 and 62.5.
    const float fit = std::min(width * 0.95f / (float) workingImage->width, height * 0.95f / (float) workingImage->height);
    const float x = (width - (float) workingImage->width * fit) * 0.5f;
    const float y = (height - (float) workingImage->height * fit) * 0.5f;
    if (animate)
    {
        startZoomAnimation(fit, x, y);
        return;
    }
    stopTimer(zoomAnimationTimer);   // a fit for an older size must not finish over this one
    zoom = fit;
    offsetX = x;
    offsetY = y;
    toolZoomChanged();
}

void GenericAppDocument::actualSize()
{
    if (workingImage == nullptr)
        return;
    keepsFit = false;
    zoom = 1.0f;
    offsetX = ((float) getWidth() - (float) workingImage->width) * 0.5f;
    offsetY = ((float) getHeight() - (float) workingImage->height) * 0.5f;
    toolZoomChanged();
}

// Applies the pan but keeps at least panMargin of the picture on the canvas on each axis. Where a
// limit is hit, the offset stops there and that part of delta is set to zero, which the caller
// sees through the reference. Callers make sure there is a working image.
void GenericAppDocument::clampPan(PathPoint& delta)
{
    const auto clampAxis = [](float& offset, float& d, float extent, float canvas) {
        if (offset + d >= canvas - panMargin)
        {
            d = 0.0f;
            offset = canvas - panMargin;
        }
        if (extent + offset + d <= panMargin)
        {
            d = 0.0f;
            offset = panMargin - extent;
        }
        offset += d;
    };
    clampAxis(offsetX, delta.x, (float) workingImage->width * zoom, (float) getWidth());
    clampAxis(offsetY, delta.y, (float) workingImage->height * zoom, (float) getHeight());
}

void GenericAppDocument::panBy(PathPoint& delta)
{
    if (workingImage == nullptr)
        return;
    keepsFit = false;
    clampPan(delta);
    repaint();
}

//==============================================================================
void GenericAppDocument::startZoomAnimation(float targetZoom, float targetX, float targetY)
{
    // Starts from what is shown now, so a new request during an animation carries on without a
    // jump. Changes are stored rather than targets because the easing takes a start and a change.
    animStartZoom = zoom;
    animStartX = offsetX;
    animStartY = offsetY;
    animDeltaZoom = targetZoom - zoom;
    animDeltaX = targetX - offsetX;
    animDeltaY = targetY - offsetY;
    // Zero means not started: the first tick sets the clock, so a delay before it does not eat
    // into the animation.
    animStartTime = 0;
    animElapsed = 0;
    animDuration = zoomAnimationDurationMs;
    startTimer(zoomAnimationTimer, zoomAnimationPeriodMs);
}

void GenericAppDocument::stepZoomAnimation()
{
    if (workingImage == nullptr)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (animStartTime == 0)
        animStartTime = now;
    // The unsigned difference stays right when the millisecond counter wraps, and the cap keeps
    // the easing from running past its end.
    animElapsed = (int) std::min<juce::uint32>(now - animStartTime, (juce::uint32) animDuration);

    const auto ease = [this](float start, float change) {
        return (float) computeEasing(sxeasing::sineOut, animElapsed, start, change, animDuration);
    };
    zoom = ease(animStartZoom, animDeltaZoom);
    // Offsets are cut to whole pixels during the animation, the last step included.
    offsetX = (float) (int) ease(animStartX, animDeltaX);
    offsetY = (float) (int) ease(animStartY, animDeltaY);
    toolZoomChanged();

    if (animElapsed < animDuration)
        startTimer(zoomAnimationTimer, zoomAnimationPeriodMs);
}

void GenericAppDocument::timerCallback(int timerId)
{
    // Stopped before the step, because stepZoomAnimation starts the timer again while time
    // remains; stopping afterwards would end the animation after one tick.
    stopTimer(timerId);
    if (timerId == zoomAnimationTimer)
        stepZoomAnimation();
}

void GenericAppDocument::resized()
{
    const juce::Point<int> size(getWidth(), getHeight());
    // A size of 0 x 0 is not fitted, as it would give a zoom of zero, which the conversions divide
    // by.
    if (keepsFit && workingImage != nullptr && ! size.isOrigin())
    {
        previousSize = size;
        fitToWindow(false);
        return;
    }
    // A zero previous size means there is nothing to compare with yet, so the offsets stay.
    // Otherwise they move by half the change: from 800 to 1000 wide shifts the picture by 100.
    if (previousSize != juce::Point<int>())
    {
        // The picture stays centred while the window is resized.
        offsetX += (float) (size.x - previousSize.x) * 0.5f;
        offsetY += (float) (size.y - previousSize.y) * 0.5f;
    }
    previousSize = size;
}

void GenericAppDocument::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // Buttons are recognised by name only, so renaming one where it is created disconnects it here
    // without an error.
    if (button->getName() == "zoomOutButton")
        zoomOut();
    else if (button->getName() == "zoomInButton")
        zoomIn();
}
