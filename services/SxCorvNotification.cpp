#include "SxCorvNotification.h"

#include "SxAdvertisementClass.h"
#include "SxFeedFiles.h"

SxCorvNotification::SxCorvNotification(const juce::String& url, SxAdvertisementCallback* main,
                                       SxAdvertisementClass* banner)
    : callback(main), owner(banner), notificationURL(url)
{
}

SxCorvNotification::~SxCorvNotification() = default;

void SxCorvNotification::loadFromUrl()
{
    const auto set = sxfeed::fetchPropertySet(notificationURL);
    if (!set)
        return;
    notificationID = set->getValue("notificationID");
    imageURL = set->getValue("imageURL");
    navigateToURL = set->getValue("navigateToURL");
    blacklistString = set->getValue("blacklist");
    blacklist = sxfeed::splitAudience(blacklistString);
}

bool SxCorvNotification::isBlacklisted()
{
    return owner != nullptr && sxfeed::identifierContainsAny(owner->applicationId, blacklist);
}

void SxCorvNotification::prepareForDisplay()
{
    if (isBlacklisted() || (owner != nullptr && owner->isNotificationDismissed(*this)))
        return;
    if (!image.isValid() && imageURL.isNotEmpty())
        image = sxfeed::fetchImage(imageURL);
    displayable = image.isValid();
}

SxImageButton* SxCorvNotification::getImageButton()
{
    if (!displayable)
        return nullptr;
    if (imageButton == nullptr)
        imageButton = sxfeed::makePictureButton(image, this);
    return imageButton.get();
}

void SxCorvNotification::restoreFromPropertySet(const SxPropertySet& set)
{
    notificationID = set.getValue("notificationID");
    if (set.containsKey("image") && notificationID.isNotEmpty())
        image = sxfeed::decodeImageText(set.getValue("image"));
    // A restored reminder keeps its blacklist as text only.
    blacklistString = set.getValue("blacklist");
    notificationURL = set.getValue("notificationURL");
    imageURL = set.getValue("imageURL");
    navigateToURL = set.getValue("navigateToURL");
    productID = set.getValue("productID");
}

void SxCorvNotification::writeToPropertySet(SxPropertySet& set) const
{
    set.setStringValue("notificationID", notificationID);
    const auto text = sxfeed::encodeImageText(image);
    if (text.isNotEmpty())
        set.setStringValue("image", text);
    set.setStringValue("blacklist", blacklistString);
    set.setStringValue("notificationURL", notificationURL);
    set.setStringValue("imageURL", imageURL);
    set.setStringValue("navigateToURL", navigateToURL);
    set.setStringValue("productID", productID);
}

juce::File SxCorvNotification::getReminderFile(const juce::String& extension) const
{
    if (owner == nullptr || !sxfeed::isLegalSingleName(notificationID))
        return {};
    return owner->getReminderFolder().getChildFile(notificationID + extension);
}

void SxCorvNotification::buttonClicked(juce::Button*)
{
    if (callback != nullptr && sxfeed::isHttpsLink(navigateToURL))
        callback->openLink(navigateToURL.trim());
    if (owner != nullptr)
        owner->clickBanner();
}
