/*
 * Gives a layer a pair of brush tools and blends its effect over the input through the grey mask
 * they paint. setSourceImage makes a mask of the picture's size, stampIntoMask lets a caller
 * change it and compositeThroughMask reads it, each holding maskLock. Slider moves and bracket
 * keys both end in sharedBrushSize, which is then handed to the tool pair so that tools and
 * sliders agree. The functions in brushaddon keep no state of their own and serve the tool pair of
 * BrushPointListAddon as well.
 */
#include "BrushAddon.h"

#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"

#include <algorithm>
#include <cstring>

namespace
{
    PackedColor opaque(uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); }

    void addLabel(juce::Component& panel, const juce::String& name, const char* text, const char* bounds)
    {
        auto* label = new SxLabel(name, text);
        label->setComponentID(name);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour((uint8_t) 250, (uint8_t) 250, (uint8_t) 250));
        label->setJustificationType(juce::Justification::centredLeft);
        panel.addAndMakeVisible(label);
        juce::RelativeRectangle(bounds).applyToComponent(*label);
    }

    // The "Fill", "Clear" and "Invert" buttons, each placed right of the one before.
    void addMaskButtons(juce::Component& panel, const juce::String& suffix, Layer& listener)
    {
        // `leftOf` is the component the button stands to the right of, without its suffix. The
        // order of the entries matters: each one refers to a component added before it.
        struct Entry { const char* name; const char* text; const char* tooltip; juce::String leftOf; };
        const Entry entries[] = {
            { "fillButton", "Fill", "Fill in the stroke mask. Will put paint on the entire image.", "strokesLabel" },
            { "clearButton", "Clear", "Clear the stroke mask. Will clear any paint strokes off the image.", "fillButton" },
            { "invertButton", "Invert", "Invert the strokes in the image.", "clearButton" },
        };
        for (const auto& e : entries)
        {
            auto* button = new SxRoundRectangleButton(e.name + suffix, e.text, e.tooltip, 3, opaque(69, 69, 69),
                                                      opaque(129, 129, 129), opaque(79, 195, 212), opaque(59, 59, 59));
            button->setComponentID(e.name + suffix);
            button->addListener(&listener);
            panel.addAndMakeVisible(button);
            const int gap = e.leftOf == "strokesLabel" ? 1 : 7;
            // The expression finds its neighbour by component ID, which is why addLabel and this
            // loop set IDs as well as names. The mask label ends at 220 + 42 = 262, so "Fill"
            // spans 263 to 328, "Clear" 335 to 400 and "Invert" 407 to 472.
            juce::RelativeRectangle(e.leftOf + suffix + ".right + " + juce::String(gap) + ", 5, left + 65, top+20")
                .applyToComponent(*button);
        }
    }
}

namespace brushaddon
{
    std::optional<float> steppedSize(int keyCode, float size, float minimum, float maximum)
    {
        // With a range of 5 to 250 the step is 25: "[" at 120 gives 95, and at 20 it gives 5
        // because -5 is below the minimum. At 5 there is no result, so the caller reports the key
        // as unused.
        const float step = (float) (int) (maximum * 0.1f);
        if (keyCode == smallerKey && size != minimum)
            return std::max(size - step, minimum);
        if (keyCode == largerKey && size != maximum)
            return std::min(size + step, maximum);
        return std::nullopt;
    }

    SxSlider* buildMaskPanel(juce::Component& panel, int suffix, Layer& listener, float size, const char* sizeTooltip)
    {
        // The suffix keeps the label and buttons of the two panels apart, and BrushPointListAddon
        // compares the full button names. The slider goes without one because ToolPair::sliderOf
        // recognises it by address.
        const juce::String n(suffix);
        addLabel(panel, "brushSize", "Brush Size:", "0, 3, left + 190, top + 23");
        auto* slider = new SxSlider("manualBrushSizeSlider", nullptr);
        slider->getSlider().setRange(minimumSize, maximumSize, 1.0);
        // The range is set first, as the slider fits a value into the range it has. The listener
        // is added afterwards, so building a panel is not taken for a size change by the user.
        slider->getSlider().setValue(size, juce::dontSendNotification);
        slider->getSlider().setTooltip(sizeTooltip);
        slider->addSliderListener(&listener);
        slider->setBounds(65, 5, 150, 21);
        panel.addAndMakeVisible(slider);
        addLabel(panel, "strokesLabel" + n, "Mask:", "220, 3, left + 42, top + 23");
        addMaskButtons(panel, n, listener);
        return slider;
    }

    std::pair<float, float> sizeRange(SxSlider* slider)
    {
        // Without tools there is no slider, yet the bracket keys can still step the shared size
        // within the default range.
        if (slider == nullptr)
            return { minimumSize, maximumSize };
        auto& s = slider->getSlider();
        return { (float) s.getMinimum(), (float) s.getMaximum() };
    }

    void dropTool(Layer& layer, SxTool* tool)
    {
        if (tool == nullptr)
            return;
        // The tool leaves the layer and the canvas lets go of its active tool before the delete,
        // so neither is left pointing at freed memory.
        layer.removeTool(tool);
        if (auto* callback = layer.getLayerCallback())
            callback->setActiveTool(nullptr);
        delete tool;
    }
}

//==============================================================================
BrushAddon::BrushAddon(Layer& owner, int maskStartsFilled) : AddonCallback(owner), initialMaskFilled(maskStartsFilled) {}

BrushAddon::~BrushAddon() = default;

void BrushAddon::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab)
{
    // `dab` runs with the lock held, and the mutex is not recursive: a dab that called
    // stampIntoMask, setSourceImage or compositeThroughMask would deadlock. Without a mask the dab
    // is not called at all.
    const std::lock_guard<std::mutex> guard(maskLock);
    if (mask != nullptr)
        dab(*mask);
}

void BrushAddon::addTools(Layer* target)
{
    if (target == nullptr)
        return;
    // A rebuilt tool panel replaces the tools of the last one rather than adding to them.
    deactivate();
    tools.build(*target, { "icon_Mtab_brush-on", "icon_Mtab_eraser", "Changes the diameter of the brush.",
                           "Changes the diameter of the brush." },
                toolSoftness, sharedBrushSize, [this](SxBrushTool& tool) { tool.brushCallback = this; });
}

bool BrushAddon::controlChanged(juce::Component* control)
{
    // The mask buttons belong to the hosting effect; only the size sliders are the add-on's.
    if (auto* slider = tools.sliderOf(control))
    {
        // The size goes to both tools and both sliders, so the hidden panel shows the same value
        // later. applySize sends no notification, so this does not call itself again.
        sharedBrushSize = (float) slider->getSlider().getValue();
        tools.applySize(sharedBrushSize);
    }
    return false;
}

void BrushAddon::setSourceImage(SxImageRgbaBytes* image, bool /*flag*/)
{
    {
        // The new mask is allocated and filled before the lock is taken, which keeps a render
        // waiting only for the swap. A null or empty image leaves no mask, and compositing then
        // shows the plain input.
        std::unique_ptr<SxImageAlphaByte> fresh;
        if (image != nullptr && image->width > 0 && image->height > 0)
        {
            fresh = std::make_unique<SxImageAlphaByte>(image->width, image->height);
            if (initialMaskFilled != 0)
                std::memset(fresh->data, 255, (size_t) fresh->width * (size_t) fresh->height);
        }
        const std::lock_guard<std::mutex> guard(maskLock);
        // The old mask is freed under the lock, so a render cannot still be reading it. Its paint
        // is lost with it.
        mask = std::move(fresh);
    }
    if (auto* tool = tools.selected())
        tool->updateCursor();
}

void BrushAddon::deactivate()
{
    tools.drop(getLayer());
}

bool BrushAddon::keyPressed(int keyCode)
{
    const auto size = tools.steppedBy(keyCode, sharedBrushSize);
    if (! size)
        return false;
    sharedBrushSize = *size;
    tools.applySize(sharedBrushSize);
    return true;
}

void BrushAddon::compositeThroughMask(const RenderRequest& request, SxImageRgbaBytes* destination,
                                      SxImageRgbaBytes* effectImage)
{
    if (destination == nullptr || effectImage == nullptr)
        return;
    // The region is clipped before the copy, so its left and top are also valid as the position in
    // the destination.
    SxRectF region = request.region;
    region.clipTo(SxRectF::ofImage(destination->width, destination->height));
    if (request.input != nullptr)
        destination->copyRegion(*request.input, region, PathPoint(region.left, region.top, 1.0f));

    // Held until the blend is done, because setSourceImage could otherwise free the mask halfway.
    // With no mask the destination keeps the input copied above.
    const std::lock_guard<std::mutex> guard(maskLock);
    if (mask == nullptr)
        return;
    if (mask->width == effectImage->width && mask->height == effectImage->height)
    {
        compositeImageOverThroughMask(*destination, *effectImage, *mask, &region);
        return;
    }
    // A full-size render: the mask painted on the work image is stretched over the full picture.
    SxImageAlphaByte scaled(effectImage->width, effectImage->height);
    // An 800 by 600 mask for a 4000 by 3000 effect is enlarged five times each way. The painted
    // mask itself stays as it is, since the enlarged one lives for this call only.
    SxRectF from = SxRectF::ofImage(mask->width, mask->height), to = SxRectF::ofImage(scaled.width, scaled.height);
    scaled.drawImage(*mask, from, to, 1);
    compositeImageOverThroughMask(*destination, *effectImage, scaled, &region);
}
