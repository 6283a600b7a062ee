/*
 * Holds a stack of layers and runs the work that crosses them: selection, re-render marks,
 * rendering, saving and rebuilding. Edits go through the shared vector; layerChanged and
 * layersAboveChanged then mark layers, and requestRender passes the wish to the callback. render
 * walks the vector upwards, handing each layer's picture to the next as input, and runs post
 * passes afterwards. Saving writes numbered keys that the loading methods read back, creating
 * layers by class name from a process-wide prototype registry, so prototypes must be registered
 * before anything is loaded.
 */
#include "LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include <algorithm>
#include <mutex>

namespace
{
    // Filled at start-up by the effect registry; read when a document is rebuilt.
    struct PrototypeRegistry
    {
        // Guards both vectors below; the functions that read or change them take it first.
        std::mutex lock;
        std::vector<Layer*> layers;
        std::vector<Layer*> subLayers;
    };

    // The instance is built on the first call, so a prototype registered during static
    // initialisation elsewhere finds a ready registry whatever the initialisation order.
    PrototypeRegistry& registry()
    {
        static PrototypeRegistry instance;
        return instance;
    }

    juce::String key(const char* name, const juce::String& suffix) { return juce::String(name) + suffix; }

    // What a stored count can at most mean: every counted item needs keys of its own.
    int storedKeyCount(const SxPropertySet& set)
    {
        return const_cast<SxPropertySet&>(set).getAllProperties().size() + set.getNumChildSets();
    }

    // For n "2" and k 0 this gives "2Sub0", so that sub-layer's class name is stored under
    // "SubLayerClassName2Sub0".
    juce::String subLayerSuffix(const juce::String& n, int k) { return n + "Sub" + juce::String(k); }

    // A layer's settings as stored in a saved stack: a child set or plist text.
    bool readLayerSettings(const SxPropertySet& set, const juce::String& name, bool nested, SxPropertySet& out)
    {
        // Only the text form can report a missing entry; the child-set form returns true without
        // looking for the key.
        if (nested)
        {
            out = set.getChildSet(name);
            return true;
        }
        if (!set.containsKey(name))
            return false;
        out = set.getPropertySetValue(name);
        return true;
    }
}

// The stack owns the layers it still holds. One that must outlive it has to be taken out first
// with detachLayer, or with removeLayers without deletion.
LayerManager::~LayerManager()
{
    for (auto* layer : layers)
        delete layer;
}

//==============================================================================
void LayerManager::resetAll()
{
    for (auto* layer : layers)
        layer->resetToDefaults();
}

void LayerManager::randomizeAll()
{
    for (auto* layer : layers)
        layer->randomize();
}

void LayerManager::randomizeAllFromManager()
{
    for (auto* layer : layers)
        layer->randomizeFromManager();
}

void LayerManager::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    for (auto* layer : layers)
    {
        // Each layer gets both calls before the next layer gets its first, from the bottom up;
        // endFullSizeRender walks in the same order, not in reverse.
        layer->beginFullSizeRender(workImage, fullImage);
        layer->enterFullSizeMode(workImage, fullImage);
    }
}

void LayerManager::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    for (auto* layer : layers)
    {
        layer->endFullSizeRender(workImage, fullImage);
        layer->leaveFullSizeMode(workImage, fullImage);
    }
}

//==============================================================================
void LayerManager::insertAfterSelected(Layer* layer)
{
    // A null layer is ignored. Without a selection the layer goes on top; with a sub-layer
    // selected it goes above that sub-layer's root, because only roots stand in the vector.
    if (layer == nullptr)
        return;
    layer->setLayerManager(this);
    Layer* selectedLayer = getSelectedLayer();
    if (selectedLayer == nullptr)
    {
        layers.push_back(layer);
        return;
    }
    const int index = findLayer(selectedLayer->getTopMostAncestor());
    layers.insert(layers.begin() + std::min(index + 1, (int) layers.size()), layer);
}

// Returns the vector's size, not -1, for a layer that is not in the stack. Callers rely on this:
// loops that start above the index then do nothing, and removeLayer compares it with the size.
int LayerManager::findLayer(const Layer* layer) const
{
    return (int) (std::find(layers.begin(), layers.end(), layer) - layers.begin());
}

// Reaches the layers and their direct sub-layers. A null layer with exclusive set clears the whole
// selection; without exclusive, other selected layers stay selected. The callback is told even
// when no flag changed.
void LayerManager::selectLayer(Layer* layer, bool exclusive)
{
    auto visit = [&](Layer* l) {
        if (l == layer)
            l->setSelectedInList(true);
        else if (exclusive)
            l->setSelectedInList(false);
    };
    for (auto* l : layers)
    {
        visit(l);
        for (auto* sub : l->getSubLayers())
            visit(sub);
    }
    if (callback != nullptr)
        callback->selectionChanged();
}

void LayerManager::deselectLayers(Layer* keep, bool all)
{
    // Without all, the one layer passed in is the one that loses its selection; with all, it is
    // the one left as it is. Sub-layers other than a passed one are not touched, and the callback
    // is not told.
    if (!all)
    {
        if (keep != nullptr)
            keep->setSelectedInList(false);
        return;
    }
    for (auto* l : layers)
        if (l != keep)
            l->setSelectedInList(false);
}

// With several layers selected the lowest wins, and a layer is tested before its own sub-layers.
Layer* LayerManager::getSelectedLayer() const
{
    for (auto* l : layers)
    {
        if (l->isSelectedInList())
            return l;
        for (auto* sub : l->getSubLayers())
            if (sub->isSelectedInList())
                return sub;
    }
    return nullptr;
}

// 0 stands both for no selection and for a selection in the source layer. A selected sub-layer
// gives the index of its root.
int LayerManager::getSelectedIndex() const
{
    Layer* selectedLayer = getSelectedLayer();
    if (selectedLayer == nullptr)
        return 0;
    return findLayer(selectedLayer->getTopMostAncestor());
}

// -1 means that no sub-layer is selected. With the second sub-layer of layer 3 selected this gives
// 1, while getSelectedIndex gives 3.
int LayerManager::getSelectedSubLayerIndex() const
{
    Layer* selectedLayer = getSelectedLayer();
    if (selectedLayer == nullptr || selectedLayer->getParent() == nullptr)
        return -1;
    const auto& siblings = selectedLayer->getParent()->getSubLayers();
    return (int) (std::find(siblings.begin(), siblings.end(), selectedLayer) - siblings.begin());
}

// Lists layers of the stack only, bottom first; selected sub-layers are left out.
std::vector<Layer*> LayerManager::getSelectedLayers() const
{
    std::vector<Layer*> selectedLayers;
    for (auto* l : layers)
        if (l->isSelectedInList())
            selectedLayers.push_back(l);
    return selectedLayers;
}

Layer* LayerManager::findFirstOnlyLayer() const
{
    // Starts at 1 because index 0 belongs to the source layer, so the first place for an effect
    // layer is 1.
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->mustBeFirstLayer())
            return layers[i];
    return nullptr;
}

void LayerManager::moveFirstOnlyLayerDown()
{
    if (layers.size() < 2 || layers[1]->mustBeFirstLayer())
        return;
    Layer* first = findFirstOnlyLayer();
    if (first == nullptr)
        return;
    // Taken out before it is put in again, so that the vector never holds the same pointer twice;
    // otherwise the destructor would delete it twice. The layers formerly between 1 and its old
    // place move up by one.
    detachLayer(first);
    first->setLayerManager(this);
    layers.insert(layers.begin() + 1, first);
}

bool LayerManager::anyVisibleLayerAbove(Layer* layer)
{
    if (layer == nullptr)
        return false;
    // The question also links the layer to this stack, even when it is not in it. In that case the
    // index is past the end and the answer is false.
    layer->setLayerManager(this);
    const int index = findLayer(layer->getTopMostAncestor());
    for (int i = index + 1; i < (int) layers.size(); ++i)
        if (layers[(size_t) i]->isVisible())
            return true;
    return false;
}

//==============================================================================
void LayerManager::invalidateAll()
{
    for (auto* layer : layers)
        layer->setNeedsRender(true);
}

void LayerManager::layerChanged(Layer* layer, bool renderNow)
{
    if (layer == nullptr)
        return;

    // Marks the changed root and those layers above it that follow lower ones. With four layers
    // and a change in layer 1, layers 3 and 2 are marked only if followsLowerLayers is set, layer
    // 1 in any case, and layer 0 not at all.
    Layer* root = layer->getTopMostAncestor();
    const int index = findLayer(root);
    for (int i = (int) layers.size() - 1; i >= index && i >= 0; --i)
    {
        Layer* l = layers[(size_t) i];
        if (l->followsLowerLayers || l == root)
            l->setNeedsRender(true);
    }
    // A sub-layer's own mark reaches its ancestors; the root is marked also when it is not in the stack.
    layer->setNeedsRender(true);
    root->setNeedsRender(true);

    if (renderNow)
        requestRender(nullptr);
}

bool LayerManager::layersAboveChanged(Layer* layer, bool renderNow)
{
    if (layer == nullptr)
        return false;

    // A change in a sub-layer alters its root's picture, so the root must be marked too;
    // layerChanged does that and the answer is true.
    if (layer->getParent() != nullptr)
    {
        layerChanged(layer->getTopMostAncestor(), renderNow);
        return true;
    }

    // Unlike layerChanged, this leaves the given layer unmarked. The result says whether a layer
    // above needs rendering, including one that was already waiting and does not follow lower
    // layers.
    bool anything = false;
    const int index = findLayer(layer);
    for (int i = (int) layers.size() - 1; i > index; --i)
    {
        Layer* l = layers[(size_t) i];
        if (l->followsLowerLayers)
        {
            l->setNeedsRender(true);
            anything = true;
        }
        else if (l->needsRender())
            anything = true;
    }
    if (renderNow)
        requestRender(nullptr);
    return anything;
}

void LayerManager::requestRender(const SxRectF* region)
{
    if (callback != nullptr)
        callback->startRender(true, region);
}

void LayerManager::setRenderRequest(const RenderRequest& renderRequest)
{
    // Used for one render only: render copies it and resets the pointer. A second call before that
    // replaces the first request.
    storedRequest = std::make_unique<RenderRequest>(renderRequest);
}

//==============================================================================
bool LayerManager::renders(const Layer* layer, int index) const
{
    // The source layer renders even when hidden, since the layers above need its picture as input.
    return index == 0 || layer->isVisible() || layer->renderWhenHidden();
}

void LayerManager::dropLowerFullSizeImage(int j, bool postPass, bool stackWasLarge)
{
    // Keeps at most two full-size results alive besides the source image.
    if (!fullSize || !stackWasLarge || j < 2 || j >= (int) layers.size())
        return;

    Layer* lower = layers[(size_t) j - 1];
    Layer* upper = layers[(size_t) j];
    if (!renders(upper, j))
        return;

    if (postPass)
    {
        if (lower->getPostPassImage() != nullptr && upper->getPostPassImage() != nullptr)
            lower->freePostPassImage();
        return;
    }

    // A lower layer with a post pass keeps its result, because its renderPostPass runs only after
    // the whole first loop.
    if (lower->getResultImage() != nullptr && upper->getResultImage() != nullptr && !lower->hasPostPass())
        lower->freeResultImage();
}

juce::String LayerManager::getRenderFailure() const
{
    // Returns a copy made under the lock, so the caller's text does not change when another thread
    // starts a render.
    const juce::ScopedLock lock(renderFailureLock);
    return renderFailure;
}

// Runs in two loops: first each rendering layer from the bottom up, then the post passes in the
// same order. Each picture becomes the input of the next step, and the last input is the stack's
// image.
SxImageRgbaBytes* LayerManager::render(const SxRectF* region, int arg, bool takeResult)
{
    {
        const juce::ScopedLock lock(renderFailureLock);
        renderFailure.clear();
    }
    RenderRequest renderRequest;
    renderRequest.scale = callback != nullptr ? callback->getRenderScale() : 1.0f;
    renderRequest.fullSize = fullSize ? 1 : 0;
    renderRequest.arg = (uint8_t) arg;
    if (storedRequest != nullptr)
    {
        // The stored request replaces all the values set above, scale, size mode and arg included.
        // Its region is replaced too if one was passed in or the source layer yields an image.
        renderRequest = *storedRequest;
        storedRequest.reset();
    }

    if (region != nullptr)
        renderRequest.region = *region;
    else if (!layers.empty())
    {
        // The source is asked with a copy, so whatever getResult changes in the request cannot
        // leak into the real one. Its width and height then make the region the whole image.
        RenderRequest probe = renderRequest;
        if (const SxImageRgbaBytes* source = layers[0]->getResult(probe))
            renderRequest.region = SxRectF::ofImage(source->width, source->height);
    }

    bool anyPostPass = false;
    // The source layer is not asked, and the post-pass loop below skips it as well.
    for (size_t i = 1; i < layers.size(); ++i)
        anyPostPass = anyPostPass || layers[i]->hasPostPass();

    const bool stackWasLarge = layers.size() > 2;
    int lastRendered = -1;
    for (int j = 0; j < (int) layers.size(); ++j)
    {
        // Hidden layers also receive the request, before the test that skips them. A skipped layer
        // leaves the input alone, so the next one builds on the last layer that did render.
        Layer* layer = layers[(size_t) j];
        *layer->getRenderRequest() = renderRequest;
        if (!renders(layer, j))
            continue;

        renderRequest.input = layer->getResult(renderRequest);
        // Checked before the result is used further. Stopping here keeps the layers above from
        // building on a failed picture.
        if (const juce::String failure = layer->getRenderFailure(); failure.isNotEmpty())
        {
            const juce::ScopedLock lock(renderFailureLock);
            renderFailure = failure;
            return nullptr;
        }
        // base stays the source picture for the whole render, while input moves on with each
        // layer.
        if (j == 0)
            renderRequest.base = renderRequest.input;
        lastRendered = j;
        // Called only once layer j has its result, since until then it may still need the lower
        // picture as input.
        dropLowerFullSizeImage(j, false, stackWasLarge);
    }

    if (anyPostPass)
    {
        for (int k = 1; k < (int) layers.size(); ++k)
        {
            Layer* layer = layers[(size_t) k];
            if (!renders(layer, k) || !layer->hasPostPass())
                continue;
            // A null post-pass image leaves the previous input in place, so the chain goes on from
            // the last picture.
            if (SxImageRgbaBytes* image = layer->renderPostPass(renderRequest))
                renderRequest.input = image;
            dropLowerFullSizeImage(k, true, stackWasLarge);
        }
    }

    SxImageRgbaBytes* image = renderRequest.input;
    if (!takeResult || image == nullptr)
        return image;

    // The caller will own what it gets. After a post pass the picture need not be a layer's plain
    // result, and with only the source rendered the source must keep its own image, so a copy is
    // handed out.
    if (anyPostPass || lastRendered <= 0)
        return image->clone();

    Layer* top = layers[(size_t) lastRendered];
    // Handing over the layer's own image saves a full copy, but only if it is the picture just
    // made; one held elsewhere is cloned.
    if (top->getResultImage() == image)
        return top->takeResultImage();
    return image->clone();
}

//==============================================================================
void LayerManager::addLayer(Layer* layer)
{
    if (layer == nullptr)
        return;
    layer->setLayerManager(this);
    layers.push_back(layer);
}

void LayerManager::insertLayerAfter(Layer* layer, int index)
{
    if (layer == nullptr)
        return;
    layer->setLayerManager(this);
    // Clamped to the vector: with three layers, index -1 inserts at 0 and index 7 at 3.
    const int position = std::min(std::max(index + 1, 0), (int) layers.size());
    layers.insert(layers.begin() + position, layer);
}

void LayerManager::insertLayerBefore(Layer* layer, Layer* before)
{
    if (layer == nullptr)
        return;
    layer->setLayerManager(this);
    const auto found = std::find(layers.begin(), layers.end(), before);
    // If before is not in the stack, nothing is inserted and the stack does not take ownership of
    // the layer.
    if (found != layers.end())
        layers.insert(found, layer);
}

void LayerManager::replaceEffectLayer(Layer* layer, bool deleteOld)
{
    // Takes out the layer at index 1 and puts the new one on top. In a stack of source and one
    // effect that is index 1 again, where getEffectLayer finds it. A null layer only removes the
    // old one.
    if (layers.size() >= 2)
    {
        if (deleteOld)
            removeLayer(layers[1]);
        else
            layers.erase(layers.begin() + 1);
    }
    if (layer == nullptr)
        return;
    layer->setLayerManager(this);
    layers.push_back(layer);
    layer->setNeedsRender(true);
}

void LayerManager::removeLayer(Layer* layer)
{
    const int index = findLayer(layer);
    if (index < (int) layers.size())
    {
        // Must come before the delete, because it walks the layer's ancestors and sets its marks.
        // The index was taken earlier, so the erase does not need the layer any more. A layer
        // outside the stack is not deleted.
        layerChanged(layer, false);
        delete layer;
        layers.erase(layers.begin() + index);
    }
    // After the erase, index names the layer that stood directly above. Removing layer 1 of four
    // leaves layers 2 and 1 to check here; removing the top one leaves none.
    for (int i = (int) layers.size() - 1; i >= std::min(index, (int) layers.size()) && i >= 0; --i)
        if (layers[(size_t) i]->followsLowerLayers)
            layers[(size_t) i]->setNeedsRender(true);
}

// Only takes the pointer out: the layer is not deleted, nothing is marked for rendering, and the
// caller owns it from here on.
void LayerManager::detachLayer(Layer* layer)
{
    const auto found = std::find(layers.begin(), layers.end(), layer);
    if (found != layers.end())
        layers.erase(found);
}

void LayerManager::removeLayers(bool all, bool deleteThem)
{
    // Without all, the source layer stays. Without deleteThem, the caller must already hold the
    // pointers, since they are dropped here.
    const size_t keep = all ? 0 : 1;
    while (layers.size() > keep)
    {
        Layer* top = layers.back();
        if (deleteThem)
            removeLayer(top);
        else
            layers.pop_back();
    }
}

bool LayerManager::randomizeSelected()
{
    Layer* only = nullptr;
    int count = 0;
    for (auto* l : layers)
    {
        if (l->isSelectedInList())
            only = l, ++count;
        for (auto* sub : l->getSubLayers())
            if (sub->isSelectedInList())
                only = sub, ++count;
    }
    // Exactly one selected layer or sub-layer is required. A selected layer with a selected
    // sub-layer counts as two, and nothing is changed.
    if (count != 1)
        return false;
    only->randomize();
    layerChanged(only, true);
    return true;
}

//==============================================================================
void LayerManager::saveLayerAt(SxPropertySet& set, const Layer& layer, const juce::String& n,
                               const SaveOptions* options, bool nested) const
{
    set.setStringValue(key("ClassName", n), layer.getClassName());
    SxPropertySet settings;
    layer.saveProperties(settings, options);
    // nested affects only the layer's own settings, which go into a child set; sub-layer settings
    // below are written with setPropertySetValue either way, which is how loadSubLayer reads them.
    if (nested)
        set.addChildSet(settings, key("EffectDictionary", n));
    else
        set.setPropertySetValue(key("EffectDictionary", n), settings);

    const auto& subs = layer.getSubLayers();
    set.setIntValue(key("SubLayerCount", n), (int) subs.size());
    for (int k = 0; k < (int) subs.size(); ++k)
    {
        SxPropertySet subSettings;
        subs[(size_t) k]->saveProperties(subSettings, options);
        set.setStringValue(key("SubLayerClassName", subLayerSuffix(n, k)), subs[(size_t) k]->getClassName());
        set.setPropertySetValue(key("SubLayerEffectDictionary", subLayerSuffix(n, k)), subSettings);
    }
}

void LayerManager::saveDocument(SxPropertySet& set, const SaveOptions* options) const
{
    // The source layer is neither counted nor saved. Source plus three effects gives LayerCount 3
    // with suffixes 1 to 3, equal to the stack indices.
    set.setIntValue("LayerCount", (int) layers.size() - 1);
    set.setIntValue("SelectedLayer", getSelectedIndex());
    set.setIntValue("SelectedSubLayer", getSelectedSubLayerIndex());
    const bool nested = options != nullptr && options->nestedSets != 0;
    for (int n = 1; n < (int) layers.size(); ++n)
        saveLayerAt(set, *layers[(size_t) n], juce::String(n), options, nested);
}

// Loads only the layer named by ActiveUndoLayer, leaving the others and the selection alone. That
// holds only if the stack matches the set, so the count, selected index and class names are
// compared first; false means nothing was changed.
bool LayerManager::restoreSingleLayer(const SxPropertySet& set, const SaveOptions* options, int count)
{
    const int g = set.getIntValue("ActiveUndoLayer", -1);
    if ((int) layers.size() != count + 1 || set.getIntValue("SelectedLayer", -1) != getSelectedIndex() || g <= 0
        || g >= (int) layers.size())
        return false;

    for (int n = 1; n <= count; ++n)
        if (set.getValue(key("ClassName", juce::String(n)), {}) != layers[(size_t) n]->getClassName())
            return false;

    SxPropertySet settings;
    // Read as a child set because loadDocument comes here only with nested sets.
    readLayerSettings(set, key("EffectDictionary", juce::String(g)), true, settings);
    layers[(size_t) g]->loadProperties(settings, options);
    if (callback != nullptr)
        callback->startRender(true, nullptr);
    return true;
}

bool LayerManager::reloadLayersInPlace(const SxPropertySet& set, const SaveOptions* options)
{
    const int count = set.getIntValue("LayerCount", -1);
    if (count != (int) layers.size() - 1 || set.getIntValue("SelectedSubLayer", -1) >= 0)
        return false;
    // All layers are checked before the first is loaded, so a mismatch in the last one cannot
    // leave the stack half restored.
    for (int n = 1; n <= count; ++n)
    {
        const juce::String suffix(n);
        const Layer& layer = *layers[(size_t) n];
        if (set.getValue(key("ClassName", suffix), {}) != layer.getClassName() || ! layer.getSubLayers().empty()
            || set.getIntValue(key("SubLayerCount", suffix), 0) != 0 || set.findChildSet(key("EffectDictionary", suffix)) == nullptr)
            return false;
    }
    for (int n = 1; n <= count; ++n)
    {
        layers[(size_t) n]->loadProperties(*set.findChildSet(key("EffectDictionary", juce::String(n))), options);
        layers[(size_t) n]->setNeedsRender(true);
    }
    // A stored index of 0 may mean that nothing was selected, so the present selection is then
    // left alone. No render is requested here; the layers are only marked.
    if (Layer* selected = getLayer(set.getIntValue("SelectedLayer", -1)); selected != nullptr && selected != layers.front())
        selectLayer(selected, true);
    return true;
}

void LayerManager::loadSubLayersOf(const SxPropertySet& set, Layer* layer, const juce::String& n,
                                   const SaveOptions* options)
{
    // Bounded by what the set can hold: every sub-layer needs its own keys.
    const int subCount = juce::jlimit(0, storedKeyCount(set), set.getIntValue(key("SubLayerCount", n), 0));
    for (int k = 0; k < subCount; ++k)
        loadSubLayer(set, subLayerSuffix(n, k), layer, options);
}

void LayerManager::loadDocument(const SxPropertySet& set, LayerCallback* layerCallback, const SaveOptions* options,
                                bool render)
{
    unknownClassNames.clear();
    const int selectedIndex = set.getIntValue("SelectedLayer", -1);
    const int count = juce::jlimit(0, storedKeyCount(set), set.getIntValue("LayerCount", 0));
    const int selectedSub = set.getIntValue("SelectedSubLayer", -1);
    const bool nested = options != nullptr && options->nestedSets != 0;

    // restoreSingleLayer does not compare sub-layers, so any sign of them, in the stack or in the
    // set, forces the full rebuild.
    bool subLayersInvolved = selectedSub >= 0;
    for (auto* l : layers)
        subLayersInvolved = subLayersInvolved || !l->getSubLayers().empty();
    for (int n = 1; n <= count; ++n)
        subLayersInvolved = subLayersInvolved || set.getIntValue(key("SubLayerCount", juce::String(n)), 0) > 0;

    if (nested && !subLayersInvolved && restoreSingleLayer(set, options, count))
        return;

    // The source layer stays, since the set holds no entry for it. Removing from the top leaves
    // the lower indices unchanged.
    while (layers.size() > 1)
        removeLayer(layers.back());

    Layer* remembered = nullptr;
    for (int n = 1; n <= count; ++n)
    {
        const juce::String suffix(n);
        Layer* layer = createStoredLayer(set, suffix, layerCallback);
        // A layer that cannot be made is skipped and the rest still load, so the stack may end up
        // shorter than the stored count.
        if (layer == nullptr)
            continue;

        SxPropertySet settings;
        if (!readLayerSettings(set, key("EffectDictionary", suffix), nested, settings))
        {
            delete layer;
            continue;
        }
        layer->loadProperties(settings, options);
        loadSubLayersOf(set, layer, suffix, options);
        layers.push_back(layer);

        // Compares the stored number, not the place in the stack. If layer 2 is skipped and layer
        // 3 was selected, that layer is still found although it now stands at index 2.
        if (n == selectedIndex)
        {
            remembered = layer;
            const auto& subs = layer->getSubLayers();
            if (selectedSub >= 0 && selectedSub < (int) subs.size())
                remembered = subs[(size_t) selectedSub];
        }
    }

    // If the stored selection was not rebuilt, the top layer is selected instead; with only the
    // source left, the selection is not touched.
    if (remembered != nullptr)
        selectLayer(remembered, true);
    else if (layers.size() > 1)
        selectLayer(layers.back(), true);

    if (render)
        requestRender(nullptr);
}

Layer* LayerManager::loadSubLayer(const SxPropertySet& set, const juce::String& keySuffix, Layer* parent,
                                  const SaveOptions* options)
{
    const juce::String settingsKey = key("SubLayerEffectDictionary", keySuffix);
    // Tested before anything is created, so a missing entry costs no layer.
    if (parent == nullptr || !set.containsKey(settingsKey))
        return nullptr;

    Layer* layer = createLayerByClassName(set.getValue(key("SubLayerClassName", keySuffix), {}));
    // The cast gives null both for an unknown class and for a class that is not a sub-layer;
    // deleting a null pointer does nothing.
    if (dynamic_cast<SubLayer*>(layer) == nullptr)
    {
        delete layer;
        return nullptr;
    }
    parent->addSubLayer(layer);
    layer->loadProperties(set.getPropertySetValue(settingsKey), options);
    return layer;
}

void LayerManager::saveLayerPreset(SxPropertySet& set) const
{
    // Collected first because the count is written ahead of the layers. Suffixes run from 0
    // without gaps: selected layers 2 and 4 are stored as 0 and 1, unlike the numbering in
    // saveDocument.
    std::vector<const Layer*> written;
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isSelectedInList() && layers[i]->savableInLayerPreset)
            written.push_back(layers[i]);

    const SaveOptions options;
    set.setIntValue("LayerCount", (int) written.size());
    for (int n = 0; n < (int) written.size(); ++n)
        saveLayerAt(set, *written[(size_t) n], juce::String(n), &options, false);
}

bool LayerManager::appendLayersFromPreset(const SxPropertySet& set, LayerCallback* layerCallback, bool render)
{
    unknownClassNames.clear();
    const int count = juce::jlimit(0, storedKeyCount(set), set.getIntValue("LayerCount", 0));
    const int maximum = callback != nullptr ? callback->getMaxLayerCount() : -1;
    // -1 means no limit. The source does not count: with source and two effects, a preset of three
    // and a maximum of 4, 3 + 3 - 1 = 5 exceeds it and nothing is added.
    if (maximum != -1 && maximum < (int) layers.size() + count - 1)
        return false;

    const SaveOptions options;
    for (int n = 0; n < count; ++n)
    {
        const juce::String suffix(n);
        Layer* layer = createStoredLayer(set, suffix, layerCallback);
        if (layer == nullptr)
            continue;
        SxPropertySet settings;
        // A layer without stored settings is still added, with what createInstance gave it;
        // loadDocument drops such a layer.
        if (readLayerSettings(set, key("EffectDictionary", suffix), false, settings))
        {
            layer->loadProperties(settings, &options);
            loadSubLayersOf(set, layer, suffix, &options);
        }
        layers.push_back(layer);
    }

    if (!layers.empty())
        selectLayer(layers.back(), true);
    if (render)
        requestRender(nullptr);
    return true;
}

Layer* LayerManager::createStoredLayer(const SxPropertySet& set, const juce::String& suffix, LayerCallback* layerCallback)
{
    const juce::String className = set.getValue(key("ClassName", suffix), {});
    Layer* layer = createLayerByClassName(className);
    // The name is noted so that the user can be told; an empty or absent one appears as "(none)".
    if (layer == nullptr)
    {
        unknownClassNames.addIfNotAlreadyThere(className.isEmpty() ? juce::String("(none)") : className);
        return nullptr;
    }
    layer->setLayerManager(this);
    layer->setLayerCallback(layerCallback);
    return layer;
}

//==============================================================================
Layer* LayerManager::createLayerByClassName(const juce::String& name)
{
    // Two stored names are replaced by others before the search, so sets that carry them are
    // rebuilt with the prototypes registered under the replacement names.
    juce::String wanted = name;
    if (wanted == "StylizedColorV4Effect")
        wanted = "StylizedColorEffect";
    else if (wanted == "StylizedColorV4SubLayer")
        wanted = "StylizedColorSubLayer";

    auto& reg = registry();
    // Held while createInstance runs too, so a createInstance that registers or unregisters a
    // prototype would lock the same non-recursive mutex again. Layers are searched before
    // sub-layers and the first match wins.
    const std::lock_guard<std::mutex> guard(reg.lock);
    for (const auto* list : { &reg.layers, &reg.subLayers })
        for (auto* prototype : *list)
            if (prototype->getClassName() == wanted)
                return prototype->createInstance();
    return nullptr;
}

void LayerManager::registerLayerPrototype(Layer* layer)
{
    auto& reg = registry();
    const std::lock_guard<std::mutex> guard(reg.lock);
    reg.layers.push_back(layer);
}

void LayerManager::registerSubLayerPrototype(Layer* layer)
{
    auto& reg = registry();
    const std::lock_guard<std::mutex> guard(reg.lock);
    reg.subLayers.push_back(layer);
}

// Must run before a registered prototype is destroyed, because the search calls getClassName on
// each pointer it passes. Repeated entries go from both lists, and the object itself is not
// deleted.
void LayerManager::unregisterPrototype(Layer* layer)
{
    auto& reg = registry();
    const std::lock_guard<std::mutex> guard(reg.lock);
    for (auto* list : { &reg.layers, &reg.subLayers })
        list->erase(std::remove(list->begin(), list->end(), layer), list->end());
}
