// The news feed and the banner in the program's main component with a photograph open, as the
// installed online services make them, against the loopback server.
#include "HintsTestSupport.h"

#include "LoopbackHttpsServer.h"
#include "SxOnlineServiceSettings.h"
#include "SxServiceRegistration.h"

#include "foundation/SxAppDataFolder.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxMenuButtons.h"

namespace
{
using namespace hintstest;
using maskwizardtest::photograph;

// The length is passed explicitly because PNG data contains zero bytes, at which a plain C string
// would end.
std::string pictureBytes(int width, int height, juce::Colour colour)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(hintPicture(width, height, colour), out);
    return std::string((const char*) out.getData(), out.getDataSize());
}

// Writes the answer through SxPropertySet, so the served text has the form that class itself
// produces.
std::string plist(std::initializer_list<std::pair<const char*, juce::String>> pairs)
{
    SxPropertySet set;
    for (const auto& [key, value] : pairs)
        set.setStringValue(key, value);
    return set.createPlistXml()->toString().toStdString();
}

// The whole feed is scripted on the server before the host is built, and the tests then drive the
// real main component. Because the server is a member, it is still running while TearDown takes
// the host down.
class FeedsInApp : public HostSuite
{
protected:
    void SetUp() override
    {
        auto& online = getOnlineServiceSettings();
        online.makerHost = server.getBaseAddress();
        online.extraTrustedCertificates = server.caFile();
        online.limits.connectTimeoutMs = 1000;
        online.limits.totalTimeoutMs = 1500;
        // The services must be installed before HostSuite::SetUp creates the host; TearDown
        // removes them again so that later suites do not inherit them.
        registerOnlineServices();

        const juce::Colour colours[] = { juce::Colours::tomato, juce::Colours::steelblue };
        std::string list;
        // The news is a chain of addresses: the list has one object address per line, and each
        // object names its picture. Item 1 is /news/1.newsObject, which points to /news/1.png in
        // colours[0].
        for (int id : { 1, 2 })
        {
            const auto name = std::to_string(id);
            server.answer("/news/" + name + ".newsObject",
                          servicetest::replyWith(200, plist({ { "newsID", juce::String(id) },
                                                              { "imageURL", server.addressOf("/news/" + name + ".png") },
                                                              { "navigateToURL", "https://example.invalid/news" + juce::String(id) } })));
            server.answer("/news/" + name + ".png", servicetest::replyWith(200, pictureBytes(375, 127, colours[id - 1])));
            list += server.addressOf("/news/" + name + ".newsObject").toStdString() + "\n";
        }
        server.answer("/news_inapp/desktop.newslist", servicetest::replyWith(200, list));
        // The banner's announcement has the same shape, a property list that names its picture and
        // the link a click opens.
        server.answer("/notify/WinOS.corvNotification",
                      servicetest::replyWith(200, plist({ { "notificationID", "autumn" },
                                                          { "imageURL", server.addressOf("/notify/autumn.png") },
                                                          { "navigateToURL", "https://example.invalid/autumn" } })));
        server.answer("/notify/autumn.png", servicetest::replyWith(200, pictureBytes(600, 400, juce::Colours::darkorange)));
        HostSuite::SetUp();
        // Without a host the lines below would dereference null, so the set-up stops here.
        if (host == nullptr)
            return;
        // The feeds start once start-up is over and the window has shown a frame on the screen.
        EXPECT_EQ(host->getFeeds(), nullptr) << "building the interface starts no feed";
        host->afterInitialise();
        window->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window->setVisible(true);
        ASSERT_TRUE(waitUntil([&] { return host->getFeeds() != nullptr; })) << "the feeds never started";
    }

    void TearDown() override
    {
        // The host goes first, while the services and their settings are still in place.
        HostSuite::TearDown();
        setOnlineServices(nullptr);
        resetOnlineServiceSettings();
    }

    int requestsTo(const std::string& path) const
    {
        // Counts exact matches of the path, so a picture fetched from the same folder does not add
        // to it.
        int count = 0;
        for (const auto& request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // The button is looked up on each call; a child of another type under this ID makes the
    // reference cast throw.
    SxNotifyButton& newsButton() { return dynamic_cast<SxNotifyButton&>(*host->findChildWithID("newsButton")); }

    servicetest::LoopbackHttpsServer server;
};

TEST_F(FeedsInApp, NewsButtonShowsTheUnseenCountAndOpensThePopover)
{
    ASSERT_TRUE(waitUntil([&] { return newsButton().isVisible(); })) << "the start-up update shows the button";
    // Both items of the list are new to this run, hence two.
    EXPECT_EQ(newsButton().getCount(), 2);
    EXPECT_TRUE(SxAppDataFolder::getFolder().getChildFile("News").getChildFile("2.newsObject").existsAsFile());

    // Calls the host's handler directly, so no mouse position is involved.
    host->controlChanged(&newsButton());
    runFor(100);
    // The popover is a child of the window, whereas the banner in the next test is a child of the
    // host.
    auto boxes = childrenOfType<SxCallOutBox>(*window);
    ASSERT_EQ(boxes.size(), 1u) << "the popover's call-out";
    keepScreenshot(*window, "news_popover_in_app");
    boxes.front()->dismiss();
    runFor(50);
    EXPECT_TRUE(newsButton().isVisible());
    // Opening the popover marks the news as seen: the count falls from 2 to 0, but the button
    // stays.
    EXPECT_EQ(newsButton().getCount(), 0);
}

TEST_F(FeedsInApp, OpeningAnImageAfterSixSavesShowsTheBannerAtTheProductsButton)
{
    // The first opening happens without the six saves and must not even ask the server for an
    // announcement.
    host->openImage(photograph, false);
    waitForRender();
    EXPECT_EQ(requestsTo("/notify/WinOS.corvNotification"), 0) << "not before the saves";

    // Setting the counter is not enough by itself; the image is opened again because that is when
    // the banner is considered.
    settings().setValue("currentSaveCount_v2", 6);
    host->openImage(photograph, false);
    ASSERT_TRUE(waitUntil([&] { return onlyChildOfType<SxCallOutBox>(*host) != nullptr; })) << "the banner shows";
    auto* box = onlyChildOfType<SxCallOutBox>(*host);
    auto* products = host->findChildWithID("productsButton");
    ASSERT_NE(products, nullptr);
    EXPECT_TRUE(box->getTargetArea().intersects(products->getBounds()));
    // The 600 by 400 picture is shown at 513 by 342, which keeps its ratio of 3 to 2.
    EXPECT_EQ(box->getContent().getWidth(), 513);
    EXPECT_EQ(box->getContent().getHeight(), 342);
    waitForRender();
    keepScreenshot(*window, "notification_banner_in_app");

    // A click on the picture opens its link and the announcement is gone for good.
    juce::Button* picture = nullptr;
    // The cast gives null if the named child is not a button, and the assertion below catches that
    // as well as a missing child.
    for (auto* child : box->getContent().getChildren())
        if (child->getName() == "mainImageButton")
            picture = dynamic_cast<juce::Button*>(child);
    ASSERT_NE(picture, nullptr);
    // triggerClick only posts the click, so messages have to run before its effects can be
    // checked.
    picture->triggerClick();
    runFor(100);
    EXPECT_EQ(host->linksOpened, juce::StringArray({ "https://example.invalid/autumn" }));
    EXPECT_EQ(onlyChildOfType<SxCallOutBox>(*host), nullptr);
    host->openImage(photograph, false);
    // An absence can only be checked after waiting, so a banner gets half a second to appear.
    runFor(500);
    EXPECT_EQ(onlyChildOfType<SxCallOutBox>(*host), nullptr) << "a dismissed announcement shows no more";
}
} // namespace
