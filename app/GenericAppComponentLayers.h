#pragma once
#include "GenericAppComponent.h"
#include "SxProShareController.h"
#include "SxProShareSendToAppController.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxPopoverComboBox.h"

// The main component of the desktop programs: project files (choosing, saving, the question
// before an image replaces unsaved work, dropping them on the window), the share menu that the
// save button opens, the support mail and the maker's pages, the tool bar's tooltips and the
// popovers of the open and save buttons. The project items stay off until hasProjectCommands.
class GenericAppComponentLayers : public GenericAppComponent,
                                  public SxPopoverComboBoxCallback,
                                  public SxProShareDialogCallback,
                                  public SxSendToAppOwner
{
public:
    static constexpr int projectSaveTimer = 303;
    static constexpr int projectSaveDelayMs = 75;
    static constexpr int deferredStartUpTimer = 1000;
    static constexpr int deferredStartUpDelayMs = 100;
    static constexpr int saveImageTimer = 1100;
    static constexpr int saveProjectTimer = 1101;
    static constexpr int popoverSaveDelayMs = 100;

    // The share menu's commands.
    enum ShareCommand
    {
        shareSave = 0,
        shareSaveProject = 1,
        shareSavePreset = 2,
        shareThree = 3,
        shareInfoPage = 4,
        shareProducts = 5,
        shareFollowUs = 8,
        shareNewsletterPage = 9,
        shareSupportMail = 10,
        shareNewsletterSignUp = 11,
        shareSendToFirst = 100,
        shareSendToLast = 199
    };

    GenericAppComponentLayers() = default;
    ~GenericAppComponentLayers() override;

    virtual bool promptsBeforeImageOpen() { return false; }
    virtual void setExtraTooltips() {}
    virtual void createShareController();
    // The scan for the maker's other programs starts here; "Send To..." lists what it found.
    virtual void createSendToController();
    virtual void addShareMenuExtras() {}
    virtual void shareCommandThree() {}

    void afterInitialise() override;
    void timerCallback(int timerId) override;
    void setTooltips() override;
    void controlChanged(juce::Component* control) override;
    void selectAll() override;

    // Asks "Save Project?" first when the open project has unsaved changes and the product asks;
    // after Yes the image opens once the work is saved.
    void openImage(const juce::File& file, bool fitCanvas) override;
    // Any name ending in the project extension; the chosen file goes to openProjectWithPrompt.
    void chooseProjectFile() override;
    // Saves the open project in place, or asks where and saves 75 ms later. A cancelled dialog
    // saves nothing and leaves the work marked unsaved. The file waiting in
    // "NeedsToLoadImagePath" opens only after the work is saved.
    bool saveProjectAs(bool openPendingAfterwards) override;
    // The chosen name with the project extension: appended when it has none, replacing another.
    static juce::File withProjectExtension(const juce::File& chosen, const juce::String& extension);

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // The first path: a project (when the product has projects) or an image.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // SxPopoverComboBoxCallback: the open and save popovers.
    void popoverItemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverClosed(SxPopoverComboBox* popover) override;

    // SxProShareDialogCallback: the share menu.
    void shareCommandChosen(int id) override;
    void shareDialogClosed() override;
    // Opens the share menu at the button.
    void showShareMenu(juce::Component* button);
    SxProShareController* getShareController() const noexcept { return shareController.get(); }
    // The open or save popover while it is shown, else null.
    SxPopoverComboBox* getPopover() const noexcept { return popover.get(); }
    SxCallOutBox* getShareCallOutBox() const noexcept { return shareCallOutBox.getComponent(); }
    SxProShareSendToAppController* getSendToController() const noexcept { return sendToController.get(); }

    // SxSendToAppOwner: the hand-over of the picture to another program.
    SxImageRgbaBytes* renderImageToSend() override;
    juce::File getImageFileToSend() override { return openedImageFile; }
    juce::Component* getActivityParent() override;
    void showSendToActivity(juce::Component& modalPanel, bool show) override;
    void reportSendToFailure(const juce::String& title, const juce::String& message) override;
    void sendToAppFinished() override;

    // The support request, its subject percent-encoded so that names cannot break the link.
    static juce::String makeSupportMailLink(const juce::String& address, const juce::String& appName,
                                            const juce::String& platformName);
    // Hands a mailto link to the system's mail program; other links are ignored.
    virtual void openMailLink(const juce::String& link);
    // The product's info page.
    void showInfoPage() override;

    juce::File pendingProjectFile;

private:
    void fillShareMenu();
    void showPopover(const juce::String& name, const juce::String& first, const juce::String& second,
                     juce::Component* button);
    // Marks the work saved (the open project holds it now).
    void markProjectSaved();
    // After a save: the file "NeedsToLoadImagePath" names, when it exists.
    void openPendingFile();
    void runPendingProjectSave();

    std::unique_ptr<SxProShareController> shareController;
    std::unique_ptr<SxProShareSendToAppController> sendToController;
    juce::Component::SafePointer<SxCallOutBox> shareCallOutBox;
    // The popover on screen; it is dropped when it reports.
    std::unique_ptr<SxPopoverComboBox> popover;
    bool openPendingAfterSave = false;
};
