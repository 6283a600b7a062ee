/*
 * Records mouse strokes on a canvas, erases brush dabs from an 8-bit mask as the pointer moves,
 * and wraps that canvas in a dialog with Apply, Cancel and Clear. Stroke points stay in component
 * coordinates and are scaled to mask pixels just before a dab is stamped. Pixels then go from the
 * mask to a display image, which is stretched over the component when painted. The dialog builds
 * its frame on request, reaches the canvas and buttons through handles that may be empty, and on
 * Apply passes the strokes to its owner callback.
 */
#include "SxDrawCanvasDialogComponent.h"

#include "app/GenericAppComponent.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxRoundedComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float defaultBrushSize = 15.0f;

    // Sizes are cut to whole numbers, so 15.9 gives a 15 brush. The image update comes last
    // because it has to see the new size, softness and opacity.
    void makeBrush(SxBrush& brush, float size)
    {
        brush.size = (float) (int) size;
        brush.softness = 1.0f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
    }

    SxRectF around(const PathPoint& point, float half)
    {
        return { point.x - half, point.y - half, point.x + half, point.y + half };
    }

    // The left of the named child of the parent, or the parent's width without one.
    int childEdge(juce::Component& parent, const juce::String& name, bool left)
    {
        // With left false the same search works vertically: the child's top, or the parent's
        // height if no child has that name.
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return left ? child->getX() : child->getY();
        return left ? parent.getWidth() : parent.getHeight();
    }
}

//==============================================================================
SxDrawOnCanvasComponent::SxDrawOnCanvasComponent(const juce::String& name) : SxComponent(name)
{
    makeBrush(brush, defaultBrushSize);
}

int SxDrawOnCanvasComponent::tipWidth() { return brush.getBrushImage(1.0f, 0.0f).width; }

// Dabs sit a seventh of the tip image's width apart, so they overlap heavily and read as a line; a
// 21 pixel tip gives a spacing of 3.
float SxDrawOnCanvasComponent::getSpacing() { return (float) tipWidth() / 7.0f; }

void SxDrawOnCanvasComponent::setBrushSize(float size) { makeBrush(brush, size); }

void SxDrawOnCanvasComponent::clear()
{
    // 255 is the unerased value. Without a mask only the stroke list is emptied, which the
    // dialog's Cancel relies on.
    if (mask != nullptr)
        std::fill_n(mask->data, (size_t) mask->width * (size_t) mask->height, (uint8_t) 255);
    strokes.clear();
    refreshDisplay();
}

// Replaces the list only; the mask's pixels stay as they are until redrawFromStrokes() renders the
// strokes into it.
void SxDrawOnCanvasComponent::setStrokes(const SxDrawnStrokes& newStrokes)
{
    strokes = newStrokes;
    refreshDisplay();
}

void SxDrawOnCanvasComponent::setMask(SxImageAlphaByte* newMask)
{
    mask = newMask;
    refreshDisplay();
}

// The mask must not be null here, so callers check first. Each axis has its own scale, matching
// the stretched drawing in paint(), and a component without size falls back to a scale of 1.
PathPoint SxDrawOnCanvasComponent::toMask(const PathPoint& point) const
{
    const float sx = getWidth() > 0 ? (float) mask->width / (float) getWidth() : 1.0f;
    const float sy = getHeight() > 0 ? (float) mask->height / (float) getHeight() : 1.0f;
    return { point.x * sx, point.y * sy, point.z };
}

void SxDrawOnCanvasComponent::updateDisplay(const SxRectF& rect)
{
    if (mask == nullptr || mask->isEmpty() || display.isNull() || rect.isEmpty())
        return;
    const PathPoint a = toMask({ rect.left, rect.top, 1.0f }), b = toMask({ rect.right, rect.bottom, 1.0f });
    // Rounding outwards keeps partly covered pixels. With a 300 pixel mask on a 600 pixel
    // component, edges 11 and 27 map to 5.5 and 13.5, giving columns 5 to 14. Both ends are
    // inclusive, hence the + 1 in the region size.
    const int left = std::max(0, (int) std::floor(a.x)), top = std::max(0, (int) std::floor(a.y));
    const int right = std::min(mask->width - 1, (int) std::ceil(b.x)), bottom = std::min(mask->height - 1, (int) std::ceil(b.y));
    if (left > right || top > bottom)
        return;
    {
        // Pixel coordinates are relative to the locked region, so left and top are subtracted
        // below. The inner scope releases the bitmap data before the repaint is requested.
        const juce::Image::BitmapData pixels(display, left, top, right - left + 1, bottom - top + 1,
                                             juce::Image::BitmapData::writeOnly);
        for (int y = top; y <= bottom; ++y)
        {
            const uint8_t* in = mask->getLinePointer(y);
            for (int x = left; x <= right; ++x)
            {
                const uint8_t v = in[x];
                pixels.setPixelColour(x - left, y - top, juce::Colour(v, v, v));
            }
        }
    }
    repaint();
}

void SxDrawOnCanvasComponent::refreshDisplay()
{
    if (mask == nullptr || mask->isEmpty())
        display = {};
    else
        mask->toJuceImage(display);
    repaint();
}

// Rebuilds the mask from the stroke list, starting from a full reset to 255. Points are scaled
// from the frameWidth by frameHeight space, not the component's current size, and every stroke
// uses the brush as it is set now.
void SxDrawOnCanvasComponent::redrawFromStrokes()
{
    if (mask == nullptr || mask->isEmpty())
        return;
    std::fill_n(mask->data, (size_t) mask->width * (size_t) mask->height, (uint8_t) 255);
    const float sx = (float) mask->width / frameWidth, sy = (float) mask->height / frameHeight;
    for (const Path& stroke : strokes)
    {
        Path mapped;
        for (const PathPoint& p : stroke)
            mapped.add({ p.x * sx, p.y * sy, p.z });
        // Smoothing runs after scaling, so it works on distances in mask pixels.
        smoothPath(mapped, 1.0f);
        for (const PathPoint& p : mapped)
            eraseBrushDab(*mask, nullptr, p, brush, 1.0f);
    }
    refreshDisplay();
}

void SxDrawOnCanvasComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(255, 0, 0));
    if (mask != nullptr && display.isValid())
        g.drawImage(display, getLocalBounds().toFloat());
}

//==============================================================================
void SxDrawOnCanvasComponent::eraseAt(const PathPoint& point)
{
    if (mask != nullptr && ! mask->isEmpty())
        eraseBrushDab(*mask, nullptr, toMask(point), brush, 1.0f);
    dirty.expandToInclude(around(point, (float) tipWidth() / 2.0f + 1.0f));
}

void SxDrawOnCanvasComponent::mouseDown(const juce::MouseEvent& event)
{
    if (! drawingEnabled)
        return;
    const PathPoint point(event.position.x, event.position.y, 1.0f);
    // Each press starts a new stroke and stamps one dab at once, so a click without a drag still
    // leaves a mark.
    strokes.emplace_back();
    strokes.back().add(point);
    dirty = SxRectF::empty();
    eraseAt(point);
    updateDisplay(dirty);
}

void SxDrawOnCanvasComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (! drawingEnabled || strokes.empty() || strokes.back().isEmpty())
        return;
    // Distance is measured from the last stored point, not the last pointer position, so short
    // moves add up until they reach one spacing.
    const PathPoint from = strokes.back().getLast();
    const float dx = event.position.x - from.x, dy = event.position.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy), spacing = getSpacing();
    // This also rules out a zero spacing or distance, so the divisions below are valid and count
    // is at least 1.
    if (! (spacing > 0.0f) || distance < spacing)
        return; // the pointer has not gone a full spacing yet
    dirty = SxRectF::empty();
    const int count = (int) (distance / spacing);
    for (int k = 1; k <= count; ++k)
    {
        // For a distance of 10 and a spacing of 3, count is 3 and the dabs land at 3, 6 and 9; the
        // last unit carries over to the next drag.
        const float t = (float) k * spacing / distance;
        const PathPoint point(from.x + dx * t, from.y + dy * t, 1.0f);
        strokes.back().add(point);
        eraseAt(point);
    }
    updateDisplay(dirty);
}

void SxDrawOnCanvasComponent::mouseUp(const juce::MouseEvent&)
{
    if (! drawingEnabled)
        return;
    repaint();
    if (callback != nullptr)
        callback->strokesChanged(this, strokes);
}

//==============================================================================
SxDrawCanvasDialogComponent::SxDrawCanvasDialogComponent() : SxComponent("SxDrawCanvasDialogComponent") {}

// The canvas also keeps this dialog as its callback, so the frame must not outlive it.
SxDrawCanvasDialogComponent::~SxDrawCanvasDialogComponent()
{
    // A frame still open goes with the dialog that listens to its buttons.
    if (auto* open = frame.getComponent())
    {
        if (auto* parent = open->getParentComponent())
            parent->removeChildComponent(open);
        open->modalPressedOutside();
    }
}

SxThreeImageButton* SxDrawCanvasDialogComponent::addButton(SxComponent& parent, const char* name, const char* text,
                                                           juce::Rectangle<int> bounds)
{
    auto* button = new SxThreeImageButton(name, text);
    button->setTooltip("Updates the text on-document.");
    button->addListener(this);
    button->setBounds(bounds);
    parent.addAndMakeVisible(button);
    return button;
}

void SxDrawCanvasDialogComponent::buildDialog(const SxDrawnStrokes& strokes, SxImageAlphaByte* mask,
                                              const juce::String& title, juce::Component* parent)
{
    if (parent == nullptr)
        parent = getGenericAppComponent();
    if (parent == nullptr)
        return;

    auto* box = new SxInputCloseComponent("sxDrawCanvasDialogComponent");
    frame = box;
    // Centres the dialog in the area left of and above the two named controls: a control at x =
    // 1200 puts the middle at 600.
    const int left = childEdge(*parent, "effectControlComponent", true) / 2 - dialogWidth / 2;
    const int top = childEdge(*parent, "presetControlComponent", false) / 2 - dialogHeight / 2;
    box->setBounds(left, top, dialogWidth, dialogHeight);
    parent->addAndMakeVisible(box);

    auto* rounded = new SxRoundedComponent("sxDrawCanvasDialogComponentBoxRounded", 4.5f, true, false, true, false);
    rounded->setBounds(box->getLocalBounds());
    box->addAndMakeVisible(rounded);

    auto* label = new SxLabel("editorLabel", title);
    label->setFont(juce::Font(16.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setBounds(dialogWidth / 2 - 50, 30, 100, 25);
    box->addAndMakeVisible(label);

    auto* drawing = new SxDrawOnCanvasComponent("signatureDrawnComponent");
    drawing->callback = this;
    drawing->setBounds(50, 70, dialogWidth - 100, 250);
    box->addAndMakeVisible(drawing);
    drawing->setStrokes(strokes);
    drawing->setMask(mask);
    surface = drawing;

    applyButton = addButton(*box, "SxDrawCanvasDialogComponentApplyButton", "Apply", { 550, 330, 72, 26 });
    cancelButton = addButton(*box, "SxDrawCanvasDialogComponentCancelButton", "Cancel", { 458, 330, 72, 26 });
    clearButton = addButton(*box, "SxDrawCanvasDialogComponentClearButton", "Clear", { 258, 330, 72, 26 });
}

// Affects later dabs only; without an open canvas the call does nothing.
void SxDrawCanvasDialogComponent::setBrushSize(float size)
{
    if (auto* drawing = getSurface())
        drawing->setBrushSize(size);
}

void SxDrawCanvasDialogComponent::closeFrame()
{
    if (auto* open = frame.getComponent())
        open->modalPressedOutside();
}

void SxDrawCanvasDialogComponent::controlChanged(juce::Component* control)
{
    auto* drawing = getSurface();
    if (control == nullptr || drawing == nullptr)
        return;
    if (control == clearButton.getComponent())
        drawing->clear();
    else if (control == cancelButton.getComponent())
    {
        // Detaching the mask before clear() keeps the caller's pixels from being filled with 255.
        // The owner callback is not told.
        drawing->setMask(nullptr);
        drawing->clear();
        closeFrame();
    }
    else if (control == applyButton.getComponent())
    {
        drawing->setMask(nullptr);
        // The strokes are copied before the callback runs and the frame closes, so the list does
        // not depend on the canvas staying alive.
        const SxDrawnStrokes strokes = drawing->getStrokes();
        if (ownerCallback != nullptr)
            ownerCallback->strokesChanged(this, strokes);
        closeFrame();
    }
}
