#pragma once
#include <functional>
#include <map>
#include <vector>
#include <juce_core/juce_core.h>
#include "KirepoSteps.h"
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"

class SxColorChipImageListSlider;
class SxLabelImageList;
class SxMainTabComponent;

// The stored look of a woodblock print, what the controls edit and a render copies as it starts.
// The defaults are what a reset writes before it randomises.
struct WoodblockSettings
{
    juce::String backgroundFileName = "01-Wood1"; // entry of the paper pack; empty = no paper
    juce::String edgeImagePath = "Pintora-01";     // entry of the edge pack; empty = no edge
    int seed = 0;                                  // stored and restored; the render reads none
    float saturation = 0.8f;
    float imageStrength = 0.75f;
    float numberColors = 0.5f;
    float outlineSmoothing = 0.5f;
    float outlineWidth = 0.5f;
    float outlineStrength = 1.0f;
    int blackStyle = 0; // 0 "Normal", 1 "Black Boost"
    PackedColor paperTintColor = 0;
    float paperTintStrength = 0.0f;

    // In stored key order.
    static const EffectParameterTable<WoodblockSettings>& table();
    // The eight draws from seed to blackStyle, in the order both styles take them.
    static void randomizeLook(WoodblockSettings& s);
};

// "Multi-Color": the photograph brightened, locally equalised and sharpened, reduced to a
// palette of 5 to 80 of its own colours, softened and saturated, multiplied onto a (tinted)
// paper inside an edge mask, with a dark outline smoothed along the picture's structure.
class GraphicNovel : public Layer, public GenericImageListCallback
{
public:
    GraphicNovel();
    ~GraphicNovel() override = default;

    Layer* createInstance() const override { return new GraphicNovel(); }
    juce::String getDisplayName() const override { return "Multi-Color"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    int getControlTabCount() const override { return 0; }
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // The paper and edge let go (the render thread rebuilds them).
    virtual void releaseTextures();
    // An empty slot of the family.
    virtual void renderHook() {}

    // Brightness, local equalisation and a wide unsharp mask: the base both styles print from.
    static void prepareWoodblockBase(SxImageRgbaBytes& image);
    // How the outline of this render and look is smoothed.
    static kirepo::OutlineSmoothing outlineSmoothingFor(const RenderRequest& renderRequest, const WoodblockSettings& look);

    // The picture the outline is traced from: the prepared image with "Black Boost", else the
    // input. Only the first reads the prepared one, so the render makes it alongside the
    // outline otherwise.
    static bool tracesPrepared(const WoodblockSettings& look) noexcept { return look.blackStyle == 1; }
    static const SxImageRgbaBytes& tracedPicture(const WoodblockSettings& look,
                                                 const SxHeldImage<SxImageRgbaBytes>& prepared,
                                                 const SxImageRgbaBytes& input);

    // What the last render left held (tests): the paper and the stretched edge.
    const SxImageRgbaBytes* heldPaper() const noexcept { return paperCache.peek(); }
    bool paperIsStale() const noexcept { return paperCache.isStale(); }
    const SxImageAlphaByte* heldEdge() const noexcept { return edgeCache.peek(); }

    // The message thread edits these (the controls are bound to them); a render copies them
    // under the lock.
    WoodblockSettings settings;
    juce::CriticalSection settingsLock;

protected:
    // The Layer part, then a result of the input's size exists (false: nothing to render).
    bool beginRender(RenderRequest& renderRequest);
    // Called under settingsLock as a render takes its snapshot (styles with settings of their own).
    virtual void copyStyleSettings() {}
    WoodblockSettings takeSnapshot();
    // The colours the prepared image is mapped to: the photograph's own here.
    virtual std::vector<PackedColor> choosePalette(const WoodblockSettings& look, const SxImageRgbaBytes& prepared);
    // How the paper and edge are stretched to the print.
    virtual int paperStretchQuality() const { return ResampleQuality::automatic; }
    // Called once by a step as soon as it reads its picture no more, so a full-size render
    // can let the prepared image go before the longest step ends.
    using PictureRead = std::function<void()>;
    // The prepared image mapped to the palette and median-softened: the colour layer before
    // its saturation (kept under the input's pixels and the palette when keep).
    SxHeldImage<SxImageRgbaBytes> colourBase(const RenderRequest& renderRequest, const SxImageRgbaBytes& prepared,
                                             std::vector<PackedColor>& palette, const juce::String& inputKey,
                                             bool keep, const PictureRead& preparedRead);
    // The colour base saturated and faded: the layer multiplied onto the paper (a copy when
    // the base is kept).
    SxHeldImage<SxImageRgbaBytes> colourLayerFor(const RenderRequest& renderRequest, const WoodblockSettings& look,
                                                 const SxImageRgbaBytes& prepared, const juce::String& inputKey,
                                                 bool keep, const PictureRead& preparedRead);
    // The grey of traced (the picture tracedPicture names) smoothed for this render's
    // processors (kept under the input's pixels and the outline's settings when keep); beside
    // runs side by side with the smoothing's last step, or alone when the outline was kept.
    SxHeldImage<SxImageAlphaByte> smoothedOutline(const RenderRequest& renderRequest, const WoodblockSettings& look,
                                                  const SxImageRgbaBytes& traced, const juce::String& inputKey,
                                                  bool keep, const PictureRead& tracedRead,
                                                  const std::function<void()>& beside);
    // Once the colour layer, paper and edge are made: the edge into the layer's alpha, the
    // layer multiplied onto the paper in the result, and the input's alpha.
    void printColours(const RenderRequest& renderRequest, SxImageRgbaBytes& colourLayer, const SxImageAlphaByte* edge);
    // Once the outline is made too: the outline into the print's colours (its alpha stays), then
    // the paper and edge of a full-size render are let go.
    void printOutline(const RenderRequest& renderRequest, const WoodblockSettings& look, const SxImageAlphaByte& outline,
                      const SxImageAlphaByte* edge);

    // The panel: the tab, the rows the styles share.
    SxMainTabComponent& beginAdjustTab();
    void addSlider(SxMainTabComponent& tab, const char* name, const char* caption, float& value, const char* tooltip);
    void addOutlineRows(SxMainTabComponent& tab);
    void addBlackBoostRow(SxMainTabComponent& tab);
    void addPaperAndEdgeRows(SxMainTabComponent& tab);
    // Refresh, undo step, render.
    void changeCommitted();

    // Owned by the panel.
    SxColorChipImageListSlider* paperList = nullptr;
    SxLabelImageList* edgeList = nullptr;

private:
    // The paper of the pack at the size, held under its name; the name is emptied when the
    // entry does not decode, unless the user chose another meanwhile.
    const SxImageRgbaBytes* paperAt(const juce::String& name, int width, int height, int quality);
    const SxImageAlphaByte* edgeAt(const juce::String& name, int width, int height, int quality);
    void forgetName(juce::String WoodblockSettings::*field, const juce::String& failed);
    void layPaper(SxImageRgbaBytes& image, const WoodblockSettings& look, int quality);
    // The paper laid into image; the edge stretched to it (null for none).
    const SxImageAlphaByte* layPaperAndEdge(SxImageRgbaBytes& image, const WoodblockSettings& look, int quality);

    // The steps made from the picture alone; the picture's change lets them go.
    void releasePrintSteps();

    EffectImageCache<SxImageRgbaBytes> paperCache;
    EffectImageCache<SxImageAlphaByte> edgeCache;
    EffectImageCache<SxImageRgbaBytes> preparedCache, colourBaseCache;
    EffectImageCache<SxImageAlphaByte> outlineCache;
    // Render thread only: the running preview's key of its input's pixels (empty at full size),
    // and the photograph's palettes kept under it by colour count.
    juce::String renderInputKey, keptPalettesKey;
    std::map<int, std::vector<PackedColor>> keptPalettes;
};
