#pragma once
#include "SxBrushTool.h"

#include "app/AddonCallback.h"
#include "app/Layer.h"
#include "widgets/SxSlider.h"
#include "widgets/SxUiImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <optional>

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxSlider;
struct RenderRequest;

// What the brush add-ons share: the size range of their sliders, the "[" and "]" steps, the
// pair of tool buttons and the option panel each tool shows.
namespace brushaddon
{
    constexpr float minimumSize = 5.0f, maximumSize = 250.0f;
    constexpr int smallerKey = 91, largerKey = 93; // "[" and "]"

    // The size after a "[" or "]" at `size` within minimum … maximum: a tenth of the maximum
    // (whole pixels) per press. None for any other key or at the end the key moves toward.
    std::optional<float> steppedSize(int keyCode, float size, float minimum, float maximum);

    // A tool button with the pictures <icon> (normal and over) and <icon>_active (down), placed
    // by the bounds expression, the mask overlay hidden.
    template <typename Tool>
    Tool* makeTool(const char* name, const juce::String& icon, bool erase, const char* bounds, const char* tooltip)
    {
        const juce::Image normal = getUiJuceImage(icon);
        auto* tool = new Tool(name, normal, normal, getUiJuceImage(icon + "_active"), erase);
        juce::RelativeRectangle(bounds).applyToComponent(*tool);
        tool->hideMaskOverlay = true;
        tool->setTooltip(tooltip);
        return tool;
    }

    // Takes the tool off the canvas and out of the layer, deletes it and forgets it.
    void dropTool(Layer& layer, SxTool* tool);
    template <typename Tool>
    void dropTool(Layer& layer, juce::Component::SafePointer<Tool>& tool)
    {
        dropTool(layer, static_cast<SxTool*>(tool.getComponent()));
        tool = nullptr;
    }

    // Into a tool's option panel: "Brush Size:" with its slider (returned), "Mask:" and the
    // "Fill", "Clear" and "Invert" buttons, named with the suffix; the layer listens to them.
    SxSlider* buildMaskPanel(juce::Component& panel, int suffix, Layer& listener, float size, const char* sizeTooltip);

    // The range of a size slider, or the add-ons' own without one.
    std::pair<float, float> sizeRange(SxSlider* slider);

    // The on and off tools of an add-on with a size slider in each one's option panel. The layer
    // owns the tools and their panels the sliders: the pair only points at them.
    template <typename Tool>
    struct ToolPair
    {
        struct Looks
        {
            const char* onIcon;
            const char* offIcon;
            const char* onSizeTooltip;
            const char* offSizeTooltip;
        };

        // New tools in the layer, the first made active, each given to `configure`.
        template <typename Configure>
        void build(Layer& layer, const Looks& looks, float softness, float size, Configure&& configure)
        {
            auto* onTool = makeTool<Tool>("brushOnTool", looks.onIcon, false, "0, 0, left + 50, top + 27",
                                          "Remove the effect on specific parts of the image.");
            auto* offTool = makeTool<Tool>("brushOffTool", looks.offIcon, true, "48, 0, left + 50, top + 27",
                                           "Add back the effect that was removed.");
            for (auto* tool : { onTool, offTool })
            {
                layer.addTool(tool, true);
                tool->setBrushSoftness(softness);
                configure(*tool);
            }
            on = onTool;
            off = offTool;
            onSlider = buildMaskPanel(*onTool->getToolUIComponent(), 1, layer, size, looks.onSizeTooltip);
            offSlider = buildMaskPanel(*offTool->getToolUIComponent(), 2, layer, size, looks.offSizeTooltip);
            applySize(size);
        }

        // Both tools and both sliders (without notification) take the size.
        void applySize(float size)
        {
            for (auto* tool : { on.getComponent(), off.getComponent() })
                if (tool != nullptr)
                    tool->setBrushSize(size);
            for (auto* slider : { onSlider.getComponent(), offSlider.getComponent() })
                if (slider != nullptr)
                    slider->getSlider().setValue(size, juce::dontSendNotification);
        }

        // The pair's size slider that the control is, or none.
        SxSlider* sliderOf(const juce::Component* control) const
        {
            for (auto* slider : { onSlider.getComponent(), offSlider.getComponent() })
                if (slider != nullptr && control == &slider->getSlider())
                    return slider;
            return nullptr;
        }

        // The selected tool, the on tool asked first.
        Tool* selected() const
        {
            if (on != nullptr && on->isSelected())
                return on.getComponent();
            return off != nullptr && off->isSelected() ? off.getComponent() : nullptr;
        }

        void drop(Layer& layer)
        {
            dropTool(layer, on);
            dropTool(layer, off);
            // The sliders went with the tools' panels.
            onSlider = offSlider = nullptr;
        }

        // The size after a "[" or "]" within the on tool's slider range.
        std::optional<float> steppedBy(int keyCode, float size) const
        {
            const auto [minimum, maximum] = sizeRange(onSlider.getComponent());
            return steppedSize(keyCode, size, minimum, maximum);
        }

        juce::Component::SafePointer<Tool> on, off;
        juce::Component::SafePointer<SxSlider> onSlider, offSlider;
    };
}

// Gives a layer a brush-on and a brush-off tool that paint one grey mask per source image, and
// composites the layer's effect through that mask: where the mask is 255 the effect covers the
// input, where it is 0 the input shows. It saves nothing with the layer.
//
// Threads: the tools paint on the GUI thread while a render composites through the mask; both
// hold the mask's lock.
class BrushAddon : public SxBrushToolCallback, public AddonCallback
{
public:
    static constexpr float startBrushSize = 120.0f, toolSoftness = 0.2f;
    // Shared by every brush add-on, not saved.
    static inline float sharedBrushSize = startBrushSize;

    BrushAddon(Layer& owner, int initialMaskFilled);
    ~BrushAddon() override;

    SxImageAlphaByte* getBrushMask() override { return mask.get(); }
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override;

    bool controlChanged(juce::Component* control) override;
    void addTools(Layer* target) override;
    void loadProperties(const SxPropertySet&, const SaveOptions*) override {}
    void saveProperties(SxPropertySet&, const SaveOptions*) override {}
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    // Takes its tools off the canvas and out of the layer and deletes them.
    void deactivate() override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}

    // "[" and "]" from the host's key handler; true when the size changed.
    bool keyPressed(int keyCode);
    // The request's input inside its region, with the effect over it through the mask. A mask
    // of another size than the effect (a full-size render) is scaled to it.
    void compositeThroughMask(const RenderRequest& request, SxImageRgbaBytes* destination, SxImageRgbaBytes* effectImage);

    SxBrushTool* getBrushOnTool() const noexcept { return tools.on.getComponent(); }
    SxBrushTool* getBrushOffTool() const noexcept { return tools.off.getComponent(); }
    SxSlider* getOnSizeSlider() const noexcept { return tools.onSlider.getComponent(); }
    SxSlider* getOffSizeSlider() const noexcept { return tools.offSlider.getComponent(); }

private:
    const int initialMaskFilled;
    brushaddon::ToolPair<SxBrushTool> tools;
    std::mutex maskLock;
    std::unique_ptr<SxImageAlphaByte> mask;
};
