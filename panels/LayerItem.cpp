/*
 * Builds and runs the rows of the layer panel: a row for each layer handed to the maker, nested
 * sub-rows for its sub-layers, and a variant with a composite mode box. buildRow creates the child
 * components; update later refreshes their pictures and states from the layer. Clicks arrive in
 * controlChanged, which changes the layer and, depending on the control, asks for a render and an
 * undo step. Selection and relayout are left to the panel. subRows must keep the same order as the
 * layer's sub-layer list, where index 0 is shown lowest.
 */
#include "LayerItem.h"
#include "LayerController.h"
#include "SelectSourceWizard.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "colour/SxBlendModes.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxSlider.h"
#include "widgets/SxSliderLookAndFeel.h"
#include "widgets/SxUiImages.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // An image does not carry its name, so the name is stored as a property of the component.
    // getShownPictureName reads it back and gets an empty string from a component that never had a
    // picture set here.
    const juce::Identifier pictureKey("shownPicture");

    void setPicture(SxImageComponent& component, const juce::String& name)
    {
        component.getProperties().set(pictureKey, name);
        component.setImage(getUiJuceImage(name), juce::RectanglePlacement::stretchToFit);
    }

    void setButtonPictures(juce::ImageButton& button, const juce::String& normal, const juce::String& down,
                           bool keepProportions)
    {
        button.getProperties().set(pictureKey, normal);
        const auto up = getUiJuceImage(normal), pressed = getUiJuceImage(down);
        // The first false keeps the button's size when the pictures change. The normal picture
        // also serves for hovering, and only its name is recorded.
        button.setImages(false, true, keepProportions, up, 1.0f, {}, up, 1.0f, {}, pressed, 1.0f, {});
    }

    void animateInPlace(EaseComponentAnimator& animator, juce::Component& component, int y, int height)
    {
        // The target alpha is the present one, so moving a sub-row neither shows nor hides it;
        // fading in is left to timerCallback. fadeTimer is the duration here and the timer's id in
        // startTimer, so a new value changes both.
        animator.animateComponent(&component, { 0, y, component.getWidth(), height }, component.getAlpha(),
                                  LayerItem::fadeTimer, false, 0.5, 0.5, 0);
    }

    // Keeps the first three terms of a four-term bounds expression and sets the height term.
    juce::String withHeight(const juce::String& expression, const juce::String& yTerm, int height)
    {
        // For example "0, 5, left + 200, top + 40" with y term " 12" and height 66 becomes "0, 12,
        // left + 200, top + 66". Any other number of terms gives an empty string, which
        // setTotalHeightInBounds takes as a sign to leave the bounds alone.
        juce::StringArray terms;
        terms.addTokens(expression, ",", {});
        if (terms.size() != 4)
            return {};
        if (yTerm.isNotEmpty())
            terms.set(1, yTerm);
        terms.set(3, " top + " + juce::String(height));
        return terms.joinIntoString(",");
    }
}

juce::String getShownPictureName(const juce::Component& component)
{
    return component.getProperties()[pictureKey].toString();
}

//==============================================================================
LayerCenterItem::LayerCenterItem(const juce::String& text, LayerCenterItemCallback* owner)
    : nameText(text), callback(owner)
{
}

// The centre item listens to the label twice: as label listener for edited text and as mouse
// listener for clicks. With withChildren set it also hears clicks on components inside the label,
// such as its text editor.
void LayerCenterItem::addNameLabel(const juce::String& bounds, bool withChildren)
{
    label = new SxLabel({}, nameText);
    addAndMakeVisible(label);
    setBoundsExpression(*label, bounds);
    label->addListener(this);
    label->setFont(juce::Font(12.0f));
    label->setJustificationType(juce::Justification::centred);
    label->addMouseListener(this, withChildren);
}

void LayerCenterItem::buildContent()
{
    auto* nameBackground = new SxImageComponent({});
    setPicture(*nameBackground, "layer_name_bkgnd");
    // Lets clicks on the picture fall through to the centre item behind it.
    nameBackground->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameBackground);
    setBoundsExpression(*nameBackground, "0, 0, left + parent.width, top + parent.height");

    addNameLabel("3, -1, left + 95, top + 22", true);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::highlightColourId, juce::Colour(142, 210, 219));
    label->setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
}

void SubLayerCenterItem::buildContent()
{
    addNameLabel("0, 0, left + 95, top + 20", false);
    label->setColour(juce::Label::textColourId, juce::Colour(52, 52, 52));
}

// The callback is the row itself, passed in by buildRow, so an edited name ends up in
// layerNameEdited.
void LayerCenterItem::labelTextChanged(juce::Label* changed)
{
    if (callback != nullptr)
        callback->layerNameEdited(changed->getText());
}

void LayerCenterItem::mouseUp(const juce::MouseEvent&)
{
    // A click on a selected row's name starts editing it instead.
    if (row == nullptr || row->dragging || row->getLayer()->isSelectedInList() || row->panel == nullptr)
        return;
    row->panel->selectItem(row, false, false);
}

//==============================================================================
void SubLayerDisclosureButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    auto colour = juce::Colour(81, 196, 212);
    // Darkens each channel while hovered or pressed: 81, 196, 212 becomes 70, 170, 184.
    if (highlighted || down)
        colour = juce::Colour((juce::uint8) (colour.getRed() / 1.15f), (juce::uint8) (colour.getGreen() / 1.15f),
                              (juce::uint8) (colour.getBlue() / 1.15f));
    const float w = (float) getWidth() * 0.5f, h = (float) getHeight() * 0.5f;
    juce::Path triangle;
    // Points down when the sub-rows are shown and right when they are collapsed.
    if (getToggleState())
        triangle.addTriangle(w - 4, h - 2, w + 4, h - 2, w, h + 3);
    else
        triangle.addTriangle(w - 2, h - 4, w - 2, h + 4, w + 3, h);
    g.setColour(colour);
    g.fillPath(triangle);
}

//==============================================================================
LayerItem::LayerItem(Layer* shown) : layer(shown), firstOnly(shown != nullptr && shown->mustBeFirstLayer())
{
    setWantsKeyboardFocus(true);
}

// The timer and the animations both work on the sub-rows, so they are stopped before the row is
// taken down.
LayerItem::~LayerItem()
{
    stopTimer(fadeTimer);
    animator.cancelAllAnimations(false);
}

// Height with the shown sub-rows included, which the panel uses for slots and spacing. A row 40
// high with three shown sub-rows of 20 gives 100, and 40 when collapsed.
int LayerItem::getTotalHeight() const
{
    return getRowHeight() + (layer->subLayersShown ? subRowHeight * getSubLayerCount() : 0);
}

// Counts the layer's list and not subRows, so in addSubLayerRow the new sub-layer already counts
// before its sub-row exists.
int LayerItem::getSubLayerCount() const
{
    return layer->acceptsSubLayers() ? (int) layer->getSubLayers().size() : 0;
}

bool LayerItem::hasSelectedSubLayer() const
{
    for (auto* subRow : subRows)
        if (subRow->subLayer->isSelectedInList())
            return true;
    return false;
}

juce::String LayerItem::getRowImage(bool selected) const
{
    return selected ? "layer_layer_selected" : "layer_layer_inactive";
}

juce::Component* LayerItem::findControl(const juce::String& name) const
{
    return findDescendantByName(*this, name);
}

void LayerItem::setBackgroundImage(const juce::String& name)
{
    if (background != nullptr)
        setPicture(*background, name);
}

void LayerItem::setCheckboxImages(const juce::String& normal, const juce::String& down)
{
    if (visibleCheckbox != nullptr)
        setButtonPictures(*visibleCheckbox, normal, down, true);
}

// With keepY the row's present y replaces the y term as a plain number; otherwise the term stays
// as it was.
void LayerItem::setTotalHeightInBounds(bool keepY)
{
    const auto expression = withHeight(getBoundsExpression(*this), keepY ? juce::String(" " + juce::String(getY())) : juce::String(), getTotalHeight());
    if (expression.isNotEmpty())
        setBoundsExpression(*this, expression);
}

void LayerItem::buildRow()
{
    // Added first, so the children added later are drawn on top of it.
    background = new SxImageComponent({});
    background->addMouseListener(this, true);
    setPicture(*background, getRowImage(layer->isSelectedInList()));
    background->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);
    // Uses the fixed row height because the row itself grows with its sub-rows and the picture
    // must not stretch over them.
    setBoundsExpression(*background, "0, 0, left + parent.width, top + " + juce::String(getRowHeight()));

    centreItem = new LayerCenterItem(layer->getLayerName(), this);
    centreItem->buildContent();
    centreItem->setSize(100, 20);
    centreItem->setCentrePosition(130, 22);
    // The centre item needs this pointer to select the row on a click, and the panel uses it to
    // find the row from a press on the name.
    centreItem->row = this;
    addAndMakeVisible(centreItem);

    if (layer->showsOpacitySlider())
        addOpacitySlider();
    if (layer->showsSourceImageButton())
        addSourceButton();
    if (firstOnly)
    {
        auto* lock = new SxImageComponent("backgroundLock");
        const auto picture = getUiJuceImage("layer_lock");
        setPicture(*lock, "layer_lock");
        lock->setInterceptsMouseClicks(false, false);
        // Shown at half the picture's size; the minimum of 1 keeps the bounds valid for an empty
        // picture.
        lock->setBounds(190, 10, juce::jmax(1, picture.getWidth() / 2), juce::jmax(1, picture.getHeight() / 2));
        addAndMakeVisible(lock);
    }
    addVisibilityCheckbox();
    setTotalHeightInBounds(false);

    subRowContainer = new SxComponent("ItemLayerContainer");
    addChildComponent(subRowContainer);
    // Starts one pixel inside the row because sub-rows rest from y 1 on, which puts the topmost
    // one exactly at the row's lower edge.
    setBoundsExpression(*subRowContainer, "0, " + juce::String(getRowHeight() - 1) + ", left + parent.width, top + "
                                              + juce::String(subRowHeight * getSubLayerCount()));

    disclosure = new SubLayerDisclosureButton();
    disclosure->addListener(this);
    disclosure->setBounds(44, 12, 14, 18);
    addAndMakeVisible(disclosure);
    // Runs after the container exists, since it also decides whether the container is visible;
    // until then the container is hidden.
    updateDisclosure();

    const auto& subLayers = layer->getSubLayers();
    for (int i = 0; i < getSubLayerCount(); ++i)
        addSubRow(subLayers[(size_t) i], i, "0, " + juce::String(subRowHeight * i) + ", left + parent.width, top + 26");
    // The loop has placed index 0 at the top. This call moves the sub-rows to their resting
    // places, where index 0 is lowest.
    animateSubRows();
}

void LayerItem::addOpacitySlider()
{
    opacitySlider = new SxSliderBase("layerOpacitySlider");
    opacitySlider->setLookAndFeel(&getSharedSliderLookAndFeel());
    // The layer hears of a new opacity when the slider is released, not at each step of the drag.
    opacitySlider->setChangeNotificationOnlyOnRelease(true);
    opacitySlider->setSliderStyle(juce::Slider::LinearBar);
    opacitySlider->setRange(0.0, 1.0, 0.01);
    // The slider is given the address of the layer's own value, so the layer has to outlive the
    // row.
    opacitySlider->setValuePointer(&layer->opacity);
    opacitySlider->setPopupDisplayEnabled(false, false, nullptr);
    opacitySlider->setScrollWheelEnabled(false);
    opacitySlider->setTextValueSuffix("%");
    opacitySlider->setColour(juce::Slider::thumbColourId, juce::Colour(65, 65, 65));
    opacitySlider->setColour(juce::Slider::backgroundColourId, juce::Colour(109, 109, 109));
    opacitySlider->setColour(juce::Slider::textBoxTextColourId, juce::Colours::white);
    opacitySlider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(109, 109, 109));
    opacitySlider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::black);
    opacitySlider->setColour(juce::Slider::textBoxHighlightColourId, juce::Colour(142, 210, 219));
    opacitySlider->setTooltip("Change the layers opacity click then drag left or right or click in the box then type the number.");
    opacitySlider->addListener(this);
    opacitySlider->setBounds(192, 15, 33, 14);
    addAndMakeVisible(opacitySlider);
    opacitySlider->refreshValue();
}

void LayerItem::addSourceButton()
{
    sourceButton = new SxImageButton("srcImageButton");
    setButtonPictures(*sourceButton, "icon_Mtab_add-rozev_active", "icon_Mtab_add-photo", true);
    sourceButton->addListener(this);
    addAndMakeVisible(sourceButton);
    setBoundsExpression(*sourceButton, "45, 11, left + 20, top + 20");
}

void LayerItem::addVisibilityCheckbox()
{
    visibleCheckbox = new SxImageButton("layerVisibleCheckbox");
    const bool shown = layer->isVisible();
    // The pressed picture previews the state that the click leads to: a visible layer shows
    // "layer_hide" while the button is held.
    setCheckboxImages(shown ? "layer_show" : "layer_hide", shown ? "layer_hide" : "layer_show");
    visibleCheckbox->addListener(this);
    addAndMakeVisible(visibleCheckbox);
    setBoundsExpression(*visibleCheckbox, "6, 11, left + 20, top + 20");
    // Such a layer still gets the checkbox object, only invisible, so the other methods can treat
    // it like any other row.
    if (layer->renderWhenHidden())
        hideVisibilityCheckbox();
}

// The sub-row joins the container before its bounds are set, because they refer to the parent's
// width. position must be the sub-layer's index in the layer's list, so that both lists stay in
// step.
void LayerItem::addSubRow(Layer* subLayer, int position, const juce::String& bounds)
{
    auto* subRow = new SubLayerItem(subLayer, this);
    subRow->panel = panel;
    subRow->setName("SubLayer" + juce::String(position));
    subRowContainer->addAndMakeVisible(subRow);
    setBoundsExpression(*subRow, bounds);
    subRow->buildRow();
    subRows.insert(subRows.begin() + juce::jlimit(0, (int) subRows.size(), position), subRow);
}

void LayerItem::updateDisclosure()
{
    if (disclosure == nullptr)
        return;
    const bool shown = layer->subLayersShown;
    disclosure->setVisible(getSubLayerCount() > 0);
    // Sent without notification, as the change would otherwise come back through the listener like
    // a click on the button.
    disclosure->setToggleState(shown, juce::dontSendNotification);
    disclosure->setTooltip(shown ? "Collapse layer effects" : "Expand layer effects");
    if (subRowContainer != nullptr)
        subRowContainer->setVisible(shown && getSubLayerCount() > 0);
}

void LayerItem::update()
{
    updateDisclosure();
    const bool shown = layer->isVisible();
    setCheckboxImages(shown ? "layer_show" : "layer_hide", shown ? "layer_hide" : "layer_show");
    setBackgroundImage(getRowImage(layer->isSelectedInList()));
    // A sub-row's checkbox picture also depends on whether its parent is visible, so the sub-rows
    // are refreshed along with the row.
    for (auto* subRow : subRows)
        subRow->update();
    // Editable by a single click only while the row is selected, so the first click selects the
    // row and a later one edits the name.
    if (auto* nameLabel = centreItem != nullptr ? centreItem->getLabel() : nullptr)
        nameLabel->setEditable(layer->isSelectedInList(), false, false);
}

void LayerItem::saveUndoState()
{
    if (auto* callback = layer->getLayerCallback())
        callback->saveUndoState();
}

// Controls are told apart by their component names, so renaming one means changing it here as
// well. A control not handled here goes on to the layer.
void LayerItem::controlChanged(juce::Component* control)
{
    const auto name = control != nullptr ? control->getName() : juce::String();
    if (name == "subLayerDisclosureButton")
        toggleDisclosure();
    else if (name == "layerVisibleCheckbox")
        toggleVisibility();
    else if (name == "layerOpacitySlider" && control == opacitySlider)
    {
        // Stored before the layer is told, so its handler already finds the new opacity.
        layer->opacity = (float) opacitySlider->getValue();
        layer->controlChanged(control);
    }
    else if (name == "srcImageButton")
    {
        openSourceWizard();
        update();
    }
    else
        layer->controlChanged(control);
}

void LayerItem::toggleDisclosure()
{
    // Collapsing would hide a selected sub-row, so the selection first moves to this row. It has
    // to run before the flag flips, since the test needs the old state.
    if (layer->subLayersShown && hasSelectedSubLayer() && panel != nullptr)
        panel->selectItem(this, false, true);
    layer->subLayersShown = ! layer->subLayersShown;
    updateDisclosure();
    if (panel != nullptr)
    {
        panel->animateRelayout();
        panel->resized();
    }
    saveUndoState();
}

void LayerItem::toggleVisibility()
{
    // Flipped first, because the checks below read the new state. Hiding a layer when nothing
    // above needs rendering skips the busy overlay; showing one that still needs its render does
    // not.
    layer->setVisible(! layer->isVisible());
    if (auto* stack = layer->getLayerManager())
    {
        const bool aboveNeedRender = stack->layersAboveChanged(layer, false);
        // Nothing to render but the composite: no busy overlay for it.
        if (! aboveNeedRender && (! layer->isVisible() || ! layer->needsRender()))
            if (auto* main = getGenericAppComponent())
                main->skipNextActivity = true;
        stack->requestRender(nullptr);
    }
    update();
    saveUndoState();
}

void LayerItem::layerNameEdited(const juce::String& name)
{
    layer->layerName = name;
}

void LayerItem::openSourceWizard()
{
    // The active tool is dropped even if the wizard then finds no area to appear in.
    if (auto* callback = layer->getLayerCallback())
        callback->setActiveTool(nullptr);
    auto* main = getGenericAppComponent();
    auto* area = main != nullptr ? main->findChildWithID("effectControlComponent") : nullptr;
    if (area == nullptr)
        return;
    // Created only after the area is known, so no wizard is left behind without a place to be
    // shown.
    sourceWizard = new SelectSourceWizard(this);
    SelectSourceWizard::showWizard(sourceWizard, area, nullptr);
}

void LayerItem::hideVisibilityCheckbox()
{
    if (visibleCheckbox != nullptr)
        visibleCheckbox->setVisible(false);
}

// Adds the sub-layer to the layer first and then builds its sub-row at the place the list gave it.
// A refused sub-layer returns nullptr and changes nothing.
SubLayerItem* LayerItem::addSubLayerRow(Layer* subLayer, int index)
{
    if (subLayer == nullptr || ! layer->acceptsSubLayers() || ! layer->canAddSubLayer(subLayer))
        return nullptr;

    layer->subLayersShown = true;
    if (index < 0)
        layer->addSubLayer(subLayer);
    else
        layer->insertSubLayer(subLayer, juce::jmin(index, (int) subRows.size() - 1));
    updateDisclosure();
    // The height counts the layer's list, so it is set after the sub-layer has been added. The row
    // keeps its present y until the relayout moves it.
    setTotalHeightInBounds(true);

    const auto& list = layer->getSubLayers();
    // Read back from the list instead of taken from index, because the sub-layer's final place
    // depends on how the layer inserts it.
    const int position = (int) (std::find(list.begin(), list.end(), subLayer) - list.begin());
    // The new sub-row starts at the top of the container and slides to its place in
    // animateSubRows.
    addSubRow(subLayer, position, "0, 0, left + parent.width, top + 26");
    // addSubRow named it after its position, which an existing sub-row may already use. Put at
    // position 1 beside sub-rows numbered 0 to 2, it becomes number 3.
    subRows[(size_t) position]->setName("SubLayer" + juce::String((int) list.size() - 1));
    setBoundsExpression(*subRowContainer, "0, " + juce::String(getRowHeight() - 1) + ", left + parent.width, top + "
                                              + juce::String(subRowHeight * (int) subRows.size()));
    animateSubRows();
    if (panel != nullptr)
        panel->animateRelayout();
    return subRows[(size_t) position];
}

void LayerItem::animateSubRows()
{
    updateDisclosure();
    const int count = (int) subRows.size();
    // The last index rests highest. With three sub-rows of height 20, index 2 goes to y 1, index 1
    // to 21 and index 0 to 41.
    for (int i = count - 1; i >= 0; --i)
        animateInPlace(animator, *subRows[(size_t) i], 1 + subRowHeight * (count - 1 - i), subRows[(size_t) i]->getHeight());
    // The fade starts after a short delay, when timerCallback fades in all sub-rows.
    if (count > 0)
        startTimer(fadeTimer, 175);
}

// Gives the first and last index of a kind, or -1 and -1 if there is none. Kinds 0, 0, 1, 1 give 2
// and 3 for kind 1. The span has no foreign sub-row inside only because the kinds are kept
// grouped.
std::pair<int, int> LayerItem::subRowSpanOfKind(int kind) const
{
    int first = -1, last = -1;
    for (int i = 0; i < (int) subRows.size(); ++i)
        if (subRows[(size_t) i]->subLayer->getSubLayerKind() == kind)
        {
            if (first < 0)
                first = i;
            last = i;
        }
    return { first, last };
}

void LayerItem::moveSubLayer(int index, SubLayerItem* subRow)
{
    const auto found = std::find(subRows.begin(), subRows.end(), subRow);
    if (found == subRows.end())
        return;
    const int current = (int) (found - subRows.begin());
    const auto [first, last] = subRowSpanOfKind(subRow->subLayer->getSubLayerKind());
    // Holds the target inside the sub-row's own kind. With kinds 0, 0, 1, 1, moving index 3 to 0
    // ends at 2.
    const int target = index >= first ? juce::jmin(index, last) : first;
    if (target == current)
        return;

    // The stack's sub-layer list keeps BEFORE effects ahead of AFTER ones; the target lies in
    // the sub-row's own group, so taking it out and putting it back lands it at the target.
    layer->removeSubLayer(subRow->subLayer);
    // The index names the entry after which the sub-layer goes, hence the minus one; target 0
    // passes -1 and puts it first.
    layer->insertSubLayer(subRow->subLayer, target - 1);
    // Repeats on subRows what was done to the layer's list. As target is the index after removal,
    // erasing comes before inserting.
    subRows.erase(found);
    subRows.insert(subRows.begin() + target, subRow);

    const int count = (int) subRows.size();
    for (int j = 0; j < count; ++j)
        if (subRows[(size_t) j] != subRow)
            animator.animateComponent(subRows[(size_t) j], { 0, 1 + subRowHeight * (count - 1 - j), subRows[(size_t) j]->getWidth(), subRowHeight },
                                      1.0f, fadeTimer, false, 0.5, 0.5, 0);
}

// Same nearest-centre search as in the panel, but with equal heights. Three sub-rows of 20 have
// centres at 11, 31 and 51 for indexes 2, 1 and 0, so a component centred at 35 gets index 1. The
// component must not be null.
int LayerItem::dropIndexAt(juce::Component* component) const
{
    const auto found = std::find(subRows.begin(), subRows.end(), component);
    int best = found != subRows.end() ? (int) (found - subRows.begin()) : 0;
    const int count = (int) subRows.size();
    const int centre = component->getY() + component->getHeight() / 2;
    int distance = 10000;
    for (int i = count - 1; i >= 0; --i)
    {
        const int slot = subRowHeight / 2 + subRowHeight * (count - 1 - i) + 1;
        if (std::abs(slot - centre) < distance)
            distance = std::abs(slot - centre), best = i;
    }
    return best;
}

void LayerItem::timerCallback(int timerId)
{
    // Makes each timer run once: without it the fade would start again at every interval.
    stopTimer(timerId);
    if (timerId == fadeTimer)
        for (auto* subRow : subRows)
            animator.fadeIn(subRow, 150);
}

void LayerItem::mouseUp(const juce::MouseEvent& event)
{
    // The end of a drag is not a click, so the selection stays as it is.
    if (dragging || panel == nullptr)
        return;
    panel->selectItem(this, event.mods.isCtrlDown(), true);
}

//==============================================================================
SubLayerItem::SubLayerItem(Layer* shown, LayerItem* parent) : LayerItem(shown), subLayer(shown), parentRow(parent)
{
}

// Does not call LayerItem::buildRow, so a sub-row has no opacity slider, no disclosure button and
// no nested container.
void SubLayerItem::buildRow()
{
    background = new SxImageComponent({});
    setPicture(*background, subLayer->isSelectedInList() ? "sublayer_fx_selected" : "sublayer_fx_inactive");
    background->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);
    setBoundsExpression(*background, "0, 0, left + parent.width, top + 26");

    centreItem = new SubLayerCenterItem(subLayer->getLayerName(), this);
    centreItem->buildContent();
    centreItem->setSize(100, 20);
    centreItem->setCentrePosition(130, 14);
    centreItem->row = this;
    addAndMakeVisible(centreItem);

    const bool after = subLayer->getSubLayerKind() == 1;
    auto* kind = new juce::Label({}, after ? "AFTER" : "BEFORE");
    kind->setFont(juce::Font(9.0f));
    kind->setColour(juce::Label::textColourId, juce::Colour(70, 70, 70));
    kind->setJustificationType(juce::Justification::centredLeft);
    // Measured from "AFTER" for both texts, so the two labels start at the same x. A text width of
    // 30 and a border of 5 give 30 + 10 + 21 = 61 pixels from the right edge.
    const int width = kind->getFont().getStringWidth("AFTER") + 2 * kind->getBorderSize().getLeft() + 21;
    kind->setInterceptsMouseClicks(false, false);
    kind->setTooltip(after ? "Applied after painting, before the parent opacity and mask. The top FX is applied last. Drag to reorder within AFTER."
                           : "Applied to the source before painting. The top BEFORE FX is applied last. Drag to reorder within BEFORE.");
    addChildComponent(kind);
    setBoundsExpression(*kind, "parent.width - " + juce::String(width) + ", 3, left + 47, 23");
    kind->setVisible(subLayer->showsSubLayerKindLabel());

    visibleCheckbox = new SxImageButton("layerVisibleCheckbox");
    visibleCheckbox->setTooltip("Click to hide or show the chosen layer");
    visibleCheckbox->addListener(this);
    addAndMakeVisible(visibleCheckbox);
    setBoundsExpression(*visibleCheckbox, "43, 3, left + 20, top + 20");
    // The checkbox has no pictures until this call sets them.
    update();
}

void SubLayerItem::update()
{
    // Under a hidden parent, a sub-layer that is itself switched on gets the dim picture instead
    // of the normal one, so its own setting can still be seen. Normal and pressed pictures swap as
    // in the parent row.
    const bool parentShown = parentRow->getLayer()->isVisible(), shown = subLayer->isVisible();
    if (parentShown)
        setCheckboxImages(shown ? "layer_show" : "layer_hide", shown ? "layer_hide" : "layer_show");
    else
        setCheckboxImages(shown ? "layer_dim" : "layer_hide", shown ? "layer_hide" : "layer_dim");
    setBackgroundImage(subLayer->isSelectedInList() ? "sublayer_fx_selected" : "sublayer_fx_inactive");
}

void SubLayerItem::controlChanged(juce::Component* control)
{
    if (control == nullptr || control->getName() != "layerVisibleCheckbox")
        return LayerItem::controlChanged(control);
    // Handled here so that the render request goes through the sub-layer instead of the stack code
    // in toggleVisibility. Other controls fall back to the base class.
    subLayer->setVisible(! subLayer->isVisible());
    subLayer->requestRender(nullptr);
    update();
    saveUndoState();
}

void SubLayerItem::mouseDown(const juce::MouseEvent&)
{
    if (! dragging && panel != nullptr)
        panel->selectItem(this, false, false);
}

void SubLayerItem::mouseUp(const juce::MouseEvent&)
{
    // Selects again after a plain click; once the sub-row has been dragged, the mark blocks it.
    if (! dragging && panel != nullptr)
        panel->selectItem(this, false, false);
}

//==============================================================================
CompositeModeLayerItem::CompositeModeLayerItem(Layer* shown, std::atomic<int>* mode) : LayerItem(shown), compositeMode(mode)
{
}

juce::String CompositeModeLayerItem::getRowImage(bool selected) const
{
    return selected ? "layer_layer_large_selected" : "layer_layer_large_inactive";
}

void CompositeModeLayerItem::buildRow()
{
    // The base row comes first, so the combo box lies above the background picture.
    LayerItem::buildRow();

    modeCombo = new SxComboBox("paintComboBox", 120, false);
    modeCombo->setTooltip("Controls Layer Opacity");
    addAndMakeVisible(modeCombo);
    setBoundsExpression(*modeCombo, "80, 38, left + 100, top + 17");
    // Item ids are the mode plus one because a combo box uses id 0 for no selection. Mode 3 is id
    // 4, and a missing mode pointer selects id 1, the first mode.
    for (int mode = 0; mode < compositeModeCount; ++mode)
        modeCombo->addItem(getCompositeModeName((CompositeMode) mode), mode + 1);
    modeCombo->setSelectedId(compositeMode != nullptr ? *compositeMode + 1 : 1, juce::dontSendNotification);
    modeCombo->addListener(this);
}

void CompositeModeLayerItem::controlChanged(juce::Component* control)
{
    // Written before the base class passes the change on, so the layer already has the new mode
    // when it is told. Id 4 is stored as mode 3.
    if (control != nullptr && control == modeCombo && compositeMode != nullptr)
        *compositeMode = modeCombo->getSelectedId() - 1;
    LayerItem::controlChanged(control);
}

//==============================================================================
juce::Component* makeLayerListItem(Layer& layer)
{
    // The row gets the address of the layer's own mode, so the layer must outlive it. The row is
    // returned without its child components; buildRow still has to be called.
    if (layer.supportsCompositeMode())
        return new CompositeModeLayerItem(&layer, &layer.compositeMode);
    return new LayerItem(&layer);
}

void installLayerRows()
{
    // Hands over the maker as a function pointer, so the code that asks for rows does not need to
    // know the row classes.
    installLayerListItemMaker(&makeLayerListItem);
}
