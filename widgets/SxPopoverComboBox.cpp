/*
 * Each row is a button carrying its index as its name, with a label for the text, and appendRow
 * builds them all. Add the rows before showPopover, because that call sizes the content from the
 * row count, lays the rows out in a viewport and wraps the viewport in a call-out box. There are
 * two endings: a click arrives in buttonClicked, which reports the index and then closes the box,
 * while a dismissal arrives in controlChanged, which closes first and then reports. The rows move
 * into the content at the first showing, and the destructor deletes those that never got there.
 */
#include "SxPopoverComboBox.h"

#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxOwnedCallOutBox.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    constexpr float imageItemFontHeight = 14.0f;
}

void SxNoDisableButton::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    // While the label is edited its text editor shows the text, so only the outline is drawn here.
    if (!label.isBeingEdited())
    {
        // As the toolkit draws it, less the dimming of a disabled label.
        const auto font = getLabelFont(label);
        g.setColour(label.findColour(juce::Label::textColourId));
        g.setFont(font);

        const auto textArea = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
        // Allows as many lines as fit the height, but at least one: an area 32 high with a font
        // height of 14 gives 32 / 14 = 2.28, so two lines.
        g.drawFittedText(label.getText(), textArea, label.getJustificationType(),
                         juce::jmax(1, (int) ((float) textArea.getHeight() / font.getHeight())),
                         label.getMinimumHorizontalScale());
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }

    g.drawRect(label.getLocalBounds());
}

SxPopoverComboBox::SxPopoverComboBox(const juce::String& name, int width, int maximumHeight, bool onlyBelowOrAbove)
    : SxComponent(name), popoverWidth(width), maximumPopoverHeight(maximumHeight), verticalOnly(onlyBelowOrAbove)
{
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    // Runs while the scroller shown in the box still exists; the members go only after this body.
    closeCallOutBox();

    // Rows never shown have no parent to delete them.
    for (auto& item : items)
        if (item.button->getParentComponent() == nullptr)
            delete item.button;
}

void SxPopoverComboBox::setRowHeight(int height)
{
    rowHeight = height;
}

// The index is the row count before the new row, so the third row is named "2". buttonClicked
// reads the name back, so removing or reordering rows would make it report the wrong one.
SxImageButton* SxPopoverComboBox::appendRow(const juce::String& text, const juce::Image& picture,
                                            float normalOpacity, float fontHeight, juce::Colour colour)
{
    const auto index = juce::String((int) items.size());
    auto* button = new SxImageButton(index);
    const auto none = juce::Colours::transparentBlack;
    // One picture serves the normal, hover and pressed states, and only the opacity differs. Text
    // rows pass 0 for the normal state, so their picture appears only under the mouse or while
    // pressed.
    button->setImages(false, true, false, picture, normalOpacity, none, picture, 1.0f, none, picture, 1.0f, none, 0.0f);
    button->addListener(this);

    auto label = std::make_unique<juce::Label>("popovercomboBoxLabel" + index, text);
    label->setFont(juce::Font(fontHeight));
    label->setColour(juce::Label::textColourId, colour);
    label->setJustificationType(juce::Justification::centred);
    // Lets presses on the caption through to the button beneath it.
    label->setInterceptsMouseClicks(false, false);
    // Must come before the caption is added: the caption belongs to the item's unique_ptr and
    // would otherwise be deleted twice.
    button->deleteAllChildren();
    button->addAndMakeVisible(*label);
    setBoundsExpression(*label, "0, 0, left + parent.width, top + parent.height");

    items.push_back({ text, button, std::move(label) });
    return button;
}

void SxPopoverComboBox::addItem(const juce::String& text, float fontHeight, juce::Colour colour)
{
    appendRow(text, getUiJuceImage("ShareTableButton_Down"), 0.0f, fontHeight, colour);
}

void SxPopoverComboBox::addTextItem(const juce::String& text, float fontHeight, juce::Colour colour)
{
    auto* button = appendRow(text, getUiJuceImage("ShareTableButton_Down"), 0.0f, fontHeight, colour);
    button->setEnabled(false);
    // A label inside a disabled button counts as disabled too, so the caption needs the look that
    // does not dim it.
    items.back().caption->setLookAndFeel(&noDisableLook.get());
}

void SxPopoverComboBox::addImageItem(const juce::String& text, const juce::Image& image)
{
    appendRow(text, image, 0.9f, imageItemFontHeight, sxstyle::captionText);
}

// Runs at the first showing only; later showings reuse the scroller with the height worked out
// then.
void SxPopoverComboBox::createScroller(int height)
{
    scroller = std::make_unique<juce::Viewport>("SxPopoverComponentScroller");
    scroller->addMouseListener(this, true);
    scroller->setInterceptsMouseClicks(true, true);
    scroller->setBounds(0, 0, popoverWidth, height);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    // Rows are dragged up and down like a touch list.
    scroller->setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);

    content = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    // The viewport owns the content and deletes it when it goes itself.
    scroller->setViewedComponent(content, true);
    content->addMouseListener(scroller.get(), true);
}

void SxPopoverComboBox::fillContent()
{
    // The rows outlive a showing; only the separators are made anew.
    for (auto& item : items)
        content->removeChildComponent(item.button);

    // Only after the rows have been taken out, or this would delete buttons that the items still
    // point at.
    content->deleteAllChildren();
    content->setSize(popoverWidth, (rowHeight + rowGap) * (int) items.size());

    const auto separator = getUiJuceImage("breaker-bar_share");
    int y = 0;

    for (auto& item : items)
    {
        content->addAndMakeVisible(item.button);
        item.button->setBounds(0, y, content->getWidth(), rowHeight);

        auto* breaker = new SxImageComponent({});
        breaker->setImage(separator, juce::RectanglePlacement::stretchToFit);
        breaker->setInterceptsMouseClicks(false, false);
        // The separator lies in the gap under its row. With the default height of 32 the first row
        // covers 0 to 31, its separator starts at 33 and the next row at 35.
        breaker->setBounds(3, y + rowHeight + 1, content->getWidth() - 6, separator.getHeight() / 2);
        content->addAndMakeVisible(breaker);

        y += rowHeight + rowGap;
    }
}

void SxPopoverComboBox::showPopover(juce::Component* target)
{
    auto* services = getMainComponentServices();

    // Does nothing while a box is already open, and the callback is not told.
    if (target == nullptr || services == nullptr || callOutBox != nullptr)
        return;

    // With 35 pixels a row, four rows need 140. Ten rows need 350, so a maximum of 300 cuts the
    // box to 300 and the rest is reached by scrolling.
    const int height = juce::jmin((rowHeight + rowGap) * (int) items.size(), maximumPopoverHeight);

    if (scroller == nullptr)
        createScroller(height);

    fillContent();

    auto* window = services->getMainComponent().getTopLevelComponent();
    // The target's bounds are relative to its parent, so they are converted from there to the
    // window's coordinates.
    const auto area = window->getLocalArea(target->getParentComponent(), target->getBounds());
    callOutBox = new SxCallOutBox(*scroller, area, window, verticalOnly);
    callOutBox->closeListener = this;
    services->showModalPanel(callOutBox, false);
}

void SxPopoverComboBox::setItemEnabled(const juce::String& text, bool enabled)
{
    for (auto& item : items)
        if (item.text == text)
            item.button->setEnabled(enabled);
}

juce::String SxPopoverComboBox::getItemText(int index)
{
    // A bad index, negative or past the end, stops a debug build; a release build returns the
    // empty string.
    jassert(juce::isPositiveAndBelow(index, (int) items.size()));
    return juce::isPositiveAndBelow(index, (int) items.size()) ? items[(size_t) index].text : juce::String();
}

SxImageButton* SxPopoverComboBox::getItemButton(int index) const
{
    return juce::isPositiveAndBelow(index, (int) items.size()) ? items[(size_t) index].button : nullptr;
}

void SxPopoverComboBox::buttonClicked(juce::Button* button)
{
    const int index = button->getName().getIntValue();
    // Becomes null if the callback deletes this popover, so that no member is touched afterwards.
    juce::Component::SafePointer<SxPopoverComboBox> alive(this);

    if (callback != nullptr)
        callback->popoverItemSelected(this, index);

    // An owner that deleted us in the callback has closed the box with us.
    if (alive != nullptr)
        closeCallOutBox();
}

void SxPopoverComboBox::closeCallOutBox()
{
    // Closed by a choice, not dismissed; the press that chose the row may still be inside the
    // box's own event handling.
    closeOwnedCallOutBox(callOutBox, scroller.get());
}

void SxPopoverComboBox::controlChanged(juce::Component* box)
{
    if (box != callOutBox)
        return;

    closeCallOutBox();

    // Comes last, as no member is used once the owner has been told.
    if (callback != nullptr)
        callback->popoverClosed(this);
}
