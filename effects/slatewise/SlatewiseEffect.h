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
#include "tools/SxFunItem.h"

#include <memory>
#include <mutex>
#include <vector>

class SxComponent;
class SxLabelImageListSlider;
class SxSlatewiseFunItem;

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

class SlatewiseEffect : public Layer, public FunStuffDelegate, public GenericImageListCallback
{
public:
    SlatewiseEffect();
    ~SlatewiseEffect() override;

    Layer* createInstance() const override { return new SlatewiseEffect(); }
    juce::String getDisplayName() const override { return "Slatewise"; }
    void deactivate() override;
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

    // The message thread edits these; a render takes a copy under the lock.
    SlatewiseSettings settings;
    juce::CriticalSection settingsLock;

    // The items of this layer, index 0 drawn first. Every change to the list or to an item
    // takes itemsLock: compositing holds it for the whole pass.
    std::vector<std::unique_ptr<SxSlatewiseFunItem>> placedItems;
    std::recursive_mutex itemsLock;
    PathPoint documentFrame;

    // Tests and diagnostics.
    const SxImageRgbaBytes* getBoardImage() const noexcept { return boardImage.get(); }

private:
    SlatewiseSettings takeSnapshot();
    void randomizeSettings();
    void loadSmudgeImage();
    // The controls' answer to a change: refresh, undo step, render.
    void changeCommitted();
    void clearItems();
    // The photograph for its item: the full-size photograph fitted into 1501 on its longer side.
    SxImageRgbaBytes* preparePhotograph(const SxImageRgbaBytes& fallback);
    void linkItem(SxSlatewiseFunItem& item, bool pictureItem);
    void addPhotographItem(const SxImageRgbaBytes& image);
    void rebuildPhotographItem(SxSlatewiseFunItem& item, const SxImageRgbaBytes& image);
    void rescaleItems(const PathPoint& to, const PathPoint& from);
    void renderPlacedItems(SxImageRgbaBytes& result, const RenderRequest& renderRequest, const SxRectF& region);

    SxHeldImage<SxImageRgbaBytes> boardImage;
    SxHeldImage<SxImageRgbaBytes> smudgeImage;
    SxImageRgbaBytes* lastSourceImage = nullptr; // not owned
    // Owned by the panel.
    SxLabelImageListSlider* smudgeRow = nullptr;
    SxComponent* itemEditContainer = nullptr;
};
