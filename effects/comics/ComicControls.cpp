// The comic styles' "Adjust" page, the fun-stuff tool strip above the canvas, the two pop-up
// thumbnail lists, and the handler that turns a change into an undo step and a render.
#include "Comic.h"

#include "app/GenericAppComponent.h"
#include "app/LayerCallback.h"
#include "app/SxToolStrip.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxOffsetControl.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

#include <algorithm>

namespace
{
    constexpr int segmentRowHeight = 53;
    // Width of both pop-up lists, and also the least height of the box they open in.
    constexpr int itemListSide = 200;
    const juce::Colour captionColour(250, 250, 250);

    // Mouse clicks pass through the label. This matters in the strip, where the "Add" label spans
    // x 98 to 188 and so reaches over the end of the placement tool's area, which runs from 43 to
    // 103.
    juce::Label* addStripLabel(juce::Component& parent, const char* name, const char* text, juce::Rectangle<int> bounds)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setInterceptsMouseClicks(false, false);
        label->setBounds(bounds);
        parent.addAndMakeVisible(label);
        return label;
    }

    // Buttons differ only in x: 80 wide, they span 140 to 220 and 230 to 310, which just fits the
    // 312 wide strip. The name is more than a label, because controlChanged compares it to tell
    // which list to open.
    SxThreeImageButton* addStripButton(juce::Component& parent, Layer& owner, const char* name, const char* text,
                                       int x, const char* tooltip)
    {
        auto* button = new SxThreeImageButton(name, text);
        button->setBounds(x, 3, 80, 22);
        button->setTooltip(tooltip);
        button->addListener(&owner);
        parent.addAndMakeVisible(button);
        return button;
    }

    // The row is given the address of the value, so the int passed in has to outlive the row. Here
    // that is always a field of the layer's settings.
    void addSegmentRow(SxMainTabComponent& tab, Layer& owner, const char* name, const char* caption, int& value,
                       const juce::StringArray& segments, const char* tooltip)
    {
        // The segments are laid out for the row's width, so the row has the tab's width first.
        auto* row = new SxLabelSegmentController(name, caption, &value, false, false);
        row->setSize(tab.getController().getWidth(), segmentRowHeight);
        row->setDefaultTooltip({});
        for (const auto& segment : segments)
            row->addSegments(segment, 1);
        row->buildButtons();
        row->setDefaultTooltip(tooltip);
        // The layer is attached once the buttons are built, so nothing that happens during
        // construction is reported to it through this pointer.
        row->listener = &owner;
        tab.addControl(row, false);
    }

    // Puts two floats side by side in one full-width row. Both sliders report to the same layer,
    // and each works through a pointer to its own value, so both floats must outlive the row.
    void addTwoSliderRow(SxMainTabComponent& tab, Layer& owner, const char* name, const char* first, const char* second,
                         float& firstValue, float& secondValue, const char* firstTooltip, const char* secondTooltip)
    {
        auto* row = new SxLabelTwoSliders(name, nullptr, first, second);
        row->setValuePointer(&firstValue);
        row->setSecondValuePointer(&secondValue);
        row->addLayerListener(&owner);
        row->getSlider().setTooltip(firstTooltip);
        row->getSecondSlider().setTooltip(secondTooltip);
        tab.addFullWidthControl(row, false);
    }

    // The caller owns the list, but the list keeps a plain pointer back to its owner for reporting
    // picks, so the owner must live at least as long as the list.
    std::unique_ptr<GenericImageList> makeItemList(const char* pack, const char* title, GenericImageListCallback& owner)
    {
        auto list = std::make_unique<GenericImageList>(false, false, "0, 0, left + parent.width, top + parent.height", true);
        list->listener = &owner;
        list->title = title;
        list->setSize(itemListSide, itemListSide);
        // The stickers carry their own words; a number over them would hide them.
        list->showItemNumbers = false;
        list->setColumnCount(2);
        list->setThumbnailSource(pack, {});
        list->refreshPanel();
        return list;
    }
}

// The page is the first entry of controlComponents. The result is null before the controls exist,
// and also if that entry is some other type, so the callers test it before use.
SxMainTabComponent* Comic::adjustTab() const noexcept
{
    return controlComponents.empty() ? nullptr : dynamic_cast<SxMainTabComponent*>(controlComponents.front());
}

SxComponent* Comic::getControlPage() const noexcept { return adjustTab(); }

// The base class has to run first: the next step dereferences the front of controlComponents
// without testing that it is there. The rows must be in the tab before relayout, and the final
// calls bring the finished widgets in line with the current settings.
void Comic::createControls()
{
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    const juce::Image adjust = getUiJuceImage("icon_Mtab_adjust");
    tab.setTabImages(adjust, adjust, getUiJuceImage("icon_Mtab_light_add"));
    addComicRows(tab);
    buildItemLists();
    tab.relayout();
    updatePanelVisibility();
    updateControls();
}

// Rows are bound to fields of settings by reference, so a change made through a widget reaches the
// settings without a copy step in controlChanged.
void Comic::addComicRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    addSegmentRow(tab, *this, "dotStyleSegment", "Dot Style", s.dotStyle, { "Dots", "Lines", "Halftone" },
                  "Choose a dot style to use.");
    addSegmentRow(tab, *this, "dotSizeSegment", "Dot Size", s.dotSize, { "Fine", "Small", "Med", "Large", "Super" },
                  "Change the size of the Dots, Lines or Halftone effect on your image. ");
    addAngleRow(tab);
    effectPage::addSliderRow(tab, *this, "numColorsSlider", "Colors", s.numColors,
                             "Adjust the amount of colors in your image.");
    effectPage::addSliderRow(tab, *this, "contrastSlider", "Contrast", s.contrast,
                             "Adjust the amount of contrast for a deeper, darker image.");
    addTwoSliderRow(tab, *this, "outlineSizeAndBlackThreasholdSliders", "Outline Size", "Black Threshold", s.outlineSize,
                    s.blackThreshold, "Change the thickness of the outline.", "Adjust the amount of black in your image. ");
    addBorderAndPaperRows(tab);
}

// The dial sits in a holder so that label and dial show and hide as one row. updatePanelVisibility
// finds that holder by the name "angleHolder"; with a different name here it would return early
// and the row would no longer follow the dot style.
void Comic::addAngleRow(SxMainTabComponent& tab)
{
    auto* holder = new SxComponent("angleHolder");
    holder->setSize(tab.getController().getWidth(), 60);
    addStripLabel(*holder, "angleLabel", "Line Angle:", { 90, 20, 190, 23 });
    auto* control = new SxOffsetControl("angleControl");
    holder->addAndMakeVisible(control);
    // The values are left, top, right and bottom. In a holder 320 wide the dial runs from x 245 to
    // 299 and from y 5 to 59, a square of 54 inside the 60 high row. It follows the right edge
    // because it is measured from the parent's width.
    setBoundsExpression(*control, "parent.width - 75, 5, left + 54, top + 54");
    control->angleOnly = true;
    control->setAnglePointer(&settings.lineAngle);
    control->setAngle(settings.lineAngle, 1.0f);
    control->listener = this;
    control->showBubble = true;
    control->bubbleParent = getGenericAppComponent();
    // Kept so that updateControls can turn the dial when the angle changes by some other route,
    // such as a restored state.
    angleControl = control;
    tab.addControl(holder, false);
}

// The paper row joins a colour chip, a strength slider and a list of papers. Picks from the list
// arrive in imageListItemSelected, while the row's other changes arrive in controlChanged, so the
// layer registers itself with both the row and the list inside it.
void Comic::addBorderAndPaperRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    effectPage::addColourChipRow(tab, *this, "borderWidthAndBorderColorSlider", "Border", s.borderColor, s.borderWidth,
                                 "Change the thickness of the Border around your image.", "Choose the color of your border.");
    addTwoSliderRow(tab, *this, "borderInsetAndRadiusSliders", "Border Inset", "Corner Radius", s.borderInset,
                    s.borderRadius, "", "Use this slider to make the corners of your border rounded.");
    paperRow = new SxColorChipImageListSlider("textureTintImageListSlider", nullptr, "Paper Tint", &s.textureColor,
                                              SxImageListThumbnails::fromPack(comic::textureThumbnailPack), "Paper", false);
    paperRow->setValuePointer(&s.textureTintStrength);
    paperRow->addLayerListener(this);
    paperRow->listener = this;
    paperRow->getList().listener = this;
    paperRow->getSlider().setTooltip("Overlays everything with a custom color, use the Color Box to choose the color "
                                     "and the Slider to adjust the opacity.");
    paperRow->getList().setTooltip("Choose a paper to overlay your image and to be used as the Border Inset.");
    paperRow->getChip().setTooltip("");
    tab.addFullWidthControl(paperRow, false);
}

// Both lists are built once with the page and reused each time a box opens. Building them again
// frees the earlier ones through the unique pointers.
void Comic::buildItemLists()
{
    funStuffList = makeItemList(comic::funStuffThumbnailPack, "Fun Stuff", *this);
    bubbleList = makeItemList(comic::bubbleThumbnailPack, "Chat Bubbles", *this);
}

// A name that matches no row is ignored. The page is not laid out again here, so the caller can
// remove several rows and then call relayoutPage once.
void Comic::removeRow(const char* name)
{
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    if (auto* row = tab->getController().findControl(name))
    {
        // The tab has to let go of the row before it is deleted, or it would be left holding a
        // dangling pointer.
        tab->removeControl(row);
        delete row;
    }
}

void Comic::relayoutPage()
{
    if (auto* tab = adjustTab())
        tab->relayout();
    updateControls();
}

// Copies the two values under the lock and touches the widgets only after releasing it, so a
// render that needs the settings never waits for widget work. The null tests cover the time before
// the page is built and after deactivate.
void Comic::updateControls()
{
    Layer::updateControls();
    juce::String paper;
    float angle;
    {
        const juce::ScopedLock lock(settingsLock);
        paper = settings.textureFileName;
        angle = settings.lineAngle;
    }
    if (paperRow != nullptr)
        paperRow->selectItemByName(paper);
    if (angleControl != nullptr)
        angleControl->setAngle(angle, 1.0f);
    updatePanelVisibility();
}

// The angle row is shown only when the style is neither dots nor halftone, which leaves the line
// style. With dotStyle equal to comic::dots the first comparison is already false, so the row is
// hidden.
void Comic::updatePanelVisibility()
{
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    auto& controller = tab->getController();
    auto* holder = controller.findControl("angleHolder");
    if (holder == nullptr)
        return;
    int dotStyle;
    {
        const juce::ScopedLock lock(settingsLock);
        dotStyle = settings.dotStyle;
    }
    // Earlier requests still in the queue are dropped first, so that only the choice made here
    // takes effect.
    controller.clearVisibilityQueue();
    controller.queueVisibilityChange(holder, dotStyle != comic::dots && dotStyle != comic::halftone);
    tab->relayoutAnimated(0, true);
    // Ends the transition at once, so the page already has its final layout when the caller goes
    // on.
    controller.finishAnimations();
}

//==============================================================================
juce::Component* Comic::createToolPanel()
{
    // Any tool from an earlier panel is deleted before a new one is made, so the layer never has
    // two placement tools at once.
    Layer::createToolPanel();
    deleteComicTools();
    auto* strip = new ColorComponent();
    strip->setSize(312, 28);
    addStripLabel(*strip, "Spotlight", "Fun Tool:", { 0, 3, 60, 23 });
    auto* tool = new SxFunStuffPlacementTool("placementTool", getUiJuceImage("tool_brush-reset-active"),
                                             getUiJuceImage("tool_eraser2-hover"), getUiJuceImage("tool_randomize"));
    // Through this callback the tool reads the item list and reports selections and moves back to
    // the layer.
    tool->funStuffCallback = this;
    tool->outlineAllItems = false;
    tool->setTooltip("Show or hide the transform tool around the Fun Stuff and Chat Bubbles which can be used to "
                     "change the size and rotate.");
    placeToolInStrip(*strip, *tool, juce::Rectangle<int>(43, 0, 60, 27));
    placementTool = tool;
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(tool);
    activeTool = tool;
    addStripLabel(*strip, "Add", "Add :", { 98, 3, 90, 23 });
    addStripButton(*strip, *this, "addFunStuffButton", "Fun Stuff", 140,
                   "Choose a clipart from our Fun Stuff collection to add to your image.");
    addStripButton(*strip, *this, "addFunBubbleButton", "Chat Bubble", 230,
                   "Choose a chat bubble which you can then add text to.");
    return strip;
}

// The steps run from the outside in: close the pop-up, detach the tool from the canvas, the layer
// and the strip, then delete it. If the tool is already gone, getComponent gives null and only the
// pop-up is handled, so calling this twice does no harm.
void Comic::deleteComicTools()
{
    dismissCallOut();
    if (auto* tool = placementTool.getComponent())
    {
        // The canvas must not keep sending events to a tool about to go.
        if (layerCallback != nullptr)
            layerCallback->setActiveTool(nullptr);
        removeTool(tool);
        if (auto* strip = tool->getParentComponent())
            strip->removeChildComponent(tool);
        delete tool;
    }
    placementTool = nullptr;
}

// Clearing the two widget pointers makes later calls to updateControls skip them instead of using
// rows from a closed page.
void Comic::deactivate()
{
    Layer::deactivate();
    deleteComicTools();
    angleControl = nullptr;
    paperRow = nullptr;
}

// Opens one list at a time; a click while a box is open does nothing. The height is the largest of
// three values: in a window 900 high the third is 300, while at 450 it is only 150, so the 200
// minimum or the two-row height decides.
void Comic::showItemList(juce::Component& button, GenericImageList& list)
{
    auto* main = getGenericAppComponent();
    if (main == nullptr || openCallOut != nullptr)
        return;
    if (callOutContent == nullptr)
        callOutContent = std::make_unique<SxComponent>("itemListContainer");
    // One container serves both lists. This only detaches the previous list, since JUCE does not
    // delete children here and the layer still owns it.
    callOutContent->removeAllChildren();
    // A third of the window, but never so little that fewer than two rows of items show whole.
    const int height = std::max({ itemListSide, main->getHeight() / 3, list.heightShowingRows(2, itemListSide) });
    callOutContent->setSize(itemListSide, height);
    callOutContent->addAndMakeVisible(&list);
    list.setBounds(callOutContent->getLocalBounds());
    list.resetPanel();
    list.refreshPanel();
    // The button's bounds are relative to its parent, so they are converted from the parent's
    // space to the main window's to make the box point at the button.
    auto* box = new SxCallOutBox(*callOutContent, main->getLocalArea(button.getParentComponent(), button.getBounds()), main,
                                 false);
    box->closeListener = this;
    // Recorded before the box is shown, because controlChanged recognises a closing box by
    // comparing it with this pointer.
    openCallOut = box;
    box->setVisible(true);
    main->showModalPanel(box, false);
    box->toFront(false);
}

// Can be called with nothing open. The member is cleared and the listener cut before dismiss, so
// closing the box from here does not come back through controlChanged. Deletion is put off because
// this may be running inside a call made by the box itself.
void Comic::dismissCallOut()
{
    auto* box = openCallOut.getComponent();
    openCallOut = nullptr;
    if (box == nullptr)
        return;
    box->closeListener = nullptr;
    if (! box->isDismissed())
        box->dismiss();
    // The lists stay this layer's; the box goes from the message loop.
    if (callOutContent != nullptr)
        box->removeChildComponent(callOutContent.get());
    deleteAsynchronously(box);
}

// The settings already hold the new value at this point, so the undo state records the result of
// the change.
void Comic::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

// Handles the cases that must not create an undo step first: the closing box and the two list
// buttons. Whatever is left counts as a settings change.
void Comic::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    if (openCallOut != nullptr && control == openCallOut.getComponent())
    {
        dismissCallOut(); // the user closed the box
        return;
    }
    const juce::String name = control->getName();
    if (name == "addFunStuffButton" || name == "addFunBubbleButton")
    {
        // Opening a list changes nothing yet: no undo step, no render.
        if (auto* list = name == "addFunStuffButton" ? funStuffList.get() : bubbleList.get())
            showItemList(*control, *list);
        return;
    }
    // isParentOf also finds nested children, so the row's chip and slider count as well as the row
    // itself. The paper is then rebuilt with the new tint.
    if (paperRow != nullptr && (control == paperRow || paperRow->isParentOf(control)))
        paperCache.markStale();
    changeCommitted();
}

// The source is told apart by list pointer, not by name. Stickers and bubbles return early because
// placeNewItem saves their undo step; a paper pick goes on to save one and render the whole image.
void Comic::imageListItemSelected(GenericImageList* list, int index)
{
    if (list != nullptr && list == funStuffList.get())
    {
        addFunItem(index); // renders its own box; no undo step
        return;
    }
    if (list != nullptr && list == bubbleList.get())
    {
        addBubbleItem(index);
        return;
    }
    if (paperRow != nullptr && list == &paperRow->getList())
    {
        paperCache.markStale();
        const juce::StringArray names = getResourcePackEntryNames(comic::textureThumbnailPack, false);
        // The index counts entries of the thumbnail pack, so it means something only in that
        // pack's order. An index outside the pack leaves the chosen paper as it was.
        if (juce::isPositiveAndBelow(index, names.size()))
        {
            const juce::ScopedLock lock(settingsLock);
            settings.textureFileName = names[index];
            // This paper sets the strength to full, replacing whatever the slider held; other
            // papers keep the current strength.
            if (settings.textureFileName == "00_Gray")
                settings.textureTintStrength = 1.0f;
        }
        updateControls();
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}
