/*
 * Shows the colour under the pointer in a disc beside it and hands the released point to an owner.
 * A pointer move only stores the view position and requests a repaint; painting then turns that
 * position into an image point, asks the callback for the colour and draws the disc. The click
 * tool shares the callback type and the way a release is reported, but passes presses to the tool
 * base so that a two-pointer gesture can be told from a click.
 */
#include "SxEyeDropperTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxUiImages.h"

#include <algorithm>

namespace
{
    // The image point of a pointer event's view position (whole pixels).
    PathPoint imagePointOfPointer(const GenericAppDocument& view, const juce::MouseEvent& event)
    {
        const auto p = event.getPosition();
        return view.componentToImage(PathPoint((float) p.x, (float) p.y, 1.0f));
    }
}

PackedColor SxEyeDropperToolCallback::getColorAt(SxTool* /*tool*/, PathPoint& imagePoint)
{
    auto* mainComponent = getGenericAppComponent();
    const SxImageRgbaBytes* work = mainComponent != nullptr ? mainComponent->getWorkImage() : nullptr;
    // Without a photo there is nothing to read.
    if (work == nullptr)
        return packed::make(0, 0, 0, 0);
    // The caller's point itself changes. In a picture 800 wide, x = 900 becomes 800, one past the
    // last column 799, while x = -3 becomes 0 and reads the first column.
    imagePoint.x = juce::jlimit(0.0f, (float) work->width, imagePoint.x);
    imagePoint.y = juce::jlimit(0.0f, (float) work->height, imagePoint.y);
    // The far edges lie just outside the picture and read as transparent black.
    return work->getPixel((int) imagePoint.x, (int) imagePoint.y);
}

//==============================================================================
SxEyeDropperTool::SxEyeDropperTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                   const juce::Image& down, SxEyeDropperToolCallback* owner)
    : SxTool(name, normal, over, down), dropperCallback(owner)
{
}

SxEyeDropperTool::~SxEyeDropperTool() = default;

const juce::Image& SxEyeDropperTool::cursorPicture()
{
    // Fetched on the first call and kept; a picture that is invalid then stays so, which is why
    // setSelected tests it.
    static const juce::Image picture = getUiJuceImage("eyedropper_cursor");
    return picture;
}

juce::Point<int> SxEyeDropperTool::cursorHotSpot()
{
    // The dropper's tip, at the left edge halfway down.
    return { 1, (int) ((float) cursorPicture().getHeight() * 0.5f - 1.0f) };
}

void SxEyeDropperTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    auto* canvas = getView();
    if (! shouldBeSelected || canvas == nullptr || ! cursorPicture().isValid())
        return;
    // The picture is drawn at twice its on-screen size.
    const auto hotSpot = cursorHotSpot();
    canvas->setMouseCursor(juce::MouseCursor(cursorPicture(), hotSpot.x, hotSpot.y, 0.5f));
}

void SxEyeDropperTool::viewMouseMove(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const auto position = event.getEventRelativeTo(canvas).getPosition();
    const auto boxAround = [](juce::Point<int> p) {
        return SxRectF((float) (p.x - repaintHalfSide), (float) (p.y - repaintHalfSide), (float) (p.x + repaintHalfSide),
                       (float) (p.y + repaintHalfSide));
    };
    // The old box is included so that the disc drawn at the last position is erased. The disc
    // reaches at most 40 pixels from the pointer, which the half side covers.
    SxRectF area = boxAround(lastMousePosition);
    area.expandToInclude(boxAround(position));
    canvas->repaint((int) area.left, (int) area.top, (int) (area.right - area.left + 1.0f), (int) (area.bottom - area.top + 1.0f));
    lastMousePosition = position;
}

// Needs a view. In a view 500 wide, a pointer at (490, 10) gives min(500, 464) = 464 and max(-20,
// 4) = 4, so the disc moves left and down to stay visible.
juce::Point<int> SxEyeDropperTool::discCorner(juce::Point<int> pointer) const
{
    return { std::min(pointer.x + discOffsetX, getView()->getWidth() - rightEdgeInset),
             std::max(pointer.y + discOffsetY, topEdgeInset) };
}

void SxEyeDropperTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    auto* canvas = getView();
    // The owner paints before the view is checked, so its override can be handed a null view.
    if (dropperCallback != nullptr)
        dropperCallback->paintToolOverlay(this, g, canvas, displayedRect);
    if (canvas == nullptr)
        return;

    PathPoint imagePoint = canvas->componentToImage(
        PathPoint((float) lastMousePosition.x, (float) lastMousePosition.y, 1.0f));
    // The bounds are inclusive: the picture is right + 1 wide.
    const SxRectF bounds = canvas->getImageBounds();
    // With right = 799 an x of 799.9 passes and 800 does not, so the transparent far edge is not
    // sampled from here.
    if (! (imagePoint.x > 0.0f && imagePoint.y > 0.0f && imagePoint.x < bounds.right + 1.0f
           && imagePoint.y < bounds.bottom + 1.0f))
        return;

    const PackedColor colour = dropperCallback != nullptr ? dropperCallback->getColorAt(this, imagePoint)
                                                          : packed::make(0, 0, 0, 0);
    const auto corner = discCorner(lastMousePosition);
    const juce::Rectangle<float> disc((float) corner.x, (float) corner.y, (float) discSide, (float) discSide);
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    g.setColour(juce::Colour(packed::red(colour), packed::green(colour), packed::blue(colour), packed::alpha(colour)));
    g.fillEllipse(disc);
    g.setColour(juce::Colours::white);
    g.drawEllipse(disc, 2.0f);
}

// The point comes from the event, not from lastMousePosition, which only viewMouseMove updates and
// which is therefore stale after a drag.
void SxEyeDropperTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas != nullptr && dropperCallback != nullptr)
        dropperCallback->pointPicked(this, imagePointOfPointer(*canvas, event), event.mods.isShiftDown());
}

//==============================================================================
SxClickTool::SxClickTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxEyeDropperToolCallback* owner)
    : SxTool(name, normal, over, down), clickCallback(owner)
{
}

SxClickTool::~SxClickTool() = default;

void SxClickTool::viewMouseDown(const juce::MouseEvent& event)
{
    // Cleared before the base sees the press, so that an earlier gesture does not swallow this
    // click.
    gestureSeen = false;
    SxTool::viewMouseDown(event);
}

void SxClickTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    if (hasPinchCentre() && ! canvas->getActiveMouseEvents().empty())
    {
        // The first finger of a pinch lifted: the press was a gesture, not a click.
        SxTool::viewMouseUp(event);
        // Stays set until the next press, so the release of the remaining finger reports no point.
        gestureSeen = true;
        return;
    }
    if (! gestureSeen && clickCallback != nullptr)
        clickCallback->pointPicked(this, imagePointOfPointer(*canvas, event), event.mods.isShiftDown());
}
