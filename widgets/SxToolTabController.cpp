/*
 * Lays out a row of borrowed tool buttons, a divider and an area for the current tool's option
 * panel. A rebuild detaches the old buttons and panel, asks the host for its tools, picks a
 * current one, places the buttons from left to right and makes the choice active in the host.
 * Between rebuilds the tools report through toolSelectionChanged(), which swaps the panel. The
 * holder at the end borrows its one or two buttons in the same way and gives them back when
 * destroyed.
 */
#include "SxToolTabController.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

#include <algorithm>

namespace
{
    // Looks at the first count entries, or at the whole list if count is larger. It compares
    // addresses without using the tool, so a pointer to a tool that is already gone can be asked
    // about.
    bool listHolds(const std::vector<SxToolTabTool*>& tools, const SxToolTabTool* tool, size_t count)
    {
        const auto end = tools.begin() + (std::ptrdiff_t) std::min(count, tools.size());
        return std::find(tools.begin(), end, tool) != end;
    }

    bool listHolds(const std::vector<SxToolTabTool*>& tools, const SxToolTabTool* tool)
    {
        return listHolds(tools, tool, tools.size());
    }
}

SxToolTabController::SxToolTabController(SxToolTabHost& toolHost) : host(toolHost) {}

SxToolTabController::~SxToolTabController()
{
    // The tools and their panels belong to the main component and the layers.
    clearOptionArea();
    releaseTools();
}

// The button pointer turns null when the button is deleted, which is taken to mean that its tool
// is gone too. The raw tool pointer is therefore used only behind that check.
void SxToolTabController::releaseTools()
{
    for (auto& shown : shownTools)
        if (auto* button = shown.button.getComponent())
        {
            removeChildComponent(button);
            shown.tool->setToolCallback(nullptr);
        }

    shownTools.clear();
}

void SxToolTabController::clearOptionArea()
{
    if (optionArea != nullptr)
        optionArea->removeAllChildren();
}

// Tries in turn the previous tool, the layer's active tool, the host's brush and the layer's first
// tool; null if none exists. The previous pointer may be stale, so it must be found in a fresh
// list before isToolSelected() is called on it. With layer tools A, B and C, a previous B is kept
// but C is not.
SxToolTabTool* SxToolTabController::chooseCurrentTool(const std::vector<SxToolTabTool*>& docTools, bool oneLayer,
                                                      const std::vector<SxToolTabTool*>& layerTools,
                                                      SxToolTabTool* activeTool) const
{
    auto* tool = currentTool;
    // A layer's last tool is not carried over from one strip to the next.
    const bool keep = tool != nullptr
                      && (listHolds(docTools, tool)
                          || (oneLayer && !layerTools.empty() && listHolds(layerTools, tool, layerTools.size() - 1)));

    if (!keep)
        tool = nullptr;

    // A kept tool gives way to the layer's active tool unless it is itself still selected.
    if (oneLayer && activeTool != nullptr && (tool == nullptr || !tool->isToolSelected()))
        tool = activeTool;

    if (tool == nullptr)
        tool = host.getBrushTool();

    if (tool == nullptr && oneLayer && !layerTools.empty())
        tool = layerTools.front();

    return tool;
}

void SxToolTabController::placeTool(SxToolTabTool* tool, int x)
{
    auto& button = tool->getToolButton();
    addAndMakeVisible(button);
    tool->setToolCallback(this);
    setBoundsExpression(button, juce::String::formatted("%d, 3, left + 24, top + 24", x));
    shownTools.push_back({ tool, &button });
}

void SxToolTabController::rebuild(bool showLayerTools, bool showOptions)
{
    // Panels and buttons must be detached while the old option area and the old list of shown
    // tools still exist.
    clearOptionArea();
    releaseTools();
    delete std::exchange(divider, nullptr);
    delete std::exchange(optionArea, nullptr);

    documentTools = host.getDocumentTools();
    std::vector<SxToolTabTool*> layerTools;
    SxToolTabTool* activeTool = nullptr;
    const bool oneLayer = host.getSelectedLayerTools(layerTools, activeTool);
    // The layer's tools take part in the choice even when showLayerTools is false and their
    // buttons are not placed.
    currentTool = chooseCurrentTool(documentTools, oneLayer, layerTools, activeTool);

    int x = 0;

    // The exchange hands over the old x and then moves it on, so buttons start at 0, 39, 78 and so
    // on. After two tools x is 78, which puts the divider at 81 and the option area at 101.
    for (auto* tool : documentTools)
        placeTool(tool, std::exchange(x, x + toolStep));

    if (showLayerTools && oneLayer)
        for (auto* tool : layerTools)
            placeTool(tool, std::exchange(x, x + toolStep));

    auto* line = new SxImageComponent({});
    line->setImage(getUiJuceImage("icon_vert_divider"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(line);
    setBoundsExpression(*line, juce::String::formatted("%d, 3, left + 2, top + 23", x + 3));
    divider = line;

    optionArea = new SxComponent("toolInsideUIComponent");
    addChildComponent(optionArea);
    setBoundsExpression(*optionArea, juce::String::formatted("%d, 0, left + parent.width, top + 24 + 3", x + 23));
    optionArea->setVisible(showOptions);

    if (currentTool != nullptr)
    {
        host.setActiveTool(currentTool);
        showOptionsOf(currentTool);
    }

    // Still covered while disabled.
    if (blocker != nullptr)
        blocker->toFront(false);
}

void SxToolTabController::showOptionsOf(SxToolTabTool* tool)
{
    if (optionArea == nullptr)
        return;

    if (auto* panel = tool->getOptionPanel())
        optionArea->addAndMakeVisible(panel);
}

// Either kind of event empties the area first, so the last one received decides what is shown. A
// layer tool gets its panel here but does not become currentTool, which records document tools
// alone between rebuilds.
void SxToolTabController::toolSelectionChanged(SxToolTabTool* tool, bool selected)
{
    clearOptionArea();

    if (!selected || tool == nullptr)
        return;

    if (listHolds(documentTools, tool))
        currentTool = tool;

    showOptionsOf(tool);
}

void SxToolTabController::enablementChanged()
{
    // Removing the old cover first leaves at most one, even if this is called twice while the
    // strip stays disabled.
    delete std::exchange(blocker, nullptr);

    if (!isEnabled())
    {
        blocker = new SxComponent("blockingComponent");
        addAndMakeVisible(blocker);
        setBoundsExpression(*blocker, "0, 0, left + parent.width, top + parent.height");
    }

    SxComponent::enablementChanged();
}

SxToolHoldingComponent::SxToolHoldingComponent(const juce::String& name, const juce::String& caption,
                                               juce::Component* firstTool, juce::Component* secondTool)
    : SxComponent(name)
{
    // Without a first tool the holder stays empty, and a second tool is ignored.
    if (firstTool == nullptr)
        return;

    setBoundsExpression(*this, "0, 0, left + parent.width, top + 50");

    auto* label = new juce::Label("SxLabelSliderLabel", caption);
    label->setFont(juce::Font(sxstyle::captionFontHeight));
    label->setColour(juce::Label::textColourId, sxstyle::captionText);
    label->setBounds(0, 0, 190, 23);
    label->setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(label);

    auto* background = new SxImageComponent({});
    background->setImage(getUiJuceImage(secondTool != nullptr ? "tool_divider_2or4" : "tool_divider_1"),
                         juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(background);
    setBoundsExpression(*background, "5, 15, left + 251, top + 47");

    // Buttons become children of the picture, so parent.width in their expressions is the
    // picture's width. At 251 the pair starts at about 71.6 and 128.1, each 50 wide, and the two
    // do not overlap.
    const auto place = [&](juce::Component* tool, const char* expression)
    {
        background->addAndMakeVisible(tool);
        setBoundsExpression(*tool, expression);
        tools.emplace_back(tool);
    };

    if (secondTool == nullptr)
    {
        place(firstTool, "100, 0, left + 50, top + 30");
    }
    else
    {
        place(firstTool, "parent.width * 0.385 - (50 / 2), 0, left + 50, top + 30");
        place(secondTool, "parent.width * 0.61 - (50 / 2), 0, left + 50, top + 30");
    }
}

// A button deleted earlier reads as null and is skipped; the others leave whichever parent they
// have by now.
SxToolHoldingComponent::~SxToolHoldingComponent()
{
    // The buttons belong to the tools' owners.
    for (auto& tool : tools)
        if (auto* button = tool.getComponent())
            if (auto* parent = button->getParentComponent())
                parent->removeChildComponent(button);
}
