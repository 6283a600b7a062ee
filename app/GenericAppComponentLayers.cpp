#include "GenericAppComponentLayers.h"

#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "MakerLinks.h"
#include "SxOnlineServices.h"

#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

#include <utility>

namespace
{
    constexpr int shareMenuWidth = 280;
    constexpr int shareMenuMaxHeight = 450;
    constexpr int popoverWidth = 160;
    constexpr int popoverMaxHeight = 120;

    struct ToolbarTip
    {
        const char* control;
        const char* tip;
    };
    constexpr ToolbarTip toolbarTips[] = {
        { "getRozevButton", "Load a photo or project" },
        { "saveRozevButton", "Save your image or project" },
        { "cropButton", "Cut out an area of your image hiding the rest" },
        { "zoomInButton", "Zoom in to examine small details : keyboard (+)" },
        { "panTool", "Move your image within the app (spacebar)" },
        { "zoomOutButton", "Zoom Out to view a larger proportion of your image : keyboard (-)" },
        { "redoButton", "Redo the last edit that was undone" },
        { "originalButton", "Hold down to view the original image for a quick comparison" },
        { "infoButton", "Opens up the Product Tips dialog" },
        { "productsButton", "Takes you to our website" },
        { "leftArrowButton", "Click to hide/show layers and settings" },
    };

    bool hasExtension(const juce::String& path, const juce::String& extension)
    {
        return path.endsWithIgnoreCase("." + extension);
    }
}

GenericAppComponentLayers::~GenericAppComponentLayers()
{
    if (auto* box = shareCallOutBox.getComponent())
        box->closeListener = nullptr;
    // The share menu lives in the call-out box while shown; both go before the base's children.
    if (shareController != nullptr)
        if (auto* parent = shareController->getParentComponent())
            parent->removeChildComponent(shareController.get());
    delete shareCallOutBox.getComponent();
    shareController.reset();
    popover.reset();
}

//==============================================================================
void GenericAppComponentLayers::afterInitialise()
{
    startTimer(deferredStartUpTimer, deferredStartUpDelayMs);
    createShareController();
    createSendToController();
}

void GenericAppComponentLayers::createSendToController()
{
    sendToController = std::make_unique<SxProShareSendToAppController>(this);
}

void GenericAppComponentLayers::createShareController()
{
    shareController = std::make_unique<SxProShareController>(this);
    shareController->setBounds(0, 0, SxProShareController::initialWidth, SxProShareController::initialHeight);
}

void GenericAppComponentLayers::timerCallback(int timerId)
{
    switch (timerId)
    {
        case deferredStartUpTimer:
            stopTimer(timerId);
            GenericAppComponent::afterInitialise();
            return;
        case projectSaveTimer:
            stopTimer(timerId);
            runPendingProjectSave();
            return;
        case saveImageTimer:
            stopTimer(timerId);
            saveImage();
            return;
        case saveProjectTimer:
            stopTimer(timerId);
            saveProjectAs(false);
            return;
        default:
            GenericAppComponent::timerCallback(timerId);
    }
}

void GenericAppComponentLayers::setTooltips()
{
    setExtraTooltips();
    for (const auto& entry : toolbarTips)
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(findDescendantByName(*this, entry.control)))
            client->setTooltip(entry.tip);
}

//==============================================================================
void GenericAppComponentLayers::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    if (control == shareCallOutBox.getComponent())
        return shareDialogClosed();

    const auto name = control->getName();
    const bool standalone = hostCode == 0;
    if (name == "getRozevButton" && hasProjectCommands() && standalone)
        showPopover("openProjectImageComboBox", "Open Image", "Open Project", control);
    else if (name == "saveRozevButton" && standalone)
        showShareMenu(control);
    else if (name == "infoButton" && hasCustomInfo())
        showCustomInfo();
    else
        GenericAppComponent::controlChanged(control);
}

void GenericAppComponentLayers::showPopover(const juce::String& name, const juce::String& first,
                                            const juce::String& second, juce::Component* button)
{
    if (popover != nullptr)
        return;
    popover = std::make_unique<SxPopoverComboBox>(name, popoverWidth, popoverMaxHeight, true);
    for (const auto& text : { first, second })
        popover->addItem(text, 14.0f, juce::Colours::white);
    popover->callback = this;
    popover->showPopover(button);
}

void GenericAppComponentLayers::popoverItemSelected(SxPopoverComboBox* chosen, int index)
{
    const auto name = chosen->getName();
    // The popover closes its box after this returns.
    deleteAsynchronously(popover.release());

    if (name == "openProjectImageComboBox")
        index == 0 ? chooseImage() : chooseProjectFile();
    else if (name == "saveProjectImageComboBox")
        startTimer(index == 0 ? saveImageTimer : saveProjectTimer, popoverSaveDelayMs);
}

void GenericAppComponentLayers::popoverClosed(SxPopoverComboBox*)
{
    deleteAsynchronously(popover.release());
}

void GenericAppComponentLayers::selectAll()
{
    auto* stack = getLayerManager();
    if (! isMultiLayerDocument() || stack == nullptr)
        return GenericAppComponent::selectAll();
    if (auto* panel = getLayerPanel())
        return panel->selectAllLayers();
    for (int i = 1; i < stack->getNumLayers(); ++i)
        stack->selectLayer(stack->getLayer(i), false);
}

//==============================================================================
void GenericAppComponentLayers::showShareMenu(juce::Component* button)
{
    if (shareController == nullptr || button == nullptr || shareCallOutBox != nullptr)
        return;
    if (! shareController->isBuilt())
        shareController->buildContent();
    fillShareMenu();
    shareController->setSize(shareMenuWidth, juce::jmin(shareMenuMaxHeight, shareController->getContentHeight()));

    auto* window = getTopLevelComponent();
    const auto area = window->getLocalArea(button->getParentComponent(), button->getBounds());
    auto* box = new SxCallOutBox(*shareController, area, window, false);
    box->closeListener = this;
    shareCallOutBox = box;
    showModalPanel(box, false);
}

void GenericAppComponentLayers::fillShareMenu()
{
    shareController->addSectionHeader("Save");
    shareController->addShareRow("Save", getUiJuceImage("share_save"), shareSave);
    if (hasProjectCommands())
        shareController->addShareRow("Save Project", getUiJuceImage("share_save"), shareSaveProject);
    shareController->addShareRow("Save Preset", getUiJuceImage("share_preset"), shareSavePreset);
    addShareMenuExtras();
    shareController->addSectionHeader("Social");
    shareController->addShareRow("Follow Us", getUiJuceImage("share_fb"), shareFollowUs);

    const auto programs = sendToController != nullptr ? sendToController->getPrograms() : juce::Array<juce::File>();
    if (programs.isEmpty())
        return;
    shareController->addSectionHeader("Send To...");
    for (int i = 0; i < programs.size(); ++i)
    {
        auto icon = sendToController->getAppIcon(programs[i]);
        if (icon.isNull())
            icon = getUiJuceImage("share_unknown_app_icon");
        shareController->addShareRow(programs[i].getFileNameWithoutExtension(), icon, shareSendToFirst + i);
    }
}

void GenericAppComponentLayers::shareCommandChosen(int id)
{
    shareDialogClosed();
    switch (id)
    {
        case shareSave: saveImage(); break;
        case shareSaveProject: saveProjectAs(false); break;
        case shareSavePreset: showSavePresetDialog(); break;
        case shareThree: shareCommandThree(); break;
        case shareInfoPage: showInfoPage(); break;
        case shareProducts: showProducts(); break;
        case shareFollowUs: openLink(makerlinks::socialPage); break;
        case shareNewsletterPage: openLink(makerlinks::newsletterPage); break;
        case shareSupportMail:
            openMailLink(makeSupportMailLink(makerlinks::supportAddress, getAppName(),
                                             juce::SystemStats::getOperatingSystemName()));
            break;
        case shareNewsletterSignUp:
            if (auto* services = getOnlineServices())
                services->openEmailSignup(*this);
            break;
        default:
            // The recommended apps (from 15050) take no action.
            if (id >= shareSendToFirst && id <= shareSendToLast && sendToController != nullptr)
                sendToController->sendToApp(id);
            break;
    }
}

void GenericAppComponentLayers::shareDialogClosed()
{
    if (shareController != nullptr)
        shareController->clearRows();
    auto* box = shareCallOutBox.getComponent();
    shareCallOutBox = nullptr;
    if (shareController != nullptr)
        if (auto* parent = shareController->getParentComponent())
            parent->removeChildComponent(shareController.get());
    if (box == nullptr)
        return;
    box->closeListener = nullptr;
    box->dismiss();
    deleteAsynchronously(box);
}

SxImageRgbaBytes* GenericAppComponentLayers::renderImageToSend()
{
    return renderFullResolution();
}

juce::Component* GenericAppComponentLayers::getActivityParent()
{
    return getDocument() != nullptr ? static_cast<juce::Component*>(getDocument()) : this;
}

void GenericAppComponentLayers::showSendToActivity(juce::Component& modalPanel, bool show)
{
    if (show)
    {
        showActivity("Saving...", true, true);
        showModalPanel(&modalPanel, false);
        return;
    }
    hideActivity();
    hideModalPanel(&modalPanel);
}

void GenericAppComponentLayers::reportSendToFailure(const juce::String& title, const juce::String& message)
{
    reportFailure(title, message);
}

void GenericAppComponentLayers::sendToAppFinished()
{
    releaseAndClear(hiResResult);
}

juce::String GenericAppComponentLayers::makeSupportMailLink(const juce::String& address, const juce::String& appName,
                                                            const juce::String& platformName)
{
    const auto subject = "Request For Service : " + appName + "  Platform : " + platformName + " "
                         + SxProShareSendToAppController::getOsVersionSuffix();
    // The address is the build's own and keeps its "@"; the subject carries outside names.
    return "mailto:" + address.trim() + "?subject="
           + juce::URL::addEscapeChars(subject, true) + "&body=";
}

void GenericAppComponentLayers::openMailLink(const juce::String& link)
{
    if (link.startsWithIgnoreCase("mailto:"))
        juce::URL(link).launchInDefaultBrowser();
}

void GenericAppComponentLayers::showInfoPage()
{
    openLink(makerlinks::infoPage);
}

//==============================================================================
void GenericAppComponentLayers::openImage(const juce::File& file, bool fitCanvas)
{
    auto* settingsStore = getSettings();
    if (settingsStore == nullptr || ! promptsBeforeImageOpen() || settingsStore->getBoolValue("freshProject", true))
        return GenericAppComponent::openImage(file, fitCanvas);

    switch (getQuestionDialogs().askYesNoCancel("Save Project?", "You have unsaved changes. Would you like to save?"))
    {
        case SxQuestionDialogs::yes:
            // The image the user asked for opens once the work is saved.
            settingsStore->setValue("NeedsToLoadImagePath", file.getFullPathName());
            settingsStore->saveIfNeeded();
            saveProjectAs(true);
            break;
        case SxQuestionDialogs::no:
            settingsStore->setValue("freshProject", true);
            settingsStore->saveIfNeeded();
            GenericAppComponent::openImage(file, fitCanvas);
            break;
        case SxQuestionDialogs::cancel:
            break;
    }
}

void GenericAppComponentLayers::chooseProjectFile()
{
    const auto chosen = getFileDialogs().chooseFileToOpen("Image Selection", "*" + getProjectExtension() + ";");
    if (chosen != juce::File())
        openProjectWithPrompt(chosen);
}

juce::File GenericAppComponentLayers::withProjectExtension(const juce::File& chosen, const juce::String& extension)
{
    if (chosen.getFileExtension().isEmpty())
        return chosen.getSiblingFile(chosen.getFileName() + "." + extension);
    return chosen.withFileExtension(extension);
}

bool GenericAppComponentLayers::saveProjectAs(bool openPendingAfterwards)
{
    auto* settingsStore = getSettings();
    const auto current = settingsStore != nullptr ? settingsStore->getValue("ImagePath") : juce::String();

    // The document came from a project: it is written back there.
    if (hasExtension(current, getProjectExtension()))
    {
        const bool saved = saveProjectTo(juce::File(current));
        if (saved)
            markProjectSaved();
        if (saved && openPendingAfterwards)
            openPendingFile();
        return saved;
    }

    const auto proposal = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                              .getChildFile("project." + getProjectExtension());
    const auto chosen = getFileDialogs().chooseFileToSave("Save Project Location", "*." + getProjectExtension() + ";",
                                                          proposal, true);
    // Nothing was saved: the work stays unsaved, and nothing replaces it.
    if (chosen == juce::File())
        return false;

    pendingProjectFile = withProjectExtension(chosen, getProjectExtension());
    openPendingAfterSave = openPendingAfterwards;
    startTimer(projectSaveTimer, projectSaveDelayMs);
    return true;
}

void GenericAppComponentLayers::runPendingProjectSave()
{
    const auto target = pendingProjectFile;
    pendingProjectFile = juce::File();
    if (target == juce::File() || ! saveProjectTo(target))
        return;
    markProjectSaved();
    if (std::exchange(openPendingAfterSave, false))
        openPendingFile();
}

void GenericAppComponentLayers::markProjectSaved()
{
    if (auto* settingsStore = getSettings())
    {
        settingsStore->setValue("freshProjectUndoCount", juce::var());
        settingsStore->setValue("freshProject", true);
        settingsStore->saveIfNeeded();
    }
}

// The key stays: opening an image clears it.
void GenericAppComponentLayers::openPendingFile()
{
    auto* settingsStore = getSettings();
    const auto pending = settingsStore != nullptr ? settingsStore->getValue("NeedsToLoadImagePath") : juce::String();
    if (pending.isEmpty())
        return;
    if (pending == "newProject")
        return newProject();

    const juce::File file(pending);
    if (! file.existsAsFile())
        return;
    if (hasExtension(pending, getProjectExtension()))
        openProjectWithPrompt(file);
    else
        GenericAppComponent::openImage(file, false);
}

//==============================================================================
bool GenericAppComponentLayers::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (hostCode != 0)
        return false;
    for (const auto& path : files)
        if (hasExtension(path, getProjectExtension()))
            return true;
    return GenericAppComponent::isInterestedInFileDrag(files);
}

void GenericAppComponentLayers::filesDropped(const juce::StringArray& files, int x, int y)
{
    if (hostCode != 0 || files.isEmpty())
        return;
    const juce::File file(files[0]);
    if (hasProjectCommands() && hasExtension(files[0], getProjectExtension()))
    {
        if (file.existsAsFile())
            openProjectWithPrompt(file);
        return;
    }
    GenericAppComponent::filesDropped({ files[0] }, x, y);
}
