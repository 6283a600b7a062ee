#pragma once
#include "SxFunItem.h"
#include "SxPlacementTool.h"

#include <vector>

class SxFunStuffPlacementTool;

// What the fun-stuff tool asks of the effect that keeps the placed items. The owner outlives
// the tool and is never deleted through this interface.
class SxFunStuffPlacementToolCallback
{
public:
    // finished false: one drag step; true: the end of a drag, or a new clone. previous is the
    // item's state at the press (for a clone, the clone itself); dirty is in image pixels.
    virtual void placementChanged(SxFunStuffPlacementTool* /*tool*/, SxFunItem* /*item*/, SxPlacement /*previous*/,
                                  SxRectF* /*dirty*/, bool /*finished*/) {}
    // The owner's own list in paint order (last = topmost): the tool appends clones to it and
    // reorders it.
    virtual std::vector<SxFunItem*>& getPlacedItems(SxFunStuffPlacementTool* tool) = 0;
    virtual void deleteItem(SxFunItem* /*item*/) {}
    virtual void itemSelected(SxFunStuffPlacementTool* /*tool*/, SxFunItem* /*item*/) {}
    virtual void resetItemPlacement(SxFunItem* /*item*/) {}
    virtual bool repaintWhileDragging() { return true; }
    virtual void paintOverlay(SxFunStuffPlacementTool* /*tool*/, juce::Graphics& /*g*/, GenericAppDocument* /*view*/) {}
    // The lock the owner's renders read the items (their geometry, selection and order) under:
    // the tool holds it while it changes them, never while it calls back. Null: no render reads.
    virtual juce::CriticalSection* getItemsLock() { return nullptr; }

protected:
    ~SxFunStuffPlacementToolCallback() = default;
};

// The placement tool of the chalk and comic decorations: one item at a time. A press selects
// the item under the pointer; its body moves it (its centre stays on the picture), its corners
// rotate and scale it (or resize it, with a separate rotation handle), and the icons around it
// delete, clone, edit, lock or reset it. Locked items are drawn grey and do not move.
class SxFunStuffPlacementTool : public SxPlacementTool
{
public:
    // dragMode values of this tool.
    enum FunMode : int
    {
        funNothing = 0, funMove = 1, funHandle = 2,
        funEdit = 10, funClone = 11, funReset = 12, funLock = 20, funClose = 666
    };
    // getItemIconPosition's icons.
    enum ItemIcon : int { closeItemIcon = 0, lockOrEditIcon = 1, cloneItemIcon = 2, resetItemIcon = 4 };
    static constexpr int rotationHandleIndex = 4;
    // Shorter top edges (view pixels) show and accept only the close and reset icons.
    static constexpr float longTopEdge = 110.0f;
    static constexpr float cloneOffset = 30.0f;
    // A release this near (image pixels) the press-time centre counts as a click on the item.
    static constexpr float clickTolerance = 10.0f;

    SxFunStuffPlacementTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxFunStuffPlacementTool() override;

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;

    virtual void bringSelectedToFront();
    virtual void sendSelectedToBack();
    virtual void selectItem(SxFunItem* item);

    // In view pixels; the spacing is that of three icons in the top row, two sit half as far.
    PathPoint getItemIconPosition(SxFunItem& item, GenericAppDocument& canvas, float spacing, int icon) const;
    PathPoint getItemIconPosition(SxFunItem& item, GenericAppDocument& canvas, int icon) const
    {
        return getItemIconPosition(item, canvas, 34.0f, icon);
    }
    bool isTopEdgeLong(SxFunItem& item, GenericAppDocument& canvas) const;
    void findActiveItem();

    SxFunItem* getActiveItem() const noexcept { return activeItem; }
    SxFunItem* getHoveredItem() const noexcept { return hoveredItem; }
    int getHandleIndex() const noexcept { return handleIndex; }

    bool bringToFrontOnSelect = false;
    bool highlightHoveredItem = true;
    bool outlineAllItems = true;
    bool paintDuringFullRender = true;
    bool rotateWithCorners = true;
    // Not owned; set right after construction.
    SxFunStuffPlacementToolCallback* funStuffCallback = nullptr;

protected:
    // The owner's list, or an empty one without an owner.
    std::vector<SxFunItem*>& getItems();
    // Drops activeItem and hoveredItem when the owner no longer lists them.
    void forgetGoneItems();
    PathPoint rotationHandlePosition(SxFunItem& item) const;
    bool iconShownOn(SxFunItem& item, int icon);
    // The main component's running preview reads the list: it ends before the list changes.
    static void finishPreview();

    SxFunItem* activeItem = nullptr;
    SxFunItem* hoveredItem = nullptr;
    int handleIndex = 0;
    PathPoint pointerPosition { 0.0f, 0.0f, 1.0f };

private:
    // How far (view pixels) a press lies from each point of an item; 5000 for hidden ones.
    struct PressDistances
    {
        float corner[4] {};
        float centre = 5000.0f, rotation = 5000.0f, close = 5000.0f, lockOrEdit = 5000.0f, clone = 5000.0f, reset = 5000.0f;
        bool cornerNear = false, inside = false, smallItem = false;
    };
    // Which of them is nearest: that one decides between a handle and the close icon.
    enum class Nearest { none, corner, close, centre, rotation };

    PressDistances measurePress(SxFunItem& item, const PathPoint& viewPoint, const PathPoint& imagePoint);
    static Nearest nearestOf(const PressDistances& d);
    // What a press on a selected item does; funNothing when it misses or only selects.
    int pressedMode(SxFunItem& item, const PathPoint& viewPoint, const PathPoint& imagePoint, bool& hit);
    void selectItemUnder(const PathPoint& imagePoint);
    SxFunItem* topmostAt(const PathPoint& imagePoint, bool locked);
    void dragItem(const juce::MouseEvent& event, SxFunItem& item, const PathPoint& imagePoint);
    void moveKeepingCentreInImage(SxFunItem& item, const PathPoint& imagePoint);
    void cloneItem(SxFunItem& item);
    void releaseItem(const juce::MouseEvent& event, SxFunItem& item);
    void paintItemIcons(juce::Graphics& g, SxFunItem& item);
    void paintSelectedItem(juce::Graphics& g, const SxRectF& clip, SxFunItem& item);
    int indexOfItem(const SxFunItem* item);
    // The owner's items lock, or one of the tool's own without it.
    juce::CriticalSection& itemsLock() const;
    void updateCornersOf(SxFunItem& item) const;

    std::vector<SxFunItem*> noItems;
};
