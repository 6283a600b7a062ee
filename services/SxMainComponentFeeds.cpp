/*
 * Makes the news controller and the notification banner as invisible children of the main
 * component and passes messages between them. Clicks and requests for the next notification go
 * down to the two parts, while badge counts and links go up to the main component. Because main is
 * held by reference, it has to outlive this object.
 */
#include "SxMainComponentFeeds.h"

#include "SxAdvertisementClass.h"
#include "SxNewsController.h"

#include "app/GenericAppComponent.h"
#include "widgets/SxComponentTree.h"

namespace
{
    class MainComponentFeeds final : public SxMainComponentFeeds,
                                     public SxNewsControllerCallback,
                                     public SxAdvertisementCallback
    {
    public:
        MainComponentFeeds(GenericAppComponent& owner, const juce::File& newsFolder, const juce::File& notificationFolder)
            : main(owner), news(newsFolder), banner(notificationFolder)
        {
            // The callback and application id are set before startNewsUpdate at the end, so the
            // first update already has them.
            news.callback = this;
            news.applicationId = main.getBundleId();
            banner.callback = this;
            banner.applicationId = main.getBundleId();
            // The casts give the list one element type; zero bounds keep the parts from taking any
            // space.
            for (juce::Component* part : { (juce::Component*) &news, (juce::Component*) &banner })
            {
                main.addChildComponent(part);
                setBoundsExpression(*part, "0, 0, 0, 0");
            }
            if (news.isNewsEnabled())
                news.startNewsUpdate();
        }

        void newsButtonClicked(juce::Component& button) override { news.controlChanged(&button); }
        void showNextNotification() override { banner.showNextNotification(); }

        void updateNewsBadge(int shownCount, int unseenCount) override { main.updateNewsBadge(shownCount, unseenCount); }
        void openLink(const juce::String& url) override { main.openLink(url); }

    private:
        GenericAppComponent& main;
        SxNewsController news;
        SxAdvertisementClass banner;
    };
}

std::unique_ptr<SxMainComponentFeeds> makeMainComponentFeeds(GenericAppComponent& owner, const juce::File& newsFolder,
                                                             const juce::File& notificationFolder)
{
    return std::make_unique<MainComponentFeeds>(owner, newsFolder, notificationFolder);
}
