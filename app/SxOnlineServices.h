#pragma once
// The online services the main component hands work to: the newsletter sign-up dialog (share
// command 11) and the check for crash reports. They live above the shell; the program installs
// them at start-up, and without them these commands do nothing.
#include "SxQuestionDialogs.h"

#include <memory>

class GenericAppComponent;

// The news controller and the notification banner, invisible children of the main component
// that owns this holder; the holder takes them out again when it goes.
class SxMainComponentFeeds
{
public:
    virtual ~SxMainComponentFeeds() = default;
    // The news button was clicked: the news popover opens.
    virtual void newsButtonClicked(juce::Component& button) = 0;
    // The next announcement is fetched and, when there is one, shown at the products button.
    virtual void showNextNotification() = 0;
};

class SxOnlineServices
{
public:
    // Slides the sign-up dialog into the owner.
    virtual void openEmailSignup(juce::Component& owner) = 0;
    // Asks, with the owner's questions, whether to send the first crash dump not seen before.
    virtual void offerCrashReport(SxQuestionDialogs& questions) = 0;
    // Makes the news controller and the banner inside the owner and starts the news update;
    // null where the services offer no feeds.
    virtual std::unique_ptr<SxMainComponentFeeds> startFeeds(GenericAppComponent&) { return nullptr; }

protected:
    ~SxOnlineServices() = default;
};

inline SxOnlineServices*& installedOnlineServices()
{
    static SxOnlineServices* services = nullptr;
    return services;
}

inline SxOnlineServices* getOnlineServices() { return installedOnlineServices(); }
inline void setOnlineServices(SxOnlineServices* services) { installedOnlineServices() = services; }
