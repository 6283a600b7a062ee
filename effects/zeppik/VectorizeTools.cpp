// The vector cartoon's brush tools: a tool bar under the canvas that paints or erases the
// family's shared brush mask, clears it, and sets the shared brush size and opacity.
#include "Vectorize.h"

#include <cstring>
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSlider.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr float minimumBrushSize = 5.0f, maximumBrushSize = 160.0f;

    // The bar shows the two tools, but the layer owns them (its tool list deletes them): the
    // bar gives them up before it deletes the rest of its children.
    class VectorBrushToolBar : public ColorComponent
    {
    public:
        ~VectorBrushToolBar() override
        {
            for (int i = getNumChildComponents(); --i >= 0;)
                if (dynamic_cast<SxTool*>(getChildComponent(i)) != nullptr)
                    removeChildComponent(i);
        }
    };

    void setThreeImages(juce::ImageButton& button, const juce::String& icon)
    {
        const juce::Image normal = getUiJuceImage(icon), hover = getUiJuceImage(icon + "-hover"),
                          pressed = getUiJuceImage(icon + "-active");
        button.setImages(false, true, true, normal, 1.0f, {}, hover, 1.0f, {}, pressed, 1.0f, {});
    }

    SxBrushTool* makeTool(Vectorize& owner, const char* name, const juce::String& icon, bool erase,
                          const char* tooltip)
    {
        auto* tool = new SxBrushTool(name, getUiJuceImage(icon), getUiJuceImage(icon + "-hover"),
                                     getUiJuceImage(icon + "-active"), erase);
        tool->brushCallback = &owner;
        tool->setBrushOpacity(zeppik::brushSettings().opacity);
        tool->setBrushSize(zeppik::brushSettings().size);
        tool->setTooltip(tooltip);
        return tool;
    }

    SxSlider* makeBrushSlider(Vectorize& owner, const char* name, double minimum, double maximum, double step,
                              double value, const char* tooltip)
    {
        auto* row = new SxSlider(name, nullptr);
        row->getSlider().setRange(minimum, maximum, step);
        row->getSlider().setValue(value, juce::dontSendNotification);
        row->getSlider().setTooltip(tooltip);
        row->addSliderListener(&owner);
        row->setSliderEnabled(false); // a selected tool enables them
        return row;
    }

    void addLabel(juce::Component& bar, const char* name, const char* text, const char* bounds)
    {
        auto* label = new SxLabel(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setInterceptsMouseClicks(false, false);
        bar.addAndMakeVisible(label);
        juce::RelativeRectangle(bounds).applyToComponent(*label);
    }
}

juce::Component* Vectorize::createToolPanel()
{
    Layer::createToolPanel();
    auto& shared = zeppik::brushSettings();
    auto* bar = new VectorBrushToolBar();
    bar->colour = juce::Colours::transparentBlack;
    bar->setSize(700, 28);

    brushOnTool = makeTool(*this, "brushOnTool", "tool_brush-off", false,
                           "Remove the effect on specific parts of the image.");
    brushOffTool = makeTool(*this, "brushOffTool", "tool_brush-on", true, "Add back the effect that was removed.");
    restoreButton = new SxImageButton("brushRestoreButton");
    setThreeImages(*restoreButton, "tool_brush-reset");
    restoreButton->setTooltip("Resets the image to before. Removes all brushing.");
    restoreButton->addListener(this);

    const std::pair<juce::Component*, const char*> buttons[] = {
        { brushOnTool, "0, 0, left + 50, top + 27" },
        { brushOffTool, "48, 0, left + 50, top + 27" },
        { restoreButton, "96, 0, left + 50, top + 27" },
    };
    for (const auto& [button, bounds] : buttons)
    {
        bar->addAndMakeVisible(button);
        juce::RelativeRectangle(bounds).applyToComponent(*button);
    }

    addLabel(*bar, "brushSize", "Brush Size:", "154, 3, left + 190, top + 23");
    sizeSlider = makeBrushSlider(*this, "testStrengthSlider", minimumBrushSize, maximumBrushSize, 1.0, shared.size,
                                 "Changes the diameter of the brush curser.");
    sizeSlider->setBounds(219, 5, 200, 21);
    bar->addAndMakeVisible(sizeSlider);
    addLabel(*bar, "brushOpacityLabel", "Opacity:", "444, 3, left + 190, top + 23");
    opacitySlider = makeBrushSlider(*this, "brushOpacitySlider", 25.0, 100.0, 0.01, shared.opacity * 100.0f,
                                    "Changes the strength of the brush.");
    opacitySlider->setBounds(494, 5, 200, 21);
    bar->addAndMakeVisible(opacitySlider);
    updatables.push_back(sizeSlider);
    updatables.push_back(opacitySlider);

    for (auto* tool : { brushOnTool, brushOffTool })
    {
        tool->sizeSlider = sizeSlider;
        tool->opacitySlider = opacitySlider;
        addTool(tool, false);
    }
    SxBrushTool* chosen = shared.brushOnSelected ? brushOnTool : shared.brushOffSelected ? brushOffTool : nullptr;
    if (chosen != nullptr)
    {
        if (layerCallback != nullptr)
            layerCallback->setActiveTool(chosen);
        activeTool = chosen;
        chosen->updateCursor();
    }
    return bar;
}

void Vectorize::deactivate()
{
    Layer::deactivate();
    auto& shared = zeppik::brushSettings();
    if (brushOnTool != nullptr || brushOffTool != nullptr)
    {
        shared.brushOnSelected = brushOnTool != nullptr && brushOnTool->isSelected();
        shared.brushOffSelected = brushOffTool != nullptr && brushOffTool->isSelected();
    }
    for (auto* tool : { brushOnTool, brushOffTool })
        if (tool != nullptr)
        {
            if (layerCallback != nullptr)
                layerCallback->setActiveTool(nullptr);
            removeTool(tool);
            delete tool;
        }
    brushOnTool = brushOffTool = nullptr;
    // The panels' widgets go with their panels.
    updatables.erase(std::remove_if(updatables.begin(), updatables.end(),
                                    [this](SxUpdateComponent* c) { return c == sizeSlider || c == opacitySlider; }),
                     updatables.end());
    sizeSlider = opacitySlider = nullptr;
    restoreButton = nullptr;
    vibrancyRow = nullptr;
    outlineStyleRow = outlineModeRow = nullptr;
}

bool Vectorize::handleToolBarControl(juce::Component* control)
{
    auto& shared = zeppik::brushSettings();
    if (sizeSlider != nullptr && control == &sizeSlider->getSlider())
    {
        shared.size = (float) sizeSlider->getSlider().getValue();
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool != nullptr)
                tool->setBrushSize(shared.size);
        return true;
    }
    if (opacitySlider != nullptr && control == &opacitySlider->getSlider())
    {
        shared.opacity = (float) opacitySlider->getSlider().getValue() * 0.01f;
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool != nullptr)
                tool->setBrushOpacity(shared.opacity);
        return true;
    }
    if (restoreButton != nullptr && control == restoreButton)
    {
        restoreBrushing();
        return true;
    }
    return false;
}

void Vectorize::restoreBrushing()
{
    SxImageAlphaByte* mask = getBrushMask();
    if (mask == nullptr || mask->isEmpty())
        return;
    std::memset(mask->data, 0, (size_t) mask->width * (size_t) mask->height);
    if (layerCallback != nullptr)
        layerCallback->renderRegion(SxRectF(0.0f, 0.0f, (float) mask->width, (float) mask->height), 0);
}

void Vectorize::setBrushSize(float size)
{
    zeppik::brushSettings().size = size;
    for (auto* tool : { brushOnTool, brushOffTool })
        if (tool != nullptr)
            tool->setBrushSize(size);
    if (sizeSlider != nullptr)
        sizeSlider->getSlider().setValue(size, juce::dontSendNotification);
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
}

bool Vectorize::keyPressed(const juce::KeyPress& key)
{
    const float size = zeppik::brushSettings().size;
    const float step = (float) (int) (maximumBrushSize * 0.1f);
    // X11 reports the brackets as typed characters; other keyboards may give only the key code.
    const juce::juce_wchar c = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode();
    if (c == '[' && size != minimumBrushSize)
        setBrushSize(std::max(minimumBrushSize, size - step));
    else if (c == ']' && size != maximumBrushSize)
        setBrushSize(std::min(maximumBrushSize, size + step));
    else
        return false;
    return true;
}
