#pragma once
// The online services the main component hands work to: the newsletter sign-up dialog (share
// command 11) and the check for crash reports. They live above the shell; the program installs
// them at start-up, and without them these commands do nothing.
#include "SxQuestionDialogs.h"

class SxOnlineServices
{
public:
    // Slides the sign-up dialog into the owner.
    virtual void openEmailSignup(juce::Component& owner) = 0;
    // Asks, with the owner's questions, whether to send the first crash dump not seen before.
    virtual void offerCrashReport(SxQuestionDialogs& questions) = 0;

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
