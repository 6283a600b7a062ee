#pragma once
#include <memory>
#include <vector>
#include "Layer.h"

class SxPropertySet;
class DualCoreEffect;

// The layer stack of the open document, bottom first: layer 0 is the source layer, the ones
// above are effect layers. It keeps the selection, decides which layers render again after a
// change, renders the stack and saves it into and rebuilds it from a property set.
//
// Threads: the stack is changed only on the GUI thread; render runs on the one render thread
// or on the GUI thread while no render thread runs (the main component guarantees this).
class LayerManager
{
public:
    LayerManager() = default;
    virtual ~LayerManager();

    virtual void resetAll();
    virtual void randomizeAll();
    virtual void randomizeAllFromManager();
    virtual void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);
    virtual void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage);
    virtual void insertAfterSelected(Layer* layer);
    virtual std::vector<Layer*> getLayers() const { return layers; }
    virtual int findLayer(const Layer* layer) const;
    virtual void selectLayer(Layer* layer, bool exclusive);
    virtual void deselectLayers(Layer* keep, bool all);
    virtual Layer* getSelectedLayer() const;
    virtual int getSelectedIndex() const;
    virtual std::vector<Layer*> getSelectedLayers() const;
    virtual Layer* findFirstOnlyLayer() const;
    virtual void moveFirstOnlyLayerDown();
    virtual bool anyVisibleLayerAbove(Layer* layer);
    virtual void invalidateAll();
    virtual void layerChanged(Layer* layer, bool renderNow);
    virtual bool layersAboveChanged(Layer* layer, bool renderNow);
    virtual void requestRender(const SxRectF* region);
    virtual void setRenderRequest(const RenderRequest& renderRequest);
    // The stack's image. Without takeResult it stays owned by its layer; with it the caller
    // owns it (and releases it). Null, with getRenderFailure saying why, when a layer's render
    // failed: no picture is made from the layers below it or from what it left.
    virtual SxImageRgbaBytes* render(const SxRectF* region, int arg, bool takeResult);
    // Why the last render gave no picture; empty after one that did.
    juce::String getRenderFailure() const;

    void addLayer(Layer* layer);
    void insertLayerAfter(Layer* layer, int index);
    void insertLayerBefore(Layer* layer, Layer* before);
    void replaceEffectLayer(Layer* layer, bool deleteOld);
    void removeLayer(Layer* layer);
    void detachLayer(Layer* layer);
    void removeLayers(bool all, bool deleteThem);
    Layer* getEffectLayer() const { return layers.size() >= 2 ? layers[1] : nullptr; }
    int getNumLayers() const noexcept { return (int) layers.size(); }
    Layer* getLayer(int index) const { return index >= 0 && index < (int) layers.size() ? layers[(size_t) index] : nullptr; }
    bool randomizeSelected();

    void saveDocument(SxPropertySet& set, const SaveOptions* options) const;
    void loadDocument(const SxPropertySet& set, LayerCallback* layerCallback, const SaveOptions* options, bool render);
    // A snapshot of saveDocument with nested sets loaded into the layers there are, when they are
    // the stored ones (same count and classes, no sub-layers), and their selection restored; false,
    // with nothing changed, otherwise.
    bool reloadLayersInPlace(const SxPropertySet& set, const SaveOptions* options);
    void saveLayerPreset(SxPropertySet& set) const;
    bool appendLayersFromPreset(const SxPropertySet& set, LayerCallback* layerCallback, bool render);
    Layer* loadSubLayer(const SxPropertySet& set, const juce::String& keySuffix, Layer* parent, const SaveOptions* options);
    // The stored class names the last loadDocument or appendLayersFromPreset had no style for
    // (their layers were left out), each once, so that the user can be told.
    const juce::StringArray& getUnknownClassNames() const noexcept { return unknownClassNames; }

    // Prototypes for rebuilding layers from their stored class names (not owned).
    static Layer* createLayerByClassName(const juce::String& name);
    static void registerLayerPrototype(Layer* layer);
    static void registerSubLayerPrototype(Layer* layer);
    static void unregisterPrototype(Layer* layer);

    // The dual-core render of an effect: two overlapping halves on two threads.
    static void renderInTwoHalves(DualCoreEffect& layer, RenderRequest& renderRequest);

    void setCallback(LayerManagerCallback* newCallback) noexcept { callback = newCallback; }
    LayerManagerCallback* getCallback() const noexcept { return callback; }

    bool fullSize = false;

private:
    bool renders(const Layer* layer, int index) const;
    void saveLayerAt(SxPropertySet& set, const Layer& layer, const juce::String& n, const SaveOptions* options,
                     bool nested) const;
    bool restoreSingleLayer(const SxPropertySet& set, const SaveOptions* options, int count);
    void loadSubLayersOf(const SxPropertySet& set, Layer* layer, const juce::String& n, const SaveOptions* options);
    // A new layer of the class stored under "ClassName" + suffix, linked to this stack; null
    // for an unknown class.
    Layer* createStoredLayer(const SxPropertySet& set, const juce::String& suffix, LayerCallback* layerCallback);
    void dropLowerFullSizeImage(int j, bool postPass, bool stackWasLarge);
    int getSelectedSubLayerIndex() const;

    std::unique_ptr<RenderRequest> storedRequest;
    // Set on the thread that renders, read by the one that takes the result afterwards.
    juce::String renderFailure;
    juce::CriticalSection renderFailureLock;
    std::vector<Layer*> layers;
    juce::StringArray unknownClassNames;
    LayerManagerCallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE(LayerManager)
};
