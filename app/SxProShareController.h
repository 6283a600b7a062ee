#pragma once
// The share dialog's content: titled sections and, under each, rows of an icon and a text. It
// only lays out and reports; its owner decides the rows and what each command does.
#include "SxCorvProRecommendedApp.h"

#include "widgets/SxComponent.h"

#include <memory>
#include <mutex>
#include <vector>

class SxProShareDialogCallback
{
public:
    virtual ~SxProShareDialogCallback() = default;
    // A row was clicked.
    virtual void shareCommandChosen(int id) = 0;
    // Escape or the close control: the dialog is to close.
    virtual void shareDialogClosed() = 0;
};

// One row's record.
class ProShareObject
{
public:
    ProShareObject();
    ProShareObject(const juce::String& text, const juce::Image& image, int id);
    virtual ~ProShareObject() = default;

    juce::String text;
    juce::Image image;
    juce::int32 id = 0;
};

class SxProShareController : public SxComponent, public juce::Button::Listener, private juce::AsyncUpdater
{
public:
    static constexpr int initialWidth = 280;
    static constexpr int initialHeight = 1640;
    // Rows from this command on carry recommended apps; the owner takes no action on them.
    static constexpr int firstRecommendedAppCommand = 15050;
    static constexpr int maxRecommendedAppsShown = 3;

    explicit SxProShareController(SxProShareDialogCallback* listener);
    // Stops the recommended-apps worker first: its fetches abort and it is joined.
    ~SxProShareController() override;

    virtual void addSectionHeader(const juce::String& title);
    virtual void addShareRow(const juce::String& text, const juce::Image& image, int id);
    // Back to an empty dialog: the scroller, the content and the rows go.
    virtual void clearRows();
    // The scroller and its content; the dialog then takes the keyboard focus.
    virtual void buildContent();
    // "Recommended Apps" with up to three fetched apps, when any were fetched.
    virtual void addRecommendedApps();

    bool isBuilt() const noexcept { return built; }
    int getContentHeight() const noexcept { return cursorY + 5; }
    const std::vector<std::unique_ptr<ProShareObject>>& getRows() const noexcept { return rows; }
    juce::Component* getContent() const noexcept { return content; }
    // The row button of that command, or null.
    juce::Button* getItemButton(int commandId) const;
    juce::StringArray getSectionTitles() const { return sectionTitles; }

    // Keeps the recommended-apps worker and starts it; it ends by handing its list over.
    void startRecommendedAppsLoader(std::unique_ptr<juce::Thread> loader);
    // From the worker's thread: its list, read on the message thread once it has ended.
    void receiveFetchedApps(std::vector<std::unique_ptr<SxCorvProRecommendedApp>> apps);
    const std::vector<std::unique_ptr<SxCorvProRecommendedApp>>& getFetchedApps() const noexcept { return fetchedApps; }
    const std::vector<SxCorvProRecommendedApp*>& getChosenApps() const noexcept { return chosenApps; }
    bool hasRecommendedAppsLoader() const noexcept { return loaderThread != nullptr; }

    void paint(juce::Graphics&) override {}
    bool keyPressed(const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void buttonClicked(juce::Button* button) override;

private:
    void handleAsyncUpdate() override;
    void addSeparator(int x, int y, int width);
    void stopRecommendedAppsLoader();

    SxProShareDialogCallback* owner;
    std::vector<std::unique_ptr<ProShareObject>> rows;
    std::unique_ptr<juce::Viewport> scroller;
    juce::Component* content = nullptr;   // owned by the scroller
    juce::StringArray sectionTitles;
    int rowHeight = 32, rowSpacing = 8, leftMargin = 20, cursorY = 8;
    bool built = false;

    std::unique_ptr<juce::Thread> loaderThread;
    std::mutex handOverLock;
    std::vector<std::unique_ptr<SxCorvProRecommendedApp>> handedOverApps;   // under handOverLock
    std::vector<std::unique_ptr<SxCorvProRecommendedApp>> fetchedApps;
    std::vector<SxCorvProRecommendedApp*> chosenApps;
    juce::Random random;
};
