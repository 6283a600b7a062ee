#pragma once
// A layer for the brush tests and benchmarks: it owns the mask its brush tool paints and tints
// its input red through it, and a main component whose one style it is.
#include "SxBrushTool.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Mixes its input toward red by the mask's value, only inside the requested region; the
// rest of its result is the previous render's.
class MaskedTintLayer : public Layer, public SxBrushToolCallback
{
public:
    Layer* createInstance() const override { return new MaskedTintLayer(); }
    juce::String getDisplayName() const override { return "Masked Tint"; }

    SxImageAlphaByte* getBrushMask() override
    {
        auto* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
        if (work == nullptr)
            return nullptr;
        if (mask == nullptr || mask->width != work->width || mask->height != work->height)
            mask = std::make_unique<SxImageAlphaByte>(work->width, work->height);
        // The tool paints right after asking: the next region render must redo this layer.
        setNeedsRender(true);
        return mask.get();
    }

    juce::Component* createToolPanel() override
    {
        deleteTools();
        auto* panel = new juce::Component("maskedTintTools");
        panel->setSize(60, 29);
        const juce::Image picture(juce::Image::ARGB, 100, 54, true);
        brushTool = new SxBrushTool("brushOnTool", picture, picture, picture, false);
        brushTool->brushCallback = this;
        brushTool->setBounds(5, 1, 50, 27);
        panel->addAndMakeVisible(brushTool);
        addTool(brushTool, true);
        return panel;
    }

    void renderEffect(RenderRequest& renderRequest) override
    {
        Layer::renderEffect(renderRequest);
        const auto* input = renderRequest.input;
        if (result == nullptr || input == nullptr)
            return;
        SxRectF area = renderRequest.region;
        area.clipTo(SxRectF::ofImage(input->width, input->height));
        {
            const std::lock_guard<std::mutex> guard(regionLock);
            regions.push_back(area);
        }
        for (int y = (int) area.top; y <= (int) area.bottom; ++y)
            for (int x = (int) area.left; x <= (int) area.right; ++x)
                result->setPixel(tinted(input->getPixel(x, y), maskAt(x, y)), x, y);
    }

    static PackedColor tinted(PackedColor p, int m)
    {
        const auto mix = [m](int from, int to) { return (uint8_t) (from + (to - from) * m / 255); };
        return packed::make(packed::alpha(p), mix(packed::red(p), 255), mix(packed::green(p), 0), mix(packed::blue(p), 0));
    }

    int maskAt(int x, int y) const
    {
        return mask != nullptr && x < mask->width && y < mask->height ? mask->getLinePointer(y)[x] : 0;
    }

    std::vector<SxRectF> takeRegions()
    {
        const std::lock_guard<std::mutex> guard(regionLock);
        return std::exchange(regions, {});
    }

    SxBrushTool* brushTool = nullptr;   // owned by the layer's tool list
    std::unique_ptr<SxImageAlphaByte> mask;

private:
    std::mutex regionLock;
    std::vector<SxRectF> regions;
};

struct MaskedTintComponent : GenericAppComponent
{
    void registerEffects(LayerManager*) override
    {
        addCategory("Brushing", {});
        addEffect(new MaskedTintLayer());
    }
    // The benchmarks work on a full-size picture as well as on the usual preview size.
    SxRectF getWorkSize() override { return { 0.0f, 0.0f, workSide, workSide }; }
    float workSide = 1424.0f;
};
