/*
 * Carries one entry from its address to a displayable picture with a link. The fields come from
 * loadFromUrl for a new entry or restoreFromPropertySet for a cached one; prepareForDisplay then
 * applies the audience lists and gets the picture, and until it succeeds getImageButton returns
 * null. The cache file name is derived from the address, so the address is stored along with the
 * other fields.
 */
#include "SxNewsObject.h"

#include "SxFeedFiles.h"
#include "SxNewsController.h"

juce::String newsShortNameOf(const juce::String& address)
{
    // The query and fragment go first, so a slash or dot in them is not taken for part of the file
    // name: "news/12.newsObject?v=1.5" gives "12.newsObject" and then "12".
    const auto path = address.upToFirstOccurrenceOf("?", false, false).upToFirstOccurrenceOf("#", false, false);
    const auto fileName = path.fromLastOccurrenceOf("/", false, false);
    return fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
}

juce::String newsCacheNameOf(const juce::String& address)
{
    const auto name = newsShortNameOf(address);
    // Nine digits still fit the 32-bit id.
    return name.isNotEmpty() && name.length() <= 9 && name.containsOnly("0123456789") ? name : juce::String();
}

SxNewsObject::SxNewsObject(const juce::String& url, SxNewsControllerCallback* owner, SxNewsController* newsController)
    : callback(owner), controller(newsController), newsURL(url)
{
}

SxNewsObject::~SxNewsObject() = default;

juce::String SxNewsObject::getApplicationId() const
{
    return controller != nullptr ? controller->applicationId : juce::String();
}

juce::String SxNewsObject::getShortName() const { return newsShortNameOf(newsURL); }
juce::String SxNewsObject::getCacheName() const { return newsCacheNameOf(newsURL); }

void SxNewsObject::loadFromUrl()
{
    const auto set = sxfeed::fetchPropertySet(newsURL);
    // A fresh entry keeps newsID 0 and an empty imageURL here, so shouldShow later rejects it.
    if (!set)
        return;
    newsID = set->getIntValue("newsID", 0);
    imageURL = set->getValue("imageURL");
    navigateToURL = set->getValue("navigateToURL");
    blacklistString = set->getValue("blacklistString");
    whitelistString = set->getValue("whitelistString");
}

void SxNewsObject::restoreFromPropertySet(const SxPropertySet& set)
{
    newsID = set.getIntValue("newsID", 0);
    blacklistString = set.getValue("blacklistString");
    whitelistString = set.getValue("whitelistString");
    newsURL = set.getValue("newsURL");
    imageURL = set.getValue("imageURL");
    navigateToURL = set.getValue("navigateToURL");
    // shouldShow reads the fields restored above, so it must come after them; the picture of an
    // entry not meant for this application is not decoded.
    if (shouldShow() && set.containsKey("image") && newsID > 0)
        image = sxfeed::decodeImageText(set.getValue("image"));
}

void SxNewsObject::writeToPropertySet(SxPropertySet& set) const
{
    set.setIntValue("newsID", newsID);
    set.setStringValue("blacklistString", blacklistString);
    set.setStringValue("whitelistString", whitelistString);
    set.setStringValue("newsURL", newsURL);
    set.setStringValue("imageURL", imageURL);
    set.setStringValue("navigateToURL", navigateToURL);
    const auto text = sxfeed::encodeImageText(image);
    if (text.isNotEmpty())
        set.setStringValue("image", text);
}

bool SxNewsObject::isBlacklisted()
{
    blacklist = sxfeed::splitAudience(blacklistString);
    return sxfeed::identifierContainsAny(getApplicationId(), blacklist);
}

bool SxNewsObject::isWhitelisted()
{
    whitelist = sxfeed::splitAudience(whitelistString);
    // A list without entries admits every application; in shouldShow a blacklist match still wins.
    return whitelist.isEmpty() || sxfeed::identifierContainsAny(getApplicationId(), whitelist);
}

bool SxNewsObject::shouldShow()
{
    return !isBlacklisted() && isWhitelisted() && newsURL.isNotEmpty() && imageURL.isNotEmpty();
}

void SxNewsObject::prepareForDisplay()
{
    // Returning before the fetch spares the download of a picture that would not be shown.
    if (!shouldShow())
        return;
    if (!image.isValid() && mayFetchImage)
        image = sxfeed::fetchImage(imageURL);
    displayable = image.isValid();
}

SxImageButton* SxNewsObject::getImageButton()
{
    if (!displayable)
        return nullptr;
    // Made once and kept by the entry, so callers must not delete it and it goes when the entry
    // does.
    if (imageButton == nullptr)
        imageButton = sxfeed::makePictureButton(image, this);
    return imageButton.get();
}

void SxNewsObject::buttonClicked(juce::Button*)
{
    if (callback != nullptr && sxfeed::isHttpsLink(navigateToURL))
        callback->openLink(navigateToURL.trim());
    if (controller != nullptr)
        controller->closePanel();
}
