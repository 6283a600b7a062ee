#include "ManualTimeline.h"
#include "SxAlerts.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using Alert = SxAlertPanel;

    struct Alerts : ::testing::Test
    {
        Alerts()
        {
            // The gallery pictures go in first, so that the two set after them hold even if the
            // gallery uses the same names. The button layout is checked against the 194 x 62 set
            // here.
            widgettest::installGalleryPictures();
            widgettest::setPicture("icon_png", widgettest::solidPicture(256, 256, juce::Colour(79, 195, 212)));
            widgettest::setPicture("butn_blk-dialog-r", widgettest::solidPicture(194, 62, juce::Colour(40, 40, 40)));
            main.showOnDesktop(900, 600);
        }

        ~Alerts() override { widgettest::forgetPictures(); }

        void watch(SxAlertPanel& alert)
        {
            timeline.watchAnimator(alert.getAnimator(), alert);
            timeline.watchTimers(alert, { Alert::settleTimer, Alert::reportTimer, Alert::deleteTimer, Alert::quitTimer },
                                 alert);
        }

        void click(juce::Component& button)
        {
            widgettest::clickOn(main, button, { 10.0f, 10.0f });
            timeline.capture();
        }

        // Takes a point on the timeline, not a step: runTo(400) followed by runTo(450) moves the
        // time by 50 ms. The real 20 ms afterwards let posted messages arrive before a test looks
        // at the results.
        void runTo(juce::int64 milliseconds)
        {
            timeline.advanceTo(milliseconds);
            widgettest::pumpMessages(20);
        }

        widgettest::FakeMainComponent main;
        widgettest::ManualTimeline timeline;
    };
}

// With a fade time of 800 the message is opaque from 800 to 2300 after the fade-in starts. At 400
// it is half way, from 900 to 2200 it is fully shown, at 2400 it is hidden but not yet deleted,
// and by 3150 it is gone.
TEST_F(Alerts, TheFadeMessageShowsFromItsFadeTimeToFifteenHundredMoreAndThenGoes)
{
    auto* message = new SxAlertFadeMessage("sxInfoWizardFadeMessage", "Registered", 800, nullptr);
    // The message deletes itself. A SafePointer turns null when that happens, so the end can be
    // checked without touching freed memory.
    juce::Component::SafePointer<SxAlertFadeMessage> alive(message);
    timeline.watchAnimator(message->getAnimator(), *message);
    timeline.watchTimers(*message, { SxAlertFadeMessage::fadeInTimer, SxAlertFadeMessage::fadeOutTimer,
                                     SxAlertFadeMessage::deleteTimer }, *message);
    EXPECT_EQ(message->getBounds(), main.getLocalBounds());

    // Points well inside each stretch, measured from the start of the fade-in.
    runTo(1 + 400);
    EXPECT_GT(message->getAlpha(), 0.1f);
    EXPECT_LT(message->getAlpha(), 0.99f);

    for (const int shown : { 900, 1500, 2200 })
    {
        runTo(1 + shown);
        EXPECT_TRUE(message->isVisible()) << shown;
        EXPECT_FLOAT_EQ(message->getAlpha(), 1.0f) << shown;
    }

    runTo(1 + 2400);
    ASSERT_NE(alive, nullptr);
    EXPECT_FALSE(message->isVisible());

    runTo(1 + 3150);
    EXPECT_EQ(alive, nullptr);
}

TEST_F(Alerts, APressEndsTheFadeMessageAtOnce)
{
    auto* message = new SxAlertFadeMessage("fade", "Saved", 800, nullptr);
    juce::Component::SafePointer<SxAlertFadeMessage> alive(message);
    timeline.watchAnimator(message->getAnimator(), *message);
    timeline.watchTimers(*message, { 1, 2, 3 }, *message);
    // 200 ms past the fade time the message is fully shown and far from its own end near 2300, so
    // what follows comes from the press.
    runTo(1000);

    widgettest::clickOn(main, *message, { 400.0f, 300.0f });
    EXPECT_FALSE(message->isVisible());
    widgettest::pumpMessages(20);
    EXPECT_EQ(alive, nullptr);
}

TEST_F(Alerts, TheQuitQuestionReportsApplyAtOnceAndQuitOrCancelAfterTheSlide)
{
    // atOnce means that the owner hears before the slide out, not after it. goesAway means that
    // the alert deletes itself; otherwise it lives on and the test has to delete it.
    struct Case
    {
        const char* button;
        bool atOnce;
        bool goesAway;
    };

    for (const auto& c : { Case { "pluginQuitAlertApplyButton", true, false },
                           Case { "pluginQuitAlertQuitButton", false, false },
                           Case { "pluginQuitAlertCancelButton", false, true } })
    {
        SCOPED_TRACE(c.button);
        // One main component serves all the cases, so this list is emptied for each. hiddenPanels
        // keeps growing, which is why only its last entry is compared below.
        main.changedControls.clear();
        auto* alert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                                 "Plugin is active, would you like to Quit or Apply?", &main);
        juce::Component::SafePointer<SxPluginAlertComponent> alive(alert);
        watch(*alert);
        const auto start = timeline.elapsed();
        runTo(start + 400);

        juce::Component* button = nullptr;

        for (auto* b : { alert->getApplyButton(), alert->getQuitButton(), alert->getCancelButton() })
            if (b->getName() == c.button)
                button = b;

        // Cancel reports the alert itself; the owner tells the others apart by their names.
        juce::Component* expected = juce::String(c.button).contains("Cancel") ? (juce::Component*) alert : button;
        // Times below count from the press: at 150 ms only Apply has reported, by 450 ms Quit and
        // Cancel have too, and by 700 ms the cancelled alert has deleted itself.
        const auto clicked = timeline.elapsed();
        click(*button);
        EXPECT_EQ(main.hiddenPanels.back(), alert);
        EXPECT_EQ(main.changedControls.size(), c.atOnce ? 1u : 0u);

        runTo(clicked + 150);
        EXPECT_EQ(main.changedControls.size(), c.atOnce ? 1u : 0u);

        runTo(clicked + 450);
        ASSERT_EQ(main.changedControls.size(), 1u);
        EXPECT_EQ(main.changedControls.front(), expected);

        runTo(clicked + 700);
        EXPECT_EQ(alive == nullptr, c.goesAway);
        EXPECT_EQ(main.changedControls.size(), 1u);
        // Null after Cancel, where delete does nothing; after Apply and Quit it frees the alert
        // that stayed.
        delete alive.getComponent();
    }
}

TEST_F(Alerts, TwoQuickPressesOnOkSlideTheAlertOutOnceAndTellTheOwnerOnce)
{
    auto* alert = new SxAlertComponent("ExceededLayers", "Too Many Layers",
                                       "Cannot add this as it will exceed the maximum number of layers.", &main);
    juce::Component::SafePointer<SxAlertComponent> alive(alert);
    watch(*alert);
    runTo(400);
    EXPECT_EQ(alert->getY(), -25);

    auto* done = dynamic_cast<juce::Button*>(alert->getChildComponent(alert->getNumChildComponents() - 1));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getName(), "sxAlertDoneButton");

    click(*done);
    // Only 50 ms after the first press the alert and its button still exist, so the button can be
    // pressed again.
    runTo(450);
    click(*done);
    runTo(1200);

    EXPECT_EQ(main.changedControls, std::vector<juce::Component*> { alert });
    EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { alert });
    EXPECT_EQ(alive, nullptr);
}

TEST_F(Alerts, AShownAlertStaysCentredWhenTheWindowIsResized)
{
    auto* alert = new SxAlertComponent("ExceededLayers", "Too Many Layers", "Message", nullptr);
    watch(*alert);
    runTo(400);
    EXPECT_EQ(alert->getX(), (900 - 600) / 2);

    // No time passes after the resize, so the resize itself has to move the alert: x goes from 150
    // to 300 while y and the size stay.
    main.setSize(1200, 600);
    EXPECT_EQ(alert->getBounds(), juce::Rectangle<int>((1200 - 600) / 2, -25, 600, 200));
}

TEST_F(Alerts, TheQuitQuestionsButtonsSitBelowTheMessage)
{
    auto* alert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?", "Message", nullptr);
    watch(*alert);
    runTo(400);

    // Half the 194 x 62 blue picture, and the full width of the dark one.
    EXPECT_EQ(alert->getApplyButton()->getBounds(), juce::Rectangle<int>(600 - 97 - 30, 135, 97, 31));
    EXPECT_EQ(alert->getQuitButton()->getBounds(), juce::Rectangle<int>(600 - 194 - 40, 135, 97, 31));
    EXPECT_EQ(alert->getCancelButton()->getBounds(), juce::Rectangle<int>(194, 135, 97, 31));
}

TEST(SxAlertPaintComponent, ALongMessageWrapsWithoutBeingSqueezed)
{
    SxAlertPaintComponent area("Cannot add this as it will exceed the maximum number of layers. "
                               "Remove a layer first, then try again.");
    area.setSize(435, 90);
    juce::Image image(juce::Image::ARGB, 435, 90, true);
    juce::Graphics g(image);
    area.paint(g);

    // Bands of rows with ink are the lines: two or more, so it wrapped rather than shrank
    // onto one.
    const auto rowHasInk = [&image](int y)
    {
        // The threshold of 100 leaves out faint antialiased edges, which might otherwise join two
        // lines into one band.
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 100)
                return true;
        return false;
    };

    int bands = 0;
    bool inBand = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const bool ink = rowHasInk(y);
        // Counts only the step from blank to ink: rows blank, ink, ink, blank, ink give 2.
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }

    EXPECT_GE(bands, 2);
}

TEST_F(Alerts, Screenshot)
{
    auto* alert = new SxAlertComponent("ExceededLayers", "Too Many Layers",
                                       "Cannot add this as it will exceed the maximum number of layers.", &main);
    watch(*alert);
    runTo(400);
    EXPECT_TRUE(widgettest::keepArtefact(widgettest::snapshot(main), "alert.png").existsAsFile());

    auto* question = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                                "Plugin is active, would you like to Quit or Apply?", &main);
    // Both alerts share the window, so the first is hidden to keep it out of the second picture.
    alert->setVisible(false);
    watch(*question);
    runTo(800);
    EXPECT_TRUE(widgettest::keepArtefact(widgettest::snapshot(main), "quit-question.png").existsAsFile());
}
