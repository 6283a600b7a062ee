#pragma once
#include <atomic>
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>
#include "RenderRequest.h"
#include "LayerCallback.h"
#include "foundation/SxPlacement.h"
#include "widgets/SxBinding.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;
class SxPropertySet;
class LayerManager;
class SxComponent;
class SxTool;
class AddonCallback;

// The base of every layer of a document: the source layer at the bottom of the stack and
// every effect style. It holds the common settings, the cached result, sub-layers and the
// copy of the render request its stack hands it.
//
// Threads: settings and structure change on the GUI thread; the render thread only reads them
// while it renders. The two flags both threads touch (dirty, visible) are atomic, and the
// dirty flag is cleared before a render starts so that a change made meanwhile is kept.
class Layer : public SxControlChangedCallback,
              public juce::Button::Listener,
              public juce::Slider::Listener,
              public juce::MultiTimer
{
public:
    Layer();
    virtual ~Layer();

    // Cloning and settings.
    virtual Layer* createInstance() const { return new Layer(); }
    virtual void copySettingsFrom(Layer* other);
    // The layer panel's row (with the blend-mode combo when supportsCompositeMode), made by the
    // installed row maker; null without one. The caller owns it.
    virtual juce::Component* createLayerListItem();
    virtual bool supportsCompositeMode() const { return false; }
    // What the layer's row offers.
    virtual bool showsOpacitySlider() const { return true; }
    virtual bool showsSourceImageButton() const { return false; }
    virtual bool showsSubLayerKindLabel() const { return true; }
    virtual void deactivate();
    // Spare hooks of the layer table, empty here; subclasses outside the shell give them meaning.
    virtual void spareHookA() {}
    virtual bool getStateFlagA() const { return stateFlagA != 0; }
    virtual bool getStateFlagB() const { return stateFlagB != 0; }
    virtual void resetToDefaults() {}
    virtual void resetFamilySettings() {}
    virtual void randomize() {}
    virtual void randomizeFromManager() { randomize(); }
    virtual juce::String getDisplayName() const { return "Layer"; }
    virtual juce::String getPresetFolderName() const { return getDisplayName(); }
    virtual juce::String getLayerName() const;
    // Control panel: one tab page per control tab (at least one), the first one shown.
    virtual void createControls();
    virtual void spareHookB() {}
    virtual int controlTabOption() const { return 0; }
    virtual void createControlTabs();
    virtual int getControlTabCount() const { return 0; }
    virtual void updateControls();
    virtual std::vector<juce::Component*> getControlComponents() const { return controlComponents; }
    virtual void saveUndoState();
    // The main component's brush tool (none without a callback).
    virtual SxTool* getBrushTool();
    virtual bool presetFolderExists() const;
    virtual void installBuiltInPresets() {}
    virtual void saveProperties(SxPropertySet& set, const SaveOptions* options) const;
    virtual void loadProperties(const SxPropertySet& set, const SaveOptions* options);
    // Old text presets: effects that read them override this; the base only marks the layer.
    virtual void invalidate(const juce::StringArray& /*lines*/) { setNeedsRender(true); }
    // Keys reach the effect being edited before the canvas tool; true when the layer used them.
    virtual bool keyPressed(const juce::KeyPress& /*key*/) { return false; }
    virtual bool keyStateChanged(bool /*isKeyDown*/) { return false; }
    virtual void spareHookE() {}
    virtual void spareHookF() {}
    // The pen gesture command, on the selected layer.
    virtual void penGesture() {}

    // Images.
    virtual void setSourceImage(SxImageRgbaBytes* image, bool flag);
    virtual void releaseImageData();
    virtual SxImageRgbaBytes* prepareFullSizeSource(SxImageRgbaBytes* image) { return image; }
    virtual void spareHookC() {}
    // Around a full-size render: the work image the previews render from and the full-size
    // source (either may be null when the caller has none).
    virtual void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);
    virtual void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);

    // Rendering.
    virtual void requestRender(const SxRectF* region);
    virtual bool mustBeFirstLayer() const { return false; }
    virtual bool isSelectedInList() const { return selected; }
    virtual void setSelectedInList(bool flag) { selected = flag; }
    virtual int getIndexOverride() const { return indexOverride == -1 ? getDefaultIndex() : indexOverride; }
    virtual int getDefaultIndex() const { return 0; }
    virtual bool isVisible() const { return visible.load(); }
    virtual void setVisible(bool flag) { visible.store(flag); }
    virtual bool needsRender() const { return needsRenderFlag.load(); }
    virtual void setNeedsRender(bool flag);
    // Effects call this base part first, then render into result from the request's input.
    // The base part also forgets why the previous render failed.
    virtual void renderEffect(RenderRequest& renderRequest);
    // The blend-mode step: no layer class of the program enables it; kept for subclasses.
    virtual void compositeOnto(const RenderRequest& renderRequest, const SxImageRgbaBytes* top,
                               SxImageRgbaBytes* destination) const;
    virtual SxImageRgbaBytes* getResult(RenderRequest& renderRequest);
    virtual void allocateResultImage(const RenderRequest& renderRequest);
    virtual void freeResultImage();
    virtual bool renderWhenHidden() const { return false; }
    virtual bool hasPostPass() const { return false; }
    virtual SxImageRgbaBytes* renderPostPass(RenderRequest&) { return nullptr; }
    virtual void freePostPassImage();
    virtual RenderRequest* getRenderRequest() { return &request; }
    virtual void renderRegion(const SxRectF& rect, bool flag);
    virtual void renderWhole(bool flag);
    virtual void allocateAuxImage(const RenderRequest& renderRequest);

    // Canvas tools, owned by the layer. makeActive makes the first tool of the list the active
    // one (not necessarily the one just added).
    virtual void deleteTools();
    virtual void addTool(SxTool* tool, bool makeActive);
    virtual void removeTool(SxTool* tool);
    virtual SxTool* getActiveTool() const;
    virtual bool hasTools() const { return ! tools.empty(); }
    // Lets every add-on make its part of the tool panel; the base itself has none.
    virtual juce::Component* createToolPanel();
    // A layer may put a component of its own over the canvas; none here.
    virtual void attachCanvasOverlay(juce::Component* /*parent*/) {}
    // Add-ons register themselves on construction and leave on destruction.
    virtual void addAddon(AddonCallback* addon);
    virtual void removeAddon(AddonCallback* addon);
    const std::vector<AddonCallback*>& getAddons() const noexcept { return addons; }
    // Asked by the main component before it makes a tool active.
    virtual bool acceptsTool(SxTool* /*tool*/) { return true; }
    virtual void setActiveTool(SxTool* tool);
    const std::vector<SxTool*>& getTools() const noexcept { return tools; }

    // Sub-layers.
    virtual bool acceptsSubLayerOfKindA() const { return false; }
    virtual bool acceptsSubLayerOfKindB() const { return false; }
    bool acceptsSubLayers() const { return acceptsSubLayerOfKindA() || acceptsSubLayerOfKindB(); }
    virtual int getSubLayerKind() const { return 0; }
    virtual SxImageRgbaBytes* getSourceOf(const RenderRequest& renderRequest) { return renderRequest.base; }
    virtual SxImageRgbaBytes* renderSubLayers(const RenderRequest& renderRequest);
    virtual void addSubLayer(Layer* layer) { insertSubLayer(layer, (int) subLayers.size() - 1); }
    virtual void insertSubLayer(Layer* layer, int index);
    virtual void removeSubLayer(Layer* layer);
    virtual void enterFullSizeMode(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);
    virtual void leaveFullSizeMode(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);
    virtual void renderSubLayersOfKindA(const RenderRequest& renderRequest, SxImageRgbaBytes* image);

    // Controls route every change into controlChanged; effects override it. The base hands the
    // control to every add-on.
    void controlChanged(juce::Component* control) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void timerCallback(int timerId) override { stopTimer(timerId); }

    void setLayerCallback(LayerCallback* callback);
    void setLayerManager(LayerManager* manager);
    LayerCallback* getLayerCallback() const noexcept { return layerCallback; }
    LayerManager* getLayerManager() const noexcept { return layerManager; }
    bool canAddSubLayer(const Layer* candidate) const;
    Layer* getParent() const noexcept { return parent; }
    Layer* getTopMostAncestor();
    const std::vector<Layer*>& getSubLayers() const noexcept { return subLayers; }
    SxImageRgbaBytes* getResultImage() const noexcept { return result; }
    // The stack takes the result over (the caller then owns it).
    SxImageRgbaBytes* takeResultImage() noexcept;
    SxImageRgbaBytes* getPostPassImage() const noexcept { return postPassImage; }
    // Why the last render could not give the layer's picture (a GPU pass that could not run,
    // a resource that is missing); empty when it did. The stack then shows nothing of it.
    juce::String getRenderFailure() const;
    // The plain class name stored as "ClassName".
    juce::String getClassName() const;

    // Writes one preset file into the effect's preset folder (or the named one).
    bool writePresetFile(const juce::String& fileName, const void* data, size_t length,
                         const juce::String& folderName) const;

    std::vector<SxTool*> tools;
    // Forgets a tool deleted while it is active, whoever deletes it.
    juce::Component::SafePointer<SxTool> activeTool;
    std::vector<AddonCallback*> addons; // deleted with the layer

    // Common settings.
    // CompositeMode, stored as "compositeMode"; the layer panel sets it while a render blends with it.
    std::atomic<int> compositeMode { 0 };
    float opacity = 1.0f;
    uint8_t stateFlagA = 0, stateFlagB = 0;
    juce::String layerName;
    int indexOverride = -1;
    // Where the layer sits on the canvas.
    SxPlacement transform;
    bool followsLowerLayers = true;
    bool savableInLayerPreset = true;
    bool subLayersShown = true;
    // Further widgets refreshed by updateControls (not owned).
    std::vector<SxUpdateComponent*> updatables;

    // The preset-thumbnail renderer marks its copies before they get an image or a preset; a
    // marked copy never writes state that the layers of its class share (effects/EffectUserState.h).
    void markAsPreviewCopy() noexcept { previewCopy = true; }
    bool isPreviewCopy() const noexcept { return previewCopy; }

    // The effect's folder in "EffectPresets" (or the named one); the preset browser lists it.
    juce::File getPresetFolder(const juce::String& folderName) const;

protected:
    // A sub-layer of kind A draws itself into the image (the parent's cached copy of its source).
    virtual void renderIntoImage(const RenderRequest& /*renderRequest*/, SxImageRgbaBytes* /*image*/) {}
    // An effect whose render cannot give its picture says why; the result is then not shown.
    void failRender(const juce::String& reason);

    SxImageRgbaBytes* result = nullptr;
    SxImageRgbaBytes* postPassImage = nullptr;
    SxImageRgbaBytes* auxImage = nullptr;
    SxImageRgbaBytes* spareImage = nullptr;
    RenderRequest request;
    LayerCallback* layerCallback = nullptr;
    LayerManager* layerManager = nullptr;
    bool inFullSizeMode = false;
    std::vector<juce::Component*> controlComponents; // tab pages (owned)
    SxComponent* controlPanel = nullptr;             // receives the tabs; owned unless it has a parent

private:
    void deleteControlPanel();
    void dropSubLayerCache();
    void detachFromParentLinks();
    bool isSelfOrAncestor(const Layer* layer) const;
    static void allocateImageFor(SxImageRgbaBytes*& image, const RenderRequest& renderRequest);

    SxImageRgbaBytes* subLayerCache = nullptr;
    const SxImageRgbaBytes* subLayerCacheSource = nullptr;
    // Set from the GUI thread; the render path drops the cache when it sees it, so a cache the
    // render thread is reading is never freed under it.
    std::atomic<bool> subLayerCacheStale { false };
    // Written by the render thread, read by whoever takes the stack's result.
    juce::String renderFailure;
    juce::CriticalSection renderFailureLock;
    bool selected = false;
    bool previewCopy = false;
    std::atomic<bool> visible { true };
    std::atomic<bool> needsRenderFlag { true };
    std::vector<Layer*> subLayers;
    Layer* parent = nullptr;

    JUCE_DECLARE_NON_COPYABLE(Layer)
};

// A layer that lives inside another layer's sub-layer list.
class SubLayer : public Layer
{
public:
    Layer* createInstance() const override { return new SubLayer(); }
    juce::String getDisplayName() const override { return "SubLayer"; }
};

// The source layer at the bottom of every stack: its result is the image it is given.
class StaticImageLayer : public Layer
{
public:
    StaticImageLayer() = default;
    ~StaticImageLayer() override;

    Layer* createInstance() const override { return new StaticImageLayer(); }
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    SxImageRgbaBytes* image = nullptr; // not owned: the working or the full-size image
    SxImageAlphaByte* mask = nullptr;  // owned, made on demand
};

// Releases a reference-counted image and clears the pointer.
template <typename Image>
inline void releaseAndClear(Image*& image) noexcept
{
    if (image != nullptr)
        image->release();
    image = nullptr;
}
