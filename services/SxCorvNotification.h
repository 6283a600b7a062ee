#pragma once
// One remote announcement: a descriptor with a picture and a link, shown once in the banner
// and then dismissed for good; or a reminder restored from the local store.
#include "foundation/SxPropertySet.h"

#include "widgets/SxImageButtons.h"

#include <memory>

class SxAdvertisementClass;

// Implemented by the main component.
class SxAdvertisementCallback
{
public:
    virtual bool isAdvertisementAllowed() { return true; }
    virtual void openLink(const juce::String& url) = 0;

protected:
    ~SxAdvertisementCallback() = default;
};

class SxCorvNotification : public juce::Button::Listener
{
public:
    SxCorvNotification(const juce::String& notificationURL, SxAdvertisementCallback* callback,
                       SxAdvertisementClass* owner);
    ~SxCorvNotification() override;

    // The descriptor at notificationURL; a failed fetch or a body that is not XML changes nothing.
    void loadFromUrl();
    // Fetches the picture when missing and marks the notification displayable, unless it is
    // blacklisted or dismissed. Safe on the download thread.
    void prepareForDisplay();
    bool isDisplayable() const noexcept { return displayable; }
    // The "mainImageButton", made on the message thread the first time it is asked for.
    SxImageButton* getImageButton();
    bool isBlacklisted();

    void restoreFromPropertySet(const SxPropertySet& set);
    void writeToPropertySet(SxPropertySet& set) const;

    // The reminder's two files, or none when notificationID may not name a file.
    juce::File getReminderFile(const juce::String& extension) const;

    void buttonClicked(juce::Button*) override;
    void buttonStateChanged(juce::Button*) override {}

    SxAdvertisementCallback* callback = nullptr;
    SxAdvertisementClass* owner = nullptr;
    juce::String notificationURL;
    juce::String notificationID;
    juce::Image image;
    juce::String imageURL, navigateToURL, productID;
    juce::StringArray blacklist;
    juce::String blacklistString;

private:
    bool displayable = false;
    std::unique_ptr<SxImageButton> imageButton;
};
