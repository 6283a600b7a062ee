#include "SxGenericSlideLayoutComponent.h"

#include "ImageListParts.h"
#include "SxImageListSettings.h"
#include "SxScroller.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxLayoutController.h"
#include "SxMainComponentServices.h"
#include "SxMenuButtons.h"
#include "SxPanelComponent.h"
#include "SxUiImages.h"

#include <vector>

using namespace imagelistparts;

namespace
{
    juce::Component* mainComponent()
    {
        auto* services = getMainComponentServices();
        return services != nullptr ? &services->getMainComponent() : nullptr;
    }

    juce::Label* makeCaption(const juce::String& name, const juce::String& text)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(12.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        return label;
    }

    // The button gets its size only when the row is laid out, after the caption is added: the
    // caption follows it, or it stays centred on the empty button's corner, half out of sight.
    void centreCaptionOn(juce::Component& button, juce::Label& label)
    {
        addAt(button, &label, "(parent.width - 190) / 2, (parent.height - 23) / 2, left + 190, top + 23");
    }

    constexpr const char* parkedBounds = "parent.width + 1, 0, left + parent.width + 50, top+parent.height";
}

SxGenericSlideLayoutComponentModalContainer::SxGenericSlideLayoutComponentModalContainer(
    const juce::String& name, SxGenericSlideLayoutComponent& ownerRow)
    : SxDeleteChildrenComponent(name), owner(ownerRow)
{
    takeBoundValueLockFrom(&ownerRow);
}

void SxGenericSlideLayoutComponentModalContainer::modalPressedOutside()
{
    owner.closePanel();
}

//==============================================================================
SxGenericSlideLayoutComponent::SxGenericSlideLayoutComponent(const juce::String& name, const juce::String& text)
    : SxComponent(name), layoutController(new SxLayoutController(5)), caption(text)
{
    setBoundsExpression(*layoutController, "10, 0, left + parent.width - 12, top + parent.height");
}

SxGenericSlideLayoutComponent::~SxGenericSlideLayoutComponent()
{
    for (const int id : { openedTimer, closedTimer, reportTimer, modalEndTimer })
        stopTimer(id);

    cancelPendingUpdate();
    animator.cancelAllAnimations(false);

    if (panel == nullptr)
    {
        // Never built: the rows the owner added go with the controller, whether or not it has
        // taken them in as children yet.
        std::vector<juce::Component::SafePointer<juce::Component>> rows;

        for (auto* control : layoutController->getControls())
            rows.emplace_back(control);

        delete layoutController;

        for (auto& control : rows)
            delete control.getComponent();

        return;
    }

    if (panelAlive == nullptr)
        return;

    if (auto* services = getMainComponentServices(); services != nullptr && panel->isCurrentlyModal())
        services->hideModalPanel(panel);

    if (auto* parent = panel->getParentComponent())
        parent->removeChildComponent(panel);

    delete panel;
}

bool SxGenericSlideLayoutComponent::isAnimating() const
{
    return panel != nullptr && animator.isAnimating(panel);
}

juce::String SxGenericSlideLayoutComponent::panelBounds(const juce::String& left) const
{
    // Down to one pixel below the top of the preset area, or the whole height without one.
    auto* main = mainComponent();
    const bool hasPresetArea = main != nullptr && main->findChildWithID("presetControlComponent") != nullptr;
    return left + ", " + juce::String(panelTop) + ", left + " + juce::String(panelWidth) + " + "
           + juce::String(panelOverhang) + ", "
           + (hasPresetArea ? "top + presetControlComponent.top - top + 1" : "top + parent.height - top");
}

//==============================================================================
void SxGenericSlideLayoutComponent::buildPanel()
{
    if (scroller == nullptr)
    {
        setInterceptsMouseClicks(false, true);
        scroller = new SxScroller("ImageListScroller");
        scroller->setComponentID("scrollerComponent");
        scroller->addMouseListener(this, true);
        scroller->setInterceptsMouseClicks(true, true);

        buildOpenButton();
        buildFrame();
        buildContent();
        buildCloseControls();
        finishScroller();
    }

    // Attached only while open; it keeps the size it was built at.
    removeBoundsExpression(*panel);

    if (auto* parent = panel->getParentComponent())
        parent->removeChildComponent(panel);
}

void SxGenericSlideLayoutComponent::buildOpenButton()
{
    openButton = new SxThreeImageButton(closedName, {});
    addAt(*this, openButton, "8, 0, left + parent.width - 8, top + parent.height");
    openButton->addListener(this);
    openButtonCaption.reset(makeCaption("randomButtonButtonLabel", caption));
    centreCaptionOn(*openButton, *openButtonCaption);
}

void SxGenericSlideLayoutComponent::buildFrame()
{
    panel = new SxGenericSlideLayoutComponentModalContainer("slideComponent", *this);
    panelAlive = panel;
    auto* main = mainComponent();
    auto* effectControls = main != nullptr ? findDescendantByName(*main, "effectControlComponent") : nullptr;

    if (effectControls != nullptr)
    {
        effectControls->addAndMakeVisible(panel);
        panel->toFront(true);
        setBoundsExpression(*panel, parkedBounds);
    }
    else
    {
        // Without the effect controls the panel keeps the size it would open with.
        panel->setBounds(0, panelTop, panelWidth + panelOverhang, panelWidth);
        panel->setVisible(true);
    }

    addAt(*panel, new HorizontalTileComponent("ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right"),
          "0, 0, left+parent.width + 50, top+27");
    addAt(*panel, new HorizontalTileComponent("ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right"),
          "0, 27, left + parent.width + 50, top + parent.height - 27 - 27");
    addAt(*panel,
          new HorizontalTileComponent("ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right"),
          "0, parent.height - 27, left + parent.width + 50, top+27");
    addAt(*panel, makePicture("topInsetImgComp", "ui_inset-rpanel-top"), "3, 30, left+parent.width - 6, top+27");
    addAt(*panel, makePicture("centerInsetImgComp", "ui_inset-rpanel-center"),
          "3, 27, left+parent.width - 6, parent.height - 27 - 71");
    addAt(*panel, makePicture("bottomInsetImgComp", "ui_inset-rpanel-bottom"),
          "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
    addAt(*panel, scroller, "0, 35, left + parent.width - 50, parent.height - 71");
    addAt(*panel, makeTitleLabel(panelTitle), "0, 3, left + parent.width-45, top + 23");
}

void SxGenericSlideLayoutComponent::buildContent()
{
    content = new juce::Component("insideComponent");
    content->setBounds(0, 0, scroller->getWidth(), 10000);
    content->setVisible(true);
    content->addAndMakeVisible(layoutController);
    setBoundsExpression(*layoutController, "10, 0, left + parent.width - 12, top + parent.height");
}

void SxGenericSlideLayoutComponent::buildCloseControls()
{
    const auto normal = getUiJuceImage("butn_blu-dialog-r");
    const auto down = getUiJuceImage("butn_blu-dialog-r-down");
    closeButton = new juce::ImageButton(cancelName);
    closeButton->setImages(true, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {}, 0.5f);
    closeButton->addListener(this);
    addAt(*panel, closeButton, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
    closeButtonCaption.reset(makeCaption("cancelImageListLabel", "Close"));
    centreCaptionOn(*closeButton, *closeButtonCaption);

    autoCloseCheckbox = SxImageListSettings::makeAutoCloseCheckbox(this);
    addAt(*panel, autoCloseCheckbox, "(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
}

void SxGenericSlideLayoutComponent::finishScroller()
{
    layoutController->relayout();

    if (! fillViewport)
        content->setBounds(0, 0, scroller->getWidth(), layoutController->getContentHeight());

    scroller->setScrollBarsShown(true, false);
    scroller->horizontalDragScroll = false;
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(content, true);

    if (fillViewport)
        setBoundsExpression(*content, "0, 0, left + parent.width, top + parent.height");

    savedViewPosition = scroller->getViewPosition();
    content->addMouseListener(scroller, true);
}

//==============================================================================
void SxGenericSlideLayoutComponent::clickOpenButton()
{
    if (openButton != nullptr)
        buttonClicked(openButton);
}

void SxGenericSlideLayoutComponent::openPanel()
{
    auto* main = mainComponent();

    if (main == nullptr || panel == nullptr || isAnimating())
        return;

    main->addAndMakeVisible(panel);
    setBoundsExpression(*panel, panelBounds("parent.width + 1"));
    removeBoundsExpression(*panel);

    const auto from = panel->getBounds();
    animator.animateComponent(panel, from.withX(from.getX() - (panelWidth + 1)), 1.0f, slideMilliseconds, false, 0.0,
                              0.0, sxeasing::backOut);
    scroller->setViewPosition(savedViewPosition);
    startTimer(openedTimer, slideMilliseconds);
    stopTimer(closedTimer);
    openButton->setName(openedName);

    if (auto* services = getMainComponentServices())
        services->showModalPanel(panel, false);

    autoCloseCheckbox->setChecked(SxImageListSettings::shouldCloseImageList());
    panelOpen = true;
}

void SxGenericSlideLayoutComponent::closePanel()
{
    if (panel == nullptr || panel->getParentComponent() == nullptr || isAnimating())
        return;

    removeBoundsExpression(*panel);
    const auto from = panel->getBounds();
    animator.animateComponent(panel, from.withX(from.getX() + panelWidth), 1.0f, slideMilliseconds, false, 0.0, 0.0,
                              sxeasing::backIn);
    startTimer(closedTimer, slideMilliseconds);
    startTimer(modalEndTimer, slideMilliseconds);
    stopTimer(openedTimer);

    if (openButton != nullptr)
        openButton->setName(closedName);

    panelOpen = false;
}

void SxGenericSlideLayoutComponent::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == openButton)
    {
        if (button->getName() == closedName)
            openPanel();
        else
            closePanel();

        return;
    }

    if (button->getName() == cancelName)
    {
        closePanel();
        return;
    }

    // A button of the owner's rows that reports to us.
    if (scroller != nullptr)
        savedViewPosition = scroller->getViewPosition();

    if (openButton != nullptr && SxImageListSettings::shouldCloseImageList())
    {
        closePanel();
        startTimer(reportTimer, reportDelayMilliseconds);
        panelOpen = false;
    }
}

void SxGenericSlideLayoutComponent::controlChanged(juce::Component* control)
{
    if (control != nullptr && control == autoCloseCheckbox)
        SxImageListSettings::setShouldCloseImageList(autoCloseCheckbox->isChecked());
}

void SxGenericSlideLayoutComponent::timerCallback(int timerId)
{
    stopTimer(timerId);

    if (panel == nullptr || panelAlive == nullptr)
        return;

    switch (timerId)
    {
        case openedTimer:
            // Follows resizes of the main window from now on.
            setBoundsExpression(*panel, panelBounds("parent.width - " + juce::String(panelWidth)));
            break;

        case closedTimer:
            setBoundsExpression(*panel, parkedBounds);
            break;

        case reportTimer:
            triggerAsyncUpdate();
            break;

        case modalEndTimer:
            if (auto* services = getMainComponentServices())
                services->hideModalPanel(panel);
            break;

        default:
            break;
    }
}
