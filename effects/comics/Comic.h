#pragma once
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"
#include "tools/SxFunItem.h"
#include "tools/SxFunStuffPlacementTool.h"
#include "widgets/SxCallOutBox.h"

#include <functional>
#include <vector>

class GenericImageList;
class SxBubbleItem;
class SxColorChipImageListSlider;
class SxComponent;
class SxLabelSegmentController;
class SxLabelTwoSliders;
class SxMainTabComponent;
class SxOffsetControl;
class SxThreeImageButton;

// The stored look of a comic: what the controls edit and a render reads (as a copy taken when
// the render starts).
struct ComicSettings
{
    juce::String textureFileName = "03";
    float numColors = 0.5f;
    float outlineSize = 0.5f;
    float blackThreshold = 0.25f;
    float hueShift = 0.0f; // stored and drawn; no step reads it
    int dotStyle = 0;      // 0 Dots, 1 Lines, 2 Halftone
    int dotSize = 2;       // 0 Fine … 4 Super
    float lineAngle = 0.083f; // radians, the Lines screen
    PackedColor borderColor = packed::make(255, 0, 0, 0);
    float borderInset = 0.25f;
    float borderWidth = 0.25f;
    float borderRadius = 0.25f;
    PackedColor textureColor = packed::make(255, 255, 255, 255);
    float textureTintStrength = 0.0f;
    float contrast = 0.25f;

    static const EffectParameterTable<ComicSettings>& table();
};

namespace comic
{
    constexpr const char* texturePack = "Dotsplash_Textures";
    constexpr const char* textureThumbnailPack = "Dotsplash_Thumbnail_Textures";
    constexpr const char* funStuffPack = "Fun Stuff";
    constexpr const char* funStuffThumbnailPack = "Thumbnail_Fun Stuff";
    constexpr const char* bubblePack = "Bubbles";
    constexpr const char* bubbleThumbnailPack = "Thumbnail_Bubbles";
    // A stored set names at most this many items, whatever its count says.
    constexpr int maxStoredItems = 1000;

    // What a render draws of one placed item: its geometry and picture as they were when the
    // render started, so the item may change or go meanwhile.
    struct ItemSnapshot
    {
        SxTransform placement;
        SxHeldImage<SxImageRgbaBytes> picture;
    };

    // The paper at (x, y) laid over the item's colour, for one pixel: the multiply by the
    // paper, mixed in by its alpha, then its overlay (exact integer steps of the comic look).
    PackedColor paperedItemPixel(PackedColor colour, PackedColor paper) noexcept;
    // colour over the pixel, by the colour's alpha.
    void compositeItemPixel(PackedColor& pixel, PackedColor colour) noexcept;
    // The item's pixels in rows [firstRow, endRow) of the clipped rectangle: bilinear samples
    // for a full-size render, nearest ones for a preview; the paper (null: none) over each.
    void drawItemRows(SxImageRgbaBytes& image, const ItemSnapshot& item, const SxImageRgbaBytes* paper,
                      const SxRectF& rect, int firstRow, int endRow, bool bilinear);
    // The bubble's text area from its "_m" mask: insets and template rectangle. A missing mask,
    // or one with no byte above 100, keeps the bubble's insets.
    void applyBubbleTextArea(SxBubbleItem& bubble, const juce::String& name);
    void applyBubbleTextArea(SxBubbleItem& bubble, const SxImageAlphaByte* mask);
    enum DotStyle { dots = 0, lines = 1, halftone = 2 };

    // The halftone cell in pixels for an image of that size: one step coarser for previews on a
    // single-processor machine, where the finer screen costs too much.
    int halftoneCell(int dotStyle, int dotSize, int width, int height, bool fullSize, int cpuCount) noexcept;

    // The size the full-size render works at: sources shorter than 2001 pixels on the longer
    // side are enlarged to it (the outlines and screen are tuned for that much detail); a host
    // editor's image keeps its size.
    void fullSizeSourceSize(int width, int height, bool hostMode, int& newWidth, int& newHeight) noexcept;

    // The paper texture's name when it masks itself to the margin.
    bool isMarginOnlyPaper(const juce::String& textureFileName);

    // The contrast step on the image itself (the sharpening reads an untouched copy).
    void sharpenInPlace(SxImageRgbaBytes& image, float scale, float contrast);

    // The black outlines of the input as a mask, 255 where black is drawn.
    SxHeldImage<SxImageAlphaByte> outlineMask(const SxImageRgbaBytes& input, float scale, float outlineSize);
    // The input's darkest greys, softened: 255 where solid black is laid.
    SxHeldImage<SxImageAlphaByte> blackAreaMask(const SxImageRgbaBytes& input, float scale, float blackThreshold);
}

// "Sunday Comics", and the base of the pop-art comic family: colours reduced, black outlines
// and areas, a halftone screen, then a white margin and a tinted paper. The subclasses change
// only reduceColors (and their own colour parameters).
class Comic : public Layer,
              public FunStuffDelegate,
              public SxFunStuffPlacementToolCallback,
              public GenericImageListCallback
{
public:
    Comic();
    ~Comic() override;

    Layer* createInstance() const override { return new Comic(); }
    juce::String getDisplayName() const override { return "Sunday Comics"; }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    SxImageRgbaBytes* prepareFullSizeSource(SxImageRgbaBytes* image) override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    // The control page, the tool strip and their handlers.
    void createControls() override;
    void updateControls() override;
    void deactivate() override;
    juce::Component* createToolPanel() override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    // Shows the line-angle row for the Lines screen only, at once.
    void updatePanelVisibility();

    // The items' owner, for the items and the placement tool.
    SxImageRgbaBytes* getWorkingImage() override { return result; }
    void funItemControlChanged(juce::Component* control) override { controlChanged(control); }
    void funItemEdited(SxFunItem* item) override;
    // The end of a move, resize or turn (or a new clone) is one undo step; the drag's steps are none.
    void placementChanged(SxFunStuffPlacementTool*, SxFunItem*, SxPlacement, SxRectF*, bool finished) override;
    std::vector<SxFunItem*>& getPlacedItems(SxFunStuffPlacementTool* tool) override;
    juce::CriticalSection* getItemsLock() override { return &itemsLock; }
    void deleteItem(SxFunItem* item) override;
    void itemSelected(SxFunStuffPlacementTool* tool, SxFunItem* item) override;
    bool repaintWhileDragging() override { return true; }

    // Adds the sticker or bubble at that index of its thumbnail pack, selected, and renders its box.
    void addFunItem(int index);
    void addBubbleItem(int index);
    // Draws the items over the result inside the request's region, on all cores.
    void drawPlacedItems(SxImageRgbaBytes& image, const RenderRequest& renderRequest);

    // The items of every comic layer, in drawing order (last on top). The list owns them.
    // Message thread only; every change takes itemsLock, which a render holds while it copies
    // what it draws.
    static std::vector<SxFunItem*> placedItems;
    static juce::CriticalSection itemsLock;
    // Destroys every item (not for preview copies, which leave the user's items alone).
    void clearPlacedItems();
    // What a render draws, copied under the lock; empty for a preview copy.
    std::vector<comic::ItemSnapshot> snapshotItems() const;

    // Tests and diagnostics.
    SxFunStuffPlacementTool* getPlacementTool() const noexcept { return placementTool.getComponent(); }
    GenericImageList* getFunStuffList() const noexcept { return funStuffList.get(); }
    GenericImageList* getBubbleList() const noexcept { return bubbleList.get(); }
    SxCallOutBox* getOpenCallOut() const noexcept { return openCallOut.getComponent(); }
    SxComponent* getControlPage() const noexcept;

    // Chooses one of the eight colour papers.
    void pickRandomTexture();

    // The message thread edits these; use the lock for changes a render must not see half done.
    ComicSettings settings;
    juce::CriticalSection settingsLock;

    // The last comic image without placed items (tests and the item drawing).
    const SxImageRgbaBytes* getCleanResult() const noexcept { return cleanCache.peek(); }

protected:
    // The page's rows: the family's first, then a subclass's changes.
    SxMainTabComponent* adjustTab() const noexcept;
    void removeRow(const char* name);
    // Rebuilds the page's layout and re-reads every row.
    void relayoutPage();
    // The handler's common end: rows re-read, undo snapshot, render.
    void changeCommitted();

    // First step of the comic look, on the copy of the input in image. `beside` makes the chain's
    // masks, which read no colour: the reduction runs it once, alongside its one-core palette
    // search where it has one, else alongside all its work.
    virtual void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                              const std::function<void()>& beside);
    // Copies the subclass's own parameters for the render that starts (under settingsLock).
    virtual void copyStyleSettings() {}

    // The masks the chain lays over the reduced colours. None reads the image being drawn, so
    // they are made while the colours are reduced.
    struct ChainMasks
    {
        SxHeldImage<SxImageAlphaByte> outline, blackAreas, margin;
        SxHeldImage<SxImageRgbaBytes> packPaper; // tinted at the pack's size, unless the cache holds it
    };

    void reduceColorsAndMakeMasks(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                  const ComicSettings& look, ChainMasks& masks);
    void applyOutline(SxImageRgbaBytes& image, const SxImageAlphaByte& outline);
    void applyHalftoneDots(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                           const SxImageAlphaByte& blackAreas);
    void applyPaperAndBorder(SxImageRgbaBytes& image, const ComicSettings& look, const SxImageAlphaByte& margin,
                             SxHeldImage<SxImageRgbaBytes> packPaper);

    // The two caches go stale; the render thread drops and rebuilds them.
    void markCachesStale() noexcept;
    // The reset values of the Comic parameters (the randomize that follows is the caller's).
    void resetComicSettings();

private:
    void deleteComicTools();
    void addComicRows(SxMainTabComponent& tab);
    void addAngleRow(SxMainTabComponent& tab);
    void addBorderAndPaperRows(SxMainTabComponent& tab);
    void buildItemLists();
    void showItemList(juce::Component& button, GenericImageList& list);
    void dismissCallOut();
    // The work image's size (the result's without a callback), zero without either.
    PathPoint workImageSize() const;
    // Links a new item, appends it, selects it in the tool and renders its box.
    void placeNewItem(SxFunItem* item);
    // Every finished edit of the items (added, moved, resized, turned, deleted, its text changed)
    // ends here: one undo step.
    void itemsEdited();
    void rescaleItems(SxImageRgbaBytes* to, SxImageRgbaBytes* from);
    void saveItems(SxPropertySet& set) const;
    void loadItems(const SxPropertySet& set);

    ComicSettings takeSnapshot();
    // The paper at the image's size, tinted; null without a texture. A paper already read and
    // tinted is enlarged; given none, it is read here.
    SxImageRgbaBytes* paperFor(int width, int height, const ComicSettings& look,
                               SxHeldImage<SxImageRgbaBytes> packPaper = {});
    // The paper read from the pack and tinted at its size; null without a texture, or when the
    // cache holds it at this size already.
    SxHeldImage<SxImageRgbaBytes> packPaperUnlessCached(int width, int height, const ComicSettings& look);

    EffectImageCache<SxImageRgbaBytes> paperCache, cleanCache;

    // Rows and lists of the page (owned by the page), the strip's tool (owned here).
    SxOffsetControl* angleControl = nullptr;
    SxColorChipImageListSlider* paperRow = nullptr;
    // The strip deletes its children: a tool it took along is forgotten, not deleted twice.
    juce::Component::SafePointer<SxFunStuffPlacementTool> placementTool;
    std::unique_ptr<GenericImageList> funStuffList, bubbleList;
    std::unique_ptr<SxComponent> callOutContent;
    // The size a full-size render stretches the items' copies to, and from; zero otherwise.
    PathPoint itemFrameTo, itemFrameFrom;
    // The box deletes itself when dismissed.
    juce::Component::SafePointer<SxCallOutBox> openCallOut;
};
