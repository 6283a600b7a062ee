#pragma once
// The notification banner: one remote announcement (or a stored reminder) shown as a picture
// in a call-out at the products button, dismissed for good when clicked or closed.
#include "SxCorvNotification.h"

#include "widgets/SxBinding.h"
#include "widgets/SxComponent.h"

#include <memory>
#include <vector>

class SxCallOutBox;
class SxAdvertisementClass;

class SxSetupCorvNotifications : public juce::Thread
{
public:
    SxSetupCorvNotifications(SxCorvNotification* notification, SxAdvertisementClass* owner);
    ~SxSetupCorvNotifications() override;
    void run() override;

private:
    SxCorvNotification* notification;
    SxAdvertisementClass* owner;
};

class SxAdvertisementClass : public juce::Component,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater,
                             public SxControlChangedCallback
{
public:
    // The folder holding "Notifications" and "RemindNotifications".
    explicit SxAdvertisementClass(const juce::File& folder);
    ~SxAdvertisementClass() override;

    virtual juce::Array<juce::File> listStoredReminders();
    virtual void loadStoredReminders();
    virtual void showNotificationImage(SxCorvNotification& notification);
    virtual void showNextNotification();
    virtual void removeBannerImage();
    virtual void clickBanner();
    virtual bool isNotificationDismissed(const SxCorvNotification& notification);
    virtual void dismissNotification();
    virtual juce::String getNotificationUrl();

    void buttonClicked(juce::Button*) override { bannerClosed(); }
    void bannerClosed();
    void handleAsyncUpdate() override;
    void controlChanged(juce::Component* source) override;

    // The picture fitted into 512 × 512, keeping its aspect ratio (integer steps).
    static juce::Point<int> fitInto512(int width, int height);

    juce::File getReminderFolder() const { return folder.getChildFile("RemindNotifications"); }
    juce::File getDismissalFile() const { return folder.getChildFile("Notifications").getChildFile("notification.plist"); }
    SxCorvNotification* getCurrent() const noexcept { return current.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox; }
    juce::Component* getBannerHolder() const noexcept { return holder.get(); }
    bool isDownloading() const noexcept { return downloadThread != nullptr; }

    SxAdvertisementCallback* callback = nullptr;
    // The application's reverse-domain identifier the blacklist is matched against.
    juce::String applicationId;

private:
    void stopDownload();
    void closeCallOutBox();
    void consumeReminder();
    void deleteReminderFiles(const SxCorvNotification& notification);

    const juce::File folder;
    std::unique_ptr<SxComponent> holder;
    SxCallOutBox* callOutBox = nullptr;
    std::unique_ptr<SxSetupCorvNotifications> downloadThread;
    bool reminderLoad = true;
    std::unique_ptr<SxCorvNotification> current;
    std::vector<std::unique_ptr<SxCorvNotification>> reminders;
};

// The variant the share menu would use: only its descriptor address differs.
class SxShareMenuAdvertisementClass : public SxAdvertisementClass
{
public:
    using SxAdvertisementClass::SxAdvertisementClass;
    juce::String getNotificationUrl() override;
};
