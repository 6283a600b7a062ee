/*
 * Renders, caches and configures one layer of a tree together with the sub-layers and add-ons it
 * owns. A change marks the layer and its ancestors through setNeedsRender; the next getResult
 * clears the mark and calls renderEffect, or returns the kept result when nothing changed.
 * Sub-layers of kind 0 are drawn into a cached copy of the source, which is dropped when one of
 * them is marked. The callback and the manager are borrowed links that are handed down the tree.
 * Settings travel through an SxPropertySet, also when one layer copies another.
 */
#include "Layer.h"
#include "AddonCallback.h"
#include "LayerPanelArea.h"
#include "LayerManager.h"
#include "PreviewCopyScope.h"
#include "SxTool.h"
#include "colour/SxBlendModes.h"
#include "widgets/SxComponent.h"
#include "widgets/SxControlTabs.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxReplacingFile.h"
#include "foundation/SxStoredNumber.h"
#include "foundation/SxUtilities.h"
#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace
{
    // One flag per thread, so a scope open on one thread does not mark layers that another thread
    // constructs meanwhile.
    thread_local bool constructingPreviewCopies = false;
}

// outer is taken from the flag before the body sets it. A nested scope finds the flag already on,
// gets outer false and leaves the flag on for the scope around it.
PreviewCopyScope::PreviewCopyScope() noexcept : outer(! constructingPreviewCopies) { constructingPreviewCopies = true; }

PreviewCopyScope::~PreviewCopyScope()
{
    if (outer)
        constructingPreviewCopies = false;
}

bool PreviewCopyScope::active() noexcept { return constructingPreviewCopies; }

// The scope is consulted once, at construction; a layer made after the scope has ended is not a
// preview copy.
Layer::Layer() : controlPanel(new SxComponent()), previewCopy(PreviewCopyScope::active()) {}

Layer::~Layer()
{
    releaseAndClear(subLayerCache);
    // Deleted directly rather than through removeSubLayer, which would mark this half-destroyed
    // layer and its ancestors for rendering.
    for (auto* sub : subLayers)
        delete sub;
    subLayers.clear();
    releaseAndClear(result);
    releaseAndClear(postPassImage);
    releaseAndClear(auxImage);
    // Taken out of the list first: each add-on leaves the list from its own destructor.
    for (auto* addon : std::exchange(addons, {}))
        delete addon;
    deleteTools();
    deleteControlPanel();
    releaseAndClear(spareImage);
}

//==============================================================================
AddonCallback::AddonCallback(Layer& owner) : layer(owner)
{
    layer.addAddon(this);
}

AddonCallback::~AddonCallback()
{
    // Uses the stored reference, so the layer must still exist when an add-on is destroyed.
    layer.removeAddon(this);
}

void Layer::addAddon(AddonCallback* addon)
{
    // Null and repeated registrations are ignored, so that an add-on hears each event once.
    if (addon != nullptr && std::find(addons.begin(), addons.end(), addon) == addons.end())
        addons.push_back(addon);
}

void Layer::removeAddon(AddonCallback* addon)
{
    addons.erase(std::remove(addons.begin(), addons.end(), addon), addons.end());
}

void Layer::controlChanged(juce::Component* control)
{
    for (auto* addon : addons)
        addon->controlChanged(control);
}

juce::Component* Layer::createToolPanel()
{
    for (auto* addon : addons)
        if (! addon->toolsSuppressed)
            addon->addTools(this);
    // The add-ons contribute tools, but the base class has no panel of its own to return.
    return nullptr;
}

juce::Component* Layer::createLayerListItem()
{
    return createLayerListItemFor(*this);
}

SxTool* Layer::getBrushTool()
{
    return layerCallback != nullptr ? layerCallback->getBrushTool() : nullptr;
}

void Layer::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    enterFullSizeMode(workImage, fullImage);
    for (auto* addon : addons)
        addon->beginFullSizeRender(workImage, fullImage);
}

void Layer::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    leaveFullSizeMode(workImage, fullImage);
    for (auto* addon : addons)
        addon->endFullSizeRender(workImage, fullImage);
}

//==============================================================================
void Layer::copySettingsFrom(Layer* other)
{
    // Copying from itself must stop here: the loop below deletes this layer's sub-layers, which
    // would then also be the ones to copy.
    if (other == nullptr || other == this)
        return;

    SaveOptions options;
    options.copyingSettings = 1;
    SxPropertySet settings;
    other->saveProperties(settings, &options);

    while (!subLayers.empty())
    {
        Layer* sub = subLayers.back();
        // removeSubLayer still writes to the layer while detaching it, so the delete has to follow
        // it.
        removeSubLayer(sub);
        delete sub;
    }

    selected = false;
    savableInLayerPreset = other->savableInLayerPreset;
    setLayerManager(other->layerManager);
    setLayerCallback(other->layerCallback);
    loadProperties(settings, &options);

    for (auto* otherSub : other->subLayers)
    {
        Layer* copy = otherSub->createInstance();
        // A null from createInstance fails this cast as well, and deleting null does nothing.
        if (dynamic_cast<SubLayer*>(copy) == nullptr)
        {
            delete copy;
            continue;
        }
        copy->copySettingsFrom(otherSub);
        addSubLayer(copy);
    }

    setNeedsRender(true);
}

void Layer::deactivate()
{
    for (auto* sub : subLayers)
        sub->deactivate();
    for (auto* addon : addons)
        addon->deactivate();
    deleteControlPanel();
}

void Layer::deleteControlPanel()
{
    for (auto* page : controlComponents)
    {
        // A JUCE component does not delete its children when it is destroyed, so the controls on
        // the page go first.
        page->deleteAllChildren();
        delete page;
    }
    controlComponents.clear();
    // The pointers in this list may refer to controls that were just deleted, and updateControls
    // would call them.
    updatables.clear();
    // A panel that still sits in a parent component is not deleted here; only the pointer to it is
    // dropped.
    if (controlPanel != nullptr && controlPanel->getParentComponent() == nullptr)
        delete controlPanel;
    controlPanel = nullptr;
}

void Layer::createControls()
{
    // The tools belong to the controls being rebuilt; whoever made them still owns them.
    tools.clear();
    activeTool = nullptr;
    createControlTabs();
}

void Layer::deleteTools()
{
    for (auto* tool : tools)
    {
        // The canvas must not keep sending events to a tool that is about to go.
        if (tool->isSelected() && layerCallback != nullptr)
            layerCallback->setActiveTool(nullptr);
        delete tool;
    }
    tools.clear();
    activeTool = nullptr;
}

void Layer::addTool(SxTool* tool, bool makeActive)
{
    if (tool == nullptr)
        return;
    tools.push_back(tool);
    if (makeActive)
        activeTool = tools.front();
}

void Layer::removeTool(SxTool* tool)
{
    tools.erase(std::remove(tools.begin(), tools.end(), tool), tools.end());
    // The first remaining tool takes over. addTool's makeActive picks the front of the list too,
    // which is the tool passed in only when the list was empty.
    activeTool = tools.empty() ? nullptr : tools.front();
}

SxTool* Layer::getActiveTool() const
{
    // activeTool clears itself when its component is deleted, so a tool destroyed elsewhere reads
    // as null here.
    return activeTool.getComponent();
}

void Layer::setActiveTool(SxTool* tool)
{
    // The callback is told only about a tool that is not yet selected. Passing null changes just
    // this layer's record and leaves the callback uninformed.
    if (tool != nullptr && ! tool->isSelected() && layerCallback != nullptr)
        layerCallback->setActiveTool(tool);
    activeTool = tool;
}

void Layer::createControlTabs()
{
    // A count of zero or less still gives one page, and page 0 is the only one made visible.
    const int count = std::max(getControlTabCount(), 1);
    for (int i = 0; i < count; ++i)
    {
        auto* page = new SxMainTabComponent(controlTabOption() != 0, true);
        page->setName(juce::String(i));
        page->setBounds(0, 0, 256, 1000);
        page->setVisible(i == 0);
        controlComponents.push_back(page);
    }
}

void Layer::updateControls()
{
    for (auto* page : controlComponents)
        if (auto* updatable = dynamic_cast<SxUpdateComponent*>(page))
            updatable->update();
    for (auto* updatable : updatables)
        updatable->update();
    for (auto* addon : addons)
        addon->updateControls();
}

juce::String Layer::getLayerName() const
{
    return layerName.isEmpty() ? getDisplayName() : layerName;
}

void Layer::saveUndoState()
{
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
}

juce::String Layer::getClassName() const
{
    // typeid of *this names the most derived class at run time, so subclasses need no override.
    // Inside a constructor or destructor it would name the class being built or torn down.
    return stripClassPrefix(typeid(*this).name());
}

//==============================================================================
void Layer::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    for (auto* addon : addons)
        addon->saveProperties(set, options);
    // The stored name and not getLayerName(), so an unnamed layer is saved as empty and keeps
    // following its display name after loading.
    set.setStringValue("layerName", layerName);
    set.setBoolValue("subLayersShown", subLayersShown);
    set.setFloatValue("layerOpacity", opacity);
    set.setBoolValue("visible", isVisible());
    set.setIntValue("compositeMode", compositeMode.load());
}

void Layer::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    releaseAndClear(auxImage);
    for (auto* addon : addons)
        addon->loadProperties(set, options);
    layerName = set.getValue("layerName", {});
    subLayersShown = set.getBoolValue("subLayersShown", true);
    // The opacity slider's 0 … 1; a blend mode that names none of the twelve is Normal.
    opacity = (float) readStoredNumber(set, "layerOpacity", 0.0, 1.0, 1.0);
    // A value of 0 alone hides the layer; -1 counts as visible just like 1.
    setVisible(readStoredNumber(set, "visible", -1.0, 1.0, 1.0) != 0.0);
    // Checked before it is stored: a render never sees the mode out of range.
    const int mode = readStoredInt(set, "compositeMode", -1, compositeModeCount, 0);
    // The mode must lie below compositeModeCount: that number itself is one past the last mode and
    // becomes 0.
    compositeMode = mode >= 0 && mode < compositeModeCount ? mode : 0;
    setNeedsRender(true);
}

//==============================================================================
void Layer::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    releaseAndClear(spareImage);
    dropSubLayerCache();
    for (auto* sub : subLayers)
        sub->setSourceImage(image, flag);
    releaseAndClear(auxImage);
    for (auto* addon : addons)
        addon->setSourceImage(image, flag);
    // Dropping the result forces a render: without one getResult finds no matching size, even when
    // the render flag is clear.
    freeResultImage();
}

void Layer::releaseImageData()
{
    releaseAndClear(spareImage);
    dropSubLayerCache();
    for (auto* sub : subLayers)
        sub->releaseImageData();
    releaseAndClear(auxImage);
    freeResultImage();
}

//==============================================================================
void Layer::requestRender(const SxRectF* region)
{
    // Climbs to the topmost layer, since only a layer without a parent talks to the manager. A
    // null region stands for the whole image and marks every layer passed on the way; with a
    // region the climb itself sets no flags.
    if (parent != nullptr)
    {
        if (region == nullptr)
            setNeedsRender(true);
        parent->requestRender(region);
        return;
    }

    // Without a manager nobody can be asked to render, so the mark waits for the next getResult.
    if (layerManager == nullptr)
    {
        setNeedsRender(true);
        return;
    }

    if (region == nullptr)
    {
        layerManager->layerChanged(this, true);
        return;
    }

    layerManager->layerChanged(this, false);
    layerManager->requestRender(region);
}

void Layer::setNeedsRender(bool flag)
{
    needsRenderFlag.store(flag);

    if (flag)
    {
        // The ancestors' caches contain this layer's pixels, so they go stale with it. Clearing
        // the flag does not travel upwards, because an ancestor may have reasons of its own to
        // render.
        subLayerCacheStale.store(true);
        for (Layer* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        {
            ancestor->needsRenderFlag.store(true);
            ancestor->subLayerCacheStale.store(true);
        }
    }

    // Sub-layers of kind 0 follow the flag in both directions; those of another kind keep theirs.
    for (auto* sub : subLayers)
        if (sub->getSubLayerKind() == 0)
            sub->setNeedsRender(flag);
}

// The base version prepares a render and draws nothing into result itself. It forgets the last
// failure, drops the sub-layer cache, lets the add-ons prepare and then makes sure that result has
// the input's size.
void Layer::renderEffect(RenderRequest& renderRequest)
{
    {
        const juce::ScopedLock lock(renderFailureLock);
        renderFailure.clear();
    }
    dropSubLayerCache();
    for (auto* addon : addons)
        addon->prepareRender(renderRequest);
    allocateResultImage(renderRequest);
}

void Layer::failRender(const juce::String& reason)
{
    const juce::ScopedLock lock(renderFailureLock);
    // An empty text means that no failure happened, so an empty reason is replaced by a general
    // one. The lock lets another thread read the text during a render.
    renderFailure = reason.isNotEmpty() ? reason : juce::String("the render failed");
}

juce::String Layer::getRenderFailure() const
{
    const juce::ScopedLock lock(renderFailureLock);
    return renderFailure;
}

SxImageRgbaBytes* Layer::getResult(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    // A request without input never matches, so it goes to renderEffect each time.
    const bool sizeMatches = result != nullptr && input != nullptr && result->width == input->width
                             && result->height == input->height;

    // Cleared before rendering: a change the GUI thread makes while this render runs marks the
    // layer again and the next render picks it up.
    if (!needsRenderFlag.exchange(false) && sizeMatches)
        return result;

    // Reached when the flag was set or the size differs. The flag is clear in both cases, because
    // the exchange stands first in the test and runs whatever the size.
    renderEffect(renderRequest);
    return result;
}

// Takes the pointer by reference in order to replace the member itself. An image of the right size
// is kept with its old pixels, so a render must not expect a cleared one; without input nothing
// changes.
void Layer::allocateImageFor(SxImageRgbaBytes*& image, const RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    if (input == nullptr)
        return;

    if (image != nullptr && image->width == input->width && image->height == input->height)
        return;

    releaseAndClear(image);
    image = new SxImageRgbaBytes(input->width, input->height);
}

void Layer::allocateResultImage(const RenderRequest& renderRequest) { allocateImageFor(result, renderRequest); }
void Layer::allocateAuxImage(const RenderRequest& renderRequest) { allocateImageFor(auxImage, renderRequest); }
void Layer::freeResultImage() { releaseAndClear(result); }
void Layer::freePostPassImage() { releaseAndClear(postPassImage); }

// Ownership passes to the caller, who must delete the image. The next getResult then has no result
// to compare and renders a new one.
SxImageRgbaBytes* Layer::takeResultImage() noexcept
{
    SxImageRgbaBytes* taken = result;
    result = nullptr;
    return taken;
}

void Layer::compositeOnto(const RenderRequest& renderRequest, const SxImageRgbaBytes* top,
                          SxImageRgbaBytes* destination) const
{
    if (destination == nullptr || top == nullptr || renderRequest.input == nullptr)
        return;

    // Clipped in a copy, which leaves the request's region as it was: on a top image 800 wide, a
    // region from 700 to 900 shrinks to 700 to 800.
    SxRectF region = renderRequest.region;
    region.clipTo(SxRectF::ofImage(top->width, top->height));
    destination->copyRegion(*renderRequest.input, region, PathPoint { region.left, region.top });

    const int mode = compositeMode.load();
    // A mode out of range leaves just the input's pixels in the region.
    if (mode < 0 || mode >= compositeModeCount)
        return;
    // destination is passed twice because it already holds the input with which top is blended,
    // and it receives the outcome as well.
    blendWithCompositeMode((CompositeMode) mode, *destination, *destination, *top, &region);
}

void Layer::renderRegion(const SxRectF& rect, bool flag)
{
    if (layerCallback != nullptr)
        layerCallback->renderRegion(rect, flag ? 1 : 0);
}

// The image serves only for its size: the layer's own result first, else the callback's work
// image. With neither, nothing is rendered.
void Layer::renderWhole(bool flag)
{
    const SxImageRgbaBytes* image = result;
    if (image == nullptr && layerCallback != nullptr)
        image = layerCallback->getWorkImage();
    if (image != nullptr)
        renderRegion(SxRectF::ofImage(image->width, image->height), flag);
}

//==============================================================================
void Layer::dropSubLayerCache()
{
    releaseAndClear(subLayerCache);
    subLayerCacheSource = nullptr;
    // With no cache left there is nothing stale, so the flag is reset together with the source
    // pointer.
    subLayerCacheStale.store(false);
}

// Returns the source with the visible kind 0 sub-layers drawn over it. The caller gets either the
// source itself or this layer's cache and must delete neither; the source is not drawn on, since
// the work happens in a clone.
SxImageRgbaBytes* Layer::renderSubLayers(const RenderRequest& renderRequest)
{
    SxImageRgbaBytes* source = getSourceOf(renderRequest);
    if (subLayerCacheStale.load())
        dropSubLayerCache();

    const bool anyKindA = std::any_of(subLayers.begin(), subLayers.end(), [](const Layer* sub) {
        return sub->isVisible() && sub->getSubLayerKind() == 0;
    });

    if (source == nullptr || !anyKindA)
    {
        dropSubLayerCache();
        return source;
    }

    // The source is recognised by its address, and the size test catches a different image at the
    // same address. Changes to the sub-layers are covered by the stale flag above.
    if (subLayerCache != nullptr && subLayerCacheSource == source && subLayerCache->width == source->width
        && subLayerCache->height == source->height)
        return subLayerCache;

    dropSubLayerCache();
    subLayerCache = source->clone();
    subLayerCacheSource = source;
    renderSubLayersOfKindA(renderRequest, subLayerCache);
    return subLayerCache;
}

void Layer::renderSubLayersOfKindA(const RenderRequest& renderRequest, SxImageRgbaBytes* image)
{
    for (auto* sub : subLayers)
    {
        if (!sub->isVisible() || sub->getSubLayerKind() != 0)
            continue;
        // Each sub-layer works with its own copy of the request, so what it changes there does not
        // reach the parent or the next one. They draw in list order, each over what the earlier
        // ones left.
        sub->request = renderRequest;
        sub->renderIntoImage(sub->request, image);
    }
}

// Guards insertSubLayer against cycles: with a layer below itself, the walks along parent would
// never end.
bool Layer::isSelfOrAncestor(const Layer* layer) const
{
    for (const Layer* l = this; l != nullptr; l = l->parent)
        if (l == layer)
            return true;
    return false;
}

void Layer::insertSubLayer(Layer* layer, int index)
{
    if (layer == nullptr || isSelfOrAncestor(layer))
        return;

    // Must come before the positions are worked out. When the layer is moved within the same
    // parent the list shrinks here, and index counts in the shortened list.
    if (layer->parent != nullptr)
        layer->parent->removeSubLayer(layer);

    // The list keeps kind 1 behind all others, and index names the entry to insert after, so -1
    // means the front. With three of kind 0 and two of kind 1, p is 3 and count 5: a kind 0 layer
    // with index 4 lands at 3, a kind 1 layer with index 0 also at 3, and a kind 1 layer with
    // index 3 at 4.
    const auto firstKindB = std::find_if(subLayers.begin(), subLayers.end(),
                                         [](const Layer* sub) { return sub->getSubLayerKind() == 1; });
    const int p = (int) (firstKindB - subLayers.begin());
    const int count = (int) subLayers.size();
    int position;
    if (layer->getSubLayerKind() == 1)
        position = index + 1 >= p ? std::min(index + 1, count) : p;
    else
        position = std::min(std::max(index + 1, 0), p);

    // From here on this layer owns the inserted one and deletes it in its destructor.
    subLayers.insert(subLayers.begin() + position, layer);
    layer->parent = this;
    layer->setLayerCallback(layerCallback);
    layer->setLayerManager(layerManager);
    setNeedsRender(true);
}

void Layer::detachFromParentLinks()
{
    parent = nullptr;
    // The setters pass the null on to everything below, so a detached subtree keeps no link to its
    // former callback and manager.
    setLayerCallback(nullptr);
    setLayerManager(nullptr);
}

void Layer::removeSubLayer(Layer* layer)
{
    // Only direct sub-layers are found; null or a foreign layer changes nothing. The removed layer
    // is not deleted, so the caller owns it afterwards.
    const auto found = std::find(subLayers.begin(), subLayers.end(), layer);
    if (found == subLayers.end())
        return;
    subLayers.erase(found);
    layer->detachFromParentLinks();
    setNeedsRender(true);
}

void Layer::enterFullSizeMode(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    releaseAndClear(spareImage);
    dropSubLayerCache();
    // The images above are dropped on every call, but the sub-layers are switched only on the
    // first one.
    if (inFullSizeMode)
        return;
    inFullSizeMode = true;
    for (auto* sub : subLayers)
    {
        sub->beginFullSizeRender(workImage, fullImage);
        // The base beginFullSizeRender has already entered the mode, so this call then stops at
        // the flag. It does the full work only for a sub-layer whose begin call did not enter it.
        sub->enterFullSizeMode(workImage, fullImage);
    }
}

void Layer::leaveFullSizeMode(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    releaseAndClear(spareImage);
    dropSubLayerCache();
    // Leaving without having entered only drops the images and does not notify the sub-layers.
    if (!inFullSizeMode)
        return;
    inFullSizeMode = false;
    for (auto* sub : subLayers)
    {
        sub->endFullSizeRender(workImage, fullImage);
        sub->leaveFullSizeMode(workImage, fullImage);
    }
}

//==============================================================================
void Layer::setLayerCallback(LayerCallback* callback)
{
    layerCallback = callback;
    for (auto* sub : subLayers)
        sub->setLayerCallback(callback);
}

void Layer::setLayerManager(LayerManager* manager)
{
    layerManager = manager;
    for (auto* sub : subLayers)
        sub->setLayerManager(manager);
}

bool Layer::canAddSubLayer(const Layer* candidate) const
{
    if (candidate == nullptr)
        return false;
    // A kind other than 1 is judged by the rule for kind A.
    return candidate->getSubLayerKind() == 1 ? acceptsSubLayerOfKindB() : acceptsSubLayerOfKindA();
}

Layer* Layer::getTopMostAncestor()
{
    Layer* top = this;
    while (top->parent != nullptr)
        top = top->parent;
    return top;
}

//==============================================================================
juce::File Layer::getPresetFolder(const juce::String& folderName) const
{
    // An empty folder name stands for the layer's own preset folder. The name is made legal before
    // it is used, because it may hold characters that a file name cannot.
    const juce::String name = folderName.isNotEmpty() ? folderName : getPresetFolderName();
    return SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(juce::File::createLegalFileName(name));
}

bool Layer::presetFolderExists() const
{
    const juce::File folder = getPresetFolder({});
    return folder.isDirectory() && folder.getNumberOfChildFiles(juce::File::findFiles, "*") > 1;
}

bool Layer::writePresetFile(const juce::String& fileName, const void* data, size_t length,
                            const juce::String& folderName) const
{
    const juce::File folder = getPresetFolder(folderName);
    const juce::File target = folder.getChildFile(juce::File::createLegalFileName(fileName));
    // Succeeds when the folder is already there. Data of length 0 is not an error either: nothing
    // is written, and data is not used.
    if (!folder.createDirectory())
        return false;

    // Written beside the target and renamed over it: a failed write keeps the old preset.
    return SxReplacingFile::write(target, [&](juce::OutputStream& out) { return length == 0 || out.write(data, length); });
}

//==============================================================================
StaticImageLayer::~StaticImageLayer()
{
    // getResult made the mask, so it is released here; image is not.
    releaseAndClear(mask);
}

SxImageRgbaBytes* StaticImageLayer::getResult(RenderRequest& renderRequest)
{
    // There is nothing to compute, so the flag is cleared even when no image is set.
    setNeedsRender(false);
    if (image == nullptr)
        return nullptr;

    // Remade only when the image's size has changed; otherwise the mask is used again from call to
    // call.
    if (mask == nullptr || mask->width != image->width || mask->height != image->height)
    {
        releaseAndClear(mask);
        mask = new SxImageAlphaByte(image->width, image->height);
    }

    // Clips the request's own region, so the caller continues with the smaller one. Only that part
    // of the mask is set to 0.
    renderRequest.region.clipTo(SxRectF::ofImage(image->width, image->height));
    mask->fillRect(renderRequest.region, 0);
    // The request borrows the mask: the pointer ends with this layer, or with a later call that
    // finds an image of another size.
    renderRequest.baseMask = mask;
    return image;
}
