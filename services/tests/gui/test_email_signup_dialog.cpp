// The sign-up dialog in a window on the virtual display, its clock in the test's hands and its
// request going to the loopback server.
#include "ServiceTestSupport.h"

#include "ManualTimeline.h"
#include "WidgetTestSupport.h"

#include "SxEmailSignupDialog.h"

#include "widgets/SxComponentTree.h"

namespace
{
    // Scripted answers are set for this path alone; a request to another path would not get them.
    constexpr const char* signupPath = "/style/js/newsletterparams.php";
    // Both lengths are in timeline milliseconds and have to match the dialog's own, since the
    // tests stop just short of each slide's end and just past it.
    constexpr int slideInMs = 450;
    constexpr int slideOutMs = 400;

    // A key as the focused component gets it: offered to it, then to each parent in turn.
    // Window focus on a bare display comes and goes as other programs' windows close.
    void pressInto(juce::Component& focused, const juce::KeyPress& key)
    {
        // The walk ends at the first component that takes the key, so Return or Escape reaches the
        // dialog only if the text box leaves it unhandled.
        for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed(key))
                return;
    }

    // Each test starts with one dialog already opening over a fake main component, and moves it by
    // stepping the timeline. The dialog deletes itself after sliding out, which leaves the raw
    // pointer dangling, so tests ask alive before they rely on it.
    struct SignupDialog : servicetest::OnlineServicesTest
    {
        void SetUp() override
        {
            // The base comes first so that the settings already name the loopback server when the
            // dialog is made.
            OnlineServicesTest::SetUp();
            widgettest::installGalleryPictures();
            main.showOnDesktop(800, 600);
            canvas.setBounds(0, 0, 800, 600);
            canvas.setWantsKeyboardFocus(true);
            main.addAndMakeVisible(canvas);
            main.canvas = &canvas;
            open();
        }

        void TearDown() override
        {
            // Removes a dialog the test left open while main still exists. If the dialog has
            // already gone, the pointer is null and the delete does nothing.
            delete alive.getComponent();
            widgettest::forgetPictures();
            OnlineServicesTest::TearDown();
        }

        void open()
        {
            dialog = new SxEmailSignupDialog(&main);
            alive = dialog;
            // The timeline is not restarted for a second dialog, so every later time is counted
            // from here: opened at 1000, the panel has settled at 1000 + 450 + 50 = 1500.
            opened = timeline.elapsed();
            timeline.watchAnimator(dialog->getAnimator(), *dialog);
        }

        void runTo(juce::int64 milliseconds)
        {
            // The argument is a point on the timeline, not a duration. Messages are pumped after
            // the step so that whatever it posted is handled before the test looks.
            timeline.advanceTo(milliseconds);
            widgettest::pumpMessages(50);
        }

        void settle() { runTo(opened + slideInMs + 50); }
        void press(const juce::KeyPress& key) { pressInto(*dialog->getTextBox(), key); }
        void click(juce::Button* button) { widgettest::clickOn(main, *button, { 10.0f, 10.0f }); }

        void type(const juce::String& text)
        {
            // Characters go in one key press at a time, with only the text character set, so the
            // box's own input limit applies as it does to a keyboard.
            for (auto c : text)
                press(juce::KeyPress(0, juce::ModifierKeys(), c));
        }

        widgettest::FakeMainComponent main;
        widgettest::FakeCanvas canvas;
        widgettest::ManualTimeline timeline;
        SxEmailSignupDialog* dialog = nullptr;
        juce::Component::SafePointer<SxEmailSignupDialog> alive;
        juce::int64 opened = 0;
    };

    // Ok and Return, Cancel and Escape: the two ways to each answer.
    enum class Way { okButton, returnKey, cancelButton, escapeKey };
}

TEST_F(SignupDialog, SlidesDownFromAboveTheWindowAsTheModalPanel)
{
    EXPECT_EQ(dialog->getName(), "EmailSignup");
    // With a height of 200, a top of -201 puts the lower edge at -1, just out of sight; 250 is
    // (800 - 300) / 2.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(250, -201, 300, 200));
    EXPECT_EQ(main.getIndexOfChildComponent(dialog), main.getNumChildComponents() - 1);
    EXPECT_EQ(main.shownPanels, std::vector<juce::Component*> { dialog });

    runTo(opened + slideInMs / 2);
    EXPECT_GT(dialog->getY(), -201);
    EXPECT_TRUE(dialog->getAnimator().isAnimating(dialog));

    settle();
    // At rest the top 25 pixels stay above the window and 175 are visible.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(250, -25, 300, 200));
    EXPECT_EQ(dialog->getTextBox()->getName(), "presetNameBox");
    EXPECT_EQ(dialog->getTextBox()->getBounds(), juce::Rectangle<int>(75, 100, 150, 25));
    EXPECT_EQ(dialog->getOkButton()->getName(), "savePresetDoneButton");
    EXPECT_EQ(dialog->getOkButton()->getBounds(), juce::Rectangle<int>(155, 137, 71, 22));
    EXPECT_EQ(dialog->getCancelButton()->getName(), "cancelPresetDoneButton");
    EXPECT_EQ(dialog->getCancelButton()->getBounds(), juce::Rectangle<int>(74, 137, 71, 22));

    auto* info = dialog->getInfoLabel();
    ASSERT_EQ(findDescendantByName(*dialog, "savePresetLabel"), info);
    EXPECT_EQ(info->getBounds(), juce::Rectangle<int>(20, 35, 245, 55));
    EXPECT_TRUE(info->isReadOnly());
    EXPECT_TRUE(info->getText().startsWith("Fill in email address to sign up for Corvane Newsletters"));
}

TEST_F(SignupDialog, TheBoxTakesWholeAddressesUpTo254Characters)
{
    settle();
    const juce::String local = juce::String::repeatedString("a", 64);
    // The length is 64 + 1 + 60 + 12 = 137 characters, well within the limit, so nothing may be
    // cut.
    const juce::String longAddress = local + "@" + juce::String::repeatedString("d", 60) + ".example.org";
    type(longAddress);
    EXPECT_EQ(dialog->getTextBox()->getText(), longAddress);

    dialog->getTextBox()->clear();
    type(juce::String::repeatedString("x", 300));
    EXPECT_EQ(dialog->getTextBox()->getText().length(), SxEmailSignupDialog::maximumAddressLength);
}

TEST_F(SignupDialog, ClicksAndKeysWhileItSlidesInDoNothing)
{
    type("early@example.org");
    runTo(opened + 100);
    click(dialog->getOkButton());
    click(dialog->getCancelButton());
    // This is 430 ms into a slide of 450, the last moments in which input must still be ignored.
    runTo(opened + slideInMs - 20);
    press(juce::KeyPress(juce::KeyPress::returnKey));
    press(juce::KeyPress(juce::KeyPress::escapeKey));

    // Runs far beyond both slides, so a close or a request that had only been postponed would show
    // up here.
    runTo(opened + 2000);
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(dialog->getY(), -25);
    EXPECT_TRUE(main.hiddenPanels.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SignupDialog, OkAndReturnSendAfterTheSlideUpAndLeaveTheCanvasFocusedWhateverTheOutcome)
{
    struct Case
    {
        Way way;
        const char* outcome;
    };
    // Each way of confirming meets three different outcomes, and the outcome's name selects the
    // setup in the loop.
    const Case cases[] = { { Way::okButton, "ok" },      { Way::returnKey, "ok" },     { Way::okButton, "500" },
                           { Way::returnKey, "stalled" }, { Way::okButton, "refused" }, { Way::returnKey, "empty" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.outcome);
        // Only the first round uses the dialog from SetUp; in later rounds the previous one has
        // deleted itself.
        if (alive == nullptr)
            open();
        main.hiddenPanels.clear();
        // Host and answer are put back each round because they last until replaced. The empty case
        // follows the refused one and would otherwise go to the dead address.
        getOnlineServiceSettings().makerHost = server.getBaseAddress();
        server.answer(signupPath, servicetest::replyWith(200, "ok"));
        if (juce::String(c.outcome) == "500")
            server.answer(signupPath, servicetest::replyWith(500, "down"));
        // Twenty seconds is far beyond the total timeout of 1500 ms, so the client has to give up
        // by itself.
        if (juce::String(c.outcome) == "stalled")
            server.answer(signupPath, servicetest::stalledFor(20000));
        if (juce::String(c.outcome) == "refused")
            getOnlineServiceSettings().makerHost = servicetest::refusedAddress();
        const juce::String email = juce::String(c.outcome) == "empty" ? "" : "reader@example.org";

        settle();
        type(email);
        // The server keeps the requests of all rounds, so only the increase counts.
        const auto before = server.requests().size();
        const auto closed = timeline.elapsed();
        if (c.way == Way::okButton)
            click(dialog->getOkButton());
        else
            press(juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { dialog });

        // Near the end of the slide-up (back ease-in dips first) nothing is sent yet.
        runTo(closed + slideOutMs - 50);
        EXPECT_LT(dialog->getY(), -25);
        EXPECT_EQ(server.requests().size(), before);

        // This step crosses the end of the slide, where the request goes out and the dialog is
        // deleted. Real time is measured here, and it must stay under 1500 + 1500 = 3000 ms even
        // when the server stalls.
        const auto ms = servicetest::millisecondsTaken([&] { runTo(closed + slideOutMs + 50); });
        EXPECT_LT(ms, servicetest::testTotalTimeoutMs + 1500);
        EXPECT_EQ(alive, nullptr);
        EXPECT_TRUE(canvas.hasKeyboardFocus(false));

        const auto requests = server.requests();
        if (juce::String(c.outcome) == "refused")
            continue;
        // A stalled request is recorded although its answer never arrives in time, and an empty
        // address is sent like any other.
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().param("email"), email.toStdString());
        EXPECT_EQ(requests.back().param("message"), std::string("InApp Email Signup:") + servicetest::testAppName);
    }
}

TEST_F(SignupDialog, CancelAndEscapeSlideUpAndGoWithoutSending)
{
    for (const auto way : { Way::cancelButton, Way::escapeKey })
    {
        if (alive == nullptr)
            open();
        main.hiddenPanels.clear();
        settle();
        type("changed.mind@example.org");
        const auto closed = timeline.elapsed();
        if (way == Way::cancelButton)
            click(dialog->getCancelButton());
        else
            press(juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { dialog });

        runTo(closed + slideOutMs - 50);
        ASSERT_NE(alive, nullptr);
        EXPECT_LT(dialog->getY(), -25);

        runTo(closed + slideOutMs + 50);
        EXPECT_EQ(alive, nullptr);
    }
    // One server lives through both rounds, so this single check covers the button and the key.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SignupDialog, Screenshot)
{
    settle();
    type("reader@example.org");
    const auto file = widgettest::keepArtefact(widgettest::snapshot(main), "email-signup-dialog.png");
    EXPECT_TRUE(file.existsAsFile());
}
