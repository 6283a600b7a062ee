/*
 * Records a layer's brush strokes as lists of points, from which a mask can be drawn again at
 * will. strokeMoved gathers the running stroke and renders around each new point, strokeFinished
 * stores the completed line, and drawStrokes replays a copy into the caller's mask. strokeLock
 * guards the strokes, the pending points, the fill flag and the mask cache, and is released before
 * listeners are called or renders are requested. A full-size render is bracketed by
 * beginFullSizeRender and endFullSizeRender, which both work on the finished strokes.
 */
#include "BrushPointListAddon.h"
#include "PointListReplay.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <utility>

BrushPointListAddon::BrushPointListAddon(Layer& owner, int maskStartsFilled)
    : AddonCallback(owner), initialMaskFilled(maskStartsFilled)
{
}

BrushPointListAddon::~BrushPointListAddon() = default;

void BrushPointListAddon::takeBrushSettings(SxStroke& stroke, const SxBrushLineTool* tool)
{
    stroke.colour = 0;
    stroke.opacity = sharedBrushOpacity;
    stroke.diameter = sharedBrushSize;
    stroke.softness = 1.0f;
    // Paint or erase is decided by the tool's name, which ToolPair::build assigns, so renaming the
    // off tool there would make it paint. A null tool paints.
    stroke.style = tool != nullptr && tool->getName() == "brushOffTool" ? SxStroke::erase : SxStroke::paint;
}

//==============================================================================
void BrushPointListAddon::strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from, SxBrush* brush,
                                      bool eraseMode)
{
    {
        // Each point goes to two places: currentStroke keeps the whole line, pendingPoints just
        // what takePendingPoints has not yet collected. The lock ends before renderAround, since a
        // render on this thread that came back for the strokes would deadlock.
        const std::lock_guard<std::mutex> guard(strokeLock);
        strokeInProgress = true;
        takeBrushSettings(currentStroke, tool);
        currentStroke.points.add(to);
        pendingPoints.push_back(to);
    }
    renderAround(to);
    if (strokeListener != nullptr)
        strokeListener->strokeMoved(tool, to, from, brush, eraseMode);
}

void BrushPointListAddon::renderAround(const PathPoint& point) const
{
    const auto* result = getLayer().getResultImage();
    auto* mainComponent = getGenericAppComponent();
    if (result == nullptr || mainComponent == nullptr)
        return;
    // Half the brush plus one pixel of margin: size 120 at (300, 200) gives 61, so the area runs
    // from 239 to 361 across and 139 to 261 down.
    const float h = sharedBrushSize * 0.5f + 1.0f;
    SxRectF rect { point.x - h, point.y - h, point.x + h, point.y + h };
    rect.clipTo(SxRectF::ofImage(result->width, result->height));
    mainComponent->renderRegion(rect, 0);
}

void BrushPointListAddon::strokeFinished(SxBrushLineTool* tool, std::vector<PathPoint>& points)
{
    {
        // Clearing the running stroke and storing the finished one happen under one lock, so a
        // replay cannot see the line twice or miss it.
        const std::lock_guard<std::mutex> guard(strokeLock);
        strokeInProgress = false;
        currentStroke.points.clearQuick();
        pendingPoints.clear();
        Path copy;
        copy.addArray(points.data(), (int) points.size());
        SxStroke stroke(std::move(copy), 0, sharedBrushOpacity);
        takeBrushSettings(stroke, tool);
        finishedStrokes.push_back(std::move(stroke));
    }
    if (strokeListener != nullptr)
        strokeListener->strokeFinished(tool, points);
    if (renderOnStrokeFinished != 0)
        getLayer().requestRender(nullptr);
}

std::vector<PathPoint> BrushPointListAddon::takePendingPoints()
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // Leaves the list empty, so each point is handed out once.
    return std::exchange(pendingPoints, {});
}

void BrushPointListAddon::invertMask()
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // Flipping the base and each stroke together inverts the picture: an empty base with one
    // painted stroke becomes a filled base with that stroke erased. A stroke still in progress
    // keeps its style.
    initialMaskFilled = initialMaskFilled != 0 ? 0 : 1;
    for (auto& stroke : finishedStrokes)
        stroke.style = stroke.style == SxStroke::erase ? SxStroke::paint : SxStroke::erase;
}

// Strokes go on top of what the mask already holds. The initial fill is not applied here, so a
// caller that wants it has to fill the mask first, going by isInitialMaskFilled().
void BrushPointListAddon::drawStrokes(SxImageAlphaByte* mask, int mode)
{
    if (mask == nullptr)
        return;
    std::vector<SxStroke> replay;
    {
        // The copy is drawn after the lock is let go, so painting never waits for a replay.
        const std::lock_guard<std::mutex> guard(strokeLock);
        replay = pointlist::strokesToReplay(mode, finishedStrokes, currentStroke, strokeInProgress, pendingPoints);
    }
    ::drawStrokes(*mask, replay);
}

//==============================================================================
bool BrushPointListAddon::isInitialMaskFilled() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return initialMaskFilled != 0;
}

bool BrushPointListAddon::isStrokeInProgress() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return strokeInProgress;
}

std::vector<SxStroke> BrushPointListAddon::getFinishedStrokes() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return finishedStrokes;
}

void BrushPointListAddon::setMaskCache(std::unique_ptr<SxImageAlphaByte> mask)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    maskCache = std::move(mask);
}

SxImageAlphaByte* BrushPointListAddon::getMaskCache() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // The add-on keeps ownership and the lock covers just the reading of the pointer. It stays
    // valid until setMaskCache or the start or end of a full-size render replaces or frees the
    // mask.
    return maskCache.get();
}

void BrushPointListAddon::resetStrokes(bool filled)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    initialMaskFilled = filled ? 1 : 0;
    // A stroke in progress is not cleared and still joins the list when it finishes.
    finishedStrokes.clear();
}

//==============================================================================
void BrushPointListAddon::applySharedSize()
{
    tools.applySize(sharedBrushSize);
}

bool BrushPointListAddon::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return false;
    if (auto* slider = tools.sliderOf(control))
    {
        sharedBrushSize = (float) slider->getSlider().getValue();
        applySharedSize();
        return false;
    }
    // Nothing is rendered here: the host renders after its controls change.
    const auto name = control->getName();
    // The names end in the suffixes 1 and 2 that ToolPair::build gives its two panels; the same
    // button does the same thing in either.
    if (name == "fillButton1" || name == "fillButton2")
        resetStrokes(true);
    else if (name == "clearButton1" || name == "clearButton2")
        resetStrokes(false);
    else if (name == "invertButton1" || name == "invertButton2")
        invertMask();
    return false;
}

void BrushPointListAddon::addTools(Layer* target)
{
    // Returns before deactivate(), so tools that already exist stay in place.
    if (toolsSuppressed || target == nullptr)
        return;
    // A rebuilt tool panel replaces the tools of the last one rather than adding to them.
    deactivate();
    tools.build(*target, { "icon_Mtab_brush-on", "icon_Mtab_eraser", "Increase the size of the brush strokes",
                           "Changes the diameter of the brush." },
                sharedToolSoftness, sharedBrushSize, [this](SxBrushLineTool& tool) { tool.lineCallback = this; });
}

bool BrushPointListAddon::keyPressed(int keyCode)
{
    // strokeMoved applies the shared size to the whole running stroke, so a step now would also
    // resize the part already drawn.
    if (isStrokeInProgress())
        return false;
    const auto size = tools.steppedBy(keyCode, sharedBrushSize);
    if (! size)
        return false;
    sharedBrushSize = *size;
    applySharedSize();
    return true;
}

void BrushPointListAddon::setSourceImage(SxImageRgbaBytes* /*image*/, bool /*flag*/)
{
    // The strokes stay: they are in the work image's pixels, whatever picture shows.
    setMaskCache(nullptr);
    if (auto* tool = tools.selected())
        tool->updateCursor();
}

void BrushPointListAddon::deactivate()
{
    tools.drop(getLayer());
}

void BrushPointListAddon::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // Reset directly, because setMaskCache would take strokeLock a second time and deadlock.
    maskCache.reset();
    fullSize.begin(finishedStrokes, workImage, fullImage);
}

void BrushPointListAddon::endFullSizeRender(SxImageRgbaBytes* /*workImage*/, SxImageRgbaBytes* /*fullImage*/)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    maskCache.reset();
    // Works on the list as it stands now, including strokes finished since beginFullSizeRender.
    // The cache is dropped here too, so a mask cached during the full-size render is not used
    // after it.
    fullSize.end(finishedStrokes);
}
