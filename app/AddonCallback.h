#pragma once
#include "RenderRequest.h"

class Layer;
class SxImageRgbaBytes;
class SxPropertySet;
namespace juce { class Component; }

// A part attached to a layer that takes its share of the layer's controls, settings, images
// and renders. It joins its layer's list when made and leaves it when deleted; the layer
// deletes the add-ons it still holds.
class AddonCallback
{
public:
    explicit AddonCallback(Layer& owner);
    virtual ~AddonCallback();

    virtual void updateControls() {}
    virtual void controlChanged(juce::Component* control) = 0;
    virtual void spareHook() {}
    virtual juce::Component* createToolPanel(Layer* layer) = 0;
    virtual void loadProperties(const SxPropertySet& set, const SaveOptions* options) = 0;
    virtual void saveProperties(SxPropertySet& set, const SaveOptions* options) = 0;
    virtual void setSourceImage(SxImageRgbaBytes* image, bool flag) = 0;
    virtual void deactivate() = 0;
    // The work image the previews render from and the full-size source of the save.
    virtual void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void prepareRender(const RenderRequest& /*renderRequest*/) {}

    Layer& getLayer() const noexcept { return layer; }

private:
    Layer& layer;
};
