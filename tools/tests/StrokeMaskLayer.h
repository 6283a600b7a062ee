#pragma once
// A layer for the point-list add-on tests and benchmarks: it hosts the add-on, replays its
// strokes over the mask's base state and shows its effect (the input's negative) through that
// mask over its input.
#include "BrushPointListAddon.h"

#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cstring>
#include <memory>

template <typename Addon>
class StrokeMaskLayer : public Layer
{
public:
    explicit StrokeMaskLayer(int initialMaskFilled = 0) : addon(new Addon(*this, initialMaskFilled)) {}

    Layer* createInstance() const override { return new StrokeMaskLayer(); }
    juce::String getDisplayName() const override { return "Stroke Mask"; }

    // The mask the strokes stand for, at the size given: the base state, then every stroke.
    // Any add-on with the point-list replay: the plain one or the hand-tint one.
    template <typename Strokes>
    static std::unique_ptr<SxImageAlphaByte> replayedMask(Strokes& strokes, int width, int height)
    {
        auto mask = std::make_unique<SxImageAlphaByte>(width, height);
        if (strokes.isInitialMaskFilled())
            std::memset(mask->data, 255, (size_t) width * (size_t) height);
        strokes.drawStrokes(mask.get(), Strokes::finishedAndCurrent);
        return mask;
    }

    static PackedColor negative(PackedColor p)
    {
        return packed::make(packed::alpha(p), (uint8_t) (255 - packed::red(p)), (uint8_t) (255 - packed::green(p)),
                            (uint8_t) (255 - packed::blue(p)));
    }

    void renderEffect(RenderRequest& renderRequest) override
    {
        Layer::renderEffect(renderRequest);
        const auto* input = renderRequest.input;
        if (result == nullptr || input == nullptr)
            return;
        SxImageRgbaBytes effect(input->width, input->height);
        for (int y = 0; y < input->height; ++y)
            for (int x = 0; x < input->width; ++x)
                effect.setPixel(negative(input->getPixel(x, y)), x, y);
        lastMask = replayedMask(*addon, input->width, input->height);
        result->copyPixelsFrom(*input);
        compositeImageOverThroughMask(*result, effect, *lastMask);
    }

    Addon* const addon; // owned by the layer
    std::unique_ptr<SxImageAlphaByte> lastMask;
};
