/*
 * Keeps the mask that brushes an effect away, and blends the unbrushed picture back through it.
 * Dabs and clearing change the mask through paint, undo shares it by reference count, and renders
 * read it in composite, all under one mutex. BrushAwayFullSize stands between a layer and that
 * mask: between begin and end it answers from a scaled copy of its own, otherwise from the
 * family's mask.
 */
#include "BrushAwayState.h"

#include <algorithm>

#include "app/LayerCallback.h"

// Leaves the flags of the last chosen tool alone, so the next strip still selects that tool.
void BrushAwayState::resetBrush() noexcept
{
    brushSize = initialBrushSize;
    brushOpacity = initialBrushOpacity;
}

void BrushAwayMask::newSource(const Layer& layer, int width, int height)
{
    if (layer.isPreviewCopy() || width <= 0 || height <= 0)
        return;
    // Built and zeroed before the lock is taken, so a render waits only for the exchange of the
    // pointers.
    SxHeldImage<SxImageAlphaByte> fresh(new SxImageAlphaByte(width, height));
    fresh->fillRect(SxRectF::ofImage(width, height), 0);
    const std::lock_guard<std::mutex> held(lock);
    mask = std::move(fresh);
}

void BrushAwayMask::drop(const Layer& layer)
{
    if (layer.isPreviewCopy())
        return;
    // Declared outside the locked block: the swap leaves the mask null, and the old image is
    // released after the lock has opened.
    SxHeldImage<SxImageAlphaByte> gone;
    {
        const std::lock_guard<std::mutex> held(lock);
        mask.swap(gone);
    }
}

void BrushAwayMask::clear(const Layer& layer)
{
    // Going through paint means that a mask shared with an undo snapshot is cloned first, and the
    // snapshot keeps its brushing.
    paint(layer, [](SxImageAlphaByte& m) { m.fillRect(SxRectF::ofImage(m.width, m.height), 0); });
}

void BrushAwayMask::restoreAll(const Layer& layer)
{
    clear(layer);
    // Fetched after clear, which may have put a clone in the old mask's place. No lock is held
    // from here on: the mutex is not recursive, and a render may composite through this mask.
    const SxImageAlphaByte* cleared = maskForTools(layer);
    if (cleared != nullptr && layer.getLayerCallback() != nullptr)
        layer.getLayerCallback()->renderRegion(SxRectF(0.0f, 0.0f, (float) cleared->width, (float) cleared->height), 0);
}

bool BrushAwayMask::handleStripControl(BrushToolStrip& strip, const Layer& layer, juce::Component* control)
{
    switch (strip.handle(control))
    {
        case BrushToolStrip::Control::size:
        case BrushToolStrip::Control::opacity:
            return true; // only the tools change
        case BrushToolStrip::Control::restore:
            restoreAll(layer);
            return true;
        case BrushToolStrip::Control::other:
            break;
    }
    return false;
}

void BrushAwayMask::saveForUndo(const Layer& layer, SxPropertySet& set) const
{
    if (layer.isPreviewCopy() || ! SxPropertySet::MemorySnapshot::active())
        return;
    const std::lock_guard<std::mutex> held(lock);
    // The set gets the mask itself, not a copy; this relies on paint cloning a mask with more than
    // one reference before a dab.
    set.addAlphaImage(mask.get(), undoMaskName);
}

void BrushAwayMask::loadFromUndo(const Layer& layer, const SxPropertySet& set)
{
    SxImageAlphaByte* kept = set.getAlphaImage(undoMaskName);
    if (layer.isPreviewCopy() || kept == nullptr)
        return;
    // The holder below takes over one reference, so the set's image needs an extra one first.
    kept->retain();
    // Declared before the lock, so it is destroyed after it: the replaced mask, swapped in here,
    // is released with the lock open.
    SxHeldImage<SxImageAlphaByte> restored(kept);
    const std::lock_guard<std::mutex> held(lock);
    mask.swap(restored);
}

bool BrushAwayMask::hasMask(const Layer& reader) const
{
    if (reader.isPreviewCopy())
        return false;
    const std::lock_guard<std::mutex> held(lock);
    return mask != nullptr;
}

bool BrushAwayMask::hasBrushing(const Layer& reader) const
{
    if (reader.isPreviewCopy())
        return false;
    const std::lock_guard<std::mutex> held(lock);
    if (mask == nullptr)
        return false;
    // Stops at the first brushed pixel; a mask erased back to all 0 is scanned whole and counts as
    // unbrushed.
    const uint8_t* bytes = mask->data;
    return std::any_of(bytes, bytes + (size_t) mask->width * (size_t) mask->height, [](uint8_t b) { return b != 0; });
}

bool BrushAwayMask::composite(const Layer& reader, SxImageRgbaBytes& result, const SxImageRgbaBytes& unbrushed,
                               const SxRectF& rect) const
{
    if (reader.isPreviewCopy())
        return false;
    const std::lock_guard<std::mutex> held(lock);
    // False leaves result untouched. The lock stays held through the blend, so a dab made through
    // paint waits for it.
    if (mask == nullptr || mask->width != result.width || mask->height != result.height)
        return false;
    compositeImageOverThroughMask(result, unbrushed, *mask, &rect);
    return true;
}

SxHeldImage<SxImageAlphaByte> BrushAwayMask::scaledCopy(const Layer& reader, int width, int height) const
{
    if (reader.isPreviewCopy())
        return nullptr;
    const std::lock_guard<std::mutex> held(lock);
    if (mask == nullptr)
        return nullptr;
    // Resizing works on the clone, and a mask that already has the size is only cloned.
    SxHeldImage<SxImageAlphaByte> copy(mask->clone());
    if (copy->width != width || copy->height != height)
        copy->resize(width, height, 1);
    return copy;
}

SxImageAlphaByte* BrushAwayMask::maskForTools(const Layer& writer) const
{
    if (writer.isPreviewCopy())
        return nullptr;
    // The lock covers just the reading of the pointer, which carries no reference. Fetch it anew
    // for each use, since newSource, drop, loadFromUndo or a cloning paint puts another image in
    // its place.
    const std::lock_guard<std::mutex> held(lock);
    return mask.get();
}

// A save of a picture nobody brushed composites nothing: it takes no mask, so the styles keep
// no unbrushed copies of the whole picture for it.
void BrushAwayFullSize::begin(const BrushAwayMask& family, const Layer& reader, const SxImageRgbaBytes* fullImage)
{
    // Set even when no copy is taken: hasMask then answers false for this render instead of asking
    // the family. begin does not empty an earlier copy, so each begin needs its end.
    active = true;
    if (fullImage != nullptr && family.hasBrushing(reader))
        mask = family.scaledCopy(reader, fullImage->width, fullImage->height);
}

void BrushAwayFullSize::end() noexcept
{
    active = false;
    mask.reset();
}

bool BrushAwayFullSize::hasMask(const BrushAwayMask& family, const Layer& reader) const
{
    return active ? mask != nullptr : family.hasMask(reader);
}

void BrushAwayFullSize::composite(const BrushAwayMask& family, const Layer& reader, SxImageRgbaBytes& result,
                                  const SxImageRgbaBytes& unbrushed, const SxRectF& rect) const
{
    // The scaled copy is this layer's own and is blended without the family's lock.
    if (! active)
        family.composite(reader, result, unbrushed, rect); // nothing when the mask's size differs
    else if (mask != nullptr && mask->width == result.width && mask->height == result.height)
        compositeImageOverThroughMask(result, unbrushed, *mask, &rect);
}
