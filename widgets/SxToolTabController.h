#pragma once
// The strip of tool buttons above the document: the document-wide tools, the tools of the
// selected effect layer, a thin divider, and the option panel of the current tool. The tools
// themselves live in the application; the strip reaches them through the two small interfaces
// below and only shows them, never owns them.
#include "SxControlTabs.h"

#include <vector>

class SxToolTabTool;

// Told by a tool when it is selected or deselected.
class SxToolTabToolCallback
{
public:
    virtual void toolSelectionChanged(SxToolTabTool* tool, bool selected) = 0;

protected:
    ~SxToolTabToolCallback() = default;
};

// What the strip needs of one canvas tool.
class SxToolTabTool
{
public:
    // The tool's own button, shown in the strip.
    virtual juce::Component& getToolButton() = 0;
    // Shown to the right of the divider while the tool is current; may be null.
    virtual juce::Component* getOptionPanel() = 0;
    // Whether it is the selected tool of its view.
    virtual bool isToolSelected() const = 0;
    virtual void setToolCallback(SxToolTabToolCallback* callback) = 0;

protected:
    ~SxToolTabTool() = default;
};

// The main component and its layer stack, as the strip sees them.
class SxToolTabHost
{
public:
    virtual std::vector<SxToolTabTool*> getDocumentTools() = 0;
    // May be null.
    virtual SxToolTabTool* getBrushTool() = 0;
    // The tools and the active tool (may be null) of the selected layer; false unless exactly
    // one layer is selected.
    virtual bool getSelectedLayerTools(std::vector<SxToolTabTool*>& tools, SxToolTabTool*& activeTool) = 0;
    // Makes the tool the active tool of the document view.
    virtual void setActiveTool(SxToolTabTool* tool) = 0;

protected:
    ~SxToolTabHost() = default;
};

class SxToolTabController : public SxComponent, public SxToolTabToolCallback, public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    static constexpr int toolStep = 39;

    explicit SxToolTabController(SxToolTabHost& host);
    ~SxToolTabController() override;

    virtual void rebuild(bool showLayerTools, bool showOptions);

    void toolSelectionChanged(SxToolTabTool* tool, bool selected) override;
    void controlChanged(juce::Component*) override {}

    SxToolTabTool* getCurrentTool() const noexcept { return currentTool; }
    juce::Component* getOptionArea() const noexcept { return optionArea; }
    juce::Component* getBlockingComponent() const noexcept { return blocker; }

protected:
    // While disabled, a transparent component covers the strip.
    void enablementChanged() override;

private:
    struct ShownTool
    {
        SxToolTabTool* tool;
        // The tool may go with its layer before the strip is rebuilt.
        juce::Component::SafePointer<juce::Component> button;
    };

    SxToolTabTool* chooseCurrentTool(const std::vector<SxToolTabTool*>& documentTools, bool oneLayer,
                                     const std::vector<SxToolTabTool*>& layerTools, SxToolTabTool* activeTool) const;
    void releaseTools();
    void placeTool(SxToolTabTool* tool, int x);
    void clearOptionArea();
    void showOptionsOf(SxToolTabTool* tool);

    SxToolTabHost& host;
    SxToolTabTool* currentTool = nullptr;
    std::vector<ShownTool> shownTools;
    std::vector<SxToolTabTool*> documentTools;
    SxComponent* optionArea = nullptr;
    juce::Component* divider = nullptr;
    SxComponent* blocker = nullptr;
};

// A captioned holder of one or two tool buttons on a divider picture; the buttons are not owned.
class SxToolHoldingComponent : public SxComponent
{
public:
    SxToolHoldingComponent(const juce::String& name, const juce::String& caption, juce::Component* firstTool,
                           juce::Component* secondTool);
    ~SxToolHoldingComponent() override;

private:
    std::vector<juce::Component::SafePointer<juce::Component>> tools;
};
