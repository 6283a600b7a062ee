/*
 * Shows one notification at a time as a picture in a call-out box at the products button.
 * showNextNotification prefers a reminder stored on disk and otherwise starts a thread that
 * downloads one; both routes end in triggerAsyncUpdate, so handleAsyncUpdate opens the box on the
 * message thread. The thread works on current through a plain pointer, so it must be joined before
 * current is replaced or destroyed. Closing the box records the notification's ID in the dismissal
 * file, which keeps it from being shown again.
 */
#include "SxAdvertisementClass.h"

#include "SxFeedFiles.h"
#include "SxOnlineServiceSettings.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxOwnedCallOutBox.h"

namespace
{
    constexpr int bannerSide = 512;
    const juce::String reminderExtension { ".corvNotification" };
    const juce::String pictureExtension { ".corvPicture" };
}

SxSetupCorvNotifications::SxSetupCorvNotifications(SxCorvNotification* toLoad, SxAdvertisementClass* banner)
    : juce::Thread({}), notification(toLoad), owner(banner)
{
}

SxSetupCorvNotifications::~SxSetupCorvNotifications()
{
    stopThread(-1);
}

void SxSetupCorvNotifications::run()
{
    notification->loadFromUrl();
    // A stop asked for during the load ends the run here, before any preparation or update.
    if (threadShouldExit())
        return;
    notification->prepareForDisplay();
    // The last step, so the notification is complete by the time the message thread looks at it.
    owner->triggerAsyncUpdate();
}

SxAdvertisementClass::SxAdvertisementClass(const juce::File& notificationFolder)
    : folder(notificationFolder)
{
    setInterceptsMouseClicks(false, false);
}

SxAdvertisementClass::~SxAdvertisementClass()
{
    cancelPendingUpdate();
    // The thread fills current: it is joined before current goes.
    stopDownload();
    closeCallOutBox();
    removeBannerImage();
}

void SxAdvertisementClass::closeCallOutBox()
{
    // The holder goes after the box that shows it.
    closeOwnedCallOutBox(callOutBox, holder.get());
}

// Waits without a time limit, then leaves downloadThread null, which showNextNotification reads as
// no download under way.
void SxAdvertisementClass::stopDownload()
{
    if (downloadThread == nullptr)
        return;
    downloadThread->signalThreadShouldExit();
    downloadThread->stopThread(-1);
    downloadThread.reset();
}

juce::Array<juce::File> SxAdvertisementClass::listStoredReminders()
{
    // The pattern matches the reminders alone; their pictures have another extension.
    return sxfeed::filesMatching(getReminderFolder(), "*" + reminderExtension);
}

void SxAdvertisementClass::loadStoredReminders()
{
    // Read afresh each time: a reminder shown before has had its files removed.
    reminders.clear();
    // A file that cannot be read as a property list is passed over and the rest still load.
    for (const auto& file : listStoredReminders())
        if (const auto set = sxfeed::readPlistFile(file))
        {
            auto reminder = std::make_unique<SxCorvNotification>(juce::String(), callback, this);
            reminder->restoreFromPropertySet(*set);
            reminders.push_back(std::move(reminder));
        }
}

juce::String SxAdvertisementClass::getNotificationUrl()
{
    return makerServiceAddress("/notify/WinOS.corvNotification");
}

juce::String SxShareMenuAdvertisementClass::getNotificationUrl()
{
    return makerServiceAddress("/notify/v2/WinOS.corvNotification");
}

void SxAdvertisementClass::deleteReminderFiles(const SxCorvNotification& notification)
{
    for (const auto& extension : { pictureExtension, reminderExtension })
        if (const auto file = notification.getReminderFile(extension); file.existsAsFile())
            file.deleteFile();
}

// Needs a non-empty list, as back() requires. It takes the last reminder, and its files are
// removed whether or not the picture could be loaded.
void SxAdvertisementClass::consumeReminder()
{
    current = std::move(reminders.back());
    reminders.pop_back();
    // The picture has to be read before deleteReminderFiles removes it.
    if (const auto picture = current->getReminderFile(pictureExtension); picture.existsAsFile())
        current->image = sxfeed::loadImageFile(picture);
    deleteReminderFiles(*current);
    current->prepareForDisplay();
    if (current->image.isValid())
        triggerAsyncUpdate();
}

void SxAdvertisementClass::showNextNotification()
{
    // The one being fetched or shown is still in use.
    if (downloadThread != nullptr || callOutBox != nullptr)
        return;
    if (reminderLoad)
        loadStoredReminders();
    const auto url = getNotificationUrl();
    if (url.isEmpty())
        return;
    current = std::make_unique<SxCorvNotification>(url, callback, this);
    // A stored reminder replaces the notification just built, and no download is started.
    if (!reminders.empty())
    {
        consumeReminder();
        return;
    }
    if (!isNotificationDismissed(*current))
    {
        downloadThread = std::make_unique<SxSetupCorvNotifications>(current.get(), this);
        downloadThread->startThread();
    }
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    // Joins the thread before current is read; after a download it has little left to do, since it
    // asked for this update as its last step.
    stopDownload();
    // The dismissal is tested again here because the download may have filled in the ID since
    // showNextNotification looked.
    if (current == nullptr || isNotificationDismissed(*current) || !current->image.isValid()
        || current->notificationID.isEmpty())
        return;
    showNotificationImage(*current);
}

// Scales the longer side to 512, up or down, and keeps the proportions: 1024 × 512 gives 512 ×
// 256. For 300 × 600 the first height is 1024, too tall, so the width becomes 300 × 512 / 600 =
// 256 and the height 512. A side of zero or less gives (0, 0).
juce::Point<int> SxAdvertisementClass::fitInto512(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    int scaledWidth = bannerSide;
    // Multiplying in 64 bits keeps a height above 4194303 from overflowing int.
    int scaledHeight = (int) ((juce::int64) height * bannerSide / width);
    if (scaledHeight > bannerSide)
    {
        scaledWidth = (int) ((juce::int64) width * bannerSide / height);
        scaledHeight = bannerSide;
    }
    return { scaledWidth, scaledHeight };
}

void SxAdvertisementClass::showNotificationImage(SxCorvNotification& notification)
{
    auto* services = getMainComponentServices();
    auto* button = notification.getImageButton();
    if (services == nullptr || button == nullptr || callOutBox != nullptr)
        return;
    auto& main = services->getMainComponent();
    auto* products = main.findChildWithID("productsButton");
    if (products == nullptr)
        return;

    const auto size = fitInto512(notification.image.getWidth(), notification.image.getHeight());
    holder = std::make_unique<SxComponent>();
    holder->setSize(size.x + 1, size.y + 1);
    holder->addAndMakeVisible(button);
    setBoundsExpression(*button, "0, 0, left + parent.width, top + parent.height");

    // The button's bounds are relative to its parent; the call-out box needs them in the main
    // component's coordinates.
    const auto area = main.getLocalArea(products->getParentComponent(), products->getBounds());
    callOutBox = new SxCallOutBox(*holder, area, &main, false);
    callOutBox->closeListener = this;
    services->showModalPanel(callOutBox, false);
}

void SxAdvertisementClass::bannerClosed()
{
    // Recorded first, while current still holds the notification the box was showing.
    dismissNotification();
    closeCallOutBox();
    removeBannerImage();
}

void SxAdvertisementClass::removeBannerImage()
{
    if (holder == nullptr)
        return;
    // The picture's button stays with its notification.
    holder->removeAllChildren();
    holder.reset();
}

void SxAdvertisementClass::clickBanner()
{
    bannerClosed();
}

void SxAdvertisementClass::controlChanged(juce::Component* source)
{
    // The null test matters: with no box open, a null source would equal callOutBox and dismiss
    // the current notification.
    if (source != nullptr && source == callOutBox)
        bannerClosed();
}

// An unreadable or absent dismissal file means nothing was dismissed, and a notification without
// an ID never counts as dismissed.
bool SxAdvertisementClass::isNotificationDismissed(const SxCorvNotification& notification)
{
    const auto dismissed = sxfeed::readPlistFile(getDismissalFile());
    return dismissed && notification.notificationID.isNotEmpty()
           && dismissed->getBoolValue(notification.notificationID, false);
}

void SxAdvertisementClass::dismissNotification()
{
    if (current == nullptr)
        return;
    deleteReminderFiles(*current);
    if (current->notificationID.isEmpty())
        return;
    // Starts from the stored set, or an empty one, so that writing it back keeps the earlier
    // dismissals.
    auto dismissed = sxfeed::readPlistFile(getDismissalFile()).value_or(SxPropertySet());
    dismissed.setBoolValue(current->notificationID, true);
    sxfeed::writePlistFile(getDismissalFile(), dismissed);
}
