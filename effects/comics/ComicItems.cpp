// The comic styles' placed stickers and speech bubbles: one list for the whole family, edited on
// the message thread, drawn over the undecorated comic image so that moving an item never runs
// the comic chain again.
#include "Comic.h"

#include <algorithm>
#include <cmath>
#include "app/LayerCallback.h"
#include "colour/SxBlendModes.h"
#include "effects/items/SxBubbleItem.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxWidgetRoutines.h"

// Static, so all comic layers share one list, and it owns its items. The order is the stacking
// order: the last entry is drawn last and lies on top.
std::vector<SxFunItem*> Comic::placedItems;
// Guards the list and the item state that renders copy. Hold it briefly, and not across a region
// render.
juce::CriticalSection Comic::itemsLock;

namespace
{
    // (p + 128 + ((p + 128) >> 8)) >> 8: a · b / 255, rounded, in integers.
    inline int mul(int a, int b) noexcept
    {
        // For 200 and 100, p is 20128; adding 78 gives 20206, and the shift yields 78, matching
        // 78.43 rounded. Multiplying by 255 returns the other value unchanged, so full alpha or
        // white loses nothing.
        const int p = a * b + 128;
        return (p + (p >> 8)) >> 8;
    }

    // Two fresh draws, x first.
    PathPoint randomPair()
    {
        // The first draw gets its own statement because C++ does not fix the order in which
        // arguments are evaluated; with both calls in the argument list, x and y could trade
        // places.
        const float first = systemRandomFloat();
        return PathPoint(first, systemRandomFloat(), 1.0f);
    }

    // Fractions are cut off, not rounded, so 149.8 becomes 149. Values outside 0 to 255 go to the
    // nearer end.
    inline uint8_t clampByte(float v) noexcept { return (uint8_t) std::clamp((int) v, 0, 255); }

    juce::String indexedKey(const char* word, int index) { return word + juce::String(index); }

    // The bounding box is built from the corners, so they are refreshed first. This writes to the
    // item, which is why callers need the right to change it.
    SxRectF itemBox(SxFunItem& item)
    {
        item.updateCorners();
        return item.getBoundingBox();
    }
}

//==============================================================================
PackedColor comic::paperedItemPixel(PackedColor c, PackedColor t) noexcept
{
    // The paper's alpha is the strength of the effect. At 0 both mixes give back the item's own
    // colour; at 255 only the multiplied and overlaid colour remains.
    const float w = (float) packed::alpha(t) / 255.0f;
    const int cA = packed::alpha(c), cR = packed::red(c), cG = packed::green(c), cB = packed::blue(c);
    const int mR = mul(cR, packed::red(t)), mG = mul(cG, packed::green(t)), mB = mul(cB, packed::blue(t));
    const auto mix = [w](int from, int to) { return clampByte((float) from * (1.0f - w) + (float) to * w); };
    // First pass, a multiply faded by the strength. Red 200 on paper red 128 multiplies to 100;
    // with paper alpha 128 the weight is about 0.502, so the mix is 149.
    const PackedColor r1 = packed::make((uint8_t) cA, mix(cR, mR), mix(cG, mG), mix(cB, mB));
    PackedColor m = packed::make((uint8_t) cA, (uint8_t) mR, (uint8_t) mG, (uint8_t) mB);
    blendPixelOverlay(m, m, r1);
    // Second pass, fading from the multiplied colour to its overlay by the same weight. By now m
    // holds the overlay result, not the plain product.
    return packed::make(mix(packed::alpha(r1), packed::alpha(m)), mix(packed::red(r1), packed::red(m)),
                        mix(packed::green(r1), packed::green(m)), mix(packed::blue(r1), packed::blue(m)));
}

// Source-over for colours that are not premultiplied. Clear pixels leave the image alone and
// opaque ones replace it, so the division below is reached only for partial alpha.
void comic::compositeItemPixel(PackedColor& d, PackedColor c) noexcept
{
    const int a = packed::alpha(c);
    if (a == 0)
        return;
    if (a == 255)
    {
        d = packed::make(255, packed::red(c), packed::green(c), packed::blue(c));
        return;
    }
    // k is the share of the old pixel that still shows. With a at 128 over an opaque pixel, k is
    // 127 and total 255, so 200 over 100 gives 150. Since a is at least 1 here, total is never
    // zero, and it cannot pass 255.
    const int k = mul(255 - a, packed::alpha(d));
    const int total = a + k;
    const auto channel = [&](int top, int below) { return (uint8_t) ((top * a + below * k) / total); };
    d = packed::make((uint8_t) total, channel(packed::red(c), packed::red(d)), channel(packed::green(c), packed::green(d)),
                     channel(packed::blue(c), packed::blue(d)));
}

// Works backwards from each image pixel to a point in the picture, so a rotated or enlarged item
// has no gaps. The rectangle must already be clipped to the image, because x is not tested against
// the width here.
void comic::drawItemRows(SxImageRgbaBytes& image, const ItemSnapshot& item, const SxImageRgbaBytes* paper,
                         const SxRectF& rect, int firstRow, int endRow, bool bilinear)
{
    const SxImageRgbaBytes* picture = item.picture.get();
    if (picture == nullptr || picture->isEmpty())
        return;
    const float pw = (float) picture->width, ph = (float) picture->height;
    // endRow is exclusive but rect.bottom is inclusive, hence the minus one. For a band from 100
    // to 200 and a rectangle from 150 to 320, rows 150 to 199 are drawn.
    const int top = std::max(firstRow, (int) rect.top), bottom = std::min(endRow - 1, (int) rect.bottom);
    for (int y = top; y <= bottom; ++y)
    {
        auto* row = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
        for (int x = (int) rect.left; x <= (int) rect.right; ++x)
        {
            float u = (float) x, v = (float) y;
            item.placement.mapToUnitSquare(u, v);
            // Skips the corners of the bounding box that lie outside a rotated item. Written as a
            // negated test, it also rejects coordinates that are not numbers.
            if (! (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
                continue;
            PackedColor c = bilinear ? picture->getInterpolatedPixel(u * pw, v * ph, 1)
                                     : picture->getPixel((int) (u * pw), (int) (v * ph));
            // The paper is read at the image position, not the item's, so its grain runs on
            // unbroken from the background across the item.
            if (paper != nullptr)
                c = paperedItemPixel(c, paper->getPixel(x, y));
            compositeItemPixel(row[x], c);
        }
    }
}

// The text mask is stored beside the bubble's picture under the same name with "_m" added. If it
// cannot be loaded, the overload below returns without changing the bubble.
void comic::applyBubbleTextArea(SxBubbleItem& bubble, const juce::String& name)
{
    const SxHeldImage<SxImageAlphaByte> mask(loadResourceAlphaImage(bubblePack, name + "_m"));
    applyBubbleTextArea(bubble, mask.get());
}

void comic::applyBubbleTextArea(SxBubbleItem& bubble, const SxImageAlphaByte* mask)
{
    if (mask == nullptr || mask->isEmpty())
        return;
    const SxRectF box = mask->getBoundsAbove(100);
    // A mask with nothing marked gives an inverted box: the bubble keeps its own insets.
    if (box.right < box.left || box.bottom < box.top)
        return;
    const SxRectF bounds = itemBox(bubble);
    // Scale from mask pixels to the item's size in the image. An item from 0 to 399 is 400 wide;
    // with a mask 200 wide, s is 2, so a marked area from 30 to 170 gives left and right insets of
    // 60 each.
    const float s = (float) (int) (bounds.right - bounds.left + 1.0f) / (float) mask->width;
    bubble.textInsetLeftTop = PathPoint(box.left * s, box.top * s, 1.0f);
    bubble.textInsetRightBottom = PathPoint(((float) mask->width - box.right) * s, ((float) mask->height - box.bottom) * s, 1.0f);
    // Unlike the insets, this stays in mask pixels.
    bubble.textArea = box;
}

//==============================================================================
PathPoint Comic::workImageSize() const
{
    // Prefers the canvas's work image, then the layer's own result. With neither, a default point
    // is returned, so callers must not count on an image being there.
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work == nullptr)
        work = result;
    return work != nullptr ? PathPoint((float) work->width, (float) work->height, 1.0f) : PathPoint();
}

// Gives the tool the shared list itself, not a copy, so adds, deletes and loads show through the
// reference at once.
std::vector<SxFunItem*>& Comic::getPlacedItems(SxFunStuffPlacementTool*) { return placedItems; }

void Comic::clearPlacedItems()
{
    // The items are the user's, and hold components: the preset thumbnails' copies, made and
    // reset on their own thread, leave them alone.
    if (isPreviewCopy() || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    // The list is emptied in one step under the lock, so a render sees either all the items or
    // none, and the slower deletes do not hold it up.
    std::vector<SxFunItem*> gone;
    {
        const juce::ScopedLock lock(itemsLock);
        gone.swap(placedItems);
    }
    // The renders hold copies of what they draw, so the items may go outside the lock.
    for (auto* item : gone)
        delete item;
    // The tool may still point at an item just deleted, so it has to look again.
    if (placementTool != nullptr)
        placementTool->findActiveItem();
}

// Takes ownership of the item. It must be fully set up, picture included, because a render may
// copy it as soon as it enters the list. It goes to the end, so a new item appears on top.
void Comic::placeNewItem(SxFunItem* item)
{
    item->updateCorners();
    {
        // The tool marks the selection on every item, which the renders copy. Let go before
        // the region renders: that may wait for a render that waits for this lock.
        const juce::ScopedLock lock(itemsLock);
        placedItems.push_back(item);
        if (placementTool != nullptr)
            placementTool->selectItem(item);
    }
    if (layerCallback != nullptr)
    {
        // Only the new item's box is rendered, not the whole image.
        layerCallback->renderRegion(item->getBoundingBox(), 0);
        layerCallback->repaintCanvas();
    }
    itemsEdited();
}

// Records an undo step and nothing else; a caller that needs a redraw asks for it separately.
void Comic::itemsEdited()
{
    if (layerCallback != nullptr && ! isPreviewCopy())
        layerCallback->saveUndoState();
}

// Calls made during a drag come with finished false and are ignored, so a whole move, resize or
// turn becomes a single undo step.
void Comic::placementChanged(SxFunStuffPlacementTool*, SxFunItem*, SxPlacement, SxRectF*, bool finished)
{
    if (finished)
        itemsEdited();
}

void Comic::funItemEdited(SxFunItem*)
{
    itemsEdited();
    // The edit drew the item while a preview may have held the canvas: the picture catches up.
    requestRender(nullptr);
}

// The pop-up closes even if the index turns out to be invalid. The name comes from the thumbnail
// pack but the picture from the full-size pack, so both must use the same names.
void Comic::addFunItem(int index)
{
    dismissCallOut();
    const juce::StringArray names = getResourcePackEntryNames(comic::funStuffThumbnailPack, false);
    if (isPreviewCopy() || ! juce::isPositiveAndBelow(index, names.size()))
        return;
    auto* item = new SxFunItem();
    item->delegate = this;
    if (placementTool != nullptr)
        item->document = placementTool->getView();
    item->setImage(loadResourceImage(comic::funStuffPack, names[index]), true);
    item->scale = item->getDefaultItemSize();
    item->placementImageFileName = names[index];
    item->createEditPanel();
    const PathPoint work = workImageSize(), r = randomPair();
    // Picks a random spot, cut to whole pixels. In an image 1200 wide a draw of 0.5 gives 500 and
    // a draw of 1 gives 1000, so the centre stays off the right and bottom sixth.
    item->center = PathPoint((float) (int) (work.x * r.x / 1.2f), (float) (int) (work.y * r.y / 1.2f), 1.0f);
    placeNewItem(item);
}

void Comic::addBubbleItem(int index)
{
    dismissCallOut();
    const juce::StringArray names = getResourcePackEntryNames(comic::bubbleThumbnailPack, false);
    if (isPreviewCopy() || ! juce::isPositiveAndBelow(index, names.size()))
        return;
    auto* bubble = new SxBubbleItem();
    bubble->delegate = this;
    // The bubble's picture shares the list's lock, the same one snapshotItems holds while it
    // retains that picture.
    bubble->imageLock = &itemsLock;
    SxImageRgbaBytes* picture = loadResourceImage(comic::bubblePack, names[index]);
    bubble->setImage(picture, true);
    // A separate copy of the artwork, so the bubble has an image of its own besides the original.
    // It stays null if the picture did not load.
    bubble->renderedImage = picture != nullptr ? picture->clone() : nullptr;
    bubble->createEditPanel();
    const PathPoint work = workImageSize(), r = randomPair();
    // Keeps the centre a tenth of the image away from each edge: at a width of 1000, draws from 0
    // to 1 give 100 to 900.
    bubble->center = PathPoint((float) (int) (0.8f * work.x * r.x + 0.1f * work.x),
                               (float) (int) (0.8f * work.y * r.y + 0.1f * work.y), 1.0f);
    if (placementTool != nullptr)
        bubble->document = placementTool->getView();
    bubble->scale = bubble->getDefaultItemSize();
    bubble->orientation = 0.0;
    bubble->updateCorners();
    bubble->placementImageFileName = names[index];
    // Needs the picture, scale and orientation set above, since the insets are worked out from the
    // item's current box.
    comic::applyBubbleTextArea(*bubble, names[index]);
    // Its text is drawn now, in its text area, as a load draws it: the bubble shows what a save
    // keeps.
    bubble->renderBubbleImage();
    placeNewItem(bubble);
}

// The pointer is looked up before it is used, so an item that is no longer listed is ignored. The
// box is taken while the item still exists, because the region it covered has to be rendered again
// after the delete.
void Comic::deleteItem(SxFunItem* item)
{
    SxRectF box;
    {
        const juce::ScopedLock lock(itemsLock);
        const auto found = std::find(placedItems.begin(), placedItems.end(), item);
        if (found == placedItems.end())
            return;
        box = itemBox(*item);
        placedItems.erase(found);
    }
    delete item;
    if (placementTool != nullptr)
    {
        const juce::ScopedLock lock(itemsLock);
        // Selection passes to the first item in the list, or the tool is told to look again when
        // none is left.
        if (! placedItems.empty())
            placementTool->selectItem(placedItems.front());
        else
            placementTool->findActiveItem();
    }
    if (layerCallback != nullptr)
    {
        layerCallback->renderRegion(box, 0);
        layerCallback->repaintCanvas();
    }
    itemsEdited();
}

// Moves the selected item to the top: with A, B, C in the list, selecting A gives B, C, A. JUCE's
// critical section can be entered again by the same thread, so this may be reached from code that
// already holds the lock.
void Comic::itemSelected(SxFunStuffPlacementTool*, SxFunItem* item)
{
    if (item == nullptr)
        return;
    const juce::ScopedLock lock(itemsLock);
    placedItems.erase(std::remove(placedItems.begin(), placedItems.end(), item), placedItems.end());
    placedItems.push_back(item);
}

//==============================================================================
void Comic::saveItems(SxPropertySet& set) const
{
    const juce::ScopedLock lock(itemsLock);
    // Items are numbered in list order, which also preserves the stacking. The second item, for
    // example, uses placementPointClass1, placementPointImageName1 and placementDict1.
    set.setIntValue("placementPointSize", (int) placedItems.size());
    for (int i = 0; i < (int) placedItems.size(); ++i)
    {
        const SxFunItem& item = *placedItems[(size_t) i];
        set.setStringValue(indexedKey("placementPointClass", i), item.getTypeName());
        set.setStringValue(indexedKey("placementPointImageName", i), item.placementImageFileName);
        SxPropertySet itemSet;
        item.saveProperties(itemSet);
        set.setPropertySetValue(indexedKey("placementDict", i), itemSet);
    }
}

void Comic::loadItems(const SxPropertySet& set)
{
    if (isPreviewCopy())
        return;
    // The old items go before anything is read, so a set without items leaves the list empty.
    clearPlacedItems();
    // Each item takes three keys: a damaged count cannot ask for more items than the set holds.
    const int keys = const_cast<SxPropertySet&>(set).getAllProperties().size(); // only read
    const double stored = set.getDoubleValue("placementPointSize", 0.0);
    // The stored number is checked as a double before it becomes an int, since converting a huge
    // or non-finite value would be undefined. With 13 keys in the set, at most 4 items are tried
    // even if the count says 500. Other settings count as keys too, so this is only an upper
    // bound.
    const int count = std::clamp((int) juce::jlimit(0.0, (double) comic::maxStoredItems, std::isfinite(stored) ? stored : 0.0),
                                 0, std::min(comic::maxStoredItems, keys / 3));
    std::vector<SxFunItem*> loaded;
    for (int i = 0; i < count; ++i)
    {
        const juce::String type = set.getValue(indexedKey("placementPointClass", i), {});
        const juce::String name = set.getValue(indexedKey("placementPointImageName", i), {});
        const SxPropertySet child = set.getPropertySetValue(indexedKey("placementDict", i));
        SxFunItem* item = nullptr;
        // The type names must match what getTypeName wrote on saving. An unknown type is skipped
        // without ending the load, and the items after it keep their own numbers.
        if (type == "FunItem")
        {
            item = new SxFunItem();
            item->setImage(loadResourceImage(comic::funStuffPack, name), true);
            item->delegate = this;
            item->loadProperties(child);
            item->createEditPanel();
        }
        else if (type == "BubbleItem")
        {
            auto* bubble = new SxBubbleItem();
            bubble->imageLock = &itemsLock;
            bubble->setImage(loadResourceImage(comic::bubblePack, name), true);
            bubble->delegate = this;
            bubble->loadProperties(child);
            // Worked out after the properties are loaded, because the insets depend on the
            // restored placement, and before the text is drawn into that area.
            comic::applyBubbleTextArea(*bubble, name);
            bubble->createEditPanel();
            bubble->renderBubbleImage();
            item = bubble;
        }
        if (item != nullptr)
        {
            // The outer key names the picture loaded; an item set without a name of its own keeps it.
            if (item->placementImageFileName.isEmpty())
                item->placementImageFileName = name;
            item->updateCorners();
            loaded.push_back(item);
        }
    }
    // All pictures and text are prepared without the lock; it is held only to put the finished
    // list in place, so no render meets a half-loaded item.
    const juce::ScopedLock lock(itemsLock);
    placedItems = std::move(loaded);
}

//==============================================================================
void Comic::rescaleItems(SxImageRgbaBytes* to, SxImageRgbaBytes* from)
{
    // Stores only the two sizes and moves no item. Setting both under the lock keeps snapshotItems
    // from pairing a new size with an old one.
    const juce::ScopedLock lock(itemsLock);
    itemFrameTo = to != nullptr ? PathPoint((float) to->width, (float) to->height, 1.0f) : PathPoint();
    itemFrameFrom = from != nullptr ? PathPoint((float) from->width, (float) from->height, 1.0f) : PathPoint();
}

// The cached paper is marked stale because the next render has another size. Each call needs a
// matching endFullSizeRender, or later previews would go on using the full-size stretch.
void Comic::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    paperCache.markStale();
    rescaleItems(fullImage, workImage);
}

// Two nulls reset the sizes, which turns the stretch off, and the paper is marked stale once more
// for the return to preview size.
void Comic::endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    paperCache.markStale();
    rescaleItems(nullptr, nullptr);
}

std::vector<comic::ItemSnapshot> Comic::snapshotItems() const
{
    // Copies under the lock all that drawing needs, so the drawing itself can run without it.
    // Preview copies get an empty list and so show no items.
    std::vector<comic::ItemSnapshot> items;
    if (isPreviewCopy())
        return items;
    const juce::ScopedLock lock(itemsLock);
    // A full-size render stretches copies of the placements; the user's items stay at preview size.
    const bool stretch = itemFrameFrom.x > 0.0f && itemFrameFrom.y > 0.0f && itemFrameTo.x > 0.0f && itemFrameTo.y > 0.0f;
    for (const SxFunItem* item : placedItems)
    {
        comic::ItemSnapshot snapshot;
        // Centre, size and angle only: the placement tool brings the items' own corners up to
        // date on the message thread whenever it selects one.
        snapshot.placement = SxTransform(item->center, item->orientation, item->scale);
        if (stretch)
            snapshot.placement.rescale(itemFrameTo, itemFrameFrom, 1);
        // The corners are worked out after the stretch, because the bounding box used for drawing
        // comes from them.
        snapshot.placement.updateCorners();
        if (SxImageRgbaBytes* picture = item->getImage())
        {
            // The extra reference keeps the picture alive if the user deletes the item during the
            // render. An item without a picture still gets a snapshot, which drawItemRows then
            // skips.
            picture->retain();
            snapshot.picture.reset(picture);
        }
        items.push_back(std::move(snapshot));
    }
    return items;
}

void Comic::drawPlacedItems(SxImageRgbaBytes& image, const RenderRequest& renderRequest)
{
    // Taken once, so all bands draw the same items even if the list changes meanwhile.
    const std::vector<comic::ItemSnapshot> items = snapshotItems();
    if (items.empty() || image.isEmpty())
        return;
    SxRectF region = renderRequest.region;
    const SxRectF whole = SxRectF::ofImage(image.width, image.height);
    region.clipTo(whole);
    std::vector<SxRectF> rects;
    for (const auto& item : items)
    {
        // Clipping to the image keeps the pixel loops in bounds, and clipping to the region limits
        // the work to the part being rendered.
        SxRectF rect = item.placement.getBoundingBox();
        rect.clipTo(whole);
        rect.clipTo(region);
        rects.push_back(rect);
    }
    // Fetched once before the bands start, at the size of this image. If there is no paper, items
    // are drawn in their own colours.
    const SxImageRgbaBytes* paper = paperFor(image.width, image.height, takeSnapshot());
    // Full-size renders interpolate between picture pixels; previews take a single pixel, which is
    // quicker while items are being moved.
    const bool bilinear = renderRequest.fullSize != 0;
    // Every band draws all items, in list order, into its own rows only.
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (size_t i = 0; i < items.size(); ++i)
            if (rects[i].right >= rects[i].left && rects[i].bottom >= rects[i].top)
                comic::drawItemRows(image, items[i], paper, rects[i], firstRow, endRow, bilinear);
    });
}
