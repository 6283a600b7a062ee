#pragma once
// The news feed: at start-up the cached entries are shown at once and a download thread
// fetches the list and the descriptors not cached yet; the update then rebuilds the entries,
// caches the new ones, removes the files of ids the list no longer names and sets the news
// button's badge. The news button opens a popover of the pictures.
#include "SxNewsObject.h"
#include "SxNewsPopoverComboBox.h"

#include "widgets/SxBinding.h"

#include <atomic>
#include <memory>
#include <vector>

class SxNewsController;

class SxSetupNewsObjects : public juce::Thread
{
public:
    SxSetupNewsObjects(const juce::String& listURL, std::vector<std::unique_ptr<SxNewsObject>>* fetched,
                       std::vector<int>* feedIds, SxNewsController* controller);
    ~SxSetupNewsObjects() override;

    void run() override;

    int getNewEntryCount() const noexcept { return newEntries; }
    // Whether the server delivered the list with a 2xx status: only such a list may remove
    // cache files.
    bool listDelivered() const noexcept { return delivered; }

private:
    void addListLine(const juce::String& line);

    const juce::String listURL;
    std::vector<std::unique_ptr<SxNewsObject>>* fetched;
    std::vector<int>* feedIds;
    SxNewsController* controller;
    std::atomic<int> newEntries { 0 };
    std::atomic<bool> delivered { false };
};

class SxNewsController : public juce::Component,
                         public juce::Button::Listener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public SxPopoverComboBoxCallback
{
public:
    // The cache and "News.plist" live in the folder (the application data folder's "News").
    explicit SxNewsController(const juce::File& newsFolder);
    ~SxNewsController() override;

    virtual juce::Array<juce::File> listCachedNews();
    virtual void loadCachedNews();
    virtual bool isNewsEnabled() { return true; }
    virtual void startNewsUpdate();
    virtual void closePanel();
    virtual bool isNewsCached(const juce::String& shortName);
    virtual void saveNewsObject(SxNewsObject& entry);
    virtual juce::String getNewsListUrl();

    void buttonClicked(juce::Button*) override { closePanel(); }
    void handleAsyncUpdate() override;
    void controlChanged(juce::Component* control) override;
    void popoverItemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverClosed(SxPopoverComboBox* popover) override;

    const std::vector<std::unique_ptr<SxNewsObject>>& getShown() const noexcept { return shown; }
    SxNewsPopoverComboBox* getPopover() const noexcept { return popover.get(); }
    bool isDownloading() const noexcept { return downloadThread != nullptr; }
    juce::File getNewsFolder() const { return folder; }
    juce::File getSeenListFile() const { return folder.getChildFile("News.plist"); }

    SxNewsControllerCallback* callback = nullptr;
    // Not set by anything at present; closePanel hides and deletes it.
    juce::Component* panel = nullptr;
    // The application's reverse-domain identifier the audience lists are matched against; set
    // before the update starts.
    juce::String applicationId;

private:
    void sortShown();
    void removeStaleFiles();
    void openPopover(juce::Component& anchor);
    void markShownSeen();
    int countUnseen();
    void reportBadge(int unseen);
    void stopDownload();

    const juce::File folder;
    std::unique_ptr<SxSetupNewsObjects> downloadThread;
    bool cacheLoad = true;
    std::vector<std::unique_ptr<SxNewsObject>> shown;
    std::vector<std::unique_ptr<SxNewsObject>> fetched;
    std::vector<int> feedIds;
    bool listWasDelivered = false;
    std::unique_ptr<SxNewsPopoverComboBox> popover;
};
