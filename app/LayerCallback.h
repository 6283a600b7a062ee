#pragma once
#include "foundation/SxImageTypes.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxTool;

// How a point of the previous work image maps onto the new one when the source changes in place
// (a crop): new = previous × scale + offset, per axis.
struct WorkImageRemap
{
    float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
};

// How a layer reaches the main component. Every operation has a harmless default so that
// off-screen renderers implement only what they need.
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;
    virtual SxImageRgbaBytes* getWorkImage() { return nullptr; }
    virtual SxImageRgbaBytes* getFullSizeImage() { return nullptr; }
    virtual void repaintCanvas() {}
    virtual void saveUndoState() {}
    virtual void setActiveTool(SxTool* /*tool*/) {}
    // The brush tool the canvas tools share; none until the canvas tools exist.
    virtual SxTool* getBrushTool() { return nullptr; }
    // The main tool bar's hand tool, which an effect may make the active tool; none off screen.
    virtual SxTool* getPanTool() { return nullptr; }
    // A synchronous render of a rectangle while a tool paints (refused while a preview runs).
    virtual void renderRegion(const SxRectF& /*rect*/, int /*arg*/) {}
    // Hosted at launch: the host's selection mask at source size (255 where the host's pixels
    // are kept); null otherwise. Set before the first render and not changed afterwards.
    virtual const SxImageAlphaByte* getHostSelectionMask() const { return nullptr; }
    // While a crop hands the new work image to the layers (setSourceImage with its flag set): how
    // the previous work image's points map onto it, so that what a layer keeps in image
    // coordinates can follow. Null at any other time, and when the change is no such mapping.
    virtual const WorkImageRemap* getWorkImageRemap() const { return nullptr; }
};

// How the layer stack reaches its owner.
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;
    virtual void startRender(bool /*force*/, const SxRectF* /*region*/) {}
    virtual void renderIfAllowed(bool /*force*/, const SxRectF* /*region*/) {}
    virtual float getRenderScale() { return 1.0f; }
    virtual void selectionChanged() {}
    // The largest stack a layer preset may grow to; -1 means no limit.
    virtual int getMaxLayerCount() { return -1; }
};

// Both interfaces for off-screen renders (preset thumbnails): it hands out one image, or a work
// image and the full-size one it stands for as the window does, and one scale, and never starts
// a render.
class PresetRenderingLayerCallback : public LayerCallback, public LayerManagerCallback
{
public:
    PresetRenderingLayerCallback(SxImageRgbaBytes* imageToUse, float scaleToUse) noexcept
        : PresetRenderingLayerCallback(imageToUse, imageToUse, scaleToUse) {}
    PresetRenderingLayerCallback(SxImageRgbaBytes* workToUse, SxImageRgbaBytes* fullSizeToUse, float scaleToUse) noexcept
        : image(workToUse), fullSize(fullSizeToUse), scale(scaleToUse) {}

    SxImageRgbaBytes* getWorkImage() override { return image; }
    SxImageRgbaBytes* getFullSizeImage() override { return fullSize; }
    float getRenderScale() override { return scale; }

private:
    SxImageRgbaBytes *image, *fullSize;
    float scale;
};
