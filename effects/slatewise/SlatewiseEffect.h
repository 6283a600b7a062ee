#pragma once
// "Slatewise": the photograph in chalk on a blackboard. The style renders only the board (a
// tinted board colour, an erased-chalk smudge and an optional chalk ring); the photograph and
// every decoration are placed items composited in chalk over the kept board each time the
// result is asked for, so moving an item never redraws the board.
#include "app/Layer.h"
#include "effects/EffectParameterTable.h"
#include "pickers/GenericImageList.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxFunItem.h"
#include "tools/SxFunStuffPlacementTool.h"
#include "tools/SxToolLayoutController.h"

#include <memory>
#include <vector>

class SxCallOutBox;
class SxComponent;
class SxImageButton;
class SxLabelColorPicker;
class SxLabelImageListSlider;
class SxSlatewiseFunItem;
class SxSlider;
class SxToolLayoutController;

// The stored look of the board.
struct SlatewiseSettings
{
    PackedColor slatewiseColor = packed::make(255, 33, 140, 33);
    float slatewiseColorStrength = 0.0f;
    PackedColor borderColor = packed::make(255, 255, 255, 255);
    float borderColorStrength = 0.4f;
    float borderWidth = 0.25f;
    float borderInset = 0.25f;
    float borderRadius = 0.25f;
    juce::String smudgeFileName;
    float smudgeStrength = 0.25f;

    static const EffectParameterTable<SlatewiseSettings>& table();
};

namespace slatewise
{
    constexpr const char* smudgePack = "Slatewise-Smudges";
    // Longest side of a full-size photograph before it is chalked: smaller ones are enlarged.
    constexpr float fullSizeFitSpan = 3000.0f;
    // Chalk grain is resized to this × the render scale.
    constexpr float textureScale = 0.205f;

    // The ring of the border, screened into the mask (of the image's size).
    void addBorderRing(SxImageAlphaByte& mask, const SlatewiseSettings& look, float scale);
    // The board: tinted grey 63, the smudge through white, the chalk ring through the grain.
    void renderBoard(SxImageRgbaBytes& board, const SlatewiseSettings& look, const SxImageRgbaBytes* smudge,
                     const SxImageAlphaByte* texture, float scale);
    // The chalk grain of the texture pack entry at the render scale, shared by every item and
    // render that names it; null when the pack has no such entry. Safe from any thread: the
    // caller holds a reference of its own, so a cache cleared meanwhile cannot pull it away.
    SxHeldImage<SxImageAlphaByte> chalkTexture(const juce::String& name, float scale);
    juce::String defaultTextureName();
    void clearChalkTextures();
    // The full-size photograph fitted so that its longer side becomes 3001 pixels when it is
    // smaller than that; null when it is kept as it is.
    SxImageRgbaBytes* enlargedFullSizeSource(const SxImageRgbaBytes& image);
}

class SlatewiseEffect : public Layer,
                        public SxBrushLineToolCallback,
                        public FunStuffDelegate,
                        public SxFunStuffPlacementToolCallback,
                        public GenericImageListCallback
{
public:
    SlatewiseEffect();
    ~SlatewiseEffect() override;

    Layer* createInstance() const override { return new SlatewiseEffect(); }
    juce::String getDisplayName() const override { return "Slatewise"; }
    void deactivate() override;
    juce::Component* createToolPanel() override;
    void attachCanvasOverlay(juce::Component* parent) override;
    SxTool* getBrushTool() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback(int timerId) override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool keepItems) override;
    void releaseImageData() override;
    SxImageRgbaBytes* prepareFullSizeSource(SxImageRgbaBytes* image) override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    SxImageRgbaBytes* getWorkingImage() override { return request.input; }
    // The source image's size: items are stored on it and fitted from it on load.
    PathPoint getItemFrame() override { return documentFrame; }
    void funItemControlChanged(juce::Component* control) override { controlChanged(control); }

    // The placement tool's side.
    std::vector<SxFunItem*>& getPlacedItems(SxFunStuffPlacementTool* tool) override;
    void placementChanged(SxFunStuffPlacementTool* tool, SxFunItem* item, SxPlacement previous, SxRectF* dirty,
                          bool finished) override;
    void deleteItem(SxFunItem* item) override;
    void itemSelected(SxFunStuffPlacementTool* tool, SxFunItem* item) override;
    void resetItemPlacement(SxFunItem* item) override;
    bool repaintWhileDragging() override { return juce::SystemStats::getNumCpus() > 1; }
    juce::CriticalSection* getItemsLock() override { return &itemsLock; }

    // The paint and erase brushes' side.
    void strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from, SxBrush* brush,
                     bool eraseMode) override;
    void paintStrokeOverlay(SxBrushLineTool* tool, juce::Graphics& g, GenericAppDocument* view,
                            const SxRectF& displayedRect) override;

    // Adding items; each is placed at random on the working image, appended, made current,
    // and the change is rendered and kept for undo. The picture is taken over.
    void addPictureItem(SxImageRgbaBytes* picture);
    void addFunStuffItem(int index);
    void addBubbleItem();
    // The fun-stuff picture's box side: 2400 for pictures over twice as wide as high (or high
    // as wide), else 1500.
    static int funStuffBoxSide(int width, int height) noexcept;

    // The message thread edits these; a render takes a copy under the lock.
    SlatewiseSettings settings;
    juce::CriticalSection settingsLock;

    // The items of this layer, index 0 drawn first. Every change to the list or to an item
    // takes itemsLock: compositing holds it for the whole pass.
    std::vector<std::unique_ptr<SxSlatewiseFunItem>> placedItems;
    juce::CriticalSection itemsLock;
    PathPoint documentFrame;
    SxSlatewiseFunItem* selectedItem = nullptr;   // the item the placement tool last reported

    // The two brushes' colour (the chip's, and the one laid down: 20 % towards white).
    PackedColor paintChipColor = packed::make(255, 255, 102, 102);
    PackedColor paintColor = packed::make(255, 255, 102, 102);
    float paintBrushSize = 100.0f, paintBrushStrength = 0.5f;
    float eraseBrushSize = 100.0f, eraseBrushStrength = 0.5f;
    // The thumbnail picked in the fun-stuff list, added by timer 100.
    static inline int funStuffIndex = 0;
    static constexpr int addFunStuffTimer = 100, renderTimer = 101;
    static constexpr double brushSizeMinimum = 15.0, brushSizeMaximum = 320.0;

    // Tests and diagnostics.
    const SxImageRgbaBytes* getBoardImage() const noexcept { return boardImage.get(); }
    SxFunStuffPlacementTool* getPlacementTool() const noexcept { return placementTool; }
    SxBrushLineTool* getPaintTool() const noexcept { return paintTool; }
    SxBrushLineTool* getEraseTool() const noexcept { return eraseTool; }
    SxToolLayoutController* getToolLayout() const noexcept { return toolLayout.getComponent(); }
    GenericImageList* getFunStuffList() const noexcept { return funStuffList.get(); }

private:
    SlatewiseSettings takeSnapshot();
    void randomizeSettings();
    void loadSmudgeImage();
    // The controls' answer to a change: refresh, undo step, render.
    void changeCommitted();
    void clearItems();
    // The photograph for its item: the full-size photograph fitted into 1501 on its longer side.
    SxImageRgbaBytes* preparePhotograph(const SxImageRgbaBytes& fallback);
    // The full-size photograph, else the fallback.
    const SxImageRgbaBytes& photographSource(const SxImageRgbaBytes& fallback) const;
    void linkItem(SxSlatewiseFunItem& item, bool pictureItem);
    void addPhotographItem(const SxImageRgbaBytes& image);
    void rebuildPhotographItem(SxSlatewiseFunItem& item, const SxImageRgbaBytes& image);
    void rescaleItems(const PathPoint& to, const PathPoint& from);
    void renderPlacedItems(SxImageRgbaBytes& result, const RenderRequest& renderRequest, const SxRectF& region);

    // The tool's view of placedItems: same items, same order. The tool reorders the view and
    // appends its clones to it; adoptToolOrder carries that into the owned list.
    void adoptToolOrder();
    void refreshToolView();
    SxSlatewiseFunItem* findOwned(const SxFunItem* item) const;
    // Creation flags, random place, chalk and panel of a new item; appended and made current.
    void placeNewItem(std::unique_ptr<SxSlatewiseFunItem> item, bool pictureItem);
    void makeToolsCurrentItem(SxSlatewiseFunItem* item);
    // Where a brush's size and strength sliders sit in its options, with their labels.
    struct BrushSliders
    {
        const char* sizeName;
        int sizeLabelX, sizeLabelWidth, sizeX;
        const char* strengthName;
        int strengthLabelX, strengthLabelWidth, strengthX;
        double strengthMinimum;
        const char* strengthTooltip;
    };
    juce::Component* buildImageToolOptions();
    juce::Component* buildPaintToolOptions();
    juce::Component* buildEraseToolOptions();
    void addBrushSliders(juce::Component& options, const BrushSliders& at, float size, float strength,
                         juce::Component::SafePointer<SxSlider>& sizeSlider,
                         juce::Component::SafePointer<SxSlider>& strengthSlider);
    void deleteChalkTools();
    void buildFunStuffList();
    void showFunStuffList(juce::Component& button);
    void rebuildFunStuffGrid();
    // The tool bar's own controls; false for any other control.
    bool handleToolControl(juce::Component* control);
    void clearSelectedItemPaint(bool chalkErase);
    bool stepBrushSize(SxBrushLineTool* tool, SxSlider* slider, float& size, bool larger);
    void makePlacementToolCurrent();
    GenericAppDocument* mainDocument() const;
    SxRectF workingImageRect() const;

    SxHeldImage<SxImageRgbaBytes> boardImage;
    SxHeldImage<SxImageRgbaBytes> smudgeImage;
    SxImageRgbaBytes* lastSourceImage = nullptr; // not owned
    // Owned by the panel.
    SxLabelImageListSlider* smudgeRow = nullptr;
    SxComponent* itemEditContainer = nullptr;
    // The bar's widgets; the main component deletes the bar with the next style's.
    juce::Component::SafePointer<SxToolLayoutController> toolLayout;
    juce::Component::SafePointer<SxLabelColorPicker> colorChip;
    juce::Component::SafePointer<SxSlider> paintSizeSlider, paintStrengthSlider, eraseSizeSlider, eraseStrengthSlider;
    // Owned by the effect from createToolPanel to deactivate.
    SxFunStuffPlacementTool* placementTool = nullptr;
    SxBrushLineTool* paintTool = nullptr;
    SxBrushLineTool* eraseTool = nullptr;
    std::vector<SxFunItem*> toolItems;
    std::vector<SxFunItem*> handedOutItems;   // the view as last handed out
    std::unique_ptr<GenericImageList> funStuffList;
    juce::Component::SafePointer<SxCallOutBox> funStuffCallOut;
    std::unique_ptr<SxComponent> funStuffContainer;
};
