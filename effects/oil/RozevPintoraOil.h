#pragma once
#include <functional>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "effects/SharedOilStrokes.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"

class SxColorChipImageListSlider;

// The stored look of an oil painting: what the controls edit and a render reads (as a copy
// taken when the render starts).
struct OilSettings
{
    juce::String edgeFileName = "Pintora-01"; // empty: no painted edge
    float edgeCanvasTexture = 0.5f;
    PackedColor canvasColor = packed::make(255, 255, 255, 255);
    float mBrushSize = 0.5f;
    float mDepth = 0.5f;
    float mVariation = 0.125f; // the stroke order's seed is int(mVariation × 100)
    float mCanvas = 0.25f;
    float contrast = 0.25f;
    float hueShift = 0.0f; // stored + 0.5
    float mEdgeZoom = 0.0f;
    int brushStyle = 0; // 0 "Straight", 1 "Soft Curve", 2 "Circular"
    PackedColor sepiaColor = packed::make(255, 40, 15, 0);
    float sepiaStrength = 0.75f;

    static const EffectParameterTable<OilSettings>& table();
};

namespace oil
{
    constexpr const char* edgePack = "Oil_Edges";
    constexpr const char* edgeThumbnailPack = "Oil_Thumbnail_Edges";
    constexpr const char* generalPack = "Oil_Effect_General";

    // The values one render derives, in single precision and truncated as the painting was
    // tuned: the stroke diameter, the stroke order's seed and the canvas displacement.
    int strokeDiameter(float brushSize, float scale) noexcept;
    int strokeSeed(float variation) noexcept;
    int displacementStrength(int diameter) noexcept;
    // The bristle relief family of a brush style; unknown styles paint straight bristles.
    const char* bristleTextureName(int brushStyle) noexcept;

    // Strokes traced from the picture's tones in eight overlapping bands and shuffled by the
    // seed, into the list (with the picture's size). The bands take unequal times: `tail`
    // (when given) runs beside the two slowest, once the others are traced.
    void traceStrokes(const SxImageRgbaBytes& picture, float scale, int seed, OilStrokeList& list,
                      const std::function<void()>& tail = {});
}

// The "Oil" style: the photograph repainted in brush strokes traced from its tones, over a
// canvas-displaced copy, then toned, sharpened, embossed with bristle and canvas relief and
// framed by a painted edge. `TexturedOil` changes a few steps through the hooks below.
class RozevPintoraOil : public Layer, public GenericImageListCallback
{
public:
    RozevPintoraOil();
    ~RozevPintoraOil() override = default;

    Layer* createInstance() const override { return new RozevPintoraOil(); }
    juce::String getDisplayName() const override { return "Oil"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // The text preset: one value per line, in presetLineKeys order.
    void invalidate(const juce::StringArray& lines) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override;
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // Drops the displaced and painted-strokes images (the render rebuilds them).
    void releaseTextures() noexcept;

    // The keys of a text preset's lines, in line order.
    static const juce::StringArray& presetLineKeys();
    // The look as the lines of a text preset (what invalidate reads back).
    juce::StringArray presetLines() const;

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    OilSettings settings;
    juce::CriticalSection settingsLock;

    // What the last preview render cached (tests and diagnostics).
    const SxImageRgbaBytes* getStrokesCache() const noexcept { return strokesCache.peek(); }
    const SxImageRgbaBytes* getDisplacedCache() const noexcept { return displacedCache.peek(); }
    bool texturesAreStale() const noexcept { return strokesCache.isStale() && displacedCache.isStale(); }

protected:
    // Draws every parameter as randomize does, the edge and its zoom only when asked.
    static void drawLook(OilSettings& look, bool withEdge);
    // Everything but the edge and its zoom back to the reset values.
    static void resetLookKeepingEdge(OilSettings& look);

    // The steps the impressionist style changes.
    // Whether "Stroke Variation" reshuffles the shared stroke list.
    virtual bool strokeOrderFollowsVariation() const { return true; }
    // The canvas showing through the paint over the whole picture (canvas: tiled at the image's
    // size), in the rows of the area.
    virtual void applyCanvasRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& canvas, const OilSettings& look,
                                   const SxRectF& rows);
    // Saturation and sharpening by "Color Enhance".
    virtual float colourEnhanceShare() const { return 0.5f; }
    // The relief of the paint itself, lit over the height map of its textures.
    virtual void applyPaintRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& reliefMap, const OilSettings& look,
                                  const RenderRequest& renderRequest);
    // The paint relief's textures made into a map of width × height, and the key a preview
    // keeps it under; null without its textures. It needs nothing of the painting.
    virtual juce::String paintReliefKey(const OilSettings& look, int seed) const;
    virtual SxImageAlphaByte* makePaintReliefMap(int width, int height, const OilSettings& look, int seed) const;
    // Decodes the resources the paint relief's map reads, side by side, before it is made.
    virtual void decodePaintReliefTextures(const OilSettings& look, int seed);

    void buildControls(bool withBrushStyleAndCanvas);
    // The controls' answer to a change: refresh, undo step, render.
    void changeCommitted();

private:
    OilSettings takeSnapshot();
    // When the brush size moved away from the one remembered, the painted images go.
    void dropTexturesWhenBrushSizeChanged(float previousBrushSize);
    void selectEdgeInList();
    void markCachesStale() noexcept;

    // The shared strokes this render paints, traced first when there are none; `beside` runs
    // once, beside the trace's slower bands when it traces.
    SharedOilStrokes::Snapshot strokesFor(const SxImageRgbaBytes& input, const RenderRequest& renderRequest, int seed,
                                          const std::function<void()>& beside);
    // The work image (a copy of the input) composited with the canvas-displaced input (cached
    // for previews).
    void displaceWork(SxImageRgbaBytes& work, const SxImageRgbaBytes& input, int strength, bool keep);
    SxHeldImage<SxImageRgbaBytes> displacedImageFor(const SxImageRgbaBytes& input, int strength, bool keep);
    // The strokes painted on transparency in the colours of the image under them; once those
    // are read, `rowsPainted` gets each band of the painting's rows as soon as they are final
    // (all of them at once for a kept painting), and may change the colours' image.
    using RowsPainted = std::function<void(const SxImageRgbaBytes& painted, int first, int end)>;
    SxHeldImage<SxImageRgbaBytes> strokesImageFor(SxImageRgbaBytes& colours, const OilStrokeList& strokes,
                                                  int diameter, int seed, bool keep, const RowsPainted& rowsPainted);
    // Gives the pages of a full-size trace's freed scratch back to the system, once.
    void giveBackTraceScratch() noexcept;
    // The edge mask at the image's size, zoomed; null without an edge.
    SxHeldImage<SxImageAlphaByte> edgeMaskFor(int width, int height, const OilSettings& look, bool keep);
    void applyEdge(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, const SxImageAlphaByte* canvas,
                   const OilSettings& look);
    // The canvas texture tiled over the image at the render scale, for both reliefs (cached for
    // previews); null without the texture.
    SxHeldImage<SxImageAlphaByte> canvasMapFor(int width, int height, float scale, bool keep);
    // The paint relief's map (cached for previews: a depth or tone change relights the same
    // textures); null without its textures.
    SxHeldImage<SxImageAlphaByte> paintReliefMapFor(int width, int height, const OilSettings& look, int seed, bool keep);

    EffectImageCache<SxImageRgbaBytes> displacedCache, strokesCache;
    EffectImageCache<SxImageAlphaByte> edgeMaskCache, canvasMapCache, paintReliefMapCache;

    // The size of the work image while a full-size render runs (strokes are traced at it when
    // no preview traced them first); 0 otherwise.
    int fullSizeWorkWidth = 0, fullSizeWorkHeight = 0;
    // A full-size trace left its freed scratch on the heaps (giveBackTraceScratch returns it).
    bool traceScratchLeft = false;

    // Owned by the panel.
    SxColorChipImageListSlider* edgeRow = nullptr;
};
