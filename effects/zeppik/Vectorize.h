#pragma once
#include <memory>
#include <juce_core/juce_core.h>
#include "app/DualCore.h"
#include "effects/BrushAwayState.h"
#include "effects/BrushToolStrip.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/SxBrushTool.h"

class SxLabelSegmentController;
class SxLabelSlider;
class SxImageButton;
class SxSlider;

// The stored look of a vector cartoon: what the controls edit and a render copies when it starts.
struct VectorizeSettings
{
    float colorSmoothing = 0.0f;
    float outlineWidth = 0.0f;
    float outlineDetail = 0.125f;
    float outlineStrength = 0.0f;
    PackedColor outlineColor = packed::make(255, 0, 0, 0);
    int outlineMode = 0;  // 0 the colour, 1 the colour by overlay, 2 the image's own colours
    float saturation = 0.0f;
    int outlineStyle = 0; // 0 "Smooth", 1 "Cartoon"

    static const EffectParameterTable<VectorizeSettings>& table();
};

namespace zeppik
{
    // The brush mask every layer of the family shares (non-zero removes the outline), stamped
    // and composited under its lock. None until a document's layer is given a source image.
    BrushAwayMask& brushMask();

    // The brush settings the family's tool bars share: size 50, opacity 1 at the start.
    BrushToolValues& brushSettings();

    // The colour-smoothing filter's grid: coarser cells on larger halves.
    int bilateralGrid(int width, int height) noexcept;
    // The colour-smoothing filter's range for its strength e: e × 8.4 per cent of the value
    // range. Read as byte levels (2.7 … 6.3 at the drawn strengths) it only takes the noise
    // out; the colours stay as textured as the photograph's.
    constexpr float bilateralRange(float e) noexcept { return e * 8.4f * 2.55f; }
    // Rows the two halves share at render scale 1.
    constexpr int halfOverlapRows = 140;
    // Longest side the outlines are traced at.
    constexpr int smoothOutlineSide = 2499, cartoonOutlineSide = 2250;

    // A new image with the pixels copied in row bands on all cores (its pages first touched
    // there too): a render keeps megabytes of pixels every time.
    SxImageRgbaBytes* copyOf(const SxImageRgbaBytes& image);
}

// "Zavediz", the vector cartoon of the "Zeppik" app and the base of its siblings: the photograph's
// colours flattened by edge-preserving smoothing on two overlapping halves, with an outline
// traced once per render and composited apart, so the brush tools can take it away or give it
// back over a rectangle without the colour work running again.
class Vectorize : public DualCoreEffect, public SxBrushToolCallback
{
public:
    Vectorize();
    ~Vectorize() override;

    Layer* createInstance() const override { return new Vectorize(); }
    juce::String getDisplayName() const override { return "Zavediz"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    juce::Component* createToolPanel() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void controlChanged(juce::Component* control) override;

    // The two halves.
    void renderTopHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                       const SxImageRgbaBytes* source) override;
    void renderBottomHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                          const SxImageRgbaBytes* source) override;
    int getHalfOverlap() const override { return zeppik::halfOverlapRows; }
    void prepareHalves(const RenderRequest& renderRequest) override;

    // The shared mask the tools paint; null for a preview copy or before any source image.
    SxImageAlphaByte* getBrushMask() override;
    // Dabs go into the family's mask under its lock; one an undo snapshot shares is copied first.
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override;

    // The message thread edits these (the controls are bound to them) under the lock.
    VectorizeSettings settings;
    juce::CriticalSection settingsLock;

    // What the last render left (tests and diagnostics).
    const SxImageAlphaByte* getOutlineMask() const noexcept { return outlineCache.peek(); }
    const SxImageRgbaBytes* getColorImage() const noexcept { return colorCache.peek(); }
    SxBrushTool* getBrushOnTool() const noexcept { return toolStrip.getBrushOnTool(); }
    SxBrushTool* getBrushOffTool() const noexcept { return toolStrip.getBrushOffTool(); }

protected:
    // Flattens the colours of one half: reads source (rows of the prepared input), writes
    // destination. Runs on the half's thread with the render's settings. It may read only the
    // colour smoothing and the render scale of them: its halves are kept for the next render
    // while those, the saturation and the input stay, so other controls do not smooth again.
    virtual void simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                                const SxImageRgbaBytes& source, const VectorizeSettings& look);
    // What a style does to a half after the kept smoothing (each render, on the half's thread).
    virtual void recolorHalf(const RenderRequest& /*renderRequest*/, SxImageRgbaBytes& /*half*/,
                             const VectorizeSettings& /*look*/) {}
    // Every setting of the render's snapshot that recolorHalf reads besides the saturation, as
    // cache-key text: the merged halves are reused while it stays.
    virtual juce::String recolorKey() const { return {}; }
    // The line mask (255 = full outline) at the result's size; null, the render failed with
    // the reason, when the smooth outline's GPU passes could not run.
    virtual SxHeldImage<SxImageAlphaByte> buildOutlineMask(const RenderRequest& renderRequest,
                                                           const SxImageRgbaBytes& colors,
                                                           const VectorizeSettings& look);
    // The flattened colours of a whole render, after the input's alpha: a style that tints them
    // does it here, so the result and the colour image under the brushing match.
    virtual void finishColors(SxImageRgbaBytes& /*colors*/, const RenderRequest& /*renderRequest*/) {}
    // Called under settingsLock as a render takes its snapshot: a style with settings of its own
    // copies them here, so the render sees them and the base's from the same moment.
    virtual void copyStyleSettings() {}
    // The settings of the running render (render threads only).
    const VectorizeSettings& renderSettings() const noexcept { return renderLook; }

    void dropOutlineMask() noexcept
    {
        outlineCache.markStale();
        tracedOutlineCache.markStale();
    }

    // Owned by the panel: subclasses change or remove them.
    SxLabelSlider* vibrancyRow = nullptr;
    SxLabelSegmentController* outlineStyleRow = nullptr;
    SxLabelSegmentController* outlineModeRow = nullptr;

private:
    void takeSnapshot();
    void renderHalvesOrReuse(RenderRequest& renderRequest);
    juce::String smoothingKey(const RenderRequest& renderRequest) const;
    void renderHalf(const RenderRequest& renderRequest, SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                    EffectImageCache<SxImageRgbaBytes>& kept, const SxImageRgbaBytes* reuse);
    void composeRegion(const RenderRequest& renderRequest, SxRectF region);
    juce::String tracedOutlineKey(const RenderRequest& renderRequest) const;
    juce::String outlineKey(const juce::String& tracedKey) const;
    void releaseCaches();
    void dropImages() noexcept; // any thread: a new picture or none
    bool handleToolBarControl(juce::Component* control);

    // The outline mask and the flattened colours of the last render (render thread; the message
    // thread only marks them stale).
    EffectImageCache<SxImageAlphaByte> outlineCache;
    EffectImageCache<SxImageRgbaBytes> colorCache;
    // The outline as traced, before the strength and the input's alpha: a move of the colour
    // mode or the strength scales it again and traces nothing.
    EffectImageCache<SxImageAlphaByte> tracedOutlineCache;
    juce::String lastOutlineKey;
    // The smoothed halves of the last render, under the key of what the smoothing read; the
    // halves this render reuses (found before the pre-pass, which they make unneeded).
    EffectImageCache<SxImageRgbaBytes> smoothedTop, smoothedBottom;
    EffectImageCache<SxImageRgbaBytes> mergedHalves; // both halves' final rows, whole
    // The input after the saturation pre-pass: a colour-smoothing change smooths again from it.
    EffectImageCache<SxImageRgbaBytes> saturatedInput;
    juce::String renderSmoothingKey, inputFingerprint;
    const SxImageRgbaBytes* reusedTop = nullptr;
    const SxImageRgbaBytes* reusedBottom = nullptr;
    bool renderedWhole = false;
    VectorizeSettings renderLook;

    // The tool bar: sliders and button owned by it, the tools by the layer's tool list.
    BrushToolStrip toolStrip;
};
