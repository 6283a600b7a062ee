#include "GenericAppComponentLayout.h"

#include "AboutBox.h"
#include "EffectPanel.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LayerManager.h"
#include "MainToolbar.h"
#include "PresetBarArea.h"
#include "SxGlobalRandomizeHintGlow.h"
#include "SxMainLookAndFeel.h"
#include "SxPanTool.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPathPoint.h"
#include "widgets/SxAlerts.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxMenuButtons.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

bool isOpenableLink(const juce::String& url)
{
    const auto address = url.trim();
    const auto scheme = address.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    if (scheme != "http" && scheme != "https")
        return false;

    return juce::URL(address).getDomain().isNotEmpty();
}

std::optional<juce::Rectangle<int>> cropArea(float x0, float y0, float x1, float y1, int width, int height)
{
    x0 = juce::jmax(0.0f, x0);
    y0 = juce::jmax(0.0f, y0);
    x1 = juce::jmin(1.0f, x1);
    y1 = juce::jmin(1.0f, y1);

    const int croppedWidth = (int) ((x1 - x0) * (float) width);
    const int croppedHeight = (int) ((y1 - y0) * (float) height);
    if (croppedWidth <= 0 || croppedHeight <= 0)
        return std::nullopt;

    return juce::Rectangle<int>((int) (x0 * (float) width), (int) (y0 * (float) height), croppedWidth, croppedHeight);
}

std::unique_ptr<SxImageRgbaBytes> cropImage(const SxImageRgbaBytes* kept, float x0, float y0, float x1, float y1)
{
    if (kept == nullptr || kept->isEmpty())
        return nullptr;

    const auto area = cropArea(x0, y0, x1, y1, kept->width, kept->height);
    if (!area)
        return nullptr;
    return cropImage(*kept, *area);
}

std::unique_ptr<SxImageRgbaBytes> cropImage(const SxImageRgbaBytes& image, const juce::Rectangle<int>& area)
{
    if (area.isEmpty() || ! juce::Rectangle<int>(0, 0, image.width, image.height).contains(area))
        return nullptr;
    auto cropped = std::make_unique<SxImageRgbaBytes>(area.getWidth(), area.getHeight());
    cropped->copyRegion(image,
                        { (float) area.getX(), (float) area.getY(), (float) area.getRight() - 1.0f,
                          (float) area.getBottom() - 1.0f },
                        PathPoint(0.0f, 0.0f));
    return cropped;
}

void GenericAppComponent::openLink(const juce::String& url)
{
    if (isOpenableLink(url))
        juce::URL(url.trim()).launchInDefaultBrowser();
}

void GenericAppComponent::setShowToolTips()
{
    auto* mainSettings = getSettings();
    if (tooltipWindow != nullptr || (mainSettings != nullptr && !mainSettings->getBoolValue("showToolTips", true)))
        return;

    tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, 800);
    tooltipWindow->setLookAndFeel(lookAndFeel.get());
}

void GenericAppComponent::hideToolTips()
{
    tooltipWindow.reset();
}

//==============================================================================
// The main layout: the children buildUi makes, the one dispatcher for their clicks, the control
// group, the effect panel slide, the crop flow, the about box and the randomize hint.
namespace
{
    using maintoolbar::topBarHeightText;

    // The round text buttons of the plug-in hosts and the randomize variant share these colours.
    SxRoundRectangleButton* makeRoundButton(const juce::String& name, const juce::String& text, int cornerRadius)
    {
        return new SxRoundRectangleButton(name, text, {}, cornerRadius, packed::make(255, 79, 195, 212),
                                          packed::make(255, 129, 129, 129), packed::make(255, 39, 39, 39),
                                          packed::make(255, 49, 49, 49));
    }

    void addRoundButton(juce::Component& parent, const juce::String& name, const juce::String& text,
                        const juce::String& tooltip, const juce::String& bounds, juce::Button::Listener* listener)
    {
        auto* button = makeRoundButton(name, text, 8);
        button->setTooltip(tooltip);
        maintoolbar::place(parent, *button, name, bounds);
        button->addListener(listener);
    }

    juce::ImageButton* addArrowButton(juce::Component& parent, const juce::String& name, const juce::String& picture,
                                      const juce::String& tooltip, const juce::String& bounds,
                                      juce::Button::Listener* listener)
    {
        auto* arrow = new juce::ImageButton(name);
        const auto image = getUiJuceImage(picture);
        arrow->setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
        arrow->setTooltip(tooltip);
        arrow->setName(name);
        arrow->setComponentID(name);
        arrow->setAlpha(0.0f);
        parent.addChildComponent(arrow);
        setBoundsExpression(*arrow, bounds);
        arrow->addListener(listener);
        return arrow;
    }

    // Posted so that the click finishes before the file chooser's modal loop starts.
    struct CallbackFileChooserStart : juce::CallbackMessage
    {
        explicit CallbackFileChooserStart(GenericAppComponent* component) : owner(component) {}
        void messageCallback() override
        {
            if (auto* component = owner.getComponent())
                component->chooseImage();
        }
        juce::Component::SafePointer<GenericAppComponent> owner;
    };

    // The buttons the control group switches; "getRozevButton" only comes back on, the user can
    // always load a photo.
    const char* const groupButtons[] = { "saveRozevButton", "zoomInButton", "undoButton", "cropButton",
                                         "zoomOutButton", "redoButton", "originalButton", "randomizeButton",
                                         "randomizeSpecialButton", "newRecipeButton", "randomizeEffectButton" };
}

void GenericAppComponent::buildUi()
{
    setSize(1024, 768);
    if (auto* mainSettings = getSettings())
    {
        mainSettings->setValue("freshProject", true);
        mainSettings->saveIfNeeded();
    }

    if (auto* mainSettings = getSettings(); mainSettings == nullptr || mainSettings->getBoolValue("showToolTips", true))
        setShowToolTips();
    else
        hideToolTips();

    clickForwarder = std::make_unique<ControlClickForwarder>(*this);
    buildToolbar();
    buildPresetBar();
    buildEffectPanel();

    if (document != nullptr)
    {
        setBoundsExpression(*document, "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
                                       "top + presetControlComponent.top - top + 1");
        // The shadow lies over the canvas's top edge.
        if (auto* shadow = findChildWithID("topBarShadow"))
            shadow->toFront(false);
    }
    buildPanTool();

    disableControls();
    grabKeyboardFocus();
    if (document != nullptr)
        document->grabKeyboardFocus();
    startTimer(canvasFocusTimer, canvasFocusDelayMs);
}

void GenericAppComponent::buildToolbar()
{
    using namespace maintoolbar;

    auto* topBar = new SxColorComponent();
    topBar->setColour(packed::make(255, 65, 65, 65));
    place(*this, *topBar, "topBar", "0, 0, left+parent.width, top+33");

    auto* shadow = new juce::ImageComponent();
    shadow->setImage(getUiJuceImage("bar_top-shadow"), juce::RectanglePlacement::stretchToFit);
    shadow->setEnabled(false);
    shadow->setInterceptsMouseClicks(false, false);
    place(*this, *shadow, "topBarShadow", "0, " + juce::String(topBar->getHeight()) + ", topBar.width, top+8");
    shadow->toBehind(topBar);

    auto* listener = clickForwarder.get();
    const bool loadsPhotos = isHost(0) || isHost(7);
    if (loadsPhotos)
        addMenuButton(*this, "getRozevButton", "tool_get-photo", "Load a photo from your hard drive. ",
                      "16, 1, left + 50, top + 30", listener);

    if (appliesToHost(hostCode))
    {
        auto* apply = makeRoundButton("saveRozevButton", "Apply to Rozev", applyCornerRadius(hostCode));
        apply->setTooltip(applyTooltip(hostCode));
        place(*this, *apply, "saveRozevButton", "15, 5, left + 130, top + 24");
        apply->addListener(listener);
    }
    else
    {
        addMenuButton(*this, "saveRozevButton", "tool_save", "Save your image to your hard drive.",
                      "82, 1, left + 50, top + 30", listener);
    }

    auto* crop = addMenuButton(*this, "cropButton", "tool_crop", "Cut off unwanted areas around the image.",
                               middleButtonBounds("- 188 + 165"), listener);
    crop->setVisible(loadsPhotos && showsStandaloneButtons());

    addMenuButton(*this, "undoButton", "tool_undo", "Undo the last edit", middleButtonBounds("- 146 + 165 + 20"),
                  listener);
    // The zoom buttons talk to the canvas, which zooms.
    addMenuButton(*this, "zoomInButton", "tool_zoom-in", "Zoom in to examine small details.",
                  middleButtonBounds("- 104 + 165 + 40"), document);
    addMenuButton(*this, "zoomOutButton", "tool_zoom-out", "Zoom Out to view a larger proportion of your image.",
                  middleButtonBounds("- 20 + 165 + 80"), document);
    addMenuButton(*this, "redoButton", "tool_redo", "Redo the last edit that was undone.",
                  middleButtonBounds("+ 22 + 165 + 100"), listener);
    if (showsOriginalButton())
        addMenuButton(*this, "originalButton", "tool_original",
                      "Hold down to view the original image for a quick comparison.",
                      middleButtonBounds("+ 64 + 165 + 120"), listener)
            ->pressNotify = true;

    // A text randomize button is wider; the buttons right of it move left.
    const auto randomizeText = getRandomizeButtonText();
    const bool textRandomize = randomizeText.isNotEmpty();
    addMenuButton(*this, "infoButton", "tool_info",
                  "Opens the Info Page for this product. Internet connection required to view Info Page using web browser.",
                  textRandomize ? "parent.width - 126, 1, left + 50, top + 30" : "parent.width - 180, 1, left + 50, top + 30",
                  listener);
    addMenuButton(*this, "productsButton", "tool_products", "Takes you to our website.",
                  textRandomize ? "parent.width - 68, 1, left + 50, top + 30" : "parent.width - 126, 1, left + 50, top + 30",
                  listener);

    // The news button sits left of the text buttons there are.
    const auto specialText = getRandomizeSpecialButtonText();
    const juce::String newsX = hasNewRecipeButton() ? "parent.width - 618"
                               : specialText.isNotEmpty() ? "parent.width - 542"
                               : textRandomize ? "parent.width - 366" : "parent.width - 234";
    auto* news = new SxNotifyButton("newsButton", getUiJuceImage("tool_news"), "Shows the Latest News.");
    place(*this, *news, "newsButton", newsX + ", 1, left + 50, top + 30");
    news->addListener(listener);
    news->setVisible(false);

    if (hasNewRecipeButton())
        addRoundButton(*this, "newRecipeButton", "New",
                       "Mixes a base and an overlay with fresh stroke seeds, keeping the overlay's assigned blend amount.",
                       "parent.width - 562, 5, left + 70, top + 24", listener);
    if (specialText.isNotEmpty())
        addRoundButton(*this, "randomizeSpecialButton", specialText,
                       "Randomly combines bottom and top recipes using their saved stroke seeds.",
                       "parent.width - 486, 5, left + 170, top + 24", listener);

    const juce::String randomizeTip = "Randomizes the Styles. This feature creates thousands of variations by switching "
                                      "'Styles' and adjusting their settings.";
    if (textRandomize)
        addRoundButton(*this, "randomizeButton", randomizeText, randomizeTip,
                       "parent.width - 310, 5, left + 170, top + 24", listener);
    else
        addMenuButton(*this, "randomizeButton", "tool_randomize", randomizeTip, "parent.width - 68, 1, left + 50, top + 30",
                      listener);
}

void GenericAppComponent::buildPresetBar()
{
    const bool category = usesCategoryPresetBrowser();
    presetBar = category ? createCategoryPresetBrowser(*this) : createPresetBar(*this);
    const int height = maintoolbar::presetBarHeight((int) getCategories().size(), hostCode);
    const juce::String width = keepsEffectPanelFullHeight() ? "parent.width - 256" : "parent.width";
    maintoolbar::place(*this, *presetBar, "presetControlComponent",
                       "0, parent.height, left + " + width + ", top + " + juce::String(height));
    if (category && showsProjectsInPresetBrowser())
        presetBar->setProjectsEnabled(true);
    presetBar->buildUi();
    if (usesPresetBarDock())
        presetBar->installInDock();
    if (getCategories().size() >= 2)
    {
        presetBar->setPanelTitle(getCategoryTitle());
        presetBar->selectCategoryIndex(getCategoryIndex());
    }
}

void GenericAppComponent::buildEffectPanel()
{
    const bool fullHeight = keepsEffectPanelFullHeight();
    auto* panel = new SxColorComponent();
    panel->setColour(packed::make(255, 52, 52, 52));
    maintoolbar::place(*this, *panel, "effectControlComponent", effectpanel::panelBounds(false, fullHeight));
    effectTabController = effectpanel::buildSingleLayerContents(*buildLayerPanel(*panel));

    auto* hideArrow = addArrowButton(*this, "arrowRightButton", "ui_arrow-right", "Click to hide the Adjust Tab.",
                                     effectpanel::hideArrowBounds, clickForwarder.get());
    auto* showArrow = addArrowButton(*this, "leftArrowButton", "ui_arrow-left", "Click to show the Adjust Tab.",
                                     effectpanel::showArrowBounds, clickForwarder.get());
    showArrow->setEnabled(true);

    auto* topBar = findChildWithID("topBar");
    auto* subToolBar = new SxColorComponent();
    subToolBar->setColour(packed::make(255, 77, 77, 77));
    maintoolbar::place(*this, *subToolBar, "subToolBarComp", "0, 0, effectControlComponent.left, top+30");
    subToolBar->toBehind(topBar);

    auto* inside = new juce::Component();
    maintoolbar::place(*this, *inside, "subToolInsideControlComponent",
                       "0, 1+" + topBarHeightText + ", left + effectControlComponent.left - left, top+29");
    inside->toBehind(topBar);
    presetBar->toFront(false);

    effectPanelSlide = std::make_unique<EffectPanelSlide>(
        *panel, *hideArrow, *showArrow, fullHeight ? nullptr : presetBar, fullHeight, [this](bool opened) {
            if (auto* mainSettings = getSettings())
            {
                mainSettings->setValue("effectControlComponentOpened", opened ? juce::var(true) : juce::var(juce::String()));
                mainSettings->saveIfNeeded();
            }
        });
}

juce::Component* GenericAppComponent::buildLayerPanel(juce::Component& panel)
{
    if (! isMultiLayerDocument())
        return &panel;
    layerPanel = createLayerPanel(*this, layerManager.get());
    if (layerPanel == nullptr)
        return &panel;
    // The layers take the upper half, the effect controls the lower one, a bar between them.
    layerPanel->setComponentID("layerContainer");
    panel.addAndMakeVisible(layerPanel);
    setBoundsExpression(*layerPanel, "0, 0, parent.width, parent.height/2 - 4");
    auto* splitter = new SxColorComponent("layerSplitter");
    splitter->setColour(packed::make(255, 40, 40, 40));
    panel.addAndMakeVisible(splitter);
    setBoundsExpression(*splitter, "0, parent.height/2 - 4, parent.width, parent.height/2 + 4");
    auto* controls = new SxComponent("effectControlInside");
    panel.addAndMakeVisible(controls);
    setBoundsExpression(*controls, "0, parent.height/2 + 4, left + parent.width, parent.height");
    layerPanel->update();
    return controls;
}

void GenericAppComponent::buildPanTool()
{
    auto* pan = new SxPanTool("panTool", getUiJuceImage("tool_pan-clear"), getUiJuceImage("tool_pan-hover"),
                              getUiJuceImage("tool_pan-down"));
    pan->setTooltip("Use this to move the image within the app.");
    // Tools ignore clicks unless their owner wants a button: this one is the toolbar's.
    pan->setInterceptsMouseClicks(true, false);
    maintoolbar::place(*this, *pan, "panTool", maintoolbar::middleButtonBounds("- 62 + 165 + 60"));
    panTool = pan;
    setActiveTool(pan);
}

void GenericAppComponent::releaseLayout()
{
    discardCrop();
    effectPanelSlide.reset();
    hideRandomizeHint();
}

//==============================================================================
void GenericAppComponent::setControlGroupEnabled(bool enabled)
{
    if (enabled)
        if (auto* load = findChildWithID("getRozevButton"))
            load->setEnabled(true);
    for (auto* name : groupButtons)
        if (auto* button = findChildWithID(name))
            button->setEnabled(enabled);
    if (presetBar != nullptr)
        presetBar->setControlsEnabled(enabled);
}

void GenericAppComponent::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;

    if (cropPanel != nullptr && control == cropPanel->getApplyButton()
        && control->getName() == CropController::applyButtonName)
        return finishCrop();
    if (cropPanel != nullptr && control == cropPanel->getApplyButton())
    {
        // Escape: the panel has left the box already.
        // Closing the box reports it once more; the crop is already gone then.
        if (auto* box = cropCallOut.getComponent())
            box->closeListener = nullptr;
        return discardCrop();
    }
    if (control == cropCallOut.getComponent())
        return discardCrop();
    if (dynamic_cast<SxPluginAlertComponent*>(control) != nullptr)
    {
        // Cancel of the quit question: the program goes on as if quit had not been asked.
        quitRequested = false;
        return;
    }

    const auto name = control->getName();
    if (name == "cropButton")
        startCrop();
    else if (name == "getRozevButton")
        (new CallbackFileChooserStart(this))->post();
    else if (name == "arrowRightButton")
        hideEffectPanel();
    else if (name == "leftArrowButton")
        showEffectPanel();
    else if (name == "cancelPreferenceButton" || name == "savePreferenceDoneButton")
        closePreferences();
    else if (name == "saveRozevButton")
        saveImage();
    else if (name == "originalButton")
    {
        if (sourceImage != nullptr && ! sourceImage->isEmpty())
            if (auto* button = dynamic_cast<SxMainMenuButton*>(control))
                showOriginal(button->isPressed());
    }
    else if (name == "newRecipeButton")
    {
        hideRandomizeHint();
        makeNewRecipe();
    }
    else if (name == "randomizeSpecialButton")
    {
        hideRandomizeHint();
        randomizeSpecial();
    }
    else if (name == "randomizeButton")
    {
        hideRandomizeHint();
        randomizeEffect();
    }
    else if (name == "undoButton")
        undo();
    else if (name == "redoButton")
        redo();
    else if (name == "infoButton")
        hasCustomInfo() ? showCustomInfo() : showInfoPage();
    else if (name == "productsButton")
        showProducts();
    else if (name == "newsButton" && feeds != nullptr)
        feeds->newsButtonClicked(*control);

    if (isHost(1))
    {
        if (name == "pluginQuitAlertApplyButton")
            saveImage();
        else if (name == "pluginQuitAlertQuitButton")
            juce::JUCEApplicationBase::quit();
    }
}

void GenericAppComponent::resized()
{
    juce::ImageComponent::resized();
    if (auto* glow = randomizeHintGlows[0]; glow != nullptr && glow->isVisible() && glow->getAlpha() > 0.0f)
        positionRandomizeHint();
}

void GenericAppComponent::showOriginal(bool show)
{
    if (document == nullptr)
        return;
    if (show)
    {
        document->setImage(workImage);
        showingOriginal = true;
        return;
    }
    finishPreviewRender();
    auto* result = layerManager != nullptr ? layerManager->render(nullptr, 0, false) : nullptr;
    document->setImage(result != nullptr ? result : workImage);
    showingOriginal = false;
}

void GenericAppComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void GenericAppComponent::paintOverChildren(juce::Graphics& g)
{
    juce::ImageComponent::paintOverChildren(g);
    if (firstFrameShown || ! isShowing())
        return;
    firstFrameShown = true;
    startFeedsWhenReady();
}

void GenericAppComponent::allowFeeds()
{
    feedsAllowed = true;
    startFeedsWhenReady();
}

void GenericAppComponent::startFeedsWhenReady()
{
    if (! feedsAllowed || ! firstFrameShown || feedsStartPosted)
        return;
    feedsStartPosted = true;
    // Posted, so the frame being painted reaches the screen before anything else happens.
    juce::MessageManager::callAsync([self = juce::Component::SafePointer<GenericAppComponent>(this)] {
        if (self == nullptr)
            return;
        self->forwardToNewsController();
        if (std::exchange(self->notificationCheckPending, false))
            self->checkNotifications();
    });
}

void GenericAppComponent::forwardToNewsController()
{
    if (feeds != nullptr)
        return;
    if (auto* services = getOnlineServices())
        feeds = services->startFeeds(*this);
}

void GenericAppComponent::checkNotifications()
{
    if (feeds != nullptr)
        feeds->showNextNotification();
    else
        notificationCheckPending = true;
}

void GenericAppComponent::updateNewsBadge(int show, int count)
{
    if (auto* news = dynamic_cast<SxNotifyButton*>(findChildWithID("newsButton")))
    {
        news->setVisible(show != 0);
        news->setCount(count);
    }
}

//==============================================================================
void GenericAppComponent::showEffectPanel()
{
    if (effectPanelSlide != nullptr)
        effectPanelSlide->show();
}

void GenericAppComponent::hideEffectPanel()
{
    if (effectPanelSlide != nullptr)
        effectPanelSlide->hide();
}

bool GenericAppComponent::isEffectPanelOpen() const
{
    return effectPanelSlide != nullptr && effectPanelSlide->isOpen();
}

void GenericAppComponent::revealPanels()
{
    auto* panel = findChildWithID("effectControlComponent");
    if (panel != nullptr && panel->getX() >= getWidth())
        showEffectPanel();
    if (presetBar != nullptr && presetBar->getY() >= getHeight())
        presetBar->animateOpen();
}

//==============================================================================
void GenericAppComponent::openCategoryBrowser(juce::Component* browser)
{
    if (presetBar != nullptr)
        presetBar->collapseOnOutsideClick(browser);
    disableControls();
    modalPanelFlag = false;
    categoryBrowserOpen = true;
    categoryBrowser = browser;
    if (presetBar != nullptr)
        presetBar->setListEnabled(false);
}

void GenericAppComponent::closeCategoryBrowser()
{
    modalPanelFlag = false;
    categoryBrowserOpen = false;
    categoryBrowser = nullptr;
    enableControls();
    if (presetBar != nullptr)
        presetBar->setListEnabled(true);
}

//==============================================================================
void GenericAppComponent::showAboutBox()
{
    aboutbox::show(*this, getAppName());
}

//==============================================================================
SxCallOutBox* GenericAppComponent::getCropCallOut() const
{
    return cropCallOut.getComponent();
}

void GenericAppComponent::startCrop()
{
    discardCrop();
    auto kept = SxHeldImage<SxImageRgbaBytes>(new SxImageRgbaBytes());
    if (! kept->loadFromAppDataFile("origBeforeEdit.tmp", false) || kept->isEmpty())
        return;   // nothing was opened, or the unedited copy is gone: there is nothing to crop
    imageBeforeCrop = std::move(kept);

    auto* window = getTopLevelComponent();
    const int side = cropPanelSide(*window);
    cropPanel = std::make_unique<CropController>();
    cropPanel->listener = this;
    cropPanel->image = imageBeforeCrop.get();
    cropPanel->setSize(side, side);
    cropPanel->buildPanel();
    if (! lastCropRect.isEmpty())
        cropPanel->setCropRect(lastCropRect, cropOptions);

    juce::Rectangle<int> target;
    if (auto* button = findChildWithID("cropButton"))
        target = getLocalArea(button->getParentComponent(), button->getBounds());
    auto* box = new SxCallOutBox(*cropPanel, target, this, false);
    box->closeListener = this;
    cropCallOut = box;
    box->setVisible(true);
    showModalPanel(box, false);
    cropPanel->grabKeyboardFocus();
}

void GenericAppComponent::finishCrop()
{
    // The rectangle is a part of the unedited photograph, which the document keeps as opened
    // (without a document there is nothing to cut).
    if (cropPanel == nullptr || uncroppedSource == nullptr)
        return;
    SxRectF chosen;
    int mode = 0;
    cropPanel->getCropRect(chosen, mode);
    const auto area = cropArea(chosen.left, chosen.top, chosen.right, chosen.bottom, uncroppedSource->width,
                               uncroppedSource->height);
    if (! area)
        return;   // an empty rectangle: the panel stays open, the picture as it was
    lastCropRect = chosen;
    cropOptions = mode;

    if (auto* box = cropCallOut.getComponent())
    {
        box->closeListener = nullptr;
        box->dismiss();
    }
    discardCrop();
    // The same part again changes nothing: no new picture, no undo step.
    if (! showCropArea(*area))
        return;
    // The cut picture is fitted to the canvas as it arrives.
    if (document != nullptr)
        document->fitToWindow(false);
    saveUndoState();
    startRender(true, nullptr);
}

void GenericAppComponent::discardCrop()
{
    imageBeforeCrop.reset();
    if (auto* box = cropCallOut.getComponent())
    {
        box->closeListener = nullptr;
        if (! box->isDismissed())
            box->dismiss();
        if (cropPanel != nullptr)
            box->removeChildComponent(cropPanel.get());
        // The box may be reporting from inside its own event handling.
        deleteAsynchronously(box);
    }
    cropCallOut = nullptr;
    // The panel too may be reporting from one of its buttons or keys: it goes after the
    // message has been handled (or with the message queue when the program ends).
    if (cropPanel != nullptr)
        juce::MessageManager::callAsync([doomed = std::shared_ptr<CropController>(std::move(cropPanel))] {});
}

//==============================================================================
SxGlobalRandomizeHintGlow* GenericAppComponent::getRandomizeHintGlow(int index) const
{
    return index >= 0 && index < 3 ? randomizeHintGlows[index] : nullptr;
}

namespace
{
    const char* const hintedButtons[] = { "randomizeButton", "randomizeSpecialButton", "newRecipeButton" };

    bool isShownOpaque(const juce::Component* button)
    {
        return button != nullptr && button->isVisible() && button->getAlpha() > 0.0f;
    }
}

void GenericAppComponent::showRandomizeHint()
{
    if (! showsRandomizeHint() || ! isShownOpaque(findChildWithID(hintedButtons[0])))
        return;

    for (int i = 0; i < 3; ++i)
    {
        auto* button = findChildWithID(hintedButtons[i]);
        if (! isShownOpaque(button))
            continue;
        if (randomizeHintGlows[i] == nullptr)
        {
            randomizeHintGlows[i] = new SxGlobalRandomizeHintGlow();
            addChildComponent(randomizeHintGlows[i]);
        }
        if (i == 0)
            positionRandomizeHint();
        randomizeHintGlows[i]->toBehind(button);
        randomizeHintGlows[i]->start(button);
    }
}

void GenericAppComponent::positionRandomizeHint()
{
    if (randomizeHintGlows[0] == nullptr)
        return;
    if (! isShownOpaque(findChildWithID(hintedButtons[0])))
        return hideRandomizeHint();

    for (int i = 0; i < 3; ++i)
        if (auto* button = findChildWithID(hintedButtons[i]); button != nullptr && randomizeHintGlows[i] != nullptr)
        {
            randomizeHintGlows[i]->setBounds(getLocalArea(button->getParentComponent(), button->getBounds()).expanded(12));
            randomizeHintGlows[i]->toBehind(button);
        }
}

void GenericAppComponent::hideRandomizeHint()
{
    stopTimer(randomizeHintTimer);
    for (auto* glow : randomizeHintGlows)
        if (glow != nullptr)
        {
            glow->stopTimer();
            glow->stop();
            glow->setVisible(false);
        }
}
