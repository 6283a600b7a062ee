// The chalk board's canvas tools: the tool bar (placement, paint and erase), the placed items
// the user adds, moves and deletes, the strokes painted onto them, '[' and ']'.
#include "SlatewiseEffect.h"

#include <algorithm>
#include "SxSlatewiseBubbleItem.h"
#include "SxSlatewiseFunItem.h"
#include "SxSlatewiseImageItem.h"
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerCallback.h"
#include "foundation/SxImageLoader.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "tools/SxToolLayoutController.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMenuButtons.h"
#include "widgets/SxSlider.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

namespace
{
    constexpr const char* funStuffPack = "Slatewise-Fun Stuff";
    constexpr const char* funStuffThumbnailPack = "Slatewise-Thumbnail_Fun Stuff";
    // Longest side, in pixels, to which a picture added by the user is fitted.
    constexpr int userPictureSpan = 1500;
    // Bounds the loop in shrinkToFit. 200 steps of 0.9 bring a size below a billionth of its
    // start.
    constexpr int maximumShrinkSteps = 200;

    // Shrinks by 10 % steps until the item fits the working image.
    void shrinkToFit(SxSlatewiseFunItem& item, const SxRectF& frame)
    {
        // Both sides shrink by the same factor, so the proportions stay. The frame holds last
        // pixel positions, hence the + 1: in a 1000 x 800 image an item of 1200 x 600 goes to 1080
        // x 540 and then 972 x 486. An item that already fits is left alone and never enlarged.
        for (int i = 0; i < maximumShrinkSteps && (item.scale.x > frame.right + 1.0f || item.scale.y > frame.bottom + 1.0f); ++i)
            item.scale = PathPoint(item.scale.x * 0.9f, item.scale.y * 0.9f);
    }

    // The button keeps its own size and the pictures are scaled into it with their proportions
    // kept. normalOpacity dims the resting picture alone; the other two are drawn at full opacity.
    void setImages(juce::ImageButton& button, const juce::String& normal, const juce::String& over,
                   const juce::String& down, float normalOpacity = 1.0f)
    {
        button.setImages(false, true, true, getUiJuceImage(normal), normalOpacity, {}, getUiJuceImage(over), 1.0f, {},
                         getUiJuceImage(down), 1.0f, {});
    }

    // The icon name also yields the "-hover" and "-active" pictures. The button's name is the key
    // by which handleToolControl recognises it, so a name changed here must be changed there too.
    SxImageButton* addButton(juce::Component& panel, juce::Button::Listener& listener, const char* name,
                             const juce::String& icon, const char* tooltip, const juce::String& bounds)
    {
        auto* button = new SxImageButton(name);
        setImages(*button, icon, icon + "-hover", icon + "-active");
        button->setTooltip(tooltip);
        button->addListener(&listener);
        panel.addAndMakeVisible(button);
        setBoundsExpression(*button, bounds);
        return button;
    }

    void addLabel(juce::Component& panel, const char* name, const char* text, const juce::String& bounds, int width)
    {
        auto* label = new SxLabel(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        // Clicks pass through the label to whatever lies beneath it.
        label->setInterceptsMouseClicks(false, false);
        label->setSize(width, 23);
        panel.addAndMakeVisible(label);
        setBoundsExpression(*label, bounds);
    }

    // Makes either kind of brush slider and tells them apart by the minimum: brushSizeMinimum
    // gives a size slider up to brushSizeMaximum in whole steps, and another value gives a
    // strength slider up to 100 in steps of 0.01. A strength slider therefore must not start at
    // 15.
    SxSlider* addSlider(juce::Component& panel, juce::Slider::Listener& listener, const char* name, double minimum,
                        double value, int x, const char* tooltip)
    {
        const bool sizeSlider = minimum == SlatewiseEffect::brushSizeMinimum;
        auto* row = new SxSlider(name, nullptr);
        // The inner slider carries the name as well, because it is the juce::Slider that a slider
        // listener is handed, and handleToolControl goes by the name and then casts to that type.
        row->getSlider().setName(name);
        row->getSlider().setRange(minimum, sizeSlider ? SlatewiseEffect::brushSizeMaximum : 100.0, sizeSlider ? 1.0 : 0.01);
        // Set silently and before the listener is added, so building the bar does not count as a
        // change by the user.
        row->getSlider().setValue(value, juce::dontSendNotification);
        row->getSlider().setTooltip(tooltip);
        row->addSliderListener(&listener);
        row->setBounds(x, 5, 100, 21);
        panel.addAndMakeVisible(row);
        return row;
    }

    SxComponent* optionsPanel(const char* name, int width)
    {
        auto* panel = new SxComponent(name);
        // 27 is also the height of the tool bar in createToolPanel.
        panel->setSize(width, 27);
        return panel;
    }

    SxBrushLineTool* makeBrush(SlatewiseEffect& owner, const char* name, const juce::String& icon, bool erase,
                               const char* tooltip, float opacity, float size)
    {
        auto* tool = new SxBrushLineTool(name, getUiJuceImage(icon), getUiJuceImage(icon + "-hover"),
                                         getUiJuceImage(icon + "-active"), erase);
        // Strokes of this brush come back to the effect through strokeMoved and
        // paintStrokeOverlay.
        tool->lineCallback = &owner;
        tool->setTooltip(tooltip);
        tool->setBrushOpacity(opacity);
        tool->setBrushSize(size);
        return tool;
    }

    // Moves a channel the given part of its way to 255 and drops the fraction: 102 with 0.2 is 102
    // + (int) 30.6 = 132. With amount between 0 and 1 the result cannot pass 255.
    inline uint8_t mixTowardsWhite(uint8_t c, float amount) noexcept { return (uint8_t) (c + (int) ((255 - c) * amount)); }

    // A new image one pixel larger than each span, the picture drawn into it over opaque white.
    SxImageRgbaBytes* onWhite(const SxImageRgbaBytes& picture, int spanW, int spanH, int margin, PackedColor ground)
    {
        // Resizing works in place, so it is done on a copy and the caller's picture stays as it
        // was.
        SxImageRgbaBytes scaled(picture);
        scaled.resize(std::max(1, spanW), std::max(1, spanH), ResampleQuality::automatic);
        // The margin is added on all four sides: spans of 1500 x 750 with margin 2 give 1504 x
        // 754. The callers pass spans of at least 1, so the scaled copy has exactly these spans
        // and the loop below stays inside the new image.
        auto* image = new SxImageRgbaBytes(spanW + 2 * margin, spanH + 2 * margin);
        image->fill(ground);
        for (int y = 0; y < scaled.height; ++y)
        {
            const uint8_t* s = scaled.getLinePointer(y);
            // Starts margin rows down and margin pixels in, at four bytes a pixel, which leaves
            // the border in the ground colour. Transparent parts of the picture show the ground as
            // well.
            uint8_t* d = image->getLinePointer(y + margin) + (size_t) margin * 4;
            for (int x = 0; x < scaled.width; ++x, s += 4, d += 4)
                blendPixelOver(d, s);
        }
        return image;
    }

    // The rectangles hold last pixel positions, so a picture w wide spans 0 to w - 1. Callers add
    // 1 to the difference of the edges to get back to a pixel count.
    SxRectF fittedInto(int w, int h, int side)
    {
        SxRectF r(0.0f, 0.0f, (float) (w - 1), (float) (h - 1));
        r.fitInside(SxRectF(0.0f, 0.0f, (float) (side - 1), (float) (side - 1)));
        return r;
    }

    // The placement tool keeps using its pointers: an item it no longer names is never followed.
    bool listed(const std::vector<SxFunItem*>& items, const SxFunItem* item)
    {
        // Compares addresses and never follows them, so it may be asked about an item that has
        // already been deleted.
        return std::find(items.begin(), items.end(), item) != items.end();
    }
}

//==============================================================================
// The tool's view of the items
SxSlatewiseFunItem* SlatewiseEffect::findOwned(const SxFunItem* item) const
{
    // The pointer is compared, not followed, so a deleted item or one from elsewhere yields null.
    // Other methods use this as their test before touching an item the tool names.
    for (const auto& owned : placedItems)
        if (owned.get() == item)
            return owned.get();
    return nullptr;
}

// Rebuilds the view from the owned list and remembers it as handed out. It overwrites what the
// tool may have put into the view, so adoptToolOrder has to run first, or a clone waiting there
// would be lost. It must follow each change to placedItems, or the view would name items that are
// gone.
void SlatewiseEffect::refreshToolView()
{
    toolItems.clear();
    for (const auto& item : placedItems)
        toolItems.push_back(item.get());
    handedOutItems = toolItems;
}

// Makes the owned list follow the tool's view. With A and B handed out, the view now A, C, B and a
// D added by the layer meanwhile, the result is A, C, B, D. An item missing from the view is kept
// and goes to the end; removal is the business of deleteItem. A new object that is no chalk item
// is deleted.
void SlatewiseEffect::adoptToolOrder()
{
    // Nothing to do when the view is as it was handed out and still matches the owned list. The
    // sizes are compared before std::equal, which reads as many entries from placedItems as the
    // view has.
    if (toolItems == handedOutItems && toolItems.size() == placedItems.size()
        && std::equal(toolItems.begin(), toolItems.end(), placedItems.begin(),
                      [](const SxFunItem* a, const auto& b) { return a == b.get(); }))
        return;
    // The render thread composites the owned list: the new order is built aside and swapped in
    // under the lock.
    const juce::ScopedLock lock(itemsLock);
    std::vector<std::unique_ptr<SxSlatewiseFunItem>> ordered;
    for (auto* viewed : toolItems)
    {
        // An entry already moved to the new order is null in the old list, so an item the view
        // names twice is not found a second time and is skipped by the test on handedOutItems.
        const auto found = std::find_if(placedItems.begin(), placedItems.end(),
                                        [viewed](const auto& owned) { return owned.get() == viewed; });
        if (found != placedItems.end())
        {
            ordered.push_back(std::move(*found));
            continue;
        }
        // A pointer handed out earlier but no longer owned was deleted here: never touched.
        if (listed(handedOutItems, viewed))
            continue;
        // A clone the tool made: it becomes the layer's like any other item.
        if (auto* clone = dynamic_cast<SxSlatewiseFunItem*>(viewed))
        {
            // Type name and reset handle together decide whether the clone is linked as a picture
            // item, the same flag placeNewItem passes for items added here.
            linkItem(*clone, clone->getTypeName() == "SlatewiseImageItem" && clone->showsResetHandle);
            clone->needsChalkRender = true;
            // The list takes ownership of the raw pointer here; from now on the tool's view merely
            // refers to it.
            ordered.emplace_back(clone);
        }
        else
            delete viewed;
    }
    // Items the layer added since the view was handed out keep their place at the top.
    for (auto& rest : placedItems)
        if (rest != nullptr)
            ordered.push_back(std::move(rest));
    // By now each entry left in the old list is null, so the assignment destroys no item.
    placedItems = std::move(ordered);
    refreshToolView();
}

std::vector<SxFunItem*>& SlatewiseEffect::getPlacedItems(SxFunStuffPlacementTool*)
{
    // The tool gets a reference to the member itself and may reorder it or append to it. Such
    // changes wait in the view until the next adoptToolOrder, which is why the methods the tool
    // calls with an item begin with it.
    adoptToolOrder();
    refreshToolView();
    return toolItems;
}

//==============================================================================
// The placement tool's reports
void SlatewiseEffect::itemSelected(SxFunStuffPlacementTool*, SxFunItem* item)
{
    // The item may be a clone the tool has just made; until it is adopted findOwned would not find
    // it.
    adoptToolOrder();
    // The previous item's controls are detached and not deleted, so they outlive the change of
    // selection. deleteItem is where an item's panel is destroyed.
    if (itemEditContainer != nullptr)
        while (itemEditContainer->getNumChildComponents() > 0)
            itemEditContainer->removeChildComponent(0);
    auto* owned = findOwned(item);
    if (owned != nullptr)
    {
        {
            const juce::ScopedLock lock(itemsLock);
            const auto found = std::find_if(placedItems.begin(), placedItems.end(),
                                            [owned](const auto& p) { return p.get() == owned; });
            // Brings the item to index 0 and keeps the order of the rest: A, B, C with C selected
            // becomes C, A, B. The search cannot fail, since findOwned has just found the item, so
            // found + 1 is valid.
            std::rotate(placedItems.begin(), found, found + 1);
        }
        refreshToolView();
        if (itemEditContainer != nullptr)
        {
            owned->buildEditControls(*itemEditContainer);
            owned->editValueChanged();
        }
    }
    // Null when the tool reports no item or one that is not owned; the edit container then stays
    // empty.
    selectedItem = owned;
}

// While a drag is under way this just takes over the tool's order. When it ends, an undo step is
// saved in every case, but new chalk is asked for only when the size changed on an item of one of
// the two named types. Moving or turning an item needs none.
void SlatewiseEffect::placementChanged(SxFunStuffPlacementTool*, SxFunItem* item, SxPlacement previous, SxRectF*,
                                       bool finished)
{
    adoptToolOrder();
    if (! finished)
        return;
    auto* owned = findOwned(item);
    if (owned != nullptr && (owned->scale.x != previous.scale.x || owned->scale.y != previous.scale.y)
        && (owned->getTypeName() == "SlatewiseFunItem" || owned->getTypeName() == "SlatewiseBubbleItem"))
    {
        {
            const juce::ScopedLock lock(itemsLock);
            owned->needsChalkRender = true;
        }
        // The render is put off by 50 ms and requested from timerCallback.
        startTimer(renderTimer, 50);
    }
    saveUndoState();
}

// Destroys an item in an order that leaves no pointer to it behind: the selection, its edit panel,
// the owned entry under the lock, then the tool's view. An item that is not owned is ignored.
void SlatewiseEffect::deleteItem(SxFunItem* item)
{
    adoptToolOrder();
    auto* owned = findOwned(item);
    if (owned == nullptr)
        return;
    if (selectedItem == owned)
        selectedItem = nullptr;
    // The panel leaves its holder before it is deleted, so clearing the edit container below
    // cannot reach it a second time.
    if (auto* panel = owned->getChalkEditPanel())
    {
        if (auto* holder = panel->getParentComponent())
            holder->removeChildComponent(panel);
        panel->deleteAllChildren();
        delete panel;
    }
    if (itemEditContainer != nullptr)
        itemEditContainer->deleteAllChildren();
    // The area is read while the item still exists, with its corners brought up to date first; it
    // is the part of the canvas to render again once the item is gone.
    SxRectF box;
    {
        const juce::ScopedLock lock(itemsLock);
        owned->updateCorners();
        box = owned->getBoundingBox();
        // Erasing the entry destroys the item. The lock is held because the render thread may be
        // compositing that very item.
        placedItems.erase(std::remove_if(placedItems.begin(), placedItems.end(),
                                         [owned](const auto& p) { return p.get() == owned; }),
                          placedItems.end());
    }
    // Must come before the tool is asked to look for its active item, as the view still names the
    // deleted one.
    refreshToolView();
    if (! placedItems.empty())
        makeToolsCurrentItem(placedItems.front().get());
    // The item now at the front takes over as the current one.
    if (layerCallback != nullptr)
    {
        layerCallback->renderRegion(box, 0);
        layerCallback->saveUndoState();
        layerCallback->repaintCanvas();
    }
}

// Fits the item into the working image, centres it and undoes its rotation: in an image of 1200 x
// 900 the centre becomes 600, 450. The size is cut to whole numbers. The item is marked for new
// chalk because its size may have changed.
void SlatewiseEffect::resetItemPlacement(SxFunItem* item)
{
    adoptToolOrder();
    auto* owned = findOwned(item);
    if (owned == nullptr)
        return;
    const SxRectF frame = workingImageRect();
    const float W = frame.right + 1.0f, H = frame.bottom + 1.0f;
    {
        const juce::ScopedLock lock(itemsLock);
        SxRectF size(0.0f, 0.0f, owned->scale.x - 1.0f, owned->scale.y - 1.0f);
        size.fitInside(SxRectF(0.0f, 0.0f, W - 1.0f, H - 1.0f));
        owned->center = PathPoint(W * 0.5f, H * 0.5f);
        owned->scale = PathPoint((float) (int) (size.right - size.left), (float) (int) (size.bottom - size.top));
        owned->orientation = 0.0;
        owned->updateCorners();
        owned->needsChalkRender = true;
    }
    // The undo step, the notification and the render request are made after the lock is released,
    // so compositing is not held up by them.
    saveUndoState();
    owned->notifyChanged();
    requestRender(nullptr);
}

// Marks the given item as selected and the others as not, then has the tool look for its active
// item again. Without a placement tool the flags stay as they are.
void SlatewiseEffect::makeToolsCurrentItem(SxSlatewiseFunItem* item)
{
    if (placementTool == nullptr)
        return;
    {
        // The composite copies each item's placement, selection flag included.
        const juce::ScopedLock lock(itemsLock);
        for (const auto& other : placedItems)
            other->isSelected = other.get() == item;
    }
    placementTool->findActiveItem();
}

//==============================================================================
// Strokes
void SlatewiseEffect::strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint&, SxBrush* brush, bool)
{
    // Strokes from a tool other than this layer's own two brushes are ignored.
    if (brush == nullptr || tool == nullptr || (tool != paintTool && tool != eraseTool))
        return;
    const juce::ScopedLock lock(itemsLock);
    // The stroke goes to every item, selected or not, each receiving the same point. The lock
    // covers the whole pass because compositing reads the items at the same time.
    for (auto& item : placedItems)
    {
        // Alpha 0 in the paint colour is the mark set by the transparency button and makes the
        // paint brush remove colour.
        if (tool == paintTool)
            item->paintColorStroke(to, *brush, paintColor, packed::alpha(paintColor) == 0);
        else
            item->eraseChalkStroke(to, *brush, 255, false);
    }
}

// While one of the two brushes is in use, outlines the selected items on the canvas.
void SlatewiseEffect::paintStrokeOverlay(SxBrushLineTool* tool, juce::Graphics& g, GenericAppDocument* view,
                                         const SxRectF&)
{
    if (view == nullptr || tool == nullptr || (tool != paintTool && tool != eraseTool))
        return;
    g.setColour(juce::Colour(255, 120, 120));
    for (auto& item : placedItems)
    {
        if (! item->isSelected)
            continue;
        // A copy of the placement alone, so that bringing its corners up to date leaves the item
        // untouched.
        SxTransform placement = *item;
        placement.updateCorners();
        PathPoint c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = view->imageToComponent(placement.corners[i]);
        juce::Path outline;
        outline.startNewSubPath(c[0].x, c[0].y);
        // The corners are joined 0, 2, 3, 1 because that runs around the edge; 0, 1, 2, 3 would
        // cross the middle.
        outline.lineTo(c[2].x, c[2].y);
        outline.lineTo(c[3].x, c[3].y);
        outline.lineTo(c[1].x, c[1].y);
        outline.closeSubPath();
        g.strokePath(outline, juce::PathStrokeType(1.1f));
    }
}

//==============================================================================
// Adding items
SxRectF SlatewiseEffect::workingImageRect() const
{
    // Takes the first size available: the shell's work image, then the last render's input, then
    // the stored document frame. The frame counts as at least 1 x 1, so callers always get a
    // usable rectangle. Its right and bottom are last pixel positions, and callers add 1 for the
    // width and height.
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work == nullptr || work->isEmpty())
        work = request.input;
    if (work != nullptr && ! work->isEmpty())
        return SxRectF::ofImage(work->width, work->height);
    return SxRectF::ofImage(std::max(1, (int) documentFrame.x), std::max(1, (int) documentFrame.y));
}

int SlatewiseEffect::funStuffBoxSide(int width, int height) noexcept
{
    // Exactly twice as wide still counts as normal: 2000 x 1000 gives 1500 and 2001 x 1000 gives
    // 2400. The larger box leaves a long picture more pixels on its short side: one three times as
    // wide as high is about 800 high instead of 500.
    return width > 2 * height || height > 2 * width ? 2400 : 1500;
}

// Expects the item's scale to be set already, since the random place is worked out from it. Takes
// ownership of the item.
void SlatewiseEffect::placeNewItem(std::unique_ptr<SxSlatewiseFunItem> item, bool pictureItem)
{
    const SxRectF frame = workingImageRect();
    const float W = frame.right + 1.0f, H = frame.bottom + 1.0f;
    linkItem(*item, pictureItem);
    const float w = item->scale.x, h = item->scale.y;
    const float rx = systemRandomFloat(), ry = systemRandomFloat();
    // Keeps the whole item inside the image as long as it is no larger than the image. With W 1000
    // and w 200, rx 0 gives centre 100 and rx 0.5 gives (int) (400.5 + 100) = 500, while rx close
    // to 1 gives 900, where the right edge meets the image's.
    item->center = PathPoint((float) (int) (rx * (float) (int) (W - w + 1.0f) + w / 2.0f),
                             (float) (int) (ry * (float) (int) (H - h + 1.0f) + h / 2.0f));
    item->orientation = 0.0;
    item->randomizeChalk();
    item->createEditPanel();
    item->updateCorners();
    // Taken before the move below, which leaves the unique_ptr empty.
    auto* added = item.get();
    // Clones waiting in the tool's view must be taken over first; refreshToolView below rebuilds
    // the view and would drop them.
    adoptToolOrder();
    {
        const juce::ScopedLock lock(itemsLock);
        placedItems.push_back(std::move(item));
    }
    refreshToolView();
    makeToolsCurrentItem(added);
    // A picture item is also reported as selected from here, which moves it to index 0 and builds
    // its edit controls at once.
    if (pictureItem)
        itemSelected(placementTool, added);
    saveUndoState();
    requestRender(nullptr);
}

GenericAppDocument* SlatewiseEffect::mainDocument() const
{
    // Null when there is no callback or when it is not the main component; callers pass the result
    // on as it is.
    auto* main = dynamic_cast<GenericAppComponent*>(layerCallback);
    return main != nullptr ? main->getDocument() : nullptr;
}

// Acts as if the user had pressed the first button of the bar, which is the image tool because
// createToolPanel adds it first. Nothing is pressed when that tool is already current and
// selected.
void SlatewiseEffect::makePlacementToolCurrent()
{
    if (toolLayout == nullptr || placementTool == nullptr || toolLayout->getEntryButtons().empty())
        return;
    const auto* current = toolLayout->getCurrentEntry();
    if (current == nullptr || current->entryTool != placementTool || ! placementTool->isSelected())
        toolLayout->buttonClicked(toolLayout->getEntryButtons().front());
}

void SlatewiseEffect::addPictureItem(SxImageRgbaBytes* picture)
{
    // The caller may pass on a null picture, as when no image was loaded. Since the picture is
    // taken over, each way out of this method releases it.
    if (picture == nullptr || picture->isEmpty())
    {
        if (picture != nullptr)
            picture->release();
        return;
    }
    makePlacementToolCurrent();
    const SxRectF fitted = fittedInto(picture->width, picture->height, userPictureSpan);
    // The edges' difference plus 1 is the pixel count. No margin is added, and transparent parts
    // of the picture turn white.
    auto* image = onWhite(*picture, (int) (fitted.right - fitted.left) + 1, (int) (fitted.bottom - fitted.top) + 1, 0,
                          packed::make(255, 255, 255, 255));
    picture->release();
    auto item = std::make_unique<SxSlatewiseImageItem>();
    item->isSelected = true;
    // Unlike the library objects, this picture has no entry in a resource pack to be named by.
    item->placementImageFileName.clear();
    item->setImage(image, true);
    item->keepPictureAsStored();
    item->document = mainDocument();
    const PathPoint size = item->getDefaultItemSize();
    // Starts at two and a half times the default size and is then cut down in steps until it fits
    // the working image.
    item->scale = PathPoint(size.x * 2.5f, size.y * 2.5f);
    shrinkToFit(*item, workingImageRect());
    placeNewItem(std::move(item), true);
}

void SlatewiseEffect::addFunStuffItem(int index)
{
    // The index counts the entries of the thumbnail pack, and the name found there is looked up in
    // the pack of full pictures. The two packs therefore have to use the same entry names.
    const auto names = getResourcePackEntryNames(funStuffThumbnailPack, false);
    if (! juce::isPositiveAndBelow(index, names.size()))
        return;
    SxImageRgbaBytes* picture = loadResourceImage(funStuffPack, names[index]);
    if (picture == nullptr || picture->isEmpty())
    {
        if (picture != nullptr)
            picture->release();
        return;   // a missing picture adds no item
    }
    // Long pictures get the larger box from funStuffBoxSide. The result stands on opaque black
    // with a margin of 2 pixels, so one that fills the 1500 box on its longer side becomes 1504
    // there.
    const SxRectF fitted = fittedInto(picture->width, picture->height, funStuffBoxSide(picture->width, picture->height));
    auto* image = onWhite(*picture, (int) (fitted.right - fitted.left) + 1, (int) (fitted.bottom - fitted.top) + 1, 2,
                          packed::make(255, 0, 0, 0));
    picture->release();
    // Done after the picture has loaded, so a missing picture also leaves the current tool
    // unchanged.
    makePlacementToolCurrent();
    auto item = std::make_unique<SxSlatewiseFunItem>();
    item->placementImageFileName = names[index];
    item->setImage(image, true);
    item->keepPictureAsStored();
    if (placementTool != nullptr)
        item->document = placementTool->getView();
    item->scale = item->getDefaultItemSize();
    shrinkToFit(*item, workingImageRect());
    placeNewItem(std::move(item), false);
}

void SlatewiseEffect::addBubbleItem()
{
    makePlacementToolCurrent();
    auto item = std::make_unique<SxSlatewiseBubbleItem>();
    if (placementTool != nullptr)
        item->document = placementTool->getView();
    // Uses the default size as it is; shrinkToFit is not applied to bubbles.
    item->scale = item->getDefaultItemSize();
    placeNewItem(std::move(item), false);
}

//==============================================================================
// The tool bar
juce::Component* SlatewiseEffect::createToolPanel()
{
    Layer::createToolPanel();
    // The builders below overwrite the three tool pointers without looking at them, so tools from
    // an earlier panel have to be deleted first.
    deleteChalkTools();
    auto* toolComponent = new SxComponent("toolComponent");
    toolComponent->setSize(768, 27);
    auto* layout = new SxToolLayoutController();
    toolComponent->addAndMakeVisible(layout);
    // The expression refers to the parent, so the layout is given one before its bounds are set.
    setBoundsExpression(*layout, "0, 0, left + parent.width, top + parent.height");
    toolLayout = layout;

    // Each builder makes its tool: built before the tool is handed over.
    auto* imageOptions = buildImageToolOptions();
    // Keep this tool first: makePlacementToolCurrent presses the first button of the bar to get
    // back to it.
    layout->addTool("Image Tool", imageOptions, placementTool);
    auto* paintOptions = buildPaintToolOptions();
    layout->addTool("Brush Tool", paintOptions, paintTool);
    auto* eraseOptions = buildEraseToolOptions();
    layout->addTool("Erase Tool", eraseOptions, eraseTool);
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(placementTool);
    activeTool = placementTool;
    // The layout is built once all three tools have been added.
    layout->buildLayout();
    return toolComponent;
}

juce::Component* SlatewiseEffect::buildImageToolOptions()
{
    // Room for four buttons of 50 at steps of 65: 3 * 65 + 50 = 245.
    auto* options = optionsPanel("imageToolOptions", 245);
    placementTool = new SxFunStuffPlacementTool("placementTool", getUiJuceImage("tool_placement"),
                                                getUiJuceImage("tool_placement-hover"),
                                                getUiJuceImage("tool_placement-active"));
    placementTool->setBounds(0, 0, 50, 27);
    placementTool->setView(mainDocument());
    placementTool->funStuffCallback = this;
    placementTool->setTooltip("Move, resize, and rotate selected images or objects.");
    // A host of kind 7 brings its own picture: no "add image" button, the others move left.
    auto* main = dynamic_cast<GenericAppComponent*>(layerCallback);
    const bool host7 = main != nullptr && main->isHost(7);
    int x = 0;
    // Hands out the next place and moves on, giving x = 0, 65, 130, 195. A button left out takes
    // no place, so the rest close up.
    const auto next = [&x] {
        const auto bounds = juce::String::formatted("%d, 0, left + 50, top + 27", x);
        x += 65;
        return bounds;
    };
    if (! host7)
        addButton(*options, *this, "addImageItemButton", "tool_image-add", "Add an image from your computer.", next());
    addButton(*options, *this, "addFunStuffButton", "tool_object-add", "Add an object from the library.", next());
    addButton(*options, *this, "addFunBubbleButton", "tool_text-add", "Add text.", next());
    addButton(*options, *this, "resetPlacementsButton", "tool_reset-all",
              "Clear all objects and reset the main photo back to it's original size.", next());
    return options;
}

juce::Component* SlatewiseEffect::buildPaintToolOptions()
{
    auto* options = optionsPanel("brushToolOptions", 438);
    // Full strength means an opacity of 0.35, so the default of 0.5 gives 0.175. handleToolControl
    // uses the same factor, and the two must agree or the brush would change as soon as its slider
    // is touched.
    paintTool = makeBrush(*this, "brushOnTool", "tool_brush-on", false, "Brush color onto the image.",
                          paintBrushStrength * 0.35f, paintBrushSize);
    // The chip is given the address of paintChipColor. The colour actually laid down is derived
    // from that field in handleToolControl.
    auto* chip = new SxLabelColorPicker("mainColorChip", {}, &paintChipColor, false, false);
    chip->listener = this;
    options->addAndMakeVisible(chip);
    setBoundsExpression(*chip, "3, 2, left + 30, top + 35");
    setBoundsExpression(chip->getPicker(), "(parent.width / 2) - (width / 2), 3, left + 17, top + 17");
    colorChip = chip;
    // The entry must be taken out again before the chip is deleted; deleteChalkTools does so.
    updatables.push_back(chip);
    auto* transparency = new SxScaleToFillImageButton("transparencyButton", nullptr);
    setImages(*transparency, "tool_eraser3", "tool_eraser3", "tool_eraser3-hover", 0.9f);
    transparency->setBounds(43, 0, 31, 27);
    transparency->addListener(this);
    options->addAndMakeVisible(transparency);
    auto* reset = addButton(*options, *this, "resetPaintButton", "tool_reset", "Clear all color painted on the image.",
                            "82, 0, left + 50, top + 27");
    // Replaces the pictures addButton has set: the icon stays the same under the mouse and shows
    // its hover version while pressed.
    setImages(*reset, "tool_reset", "tool_reset", "tool_reset-hover");
    const BrushSliders sliders { "brushOnSizeSlider", 138, 60, 193, "brushOnOpacitySlider", 288, 55, 340, 10.0,
                                 "Changes the strength of the brush." };
    addBrushSliders(*options, sliders, paintBrushSize, paintBrushStrength, paintSizeSlider, paintStrengthSlider);
    return options;
}

juce::Component* SlatewiseEffect::buildEraseToolOptions()
{
    auto* options = optionsPanel("eraseToolOptions", 367);
    // The eraser's factor is 0.5 instead of 0.35, so the default strength gives an opacity of
    // 0.25. The slider's branch in handleToolControl repeats this factor.
    eraseTool = makeBrush(*this, "brushOffTool", "tool_brush-off", true, "Use this brush to remove chalk on the image.",
                          eraseBrushStrength * 0.5f, eraseBrushSize);
    auto* reset = addButton(*options, *this, "resetChalkErasePaintButton", "tool_reset", "Resets the erased chalk.",
                            "0, 0, left + 50, top + 27");
    setImages(*reset, "tool_reset", "tool_reset", "tool_reset-hover");
    // The strength slider begins at 25, so the opacity it can set runs from 0.125 to 0.5.
    const BrushSliders sliders { "brushOffSizeSlider", 55, 190, 110, "brushOffOpacitySlider", 205, 200, 255, 25.0,
                                 "Changes the strength of the erase chalk brush." };
    addBrushSliders(*options, sliders, eraseBrushSize, eraseBrushStrength, eraseSizeSlider, eraseStrengthSlider);
    return options;
}

// Adds the two labelled sliders both brushes share and hands them back through the two pointers.
// Strength is stored from 0 to 1 and shown as a percentage, so 0.5 appears as 50.
void SlatewiseEffect::addBrushSliders(juce::Component& options, const BrushSliders& at, float size, float strength,
                                      juce::Component::SafePointer<SxSlider>& sizeSlider,
                                      juce::Component::SafePointer<SxSlider>& strengthSlider)
{
    addLabel(options, "brushSize", "Brush Size:", juce::String::formatted("%d, 3, left + 60, top + 23", at.sizeLabelX),
             at.sizeLabelWidth);
    sizeSlider = addSlider(options, *this, at.sizeName, brushSizeMinimum, size, at.sizeX,
                           "Changes the diameter of the brush.");
    addLabel(options, "brushOpacityLabel", "Strength:",
             juce::String::formatted("%d, 3, left + 55, top + 23", at.strengthLabelX), at.strengthLabelWidth);
    strengthSlider = addSlider(options, *this, at.strengthName, at.strengthMinimum, strength * 100.0f, at.strengthX,
                               at.strengthTooltip);
}

// Deletes the three tools and forgets the bar's widgets. It may run with no tools present, since
// null pointers are skipped and each pointer is cleared after its tool is deleted.
void SlatewiseEffect::deleteChalkTools()
{
    for (auto** tool : { (SxTool**) &placementTool, (SxTool**) &paintTool, (SxTool**) &eraseTool })
    {
        if (*tool == nullptr)
            continue;
        // The canvas must not keep sending events to a tool about to go.
        if (layerCallback != nullptr)
            layerCallback->setActiveTool(nullptr);
        // The tool leaves the layer's own list while it still exists.
        removeTool(*tool);
        delete *tool;
        *tool = nullptr;
    }
    // The bar's widgets go with the bar, which the main component deletes.
    updatables.erase(std::remove(updatables.begin(), updatables.end(), (SxUpdateComponent*) colorChip.getComponent()),
                     updatables.end());
    // These pointers are cleared without deleting anything. The chip's comes after the erase
    // above, which still needs it to find the entry.
    toolLayout = nullptr;
    colorChip = nullptr;
    paintSizeSlider = paintStrengthSlider = eraseSizeSlider = eraseStrengthSlider = nullptr;
}

// The shell is given the placement tool and neither of the two brushes; null while no tool panel
// exists.
SxTool* SlatewiseEffect::getBrushTool() { return placementTool; }

void SlatewiseEffect::attachCanvasOverlay(juce::Component* overlay)
{
    if (overlay == nullptr || funStuffList == nullptr)
        return;
    // The list has one parent at a time: showFunStuffList later moves it into its own container.
    overlay->addAndMakeVisible(funStuffList.get());
    funStuffList->setSize(overlay->getWidth(), overlay->getHeight());
    rebuildFunStuffGrid();
}

void SlatewiseEffect::buildFunStuffList()
{
    // The list belongs to the effect and not to the panel that shows it, so it survives the
    // closing of the box.
    funStuffList = std::make_unique<GenericImageList>(false, false, "0, 0, left + parent.width, top + parent.height", true);
    funStuffList->listener = this;
    funStuffList->title = "Fun Stuff";
    funStuffList->setSize(440, 200);
    funStuffList->setColumnCount(4);
    funStuffList->setThumbnailSource(funStuffThumbnailPack, {});
    funStuffList->refreshPanel();   // the thumbnails are in place before the list is first shown
}

// Expects funStuffList to exist; both callers check that first.
void SlatewiseEffect::rebuildFunStuffGrid()
{
    // The grid's columns are measured when the panel is built: once the list has its place.
    funStuffList->resetPanel();
    funStuffList->refreshPanel();
}

void SlatewiseEffect::showFunStuffList(juce::Component& button)
{
    auto* main = getGenericAppComponent();
    // A box that is still open blocks a second one. The pointer becomes null when the box is
    // closed or deleted.
    if (main == nullptr || funStuffList == nullptr || funStuffCallOut != nullptr)
        return;
    if (funStuffContainer == nullptr)
        funStuffContainer = std::make_unique<SxComponent>("funStuffPopOverContainer");
    // A third of the main component's height, but at least 200: a height of 900 gives 300, and 450
    // gives 200.
    funStuffContainer->setSize(440, std::max(200, main->getHeight() / 3));
    funStuffContainer->addAndMakeVisible(funStuffList.get());
    funStuffList->setBounds(funStuffContainer->getLocalBounds());
    rebuildFunStuffGrid();
    // The button's bounds are relative to its parent, so they are converted from there into the
    // main component's coordinates, where the box is placed.
    auto* box = new SxCallOutBox(*funStuffContainer, main->getLocalArea(button.getParentComponent(), button.getBounds()),
                                 main, false);
    // The box reports its closing to the effect, where handleToolControl recognises it by its
    // address.
    box->closeListener = this;
    funStuffCallOut = box;
    box->setVisible(true);
    main->showModalPanel(box, false);
}

//==============================================================================
// Controls of the tool bar
void SlatewiseEffect::clearSelectedItemPaint(bool chalkErase)
{
    // The remembered selection is looked up in the owned list before it is used, so a pointer to
    // an item no longer there is not followed.
    if (placedItems.empty() || selectedItem == nullptr || findOwned(selectedItem) == nullptr)
        return;
    SxRectF region(0.0f, 0.0f, 0.0f, 0.0f);
    {
        const juce::ScopedLock lock(itemsLock);
        if (chalkErase)
            selectedItem->clearChalkErase();
        else
            selectedItem->clearColorPaint();
        // The box to render is read under the same lock as the change; the render itself is
        // requested after the lock is released.
        selectedItem->updateCorners();
        region.expandToInclude(selectedItem->getBoundingBox());
    }
    if (layerCallback != nullptr)
        layerCallback->renderRegion(region, 0);
}

// Tells the controls apart by the names the builders gave them, except the call-out box, which is
// known by its address. A name matched nowhere returns false, which leaves the control to the
// caller.
bool SlatewiseEffect::handleToolControl(juce::Component* control)
{
    const juce::String name = control->getName();
    if (funStuffCallOut != nullptr && control == funStuffCallOut.getComponent())
    {
        // Told from inside the box's own event handling: it goes later, its content stays ours.
        if (funStuffContainer != nullptr)
            funStuffCallOut->removeChildComponent(funStuffContainer.get());
        deleteAsynchronously(funStuffCallOut.getComponent());
        funStuffCallOut = nullptr;
        return true;
    }
    if (name == "addFunStuffButton")
        showFunStuffList(*control);
    else if (name == "addFunBubbleButton")
        addBubbleItem();
    else if (name == "addImageItemButton")
        addPictureItem(chooseAndLoadImage());
    else if (name == "resetPlacementsButton")
    {
        // Taking the work image in again without keeping the items is what clears the added
        // objects; the change is then committed like any other.
        setSourceImage(layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr, false);
        changeCommitted();
    }
    else if (name == "resetPaintButton")
        clearSelectedItemPaint(false);
    else if (name == "resetChalkErasePaintButton")
        clearSelectedItemPaint(true);
    else if (name == "brushOnSizeSlider" || name == "brushOffSizeSlider")
    {
        // One branch serves both brushes, and this flag picks the tool and the stored size. The
        // size is kept even when the tool does not exist, and the next panel starts from it.
        const bool paint = name == "brushOnSizeSlider";
        auto* tool = paint ? paintTool : eraseTool;
        (paint ? paintBrushSize : eraseBrushSize) = (float) static_cast<juce::Slider*>(control)->getValue();
        if (tool != nullptr)
            tool->setBrushSize(paint ? paintBrushSize : eraseBrushSize);
    }
    else if (name == "brushOnOpacitySlider")
    {
        // The slider shows a percentage: 50 is stored as 0.5 and becomes an opacity of 0.175.
        paintBrushStrength = (float) static_cast<juce::Slider*>(control)->getValue() * 0.01f;
        if (paintTool != nullptr)
            paintTool->setBrushOpacity(paintBrushStrength * 0.35f);
    }
    else if (name == "brushOffOpacitySlider")
    {
        // Here 80 is stored as 0.8 and becomes an opacity of 0.4.
        eraseBrushStrength = (float) static_cast<juce::Slider*>(control)->getValue() * 0.01f;
        if (eraseTool != nullptr)
            eraseTool->setBrushOpacity(eraseBrushStrength * 0.5f);
    }
    else if (name == "mainColorChip")
        paintColor = packed::make(packed::alpha(paintChipColor), mixTowardsWhite(packed::red(paintChipColor), 0.2f),
                                  mixTowardsWhite(packed::green(paintChipColor), 0.2f),
                                  mixTowardsWhite(packed::blue(paintChipColor), 0.2f));
    else if (name == "transparencyButton")
    {
        // The paint brush now takes colour paint away, until a colour is chosen again.
        paintChipColor = packed::make(0, packed::red(paintChipColor), packed::green(paintChipColor), packed::blue(paintChipColor));
        // Only the alpha changes and the three colours are kept. strokeMoved reads alpha 0 in this
        // field as the order to remove paint.
        paintColor = packed::make(0, packed::red(paintColor), packed::green(paintColor), packed::blue(paintColor));
        if (colorChip != nullptr)
            colorChip->update();
    }
    else
        return false;
    return true;
}

// Returns true when the size changed. A brush that is not selected, or one already at its limit,
// returns false, and the key then counts as not handled.
bool SlatewiseEffect::stepBrushSize(SxBrushLineTool* tool, SxSlider* slider, float& size, bool larger)
{
    if (tool == nullptr || ! tool->isSelected())
        return false;
    const double minimum = slider != nullptr ? slider->getSlider().getMinimum() : brushSizeMinimum;
    const double maximum = slider != nullptr ? slider->getSlider().getMaximum() : brushSizeMaximum;
    if ((larger && size >= (float) maximum) || (! larger && size <= (float) minimum))
        return false;
    // The step is a tenth of the largest size, 32 for a maximum of 320. A size of 100 goes to 132,
    // while 300 stops at 320 and 40 stops at 15.
    const float step = (float) (int) (0.1 * maximum);
    size = (float) juce::jlimit(minimum, maximum, (double) (larger ? size + step : size - step));
    tool->setBrushSize(size);
    // The slider follows silently, as the size has already been stored and given to the tool.
    if (slider != nullptr)
        slider->getSlider().setValue(size, juce::dontSendNotification);
    return true;
}

bool SlatewiseEffect::keyPressed(const juce::KeyPress& key)
{
    const auto c = key.getTextCharacter();
    if (c != '[' && c != ']')
        return false;
    const bool larger = c == ']';
    // The paint brush is asked first and the erase brush only if that one refuses. Each refuses
    // unless it is selected, so the keys do nothing while the placement tool is in use.
    return stepBrushSize(paintTool, paintSizeSlider.getComponent(), paintBrushSize, larger)
           || stepBrushSize(eraseTool, eraseSizeSlider.getComponent(), eraseBrushSize, larger);
}

void SlatewiseEffect::timerCallback(int timerId)
{
    // The timer would otherwise keep firing; both timers are meant to run once for each start.
    stopTimer(timerId);
    if (timerId == addFunStuffTimer)
        addFunStuffItem(funStuffIndex);
    else if (timerId == renderTimer)
        requestRender(nullptr);
}

