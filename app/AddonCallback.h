#pragma once
#include "RenderRequest.h"

class Layer;
class SxImageRgbaBytes;
class SxPropertySet;
namespace juce { class Component; }

// A part attached to a layer that takes its share of the layer's controls, settings, images
// and renders. It joins its layer's list when made and leaves it when deleted; the layer
// deletes the add-ons it still holds. Its keys share the layer's key space.
class AddonCallback
{
public:
    explicit AddonCallback(Layer& owner);
    virtual ~AddonCallback();

    virtual void updateControls() {}
    // Every control of the layer reaches every add-on, which tells its own by name or pointer;
    // the layer ignores the answer.
    virtual bool controlChanged(juce::Component* control) = 0;
    // Never called by the layer: an add-on builds its tools from addTools the first time.
    virtual void createTools() {}
    // Builds the add-on's tools and adds each to the layer, made active. Not called while
    // toolsSuppressed is set.
    virtual void addTools(Layer* layer) = 0;
    virtual void loadProperties(const SxPropertySet& set, const SaveOptions* options) = 0;
    virtual void saveProperties(SxPropertySet& set, const SaveOptions* options) = 0;
    virtual void setSourceImage(SxImageRgbaBytes* image, bool flag) = 0;
    virtual void deactivate() = 0;
    // The work image the previews render from and the full-size source of the save.
    virtual void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void prepareRender(const RenderRequest& /*renderRequest*/) {}

    Layer& getLayer() const noexcept { return layer; }

    // While set, the add-on puts no tools into its layer.
    bool toolsSuppressed = false;

private:
    Layer& layer;
};
