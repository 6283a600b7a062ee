#pragma once
#include <atomic>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "PlaneTiles.h"
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"
#include "tools/SxPointListLineTool.h"
#include "widgets/SxCustomImageComponent.h"

class SxGenericSlideLayoutComponent;
class SxImageButton;
class SxLabelFiveColorPickers;
class SxMainTabComponent;
class SxThreeImageButton;

// The stored look of the cubist plane: what the controls edit and a render copies when it starts.
struct TesserinPlaneSettings
{
    int seed = 0;
    float gradientStrength = 0.0f;
    float imageVariation = 0.5f;
    float tileSize = 0.2f;
    float gutterSize = 0.0f;
    int aspectStyle = 0;  // stored and drawn, read by no render
    int tileStyle = 0;
    int colorStyle = 1;   // 0: one tone (sepiaColor), 1: five (color1 … color5)
    float imageShift = 0.5f;
    float tileRotation = 0.25f; // stored and drawn, read by no render
    float sepiaStrength = 0.15f;
    PackedColor sepiaColor = packed::make(255, 255, 255, 255);
    float paperTintStrength = 0.0f;
    PackedColor paperTintColor = packed::make(255, 128, 128, 50);
    float dropShadowStrength = 0.5f;
    float dropShadowHeight = 0.5f;
    int paperStyle = 0;   // 0: a paper of the pack, 1: the user's picture
    PackedColor color1 = packed::make(255, 0, 0, 255), color2 = packed::make(255, 255, 0, 248),
                color3 = packed::make(255, 0, 255, 0), color4 = packed::make(255, 255, 127, 0),
                color5 = packed::make(255, 127, 0, 127);
    juce::String backgroundFileName = "0_White";
    juce::String customImagePath;

    // The keys after "backgroundFileName" and "customImagePath", in their stored order.
    static const EffectParameterTable<TesserinPlaneSettings>& table();
    PackedColor toneOf(int index) const noexcept;
};

namespace tesserin
{
    // What the layouts read of the settings.
    LayoutParameters layoutParametersOf(const TesserinPlaneSettings& look) noexcept;
    // The ten tones randomize picks from.
    PackedColor randomTone(int index) noexcept;
    // A custom paper path worth decoding: a regular file named as a picture, below the size cap.
    bool isUsableCustomPaper(const juce::String& path);
    constexpr juce::int64 customPaperByteCap = 256 * 1024 * 1024;
    // Caps what a stored click count can make the loader read.
    constexpr int clickCap = 100000;
}

// "Tesserin Plane": the photograph cut into raised, shaded keys on a paper, each with its piece
// of the photo a little shifted and turned, toned, darkened towards its edge and casting a soft
// shadow, the whole field shown in perspective. Clicks of the two tools hide and show keys.
class Tesserin_Plane : public Layer,
                       public GenericImageListCallback,
                       public SxPointListLineToolCallback,
                       public SxCustomImageComponentCallback
{
public:
    Tesserin_Plane();
    ~Tesserin_Plane() override;

    void imageListItemSelected(GenericImageList* list, int index) override;
    Layer* createInstance() const override { return new Tesserin_Plane(); }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    juce::String getDisplayName() const override { return "Tesserin Plane"; }
    juce::Component* createToolPanel() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void renderEffect(RenderRequest& renderRequest) override;

    // The paper of the pack for the render (render thread); null when the pack has none.
    virtual const SxImageRgbaBytes* loadBackground();
    // The tile list laid out afresh for an image of this size from the current settings.
    virtual void layoutTiles(const SxImageRgbaBytes& image);
    virtual void spareHook() {}

    void controlChanged(juce::Component* control) override;
    void addPoint(const PathPoint& point, int value) override;
    void takePointList(Path points, int value) override;
    void customImageChosen(SxImageRgbaBytes* image, juce::File file) override;
    void customImageCancelled() override {}
    void customImageRemoved() override {}

    // The message thread edits these (the controls are bound to them) under the lock.
    TesserinPlaneSettings settings;
    juce::CriticalSection settingsLock;

    std::vector<tesserin::UserClick> getClicks() const;
    std::vector<tesserin::PlaneTile> getTiles() const;
    int getTileCount() const noexcept { return lastTileCount.load(); }
    bool hasCustomPaper() const;

protected:
    // What one render reads, taken under the lock as it starts.
    struct Snapshot
    {
        TesserinPlaneSettings look;
        std::vector<tesserin::UserClick> clicks;
        SxHeldImage<SxImageRgbaBytes> customPaper;
    };
    Snapshot takeSnapshot();
    // The tiles of the style for an image of the size.
    virtual std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const;
    // After the paper: the tiles and their shadows over it (the plane shows its field in
    // perspective; the flat styles draw straight onto the picture).
    virtual void drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                               const std::vector<tesserin::PlaneTile>& tiles, const Snapshot& snapshot, float scale,
                               bool fullSize);
    // The paper under the tiles for a result of the size: kept between previews, redrawn
    // only when the paper or its tint changes.
    SxHeldImage<SxImageRgbaBytes> paperFor(const Snapshot& snapshot, int width, int height, bool fullSize);
    // The tiles the last render laid out, for the tile count and the full-size renders.
    void keepTiles(const std::vector<tesserin::PlaneTile>& laidOut);
    // Step 8: the visible tiles, shaded, toned and darkened, composited over the layer.
    void drawTiles(SxImageRgbaBytes& layer, const SxImageRgbaBytes& input, const std::vector<tesserin::PlaneTile>& tiles,
                   const std::vector<bool>& shown, const tesserin::KeyShapeMasks& masks,
                   const TesserinPlaneSettings& look, bool bilinear) const;

private:
    void setDefaults();
    void changeCommitted();
    void clearTilesAndClicks();
    void appendClicks(const Path& points, bool erase);
    void loadClicks(const SxPropertySet& set);
    void saveClicks(SxPropertySet& set) const;
    // The user's picture as the paper when the path is usable (message thread).
    void restoreCustomPaper(const juce::String& path);
    SxHeldImage<SxImageRgbaBytes> customPaperForRender(const TesserinPlaneSettings& look);
    void buildPaperPanel();
    void rebuildPaperPanel();
    void rebindFirstPicker();
    void fitPaperContent(int height);

    std::vector<tesserin::PlaneTile> tiles;
    std::vector<tesserin::UserClick> clicks;
    SxHeldImage<SxImageRgbaBytes> customPaper;
    juce::String failedCustomPath; // not tried again until the path changes
    EffectImageCache<SxImageRgbaBytes> paper;       // the pack's paper as loaded
    EffectImageCache<SxImageRgbaBytes> paperCanvas; // stretched and tinted to the preview
    std::atomic<int> lastTileCount { 0 };

    // Owned by their panels.
    SxThreeImageButton* randomizeButton = nullptr;
    SxLabelFiveColorPickers* palette = nullptr;
    SxGenericSlideLayoutComponent* paperPanel = nullptr;
    juce::Component* paperStyleRow = nullptr;
    // The rows the paper style swaps: a shown one belongs to the panel's layout, which drops
    // every child it does not lay out; a hidden one is parked here.
    template <typename Row>
    struct SwappedRow
    {
        juce::Component::SafePointer<Row> row;
        std::unique_ptr<Row> parked;
        Row* get() const { return row.getComponent(); }
        void park();
        void show(juce::Component& layout);
        void reset();
    };
    SwappedRow<GenericImageList> paperList;
    SwappedRow<juce::Component> paperTintRow;
    SwappedRow<SxCustomImageComponent> customImageRow;
    // Destroyed by deactivate, unless their panel went first.
    juce::Component::SafePointer<SxPointListLineTool> lineOnTool, lineOffTool;
    SxImageButton* restoreButton = nullptr;
};
