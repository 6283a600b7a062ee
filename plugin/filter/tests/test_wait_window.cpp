// The wait window on a (virtual) screen: the plug-in shows it when a display answers, the user's
// Cancel, Enter and Escape end the run and the launched application, and a start that fails is
// explained in an alert the user dismisses.
#include "PluginTestSupport.h"

#include "platform/SxWindowSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace plugintest;

namespace
{
    constexpr const char* caption = "Pintora - Sketch Plugin";   // the test deliverable's

    // Plays the user at the screen while the plug-in waits in its own loop: looks every few
    // milliseconds for a showing window of the type and name, and acts on the first one found.
    template <typename WindowType>
    class UserAtTheScreen : private juce::Timer
    {
    public:
        // Create it before the run: the timer starts here, but its callback comes only once a
        // message loop runs, and that is the loop the plug-in waits in.
        UserAtTheScreen(juce::String windowName, std::function<void(WindowType&)> actOnWindow)
            : name(std::move(windowName)), act(std::move(actOnWindow))
        {
            startTimer(20);
        }
        // Stopped before the members are destroyed, so no tick can reach a name or an action that
        // has gone.
        ~UserAtTheScreen() override { stopTimer(); }

        bool foundTheWindow() const { return found; }

    private:
        void timerCallback() override
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = dynamic_cast<WindowType*>(desktop.getComponent(i));
                    window != nullptr && window->isShowing() && window->getName() == name)
                {
                    // Stopped and marked before acting, because the action may close the window or
                    // run messages of its own, and a further tick would then act a second time.
                    stopTimer();
                    found = true;
                    act(*window);
                    // The action may have removed the window from the desktop, so neither the
                    // pointer nor the loop's index can be used after it.
                    return;
                }
        }

        const juce::String name;
        const std::function<void(WindowType&)> act;
        bool found = false;
    };

    // Searches depth first and returns the first match, or nullptr when there is none. A child is
    // tested before its own children, and the parent passed in is not tested itself.
    template <typename ChildType>
    ChildType* findChild(juce::Component& parent, const std::function<bool(ChildType&)>& matches)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<ChildType*>(child); typed != nullptr && matches(*typed))
                return typed;
            if (auto* inside = findChild<ChildType>(*child, matches))
                return inside;
        }
        return nullptr;
    }

    // The label must match exactly, case included; nullptr when no button carries it.
    juce::Button* buttonLabelled(juce::Component& window, const juce::String& text)
    {
        return findChild<juce::Button>(window, [&text](juce::Button& b) { return b.getButtonText() == text; });
    }

    // Takes a position in the window's own coordinates. ASSERT_NE needs a function returning void
    // and leaves only this helper, so a missing peer fails the test while the caller goes on.
    void injectMouse(juce::Component& topLevel, juce::Point<float> position, bool buttonDown)
    {
        auto* peer = topLevel.getPeer();
        ASSERT_NE(peer, nullptr);
        const auto mods = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        // Code that asks for the current modifiers rather than reading the event has to see the
        // same button state.
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    }

    // A click as the window system delivers it: through the window's peer, at the button's centre.
    void clickOn(juce::Component& topLevel, juce::Component& target)
    {
        // The peer expects window coordinates, not the button's: an 80 by 24 button placed at
        // (100, 60) is clicked at (140, 72).
        const auto centre = topLevel.getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
        // The first event moves the pointer over the button without pressing, the next presses and
        // the last releases. A JUCE button normally reports its click on the release, so all of
        // them are needed.
        injectMouse(topLevel, centre, false);
        injectMouse(topLevel, centre, true);
        injectMouse(topLevel, centre, false);
    }

    // The key enters at the window's peer, so the window's own key handling is tested and not just
    // a button's callback.
    void pressKey(juce::Component& topLevel, int keyCode)
    {
        auto* peer = topLevel.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(keyCode));
    }

    // Returns the written file, or an empty File when the stream or the PNG writer failed;
    // existsAsFile() is false for that one, which is how the caller notices.
    juce::File keepArtefact(const juce::Image& image, const juce::String& fileName)
    {
        const juce::File folder(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(fileName);
        // juce::FileOutputStream appends to an existing file, so a picture from an earlier run has
        // to go first or the new one would land behind it.
        file.deleteFile();
        juce::FileOutputStream out(file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, out))
            return {};
        return file;
    }

    class WaitWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Asked before the toolkit is created, so without a display the test is skipped before
            // any window code runs.
            if (! SxPlatform::ensureWindowManagerAtoms())
                GTEST_SKIP() << "needs a display (run under xvfb-run)";
            // Held across the run, so the user's timer lives in the loop the plug-in runs.
            toolkit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            plugin.application.behaviour = AppBehaviour::staysRunning;
        }

        // Members are destroyed in reverse order: the plug-in goes before the toolkit, and the
        // home folder goes last.
        TemporaryHome home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> toolkit;
        PluginInTest plugin;
        HostDocument document = makeGradientDocument(plugInModeRGBColor, 4, 24, 16);
    };
}

TEST_F(WaitWindowTest, TheUsersCancelEnterOrEscapeEndsTheRunAndTheLaunchedApplication)
{
    struct Case
    {
        const char* what;
        std::function<void(juce::DocumentWindow&)> answer;
    };
    const Case cases[] = {
        { "a click on Cancel",
          [](juce::DocumentWindow& window)
          {
              auto* cancel = buttonLabelled(window, "Cancel");
              ASSERT_NE(cancel, nullptr);
              clickOn(window, *cancel);
          } },
        { "Enter, which answers OK", [](juce::DocumentWindow& window) { pressKey(window, juce::KeyPress::returnKey); } },
        { "Escape", [](juce::DocumentWindow& window) { pressKey(window, juce::KeyPress::escapeKey); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy to compare with afterwards, since a cancelled run must leave the host's document
        // as it was.
        const auto original = document;
        // The same application serves all the cases and its counter keeps growing, so each case
        // checks for a rise of exactly one.
        const int endsBefore = plugin.application.ends;
        bool marqueeShown = false;
        UserAtTheScreen<juce::DocumentWindow> user(caption, [&](juce::DocumentWindow& window)
        {
            // Looked up before the answer is given, because the answer closes the window. Any
            // progress bar inside the window counts.
            marqueeShown = findChild<juce::ProgressBar>(window, [](juce::ProgressBar&) { return true; }) != nullptr;
            c.answer(window);
        });

        // Returns only when the wait is over; the answer above is given from inside this call.
        const auto run = plugin.host().run(document);
        EXPECT_TRUE(user.foundTheWindow()) << "a window titled with the caption was on the screen";
        EXPECT_TRUE(marqueeShown);
        EXPECT_EQ(run.result, userCanceledErr);
        EXPECT_EQ(plugin.application.ends, endsBefore + 1) << "the launched application was ended";
        EXPECT_TRUE(document == original);
    }
}

TEST_F(WaitWindowTest, TheWindowIsKeptAsAPictureAndClosesWhenTheApplicationEnds)
{
    juce::Image picture;
    UserAtTheScreen<juce::DocumentWindow> user(caption, [&](juce::DocumentWindow& window)
    {
        // The picture has to be taken before quit(), since the window closes once the plug-in
        // notices that the application has gone.
        picture = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        plugin.application.quit();   // the user quits the application without applying
    });

    const auto run = plugin.host().run(document);
    ASSERT_TRUE(user.foundTheWindow());
    EXPECT_EQ(run.result, userCanceledErr) << "no result was handed back";
    EXPECT_EQ(plugin.application.ends, 0) << "the plug-in ended nothing: the application had gone";
    ASSERT_TRUE(picture.isValid());
    EXPECT_TRUE(keepArtefact(picture, "wait-window.png").existsAsFile());
}

TEST_F(WaitWindowTest, AFailedStartIsExplainedInAnAlertAndTheResultCarriesTheSameText)
{
    plugin.application.failToStart = true;
    juce::String alertText;
    UserAtTheScreen<juce::AlertWindow> user(caption, [&](juce::AlertWindow& alert)
    {
        // The text is copied out before the click on OK, which dismisses the alert and its label.
        if (auto* text = findChild<juce::Label>(alert, [](juce::Label& l) { return l.getText().isNotEmpty(); }))
            alertText = text->getText();
        auto* ok = buttonLabelled(alert, "OK");
        ASSERT_NE(ok, nullptr);
        clickOn(alert, *ok);
    });

    const auto run = plugin.host().run(document);
    ASSERT_TRUE(user.foundTheWindow()) << "an alert titled with the caption was shown";
    EXPECT_EQ(run.result, errReportString);
    // Asserted first because contains() is true for an empty string: without this, an empty error
    // text would pass the comparison below.
    ASSERT_TRUE(run.errorText.contains("could not be started")) << run.errorText;
    EXPECT_TRUE(alertText.contains(run.errorText)) << alertText;
}
