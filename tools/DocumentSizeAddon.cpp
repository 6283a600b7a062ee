/*
 * Shows the document size as a clickable label and lets the user type a new one in a popover. A
 * click asks the owner for permission, rebuilds the popover content from the current size and
 * shows it in a call-out box; "Apply" reads the editors, closes the box and passes the numbers to
 * the owner. The displayed size changes when setDocumentSize is called, which rebuilds the label
 * through attachTo. The box borrows the content, so releasePopover takes it out before the box is
 * deleted.
 */
#include "DocumentSizeAddon.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

namespace
{
    const juce::Colour captionColour(250, 250, 250);

    juce::String sizeText(const PathPoint& size)
    {
        return "Doc Size: " + juce::String(size.x) + " x " + juce::String(size.y);
    }
}

DocumentSizeAddon::DocumentSizeAddon(DocumentSizeAddonCallback* ownerToTell) : owner(ownerToTell) {}

DocumentSizeAddon::~DocumentSizeAddon()
{
    // The label outlives the add-on when its parent keeps it: it must not call back into us.
    if (sizeLabel != nullptr)
        sizeLabel->removeMouseListener(this);
    // Needed before the members go: the box is deleted later, and must not still hold content that
    // is deleted with the add-on.
    releasePopover();
}

SxComponent* DocumentSizeAddon::getContainer() const noexcept { return container.getComponent(); }
SxLabel* DocumentSizeAddon::getSizeLabel() const noexcept { return sizeLabel.getComponent(); }
SxCallOutBox* DocumentSizeAddon::getPopover() const noexcept { return popover.getComponent(); }

void DocumentSizeAddon::addDivider(const juce::String& bounds)
{
    auto* divider = new SxImageComponent({});
    divider->setImage(getUiJuceImage("icon_vert_divider"), juce::RectanglePlacement::stretchToFit);
    container->addAndMakeVisible(divider);
    setBoundsExpression(*divider, bounds);
}

void DocumentSizeAddon::attachTo(juce::Component* newParent)
{
    // Lets setDocumentSize run before the first attachTo, or after the parent has gone: the size
    // is stored and shown at the next attachment.
    if (newParent == nullptr)
        return;
    parent = newParent;
    // A refresh deletes the old dividers and label and builds new ones, so the container itself
    // and its place in the parent survive.
    if (container != nullptr)
        container->deleteAllChildren();
    else
        container = new SxComponent("DocumentSizeAddonContainer");
    if (container->getParentComponent() != newParent)
        newParent->addAndMakeVisible(container);
    // A provisional width of 200; the final one depends on the label's text and is set at the end.
    setBoundsExpression(*container, "parent.width - 200, 0, left + 200, top + parent.height");

    addDivider("0, 4, left + 2, top + 23");

    auto* label = new SxLabel({}, sizeText(documentSize));
    label->setColour(juce::Label::textColourId, captionColour);
    label->setFont(juce::Font(15.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centredLeft);
    container->addAndMakeVisible(label);
    setBoundsExpression(*label, "5, 3, left + 150, top + 22");
    label->addMouseListener(this, true);
    sizeLabel = label;

    const int textWidth = label->getTextWidth();
    // The second divider follows the text: 100 pixels of text put it at x = 112.
    addDivider(juce::String(textWidth + 12) + ", 4, left + 2, top + 23");

    // As wide as its content, 20 pixels in from the parent's right edge.
    const juce::String width(textWidth + label->getWidth() + 14);
    // With 100 pixels of text and a label 150 wide, the width is 100 + 150 + 14 = 264 and the left
    // edge lies 284 pixels in from the parent's right.
    setBoundsExpression(*container, "parent.width - " + width + " - 20, 0, left + " + width + ", top + parent.height");
}

void DocumentSizeAddon::setDocumentSize(const PathPoint& size)
{
    documentSize = size;
    attachTo(parent.getComponent());
}

void DocumentSizeAddon::mouseUp(const juce::MouseEvent& /*event*/)
{
    if (owner == nullptr || ! owner->canEditDocumentSize(this))
        return;
    // Rebuilt for each opening, so the editors start from the current size and not from what was
    // typed last time.
    buildPopoverContent();
    showPopover();
}

juce::TextEditor* DocumentSizeAddon::addSizeEditor(const juce::String& caption, const juce::String& captionBounds,
                                                   const juce::String& name, const juce::String& editorBounds, float value)
{
    auto* label = new SxLabel({}, caption);
    label->setColour(juce::Label::textColourId, captionColour);
    label->setFont(juce::Font(12.0f));
    label->setJustificationType(juce::Justification::centredLeft);
    popoverContent->addAndMakeVisible(label);
    setBoundsExpression(*label, captionBounds);

    auto* editor = new juce::TextEditor(name);
    editor->setMultiLine(false);
    editor->setFont(juce::Font(12.0f));
    // Each editor owns its own filter: a shared one would be deleted twice.
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxDigits, editorCharacters), true);
    editor->setText(juce::String(value), false);
    // Added after its caption on purpose: the caption's box is 150 wide and reaches under the
    // editor, which has to be in front to receive clicks.
    popoverContent->addAndMakeVisible(editor);
    setBoundsExpression(*editor, editorBounds);
    return editor;
}

void DocumentSizeAddon::buildPopoverContent()
{
    if (popoverContent == nullptr)
    {
        popoverContent = std::make_unique<SxComponent>("DocumentSizeAddonPopOverComp");
        setBoundsExpression(*popoverContent, "0, 0, left + 230, top + 80");
    }
    else
    {
        // A box that still shows the old content lets it go first.
        releasePopover();
        // Leaves widthEditor and heightEditor pointing at deleted editors until the two
        // assignments below, so nothing may use them in between.
        popoverContent->deleteAllChildren();
    }

    widthEditor = addSizeEditor("Width : ", "5, 5, left + 150, top + 22", "DocumentSizeAddonWidthTextEditor",
                                "55, 5, left + 50, top + 23", documentSize.x);
    heightEditor = addSizeEditor("Height : ", "115, 5, left + 150, top + 22", "DocumentSizeAddonHeightTextEditor",
                                 "168, 5, left + 50, top + 23", documentSize.y);

    auto* apply = new SxThreeImageButton("applyButton", "Apply");
    apply->addListener(this);
    popoverContent->addAndMakeVisible(apply);
    setBoundsExpression(*apply, "parent.width - 102, parent.height - 23 - 10, left + 92, top + 23");
}

void DocumentSizeAddon::showPopover()
{
    auto* services = getMainComponentServices();
    if (services == nullptr || container == nullptr)
        return;
    auto* window = services->getMainComponent().getTopLevelComponent();
    // The container's bounds are relative to its parent, while the box is placed in the window, so
    // they are converted from one to the other.
    const auto area = window->getLocalArea(container->getParentComponent(), container->getBounds());
    popover = new SxCallOutBox(*popoverContent, area, window, false);
    services->showModalPanel(popover, false);
    // An editor that is not on screen cannot take the keyboard focus.
    if (widthEditor->isShowing())
        widthEditor->grabKeyboardFocus();
}

void DocumentSizeAddon::releasePopover()
{
    auto* box = popover.getComponent();
    // Cleared before dismiss, so a nested call finds no box and returns at once.
    popover = nullptr;
    if (box == nullptr)
        return;
    if (! box->isDismissed())
        box->dismiss();
    if (popoverContent != nullptr && popoverContent->getParentComponent() == box)
        box->removeChildComponent(popoverContent.get());
    deleteAsynchronously(box);
}

void DocumentSizeAddon::buttonClicked(juce::Button* /*button*/)
{
    // Read before the popover is released. An empty editor gives 0 and "-12" gives -12; judging
    // the numbers is left to the owner. documentSize itself is not touched here.
    const PathPoint size((float) widthEditor->getText().getIntValue(), (float) heightEditor->getText().getIntValue(), 1.0f);
    releasePopover();
    if (owner != nullptr)
        owner->documentSizeChanged(this, size);
}
