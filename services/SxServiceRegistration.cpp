/*
 * Connects the online service interface to the sign-up dialog, the crash report and the feeds,
 * through one object that registerOnlineServices installs.
 */
#include "SxServiceRegistration.h"

#include "SxCrashReport.h"
#include "SxEmailSignupDialog.h"
#include "SxFeedFiles.h"
#include "SxMainComponentFeeds.h"

#include "app/SxOnlineServices.h"

namespace
{
    class InstalledServices final : public SxOnlineServices
    {
    public:
        void openEmailSignup(juce::Component& owner) override { new SxEmailSignupDialog(&owner); }
        void offerCrashReport(SxQuestionDialogs& questions) override
        {
            ::offerCrashReport(SxCrashReportPlaces::standard(), questions);
        }
        std::unique_ptr<SxMainComponentFeeds> startFeeds(GenericAppComponent& owner) override
        {
            return makeMainComponentFeeds(owner, sxfeed::defaultNewsFolder(), sxfeed::defaultNotificationFolder());
        }
    };
}

void registerOnlineServices()
{
    // Static because setOnlineServices is given only its address: the object has to outlive the
    // call.
    static InstalledServices services;
    setOnlineServices(&services);
}
