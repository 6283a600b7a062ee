#pragma once
#include "app/Layer.h"
#include "foundation/SxImageRgbaBytes.h"

// What every stand-in shares: it renders its input unchanged. The style timing table leaves
// these out, so an effect issue puts its style in the table by registering its real class.
class PassThroughLayer : public Layer
{
public:
    void renderEffect(RenderRequest& renderRequest) override
    {
        Layer::renderEffect(renderRequest);
        if (result != nullptr && renderRequest.input != nullptr)
            result->copyPixelsFrom(*renderRequest.input);
    }
};

inline bool isPassThroughStyle(const Layer& layer) noexcept
{
    return dynamic_cast<const PassThroughLayer*>(&layer) != nullptr;
}

// The stand-in of a style whose rendering is not built yet: registered under the style's own
// class name, it answers the style's display and preset-folder names and renders its input
// unchanged, so choosing the style, saving and reopening documents already work with it.
template <typename Style>
class PassThroughEffect : public PassThroughLayer
{
public:
    Layer* createInstance() const override { return new Style(); }
    juce::String getDisplayName() const override { return displayName; }
    juce::String getPresetFolderName() const override { return presetFolderName; }

protected:
    // The preset folder is the display name unless the style names another one.
    explicit PassThroughEffect(const char* display, const char* presetFolder = nullptr)
        : displayName(display), presetFolderName(presetFolder != nullptr ? presetFolder : display) {}

private:
    const char* const displayName;
    const char* const presetFolderName;
};
