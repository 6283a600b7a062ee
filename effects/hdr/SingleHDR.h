#pragma once
#include <juce_core/juce_core.h>
#include <mutex>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/BrushAwayState.h"
#include "effects/BrushToolStrip.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"
#include "tools/SxBrushTool.h"

class SxLabelImageListSlider;
class SxLabelImageListTwoSliders;
class SxMainTabComponent;

// The stored look every HDR style shares; a render reads a copy taken when it starts.
struct HdrSettings
{
    float radius = 0.25f;
    float strength = 1.0f;
    float smoothing = 0.15f; // stored and drawn, read by no render step
    float vignette = 0.5f;
    float vignetteStrength = 0.0f;
    juce::String backGroundFileName; // a "Lumistep_Grains" entry
    float textureStrength = 0.0f;
    juce::String colorFileName; // a "Lumistep_Colors" entry
    float colorStrength = 0.0f;
    float colorShift = 0.0f;

    static const EffectParameterTable<HdrSettings> &table();
};

namespace hdr
{
    constexpr const char* grainPack = "Lumistep_Grains";
    constexpr const char* colorPack = "Lumistep_Colors";

    // The loaded names as the packs name them: ".jpg" / ".png" dropped; "a-none" or no grain
    // name means no grain (strength 0, the first grain chosen), "0a-none" or no colour name
    // no wash (strength 0, the first wash chosen).
    void normaliseLoadedNames(HdrSettings& look);

    // The finishing steps every style shares, on the image the tone step made.
    // The wash picture stretched to the size, hue-shifted and faded, for an overlay blend.
    SxHeldImage<SxImageRgbaBytes> makeWash(int width, int height, const SxImageRgbaBytes& washPicture,
                                           const HdrSettings& look);
    void applyGrain(SxImageRgbaBytes& image, const SxImageAlphaByte& grain, const HdrSettings& look, bool fullSize);
    // The border darkening of the size; null without a vignette strength.
    SxHeldImage<SxImageAlphaByte> makeVignetteMask(int width, int height, const HdrSettings& look);
    void applyVignette(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, const HdrSettings& look);
    // The local histogram step of the plain style: window and series length from radius and strength.
    void applyHdrTone(SxImageRgbaBytes& image, const HdrSettings& look, float termShare);

    // The family's tool strip: the standard one, its size slider saying "brush" plainly.
    BrushToolStrip::Look toolStripLook();
}

// The "HDR" style and the family base: local tone mapping, then colour wash, grain and
// vignette. A render keeps two products, with and without the tone step, and getResult lays
// the second over the first through the family's brush mask, so a dab only recomposes its
// rectangle. The other Lumistep styles change the tone step. Its "Adjust" page and the brush
// tool strip are the family's too; a style adds or replaces the rows above the shared ones.
class SingleHDR : public Layer, public SxBrushToolCallback, public GenericImageListCallback
{

public:
    SingleHDR();
    ~SingleHDR() override = default;

    Layer* createInstance() const override { return new SingleHDR(); }
    juce::String getDisplayName() const override { return "HDR"; }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override
    {
        Layer::beginFullSizeRender(workImage, fullImage);
        fullSizeBrushing.begin(family(), *this, fullImage);
    }
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override
    {
        Layer::endFullSizeRender(workImage, fullImage);
        fullSizeBrushing.end();
    }
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    void createControls() override;
    void updateControls() override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    void controlChanged(juce::Component* control) override;
    juce::Component* createToolPanel() override;
    void deactivate() override;
    bool keyPressed(const juce::KeyPress& key) override;

    // The mask both tools paint; null for a preview copy or before any source image.
    SxImageAlphaByte* getBrushMask() override;
    // Under the family's lock: a region render may be compositing through the mask meanwhile.
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override;

    const BrushToolStrip& getToolStrip() const noexcept { return toolStrip; }

    // The brushing every HDR layer of the process shares.
    static BrushAwayState& family();
    // Held for the whole of every HDR render: no two run at once, whichever layer or thread.
    static std::mutex& renderLock();

    // The message thread edits these; use the lock for changes a render must not see half done.
    HdrSettings settings;
    juce::CriticalSection settingsLock;

    // The two products of the last render made while the brush mask existed (tests).
    const SxImageRgbaBytes* getProcessedImage() const noexcept { return processedImage.peek(); }
    const SxImageRgbaBytes* getUnbrushedImage() const noexcept { return unbrushedImage.peek(); }

protected:
    // The style's tone step from the input into processed; unbrushed (when present) gets the
    // picture the brush reveals.
    virtual void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                               SxImageRgbaBytes* unbrushed, const HdrSettings& look);
    // The base draws, in order, the grain, the wash and the shared parameters.
    static void drawLook(HdrSettings& look);

    // A style's own parameters (under settingsLock): reset, drawn before the shared ones, saved
    // after the shared keys and loaded before them.
    virtual void resetOwnFields() {}
    virtual void drawOwnFields() {}
    virtual void saveOwnFields(SxPropertySet&) const {}
    virtual void loadOwnFields(const SxPropertySet&) {}

    // The page's rows above the shared vignette, grain and colour rows: the base's "Area" and
    // "Strength".
    virtual void addLeadingRows(SxMainTabComponent& tab);
    virtual const char* vignetteFadeTooltip() const
    {
        return "Add a darkened edge around the image move the slider right to increase the distance it covers.";
    }
    // The plain and the contrasted HDR make the pan tool current with their page and remember
    // the brush chosen on their strip; the other styles leave both alone.
    virtual bool keepsToolChoice() const { return true; }
    // A style's own panel references, dropped when the panels go.
    virtual void forgetOwnRows() {}

private:
    // The picture the tone step makes and the one the brush reveals, at the input's size; both
    // null without the family's mask (the render then goes straight into the result).
    struct Products
    {
        SxImageRgbaBytes* processed = nullptr;
        SxImageRgbaBytes* unbrushed = nullptr;
    };
    Products productsFor(const SxImageRgbaBytes& input);
    // A new picture or look: what the last render made and kept is dropped by the next one.
    void markRenderStale() noexcept;
    void finish(SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed, const HdrSettings& look, bool fullSize);
    void showHostSelection(const RenderRequest& renderRequest, const SxRectF& rect);

    // The finishing layers of the preview, a function of their settings and the size alone, so a
    // slider that moves only the tone step does not decode, stretch and blur them again. A
    // full-size render makes its own and keeps none.
    const SxImageRgbaBytes* washFor(int width, int height, const HdrSettings& look, bool fullSize,
                                    SxHeldImage<SxImageRgbaBytes>& own);
    const SxImageAlphaByte* grainFor(int width, int height, const HdrSettings& look, bool fullSize,
                                     SxHeldImage<SxImageAlphaByte>& own);
    const SxImageAlphaByte* vignetteFor(int width, int height, const HdrSettings& look, bool fullSize,
                                        SxHeldImage<SxImageAlphaByte>& own);

    // The two products getResult composites between; the message thread only marks them stale.
    EffectImageCache<SxImageRgbaBytes> processedImage, unbrushedImage;
    EffectImageCache<SxImageRgbaBytes> washCache;
    EffectImageCache<SxImageAlphaByte> grainCache, vignetteCache;
    // The family's mask at the full size while a full-size render runs.
    BrushAwayFullSize fullSizeBrushing;

    void addSharedRows(SxMainTabComponent& tab);
    void makeGrainRow(SxMainTabComponent& tab);
    void makeColorRow(SxMainTabComponent& tab);

    // Owned by the panels; null while none exists.
    SxLabelImageListSlider* grainRow = nullptr;
    SxLabelImageListTwoSliders* colorRow = nullptr;
    BrushToolStrip toolStrip;
};
