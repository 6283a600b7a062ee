/*
 * Builds a centred tool bar with one image button per entry, a divider and a slot that shows the
 * current entry's panel. Entries are added first, then buildLayout creates the components; entries
 * added later get a button at the next build. A click either selects another entry or toggles the
 * current one, and both paths update the button images, the slot and the application's active
 * tool. Entries, buttons and button names share one index, so their order must stay the same.
 */
#include "SxToolLayoutController.h"

#include "app/GenericAppComponent.h"
#include "app/SxTool.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

#include <algorithm>

SxToolLayoutComponent::SxToolLayoutComponent(const juce::String& name, juce::Component* panel, SxTool* tool)
    : entryTool(tool), entryPanel(panel), entryName(name)
{
    // Without a tool the images stay empty, and buildLayout then gives the button a size of zero.
    if (tool != nullptr)
    {
        entryImages[0] = tool->getNormalImage();
        entryImages[1] = tool->getOverImage();
        entryImages[2] = tool->getDownImage();
    }
}

SxToolLayoutComponent::~SxToolLayoutComponent()
{
    // Runs while the panel still exists, so the parent is not left holding a deleted child.
    if (entryPanel != nullptr)
        if (auto* parent = entryPanel->getParentComponent())
            parent->removeChildComponent(entryPanel.get());
}

SxToolLayoutController::SxToolLayoutController() = default;

SxToolLayoutController::~SxToolLayoutController()
{
    // The entries take their panels out of the bar before the bar deletes its children.
    entries.clear();
}

void SxToolLayoutController::addEntry(SxToolLayoutComponent* entry)
{
    entries.emplace_back(entry);
}

void SxToolLayoutController::addTool(const juce::String& name, juce::Component* panel, SxTool* tool)
{
    addEntry(new SxToolLayoutComponent(name, panel, tool));
}

// Returns entries.size() for an entry that is not in the list; setHighlighted ignores such an
// index.
size_t SxToolLayoutController::indexOf(const SxToolLayoutComponent* entry) const
{
    const auto found = std::find_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; });
    return (size_t) (found - entries.begin());
}

void SxToolLayoutController::setHighlighted(size_t index, bool highlighted)
{
    // Before the first build, and for entries added since the last one, there is no button to
    // update.
    if (index >= entryButtons.size())
        return;
    const auto& images = entries[index]->entryImages;
    // A highlighted button swaps its normal and down images, so pressing it previews the
    // switched-off look.
    const auto& normal = highlighted ? images[2] : images[0];
    const auto& down = highlighted ? images[0] : images[2];
    // The leading false keeps the bounds set by buildLayout instead of resizing the button to the
    // image.
    entryButtons[index]->setImages(false, true, true, normal, 0.85f, {}, images[1], 1.0f, {}, down, 1.0f, {});
}

void SxToolLayoutController::makeCurrent(SxTool* tool)
{
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->setActiveTool(tool);
}

// Can be called repeatedly: the old bar is deleted and rebuilt around the same entries, and the
// current entry survives.
void SxToolLayoutController::buildLayout()
{
    if (insideComponent != nullptr)
    {
        // The current panel belongs to its entry, not to the old bar.
        if (currentEntry != nullptr && currentEntry->entryPanel != nullptr && currentToolComponent != nullptr)
            currentToolComponent->removeChildComponent(currentEntry->entryPanel.get());
        delete insideComponent;
        insideComponent = currentToolComponent = nullptr;
        // These pointers refer to buttons that were deleted with the bar.
        entryButtons.clear();
    }
    // With no slot yet, selectEntry only records the choice; the panel, highlight and tool follow
    // below.
    if (currentEntry == nullptr && ! entries.empty())
        selectEntry(entries.front().get());

    insideComponent = new SxComponent();
    insideComponent->setComponentID("insideComponent");
    addAndMakeVisible(insideComponent);
    auto* mainTools = new SxComponent();
    mainTools->setComponentID("mainToolsComponent");
    mainTools->setSize(1000, 50);
    insideComponent->addAndMakeVisible(mainTools);

    int x = 0, widestPanel = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& entry = *entries[i];
        auto* button = new SxImageButton(juce::String((int) i));
        mainTools->addAndMakeVisible(button);
        // Buttons take half the image's pixel size: a 60 x 50 image gives a 30 x 25 button.
        button->setBounds(x, 0, entry.entryImages[0].getWidth() / 2, entry.entryImages[0].getHeight() / 2);
        if (entry.entryTool != nullptr)
            button->setTooltip(entry.entryTool->getTooltip());
        button->addListener(this);
        // Must precede setHighlighted, which skips an index that has no button.
        entryButtons.push_back(button);
        setHighlighted(i, &entry == currentEntry);
        x += button->getWidth() + buttonGap;
        if (entry.entryPanel != nullptr)
            widestPanel = std::max(widestPanel, entry.entryPanel->getWidth());
    }
    mainTools->setBounds(0, 0, x, getHeight());

    auto* divider = new SxImageComponent({});
    divider->setImage(getUiJuceImage("tool_divider-line"), juce::RectanglePlacement::stretchToFit);
    divider->setBounds(mainTools->getWidth() + 5, 4, 2, 19);
    insideComponent->addAndMakeVisible(divider);

    currentToolComponent = new SxComponent();
    currentToolComponent->setComponentID("currentToolComponent");
    insideComponent->addAndMakeVisible(currentToolComponent);
    // The slot is as wide as the widest panel, so changing entries never shifts the bar. With
    // buttons 200 wide and a widest panel of 300, it starts at 215 and ends at 515.
    setBoundsExpression(*currentToolComponent, juce::String::formatted("%d, 0, left + %d, top + parent.height",
                                                                       mainTools->getWidth() + 15, widestPanel));
    if (currentEntry != nullptr && currentEntry->entryPanel != nullptr)
    {
        currentToolComponent->addAndMakeVisible(currentEntry->entryPanel.get());
        currentEntry->entryPanel->setTopLeftPosition(0, 0);
    }
    // A fresh bar shows its current entry switched on.
    if (currentEntry != nullptr)
        makeCurrent(currentEntry->entryTool);

    // Continuing that example, a parent 1000 wide puts the bar's left edge at 500 - (150 + 100) =
    // 250 and makes it 515 wide.
    const int toolsWidth = currentToolComponent->getWidth(), buttonsWidth = mainTools->getWidth();
    setBoundsExpression(*insideComponent,
                        juce::String::formatted("(parent.width / 2) - %d, 0, left + %d, top + parent.height",
                                                toolsWidth / 2 + buttonsWidth / 2, toolsWidth + buttonsWidth + 15));
}

void SxToolLayoutController::buttonClicked(juce::Button* button)
{
    // The name is the entry's index, given to the button in buildLayout.
    const int index = button->getName().getIntValue();
    if (index < 0 || (size_t) index >= entries.size())
        return;
    if (entries[(size_t) index].get() == currentEntry)
        toggleCurrentTool();
    else
        selectEntry(entries[(size_t) index].get());
}

void SxToolLayoutController::selectEntry(SxToolLayoutComponent* entry)
{
    if (entry == currentEntry || entry == nullptr)
        return;
    if (currentEntry != nullptr)
    {
        // Must happen while currentEntry still names the old entry.
        setHighlighted(indexOf(currentEntry), false);
        currentEntry->entrySelected = false;
    }
    currentEntry = entry;
    entry->entrySelected = true;
    if (currentToolComponent == nullptr)
        return;
    // The panels belong to their entries: take them out, never delete them.
    while (currentToolComponent->getNumChildComponents() > 0)
        currentToolComponent->removeChildComponent(0);
    if (entry->entryPanel != nullptr)
    {
        currentToolComponent->addAndMakeVisible(entry->entryPanel.get());
        entry->entryPanel->setTopLeftPosition(0, 0);
    }
    makeCurrent(entry->entryTool);
    setHighlighted(indexOf(entry), true);
    // toggleCurrentTool may have hidden the slot for the previous entry.
    currentToolComponent->setVisible(true);
}

// Switching off keeps currentEntry, so the next click on the same button switches its tool on
// again. An entry without a tool never switches off.
void SxToolLayoutController::toggleCurrentTool()
{
    if (currentEntry == nullptr)
        return;
    // Read before makeCurrent, which can change the tool's selected state.
    const bool switchOff = currentEntry->entryTool != nullptr && currentEntry->entryTool->isSelected();
    setHighlighted(indexOf(currentEntry), ! switchOff);
    makeCurrent(switchOff ? nullptr : currentEntry->entryTool);
    if (currentToolComponent != nullptr)
        currentToolComponent->setVisible(! switchOff);
}
