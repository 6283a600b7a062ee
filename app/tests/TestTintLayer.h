#pragma once
// A small effect layer for tests only: mixes its input toward a colour. Its parameters are
// written on the message thread and read by the render thread, so each render snapshots them
// under a lock, the way real effects must.
#include "Layer.h"
#include "LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include <atomic>
#include <functional>
#include <mutex>

class TestTintLayer : public Layer
{
public:
    struct Params
    {
        PackedColor colour = packed::make(255, 255, 0, 0);
        float amount = 0.5f;
    };

    Layer* createInstance() const override { return new TestTintLayer(); }
    juce::String getDisplayName() const override { return "Tint"; }

    void setParams(const Params& p)
    {
        const std::lock_guard<std::mutex> guard(paramLock);
        params = p;
    }
    Params getParams() const
    {
        const std::lock_guard<std::mutex> guard(paramLock);
        return params;
    }

    // What a control change does: store, then ask for a render.
    void changeParams(const Params& p)
    {
        setParams(p);
        requestRender(nullptr);
    }

    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override
    {
        Layer::saveProperties(set, options);
        const Params p = getParams();
        set.setFloatValue("tintAmount", p.amount);
        set.setColourValue("tintColour", p.colour);
    }

    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override
    {
        Params p;
        p.amount = (float) set.getDoubleValue("tintAmount", 0.5);
        p.colour = set.getColourValue("tintColour", p.colour);
        setParams(p);
        Layer::loadProperties(set, options);
    }

    void renderEffect(RenderRequest& renderRequest) override
    {
        Layer::renderEffect(renderRequest);
        const Params p = getParams();
        if (beforeRender)
            beforeRender();
        if (result != nullptr && renderRequest.input != nullptr)
        {
            result->copyPixelsFrom(*renderRequest.input);
            result->mixWithColor(p.colour, p.amount);
        }
        if (const juce::String reason = getFailure(); reason.isNotEmpty())
        {
            // Half drawn, as a style whose GPU pass could not run leaves its result.
            if (result != nullptr)
                result->fill(packed::make(255, 0, 0, 0));
            failRender(reason);
        }
        renderCount.fetch_add(1);
    }

    // Every render from now fails with the reason (none: they succeed again).
    void failRendersWith(const juce::String& reason)
    {
        const std::lock_guard<std::mutex> guard(paramLock);
        failure = reason;
    }
    juce::String getFailure() const
    {
        const std::lock_guard<std::mutex> guard(paramLock);
        return failure;
    }

    // The expected pixel of this layer over a given input pixel.
    static PackedColor tinted(PackedColor input, const Params& p)
    {
        SxImageRgbaBytes one(1, 1);
        one.setPixel(input, 0, 0);
        one.mixWithColor(p.colour, p.amount);
        return one.getPixel(0, 0);
    }

    std::atomic<int> renderCount { 0 };
    // Runs on the rendering thread inside each render (tests use it to hold a render or probe).
    std::function<void()> beforeRender;

private:
    mutable std::mutex paramLock;
    Params params;
    juce::String failure;
};

// A solid opaque image of the given size.
inline SxImageRgbaBytes* makeSolidImage(int w, int h, PackedColor colour)
{
    auto* image = new SxImageRgbaBytes(w, h);
    image->fill(colour);
    return image;
}
