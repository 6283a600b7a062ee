#pragma once
// What the brush add-on tests share: the main component's side of a layer (a work image and
// the tools it is told to make current), images of one colour, and mask checks.
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/SxTool.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxComponentTree.h"

#include <memory>
#include <vector>

namespace addontest
{
    struct HostCallback final : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work.get(); }
        void setActiveTool(SxTool* tool) override { activeTools.push_back(tool); }
        SxTool* lastActiveTool() const { return activeTools.empty() ? nullptr : activeTools.back(); }

        std::unique_ptr<SxImageRgbaBytes> work = std::make_unique<SxImageRgbaBytes>(60, 40);
        std::vector<SxTool*> activeTools;
    };

    inline std::unique_ptr<SxImageRgbaBytes> filledImage(int width, int height, PackedColor colour)
    {
        auto image = std::make_unique<SxImageRgbaBytes>(width, height);
        image->fill(colour);
        return image;
    }

    // How many of the mask's bytes hold the value.
    inline size_t countOf(const SxImageAlphaByte& mask, uint8_t value)
    {
        size_t n = 0;
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                n += mask.getLinePointer(y)[x] == value;
        return n;
    }

    inline size_t pixelCount(const SxImageAlphaByte& mask) { return (size_t) mask.width * (size_t) mask.height; }

    template <typename Widget>
    Widget* findIn(const juce::Component& root, const juce::String& name)
    {
        return dynamic_cast<Widget*>(findDescendantByName(root, name));
    }
}
