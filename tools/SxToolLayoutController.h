#pragma once
#include "widgets/SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SxImageButton;
class SxTool;

// One tool of a tool bar with its option panel, which the entry owns.
class SxToolLayoutComponent
{
public:
    SxToolLayoutComponent(const juce::String& name, juce::Component* panel, SxTool* tool);
    // Takes the panel out of the bar before deleting it, so the bar does not delete it too.
    virtual ~SxToolLayoutComponent();

    SxTool* entryTool = nullptr;
    std::unique_ptr<juce::Component> entryPanel;
    juce::String entryName;
    bool entrySelected = false;
    juce::Image entryImages[3];   // the tool's normal, over and down button pictures

    JUCE_DECLARE_NON_COPYABLE(SxToolLayoutComponent)
};

// A horizontal tool bar: the tools' buttons at half their picture size, a divider, and the
// current tool's option panel, centred together. A click on a button makes its tool current,
// or switches it off and on again when it already is.
class SxToolLayoutController : public SxComponent, public juce::Button::Listener
{
public:
    static constexpr int buttonGap = 5;

    SxToolLayoutController();
    ~SxToolLayoutController() override;

    virtual void addEntry(SxToolLayoutComponent* entry);
    virtual void addTool(const juce::String& name, juce::Component* panel, SxTool* tool);
    virtual void toggleCurrentTool();
    virtual void selectEntry(SxToolLayoutComponent* entry);
    // Builds the bar, or rebuilds it with fresh buttons.
    virtual void buildLayout();
    void buttonClicked(juce::Button* button) override;

    SxToolLayoutComponent* getCurrentEntry() const noexcept { return currentEntry; }
    const std::vector<SxImageButton*>& getEntryButtons() const noexcept { return entryButtons; }
    juce::Component* getCurrentToolComponent() const noexcept { return currentToolComponent; }

private:
    void setHighlighted(size_t index, bool highlighted);
    size_t indexOf(const SxToolLayoutComponent* entry) const;
    void makeCurrent(SxTool* tool);

    std::vector<std::unique_ptr<SxToolLayoutComponent>> entries;
    std::vector<SxImageButton*> entryButtons;
    SxToolLayoutComponent* currentEntry = nullptr;
    SxComponent* insideComponent = nullptr;
    SxComponent* currentToolComponent = nullptr;
};
