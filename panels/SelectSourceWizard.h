#pragma once
// The "Source Wizard" side panel a layer row opens to give its layer a custom image: the user
// loads a picture, which is fitted into the work image, drawn over the canvas at 75 % and moved
// with a placement tool. Closing the panel in any way ends the canvas work; the image and its
// placement stay with the wizard and go with it.
#include "app/GenericAppDocument.h"
#include "foundation/SxPlacement.h"
#include "pickers/SxSegmentController.h"
#include "tools/SxPlacementTool.h"
#include "widgets/SxComponent.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxSlideInComponent.h"

class SelectSourceDelegate;
class SxImageRgbaBytes;

class SelectSourceWizard : public SxComponent,
                           public juce::Button::Listener,
                           public SxControlChangedCallback,
                           public SegmentControllerCallback,
                           public SxUIComponentCallback,
                           public SxSlideInComponentCallback,
                           public GenericAppDocumentPaintCallback,
                           public juce::MultiTimer,
                           public SxCustomImageComponentCallback,
                           public SxPlacementToolCallback
{
public:
    static constexpr int tipsTimer = 2000;
    static constexpr float overlayOpacity = 0.75f;

    explicit SelectSourceWizard(SelectSourceDelegate* delegate);
    ~SelectSourceWizard() override;

    // Shows the wizard in a slide-in panel beside the area; a given image passes to the wizard.
    static void showWizard(SelectSourceWizard* wizard, juce::Component* area, SxImageRgbaBytes* image);
    void buildPanel();
    void createPlacementTool();
    void refreshOverlayImage();
    virtual void showTips(bool /*show*/) {}

    // The size and centre of an image of w × h fitted into a work image of W × H, in whole
    // pixels and keeping its aspect.
    static SxPlacement fitIntoWorkImage(int w, int h, int W, int H);

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void controlChanged(juce::Component* control) override;
    void segmentSelected(int, juce::Component*) override {}
    void uiControlChanged(SxComponent* control) override { controlChanged(control); }
    void slideInClosed(SxSlideInComponent*) override { endCanvasWork(); }
    void slideInDismissed(SxSlideInComponent*) override { endCanvasWork(); }
    void paintOverDocument(GenericAppDocument* document, juce::Graphics& g) override;
    void timerCallback(int timerId) override;
    void customImageChosen(SxImageRgbaBytes* image, juce::File file) override;
    void customImageCancelled() override;
    std::vector<SxPlacement*> getPlacements(SxPlacementTool*) override { return { &sourcePlacement }; }
    bool shouldRenderWhileDragging(SxPlacementTool*) override { return true; }
    PathPoint getMinimumPlacementSize() override { return { 50.0f, 50.0f, 1.0f }; }

    SxImageRgbaBytes* getSourceImage() const noexcept { return sourceImage; }
    SxPlacementTool* getPlacementTool() const noexcept { return placementTool; }
    const SxPlacement& getSourcePlacement() const noexcept { return sourcePlacement; }
    SxCustomImageComponent* getCustomImageComponent() const noexcept { return customImageComponent; }

private:
    // Takes the overlay and the tool off the canvas.
    void endCanvasWork();
    void releaseSourceImage();

    SelectSourceDelegate* delegate;
    SxImageRgbaBytes* sourceImage = nullptr;
    juce::Image overlayImage;
    SxPlacementTool* placementTool = nullptr;
    SxPlacement sourcePlacement;
    SxCustomImageComponent* customImageComponent = nullptr;
    bool canvasWorkEnded = false;
};

// The same controls laid out at fixed positions for a 253 × 456 side panel.
class SelectSourceWizardUI : public SxUIComponent, public juce::Button::Listener
{
public:
    SelectSourceWizardUI();
    ~SelectSourceWizardUI() override = default;

    void paint(juce::Graphics&) override {}
    void resized() override;
    void buttonClicked(juce::Button* button) override;
};
