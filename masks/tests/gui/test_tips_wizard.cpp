// The tips window in the main component: when it opens by itself, its page dots and arrows,
// what a click does where, the "More Info..." link, a dropped image and the newsletter sign-up
// against the services' loopback server.
#include "MaskWizardTestSupport.h"
#include "LoopbackHttpsServer.h"

#include "SxInfoWizardController.h"
#include "SxTipsPages.h"

#include "foundation/SxImageRgbaBytes.h"
#include "services/SxOnlineServiceSettings.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"

namespace
{
using namespace maskwizardtest;

// Hue moves by a third per page, so pages 0, 1 and 2 come out red, green and blue, and a fourth
// would be red again. The 680 by 477 size matches what show() passes as the window's picture size.
std::vector<juce::Image> colouredPages(int count)
{
    std::vector<juce::Image> pages;
    for (int i = 0; i < count; ++i)
    {
        juce::Image page(juce::Image::RGB, 680, 477, true);
        page.clear(page.getBounds(), juce::Colour::fromHSV((float) i / 3.0f, 0.8f, 0.9f, 1.0f));
        pages.push_back(page);
    }
    return pages;
}

// The selective mask's own three pages, as its wizard shows them.
std::vector<juce::Image> embeddedPages()
{
    std::vector<juce::Image> pages;
    for (const char* name : selectiveMaskTipsPageNames)
    {
        const uint8_t* data = nullptr;
        int32_t size = 0;
        getTipsPageResource(name, data, size);
        // A page that cannot be decoded comes back as a null image, not as an error, so the test
        // that uses these pages checks isValid() on one of them.
        pages.push_back(juce::ImageCache::getFromMemory(data, size));
    }
    return pages;
}

// Each test opens its window over the suite's host and keeps it in a SafePointer, because closing
// deletes the window: the pointer turning null is how a test sees the close.
class TipsInApp : public HostSuite
{
protected:
    SxInfoWizardController* show(int pages, bool force, const juce::String& link = {}, bool withLink = false)
    {
        // Every call uses the one name "TipsTest", hence one stored setting. After an automatic
        // opening has cleared it, only force = true opens the window again; otherwise the result
        // is null.
        return SxInfoWizardController::showIfWanted(colouredPages(pages), "TipsTest", force, link, 680.0f, 477.0f, withLink);
    }

    // A press on the window at a point of its own.
    static void pressAt(SxInfoWizardController& window, int x, int y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at((float) x, (float) y);
        // Calling mouseDown directly skips the component hit test, so the window's own handler has
        // to decide from the coordinates alone. Press and current position are the same point,
        // with one click and no drag.
        window.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                          juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window,
                                          &window, now, at, now, 1, false));
    }
};
} // namespace

TEST_F(TipsInApp, OpensByItselfOncePerNameAndWheneverForced)
{
    const auto key = SxInfoWizardController::shouldOpenKey("TipsTest");
    // The key has to be absent at the start: a value left by an earlier run could already refuse
    // the first automatic opening.
    EXPECT_FALSE(settings().containsKey(key));
    juce::Component::SafePointer<SxInfoWizardController> first(show(3, false));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParentComponent(), host.get());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), first.getComponent());
    // 477 pixels of picture plus the 35-pixel strip below it for dots and arrows, 512 in all.
    EXPECT_EQ(first->getHeight(), 477 + 35);
    // The fallback is true, so reading false proves that the key was written, and that this
    // happened at opening, before the window is closed.
    EXPECT_FALSE(settings().getBoolValue(key, true));
    first->handleOutsideClick();
    EXPECT_EQ(first, nullptr) << "a click outside closes it";

    EXPECT_EQ(show(3, false), nullptr) << "the second automatic opening shows nothing";
    juce::Component::SafePointer<SxInfoWizardController> forced(show(3, true));
    ASSERT_NE(forced, nullptr);
    // The second way to close: the call a modal component gets for a press elsewhere. It has to
    // delete the window and end the modal state too, or the host would stay blocked.
    forced->modalPressedOutside();
    EXPECT_EQ(forced, nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F(TipsInApp, DotsArrowsAndClicksTurnThePagesAndTheLastPageCloses)
{
    juce::Component::SafePointer<SxInfoWizardController> tips(
        SxInfoWizardController::showIfWanted(embeddedPages(), "SelectiveMaskTips", true, {}, 680.0f, 477.0f, false));
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(embeddedPages()[1].isValid());
    auto* holder = tips->getPageHolder();
    ASSERT_TRUE(holder->isVisible());
    EXPECT_EQ(holder->getWidth(), 47);
    EXPECT_EQ(holder->getHeight(), 35);
    // Integer halves are subtracted here (47 / 2 is 23), so centring may be one pixel off.
    EXPECT_NEAR(holder->getX(), tips->getWidth() / 2 - 47 / 2, 1);
    EXPECT_EQ(holder->getBottom(), tips->getHeight());
    ASSERT_EQ(tips->getPageDots().size(), 3u);
    EXPECT_EQ(tips->getPageDots()[2]->getX(), 38);
    EXPECT_FALSE(tips->getLeftButton()->isEnabled());
    EXPECT_TRUE(tips->getRightButton()->isEnabled());
    // The arrow starts 51 pixels from the right edge and is 41 wide, which leaves a margin of 10.
    // It starts at the top of the strip and is 30 high, which leaves 5 below it.
    EXPECT_EQ(tips->getRightButton()->getBounds(), juce::Rectangle<int>(tips->getWidth() - 51, tips->getHeight() - 35, 41, 30));

    // The bottom strip outside the buttons does nothing; the picture turns the page.
    pressAt(*tips, 200, tips->getHeight() - 10);
    // A height of 10 above the bottom edge lies within the 35-pixel strip, so page 0 has to stay.
    EXPECT_EQ(tips->getCurrentPage(), 0);
    pressAt(*tips, 300, 200);
    EXPECT_EQ(tips->getCurrentPage(), 1);
    EXPECT_TRUE(tips->getLeftButton()->isEnabled());
    runFor(100);
    keepScreenshot(*tips, "tips_window_page_2");
    keepScreenshot(*host, "tips_window_page_2_in_window");

    // triggerClick() only posts a message, so the loop has to run before the page changes. Calling
    // buttonClicked() directly acts at once.
    tips->getRightButton()->triggerClick();
    runFor(50);
    EXPECT_EQ(tips->getCurrentPage(), 2);
    EXPECT_FALSE(tips->getRightButton()->isEnabled());
    // A disabled button ignores triggerClick(), so the handler is called directly to show that it
    // keeps to the last page by itself.
    tips->buttonClicked(tips->getRightButton());
    EXPECT_EQ(tips->getCurrentPage(), 2) << "no page beyond the last";
    tips->getLeftButton()->triggerClick();
    runFor(50);
    EXPECT_EQ(tips->getCurrentPage(), 1);
    // Goes from page 1 to page 2, the last one, so that the press that follows closes the window
    // instead of turning a page.
    tips->buttonClicked(tips->getRightButton());
    pressAt(*tips, 300, 200);
    EXPECT_EQ(tips, nullptr) << "a click on the last page closes it";
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F(TipsInApp, OnePageShowsNeitherDotsNorArrowsAndAClickCloses)
{
    juce::Component::SafePointer<SxInfoWizardController> tips(show(1, true));
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->getPageHolder()->isVisible());
    EXPECT_FALSE(tips->getRightButton()->isVisible());
    EXPECT_FALSE(tips->getLeftButton()->isVisible());
    pressAt(*tips, 100, 100);
    EXPECT_EQ(tips, nullptr);
}

TEST_F(TipsInApp, TheLinkOpensTheInfoPageOrTheAddress)
{
    // The word "infoPage" is a command to the host, while any other link is opened as an address.
    // Each case expects exactly one of the two counters to move.
    const struct { const char* link; int infoPages; int links; } cases[] = {
        { "infoPage", 1, 0 }, { "https://example.org/tips", 0, 1 }
    };
    for (const auto& c : cases)
    {
        host->infoPagesShown = 0;
        host->linksOpened.clear();
        juce::Component::SafePointer<SxInfoWizardController> tips(show(2, true, c.link, true));
        ASSERT_NE(tips, nullptr);
        auto* linkButton = tips->getLinkButton();
        ASSERT_NE(linkButton, nullptr);
        EXPECT_TRUE(linkButton->isVisible());
        EXPECT_EQ(linkButton->getButtonText(), "More Info...");
        tips->buttonClicked(linkButton);
        EXPECT_EQ(host->infoPagesShown, c.infoPages) << c.link;
        EXPECT_EQ(host->linksOpened.size(), c.links) << c.link;
        ASSERT_NE(tips, nullptr) << "the link leaves the tips open";
        // Closed by hand, so that the next case does not open on top of this window.
        tips->handleOutsideClick();
    }
    // Asking for the link button without giving a link still creates the button, but it stays
    // hidden.
    juce::Component::SafePointer<SxInfoWizardController> unlinked(show(2, true, {}, true));
    ASSERT_NE(unlinked, nullptr);
    EXPECT_FALSE(unlinked->getLinkButton()->isVisible());
    unlinked->handleOutsideClick();
}

TEST_F(TipsInApp, ADroppedImageClosesTheWindowAndOpensInTheMainWindow)
{
    const auto file = juce::File::createTempFile(".png");
    {
        juce::Image picture(juce::Image::RGB, 300, 200, true);
        picture.clear(picture.getBounds(), juce::Colours::orange);
        // The inner block ends the stream's life, so the whole PNG is on disk before the file is
        // dropped.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    juce::Component::SafePointer<SxInfoWizardController> tips(show(3, true));
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isInterestedInFileDrag({ file.getFullPathName() }));
    tips->filesDropped({ file.getFullPathName() }, 10, 10);
    EXPECT_EQ(tips, nullptr);
    // The window is gone as soon as filesDropped() returns, but the image may open later, so the
    // host is polled. The 300 by 200 size identifies the dropped picture, and the file has to
    // exist until then.
    ASSERT_TRUE(waitUntil([&] {
        auto* opened = host->getFullSizeImage();
        return opened != nullptr && opened->width == 300 && opened->height == 200;
    }));
    waitForRender();
    file.deleteFile();
}

TEST_F(TipsInApp, TheSignUpIsRecordedOnlyWhenTheRequestSucceeds)
{
    servicetest::LoopbackHttpsServer server;
    // This is a reference to settings shared with other tests, so the changes below last until the
    // reset at the end.
    auto& online = getOnlineServiceSettings();
    online.makerHost = server.getBaseAddress();
    online.extraTrustedCertificates = server.caFile();
    // Short limits keep a request that gets no answer from holding up the test for more than about
    // a second and a half.
    online.limits.connectTimeoutMs = 1000;
    online.limits.totalTimeoutMs = 1500;

    // The failure comes first on purpose: the signed-up setting has to be still unset after status
    // 500, which could not be shown once a success had stored it.
    for (const int status : { 500, 200 })
    {
        server.answer({}, servicetest::replyWith(status, "ok"));
        juce::Component::SafePointer<SxInfoWizardController> tips(show(2, true));
        ASSERT_NE(tips, nullptr);
        auto* email = new juce::TextEditor("emailField");
        auto* submit = new juce::TextButton("Sign Up");
        submit->setName("submitButton");
        auto* note = new juce::Label("signUpNote", "Tips by e-mail");
        tips->attachSignUpControls(email, submit, note);
        email->setText("someone@example.org");
        // The request is finished when this call returns, which is why the server's list is read
        // next without any waiting.
        tips->buttonClicked(submit);

        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().param("email"), "someone@example.org");
        EXPECT_EQ(requests.back().param("message"), host->getAppName().toStdString());
        auto* message = findDescendantByName(*tips, "sxInfoWizardFadeMessage");
        ASSERT_NE(message, nullptr) << status;
        auto* text = dynamic_cast<juce::Label*>(findDescendantByName(*message, "SxAlertFadeMessageLabel"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), status == 200 ? "Registered" : "Sign-up failed");
        // The fallback false makes a missing key count as not signed up, the state expected after
        // the failure.
        EXPECT_EQ(settings().getBoolValue(SxInfoWizardController::signedUpKey, false), status == 200) << status;
        // The controls may disappear with a delay after the message, so their visibility is judged
        // only after 1.2 seconds.
        runFor(1200);
        EXPECT_EQ(email->isVisible(), status != 200) << "a failure leaves the controls for another try";
        ASSERT_NE(tips, nullptr) << "the sign-up does not close the tips";
        tips->handleOutsideClick();
    }
    resetOnlineServiceSettings();
}
