#pragma once
// One news entry: a small remote descriptor (picture, link, audience lists) that is fetched
// once and then kept as a ".newsObject" cache file.
#include "foundation/SxPropertySet.h"

#include "widgets/SxImageButtons.h"

#include <memory>

class SxNewsController;

// Implemented by the main component.
class SxNewsControllerCallback
{
public:
    // The news button shows while shownCount is not 0; its badge shows unseenCount.
    virtual void updateNewsBadge(int shownCount, int unseenCount) = 0;
    virtual void openLink(const juce::String& url) = 0;

protected:
    ~SxNewsControllerCallback() = default;
};

class SxNewsObject : public juce::Button::Listener
{
public:
    SxNewsObject(const juce::String& newsURL, SxNewsControllerCallback* callback, SxNewsController* controller);
    ~SxNewsObject() override;

    // The descriptor at newsURL; a failed fetch or a body that is not XML changes nothing.
    void loadFromUrl();
    void restoreFromPropertySet(const SxPropertySet& set);
    void writeToPropertySet(SxPropertySet& set) const;

    bool isBlacklisted();
    bool isWhitelisted();
    bool shouldShow();
    // Fetches and decodes the picture when it is missing (and fetching is allowed) and marks
    // the entry displayable once it has one. Safe on the download thread.
    void prepareForDisplay();
    bool isDisplayable() const noexcept { return displayable; }
    // The "mainImageButton", made on the message thread the first time it is asked for.
    SxImageButton* getImageButton();

    // The file name of newsURL without its extension ("12" for …/12.newsObject).
    juce::String getShortName() const;
    // The short name when it is all digits, which alone may name a cache file; else empty.
    juce::String getCacheName() const;

    void buttonClicked(juce::Button*) override;
    void buttonStateChanged(juce::Button*) override {}

    SxNewsControllerCallback* callback = nullptr;
    SxNewsController* controller = nullptr;
    juce::String newsURL;
    int newsID = 0;
    juce::Image image;
    juce::String imageURL, navigateToURL;
    juce::StringArray blacklist, whitelist;
    juce::String blacklistString, whitelistString;
    // Entries read from the cache never reach the network: their picture is in the file.
    bool mayFetchImage = true;

private:
    juce::String getApplicationId() const;

    bool displayable = false;
    std::unique_ptr<SxImageButton> imageButton;
};

// The short name of a list line or descriptor address.
juce::String newsShortNameOf(const juce::String& address);
// A short name that is one to nine digits, else empty.
juce::String newsCacheNameOf(const juce::String& address);
