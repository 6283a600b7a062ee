/*
 * Lets a user pick a picture and position it over the open document. customImageChosen copies the
 * picked pixels into sourceImage, works out sourcePlacement and refreshes overlayImage, which
 * paintOverDocument draws when the document calls its paintCallback. The placement tool gets a
 * pointer to that same sourcePlacement, so a drag and the next paint share one state. showWizard
 * hooks the wizard onto the document and buildPanel adds the tool; endCanvasWork undoes both and
 * has to run before the wizard or its tool is deleted. SelectSourceWizardUI is a separate fixed
 * layout that reports to its uiCallback.
 */
#include "SelectSourceWizard.h"
#include "LayerItem.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/SxWizardPanelLayout.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxUiImages.h"

namespace
{
    // Looked up on each call instead of being stored, so a document that has been replaced is not
    // used by mistake. The result is null without a main component, and callers that dereference
    // it test it first.
    GenericAppDocument* canvas()
    {
        auto* main = getGenericAppComponent();
        return main != nullptr ? main->getDocument() : nullptr;
    }

    void setCanvasTool(SxTool* tool)
    {
        if (auto* main = getGenericAppComponent())
            main->setActiveTool(tool);
    }

    // The lambda captures nothing and looks the document up when the message runs. That matters
    // because the wizard's destructor also comes through here, and the wizard no longer exists by
    // the time of the repaint.
    void repaintCanvasLater()
    {
        juce::MessageManager::callAsync([] {
            if (auto* document = canvas())
                document->repaint();
        });
    }
}

SelectSourceWizard::SelectSourceWizard(SelectSourceDelegate* owner) : delegate(owner)
{
    sourcePlacement.scale = { 1.0f, 1.0f, 1.0f };
    sourcePlacement.updateCorners();
}

SelectSourceWizard::~SelectSourceWizard()
{
    // The canvas is released first, while placementTool can still be compared with the document's
    // active tool; otherwise the document would keep pointers to a deleted tool and wizard. The
    // tool is not a child component, so deleteAllChildren does not cover it and it is deleted by
    // hand.
    endCanvasWork();
    deleteAllChildren();
    releaseSourceImage();
    delete placementTool;
}

void SelectSourceWizard::showWizard(SelectSourceWizard* wizard, juce::Component* area, SxImageRgbaBytes* image)
{
    wizard->sourceImage = image;
    // Converted before the wizard becomes the document's paintCallback, so the first paint already
    // has a picture to draw.
    wizard->refreshOverlayImage();
    if (auto* document = canvas())
        document->paintCallback = wizard;
    setBoundsExpression(*wizard, "0, 0, " + juce::String(area != nullptr ? area->getWidth() : 256) + ", parent.height");
    wizard->buildPanel();
    auto* panel = new SxSlideInComponentDocumentActive("maskSlideinComponent", wizard);
    panel->showPanel("Source Wizard", wizard, "Apply", true);
}

void SelectSourceWizard::buildPanel()
{
    auto* layout = new SxLayoutComponent(true, false);
    layout->resetContent(-2, 3);
    addAndMakeVisible(layout);
    setBoundsExpression(*layout, "0, 0, left + parent.width, top + parent.height");

    auto* row = new SxComponent();
    setBoundsExpression(*row, "0, 0, left + parent.width, top + 60");

    customImageComponent = new SxCustomImageComponent("customImageComponent", "Source Image");
    customImageComponent->setName("customImageComponent");
    customImageComponent->callbacks.push_back(this);
    setBoundsExpression(customImageComponent->getImageButton(), "0, 0, left + parent.width, top + parent.height");
    row->addAndMakeVisible(customImageComponent);
    setBoundsExpression(*customImageComponent, "parent.width - 60, 0, left + 50, top + 49");

    auto* label = new SxLabel("imageLabel", "Load Custom Image");
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredRight);
    row->addAndMakeVisible(label);
    setBoundsExpression(*label, "0, 15, left + 190, top + 20");

    layout->addControl(row, false);
    layout->relayout();
    createPlacementTool();
    // A single shot: timerCallback stops the timer on its first tick, half a second from now.
    startTimer(tipsTimer, 500);
}

void SelectSourceWizard::createPlacementTool()
{
    setCanvasTool(nullptr);
    const auto picture = getUiJuceImage("icon_Mtab_add-photo"), down = getUiJuceImage("icon_Mtab_add-rozev_active");
    placementTool = new SxPlacementTool("placementTool", picture, picture, down);
    setBoundsExpression(*placementTool, "0, 0, left + 50, top + 27");
    // Through this callback the tool asks getPlacements and receives the address of
    // sourcePlacement, not a copy.
    placementTool->placementCallback = this;
    placementTool->setTooltip("Use this to move around your source image.");
    placementTool->deselectOnEmptyClick = true;
    placementTool->setView(canvas());
    setCanvasTool(placementTool);
}

// Must follow each change of sourceImage, since paintOverDocument draws this converted picture and
// not the source pixels. Without a source it becomes a null image, which stops the drawing.
void SelectSourceWizard::refreshOverlayImage()
{
    if (sourceImage != nullptr)
        sourceImage->convertToJuceImageInPlace(overlayImage);
    else
        overlayImage = {};
}

void SelectSourceWizard::releaseSourceImage()
{
    overlayImage = {};
    releaseAndClear(sourceImage);
}

// Works with last pixel indices (size - 1) and integer division. A 400 × 300 picture in a 200 ×
// 200 work image gives l = 299 * 199 / 399 = 149, so the size is 200 × 150, marginY is (199 - 149)
// / 2 = 25 and the centre is (100, 100).
SxPlacement SelectSourceWizard::fitIntoWorkImage(int w, int h, int W, int H)
{
    int sizeX = w, sizeY = h, marginX = 0, marginY = 0;
    // A side of one pixel would make a divisor below zero-valued, so such a picture keeps its own
    // size at the top left corner: 1 × 40 gets the centre (0.5, 20).
    if (w - 1 != 0 && h - 1 != 0)
    {
        const int l = (h - 1) * (W - 1) / (w - 1);
        int m = W - 1, n = l;
        // At full width the picture would be too high, so the height rules instead. For 300 × 400
        // in 200 × 200, l is 265, above 199; m becomes 299 * 199 / 399 = 149 and the size 150 ×
        // 200.
        if (l > H - 1)
        {
            m = (w - 1) * (H - 1) / (h - 1);
            n = H - 1;
        }
        marginX = ((W - 1) - m) / 2;
        marginY = ((H - 1) - n) / 2;
        sizeX = m + 1;
        sizeY = n + 1;
    }
    SxPlacement placement;
    placement.scale = { (float) sizeX, (float) sizeY, 1.0f };
    placement.center = { (float) sizeX * 0.5f + (float) marginX, (float) sizeY * 0.5f + (float) marginY, 1.0f };
    placement.orientation = 0.0;
    placement.updateCorners();
    placement.isSelected = true;
    return placement;
}

void SelectSourceWizard::customImageChosen(SxImageRgbaBytes* image, juce::File)
{
    if (image == nullptr)
    {
        releaseSourceImage();
        return;
    }
    auto* main = getGenericAppComponent();
    auto* work = main != nullptr ? main->getWorkImage() : nullptr;
    if (work == nullptr)
        return;   // nothing to fit the picture into

    // The wizard frees its source itself, so it takes a copy and leaves the chosen image to the
    // caller. Copying before the release also keeps this correct if the chosen image is the one
    // already held.
    auto* copy = new SxImageRgbaBytes(image->width, image->height);
    copy->copyPixelsFrom(*image);
    releaseSourceImage();
    sourcePlacement = fitIntoWorkImage(copy->width, copy->height, work->width, work->height);
    sourceImage = copy;
    refreshOverlayImage();
    // Told last, when image, placement and overlay agree, so the delegate can read them through
    // the getters.
    if (delegate != nullptr)
        delegate->sourceImageChanged();
    update();
    if (auto* document = canvas())
        document->repaint();
}

void SelectSourceWizard::customImageCancelled()
{
    releaseSourceImage();
    update();
}

void SelectSourceWizard::paintOverDocument(GenericAppDocument* document, juce::Graphics& g)
{
    if (sourceImage == nullptr || overlayImage.isNull() || document == nullptr)
        return;
    // JUCE applies the current opacity to images drawn afterwards, so this has to precede the
    // draw.
    g.setOpacity(overlayOpacity);
    g.drawImageTransformed(overlayImage, document->getPlacementTransform(sourcePlacement, *sourceImage));
}

void SelectSourceWizard::controlChanged(juce::Component* control)
{
    if (control != nullptr && control->getName() == "infoButton")
        showTips(true);
}

void SelectSourceWizard::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == tipsTimer)
        showTips(false);
}

// Reached from the panel's closed and dismissed callbacks, from Escape and from the destructor,
// often more than once for one wizard. The flag lets the first call do the work, and nothing here
// resets it.
void SelectSourceWizard::endCanvasWork()
{
    if (canvasWorkEnded)
        return;
    canvasWorkEnded = true;
    if (auto* document = canvas())
    {
        // The tool and the paint callback are cleared just where they are still this wizard's own,
        // so a successor that has taken over the canvas keeps its hooks.
        if (placementTool != nullptr && document->activeTool == placementTool)
            setCanvasTool(nullptr);
        if (document->paintCallback == this)
            document->paintCallback = nullptr;
    }
    repaintCanvasLater();
}

bool SelectSourceWizard::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    // Escape ends the wizard as a click outside does, so the canvas keeps no overlay or tool.
    if (auto* panel = findParentComponentOfClass<SxSlideInComponent>())
    {
        endCanvasWork();
        panel->closePanel();
        return true;
    }
    // Without a slide-in panel above it the wizard detaches itself. removeChildComponent does not
    // delete, so ownership stays where it was.
    endCanvasWork();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    return true;
}

//==============================================================================
SelectSourceWizardUI::SelectSourceWizardUI()
{
    auto* inside = buildWizardScrollerTab(*this);

    auto* info = new SxImageButton("infoButton");
    const auto normal = getUiJuceImage("icon_Mtab_add-photo"), down = getUiJuceImage("icon_Mtab_add-rozev_active");
    info->setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    info->addListener(this);
    inside->addAndMakeVisible(info);
    setBoundsExpression(*info, "198, 11, left + 24, top + 24");

    auto* chooser = new SxCustomImageComponent("sxImageComponent", {});
    chooser->setName("sxImageComponent");
    inside->addAndMakeVisible(chooser);
    setBoundsExpression(*chooser, "170, 18, left + 60, top + 60");

    auto* label = new juce::Label("CustomImageLabel", "Load Image");
    label->setFont(juce::Font(15.0f));
    label->setJustificationType(juce::Justification::centredRight);
    label->setEditable(false);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    inside->addAndMakeVisible(label);
    setBoundsExpression(*label, "12, 35, left + 150, top + 24");
    // Comes last because setSize triggers resized, which places the children added above.
    setSize(253, 456);
}

void SelectSourceWizardUI::resized()
{
    placeWizardScrollerTab(*this);
    // Children are matched by component name, so these names and rectangles have to stay in step
    // with the constructor.
    placeChildrenAt(*this, {
        { "infoButton", { 198, 11, 24, 24 } },
        { "sxImageComponent", { 170, 18, 60, 60 } },
        { "CustomImageLabel", { 12, 35, 150, 24 } },
    });
}

void SelectSourceWizardUI::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button->getName() == "infoButton" && uiCallback != nullptr)
        uiCallback->uiControlChanged(nullptr);
}
