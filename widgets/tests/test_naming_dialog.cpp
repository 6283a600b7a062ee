/*
 * Tests two text dialogs that slide in from the top of the window and slide out again when closed.
 * A manual timeline drives the slide animations, so the tests choose the exact moment they look,
 * and messages are pumped afterwards so that posted work can finish. The naming dialog delivers
 * its text after the slide-out, while the simple text dialog delivers it on the click. Callback
 * objects record what arrives, and safe pointers show when a dialog has deleted itself.
 */
#include "ManualTimeline.h"
#include "SxComponentTree.h"
#include "SxNamingDialog.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps the dialog's address beside the name, so a test can check both who reported and how
    // often.
    class NameTaker : public SxNamingDialogCallback
    {
    public:
        void nameEntered(SxNamingDialog* dialog, const juce::String& name) override
        {
            dialogs.push_back(dialog);
            names.add(name);
        }

        std::vector<SxNamingDialog*> dialogs;
        juce::StringArray names;
    };

    class TextTaker : public SxTextEditSimpleDialogListener
    {
    public:
        void textEdited(const juce::String& text, SxTextEditSimpleDialog* dialog) override
        {
            texts.add(text);
            dialogs.push_back(dialog);
        }

        juce::StringArray texts;
        std::vector<SxTextEditSimpleDialog*> dialogs;
    };

    // A key as the focused component gets it: offered to it, then to each parent in turn until
    // one takes it. Window focus on a bare display comes and goes as other test programs'
    // windows close, so the window system's own routing is not relied on.
    void pressInto(juce::Component& focused, const juce::KeyPress& key)
    {
        // The walk stops at the first component that takes the key. A key that nobody takes runs
        // off the top of the parent chain and is dropped without a failure.
        for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed(key))
                return;
    }

    // The naming dialog in a window, its slide-in finished and its clock in the test's hands.
    struct NamingDialog : ::testing::Test
    {
        NamingDialog()
        {
            widgettest::installGalleryPictures();
            main.showOnDesktop(800, 600);
            // Nothing here adds the dialog to the window. It gets there by itself, which is why
            // main is put on the desktop first.
            dialog = new SxNamingDialog("PresetSaveDialog", &taker, "Save Preset");
            alive = dialog;
            // The animator has to be handed to the timeline before the clock moves, and 500 is
            // late enough for the slide-in to have ended.
            timeline.watchAnimator(dialog->getAnimator(), *dialog);
            timeline.advanceTo(500);
        }

        void press(const juce::KeyPress& key) { pressInto(*dialog->getTextBox(), key); }

        ~NamingDialog() override { widgettest::forgetPictures(); }

        void type(const juce::String& text)
        {
            // The key code is 0 and the character travels as the key's text, so the box sees typed
            // text and no special key.
            for (auto c : text)
                press(juce::KeyPress(0, juce::ModifierKeys(), c));
        }

        void click(juce::Button* button)
        {
            // The point is relative to the button, which is 71 by 22, so (10, 10) falls inside it.
            widgettest::clickOn(main, *button, { 10.0f, 10.0f });
        }

        // Runs the test clock on, then lets posted messages arrive.
        void runTo(juce::int64 milliseconds)
        {
            // The order matters: the time step may end an animation, and whatever that posts is
            // handled only by pumping afterwards. The time is absolute, not a step from the last
            // call.
            timeline.advanceTo(milliseconds);
            widgettest::pumpMessages(20);
        }

        widgettest::FakeMainComponent main;
        NameTaker taker;
        widgettest::ManualTimeline timeline;
        SxNamingDialog* dialog = nullptr;
        // Tells whether the dialog still exists. The raw pointer above stays set after the dialog
        // has deleted itself, so check this one before using it.
        juce::Component::SafePointer<SxNamingDialog> alive;
    };
}

TEST_F(NamingDialog, SlidesInToItsRestingPlaceAsTheModalPanel)
{
    // Centred across the window, (800 - 400) / 2 = 200, and resting with its top 25 pixels above
    // the window's edge.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(200, -25, 400, 150));
    EXPECT_EQ(main.shownPanels, std::vector<juce::Component*> { dialog });
    // The two buttons sit evenly about the dialog's middle at 200: Cancel ends at 124 + 71 = 195
    // and Ok starts at 205.
    EXPECT_EQ(dialog->getOkButton()->getBounds(), juce::Rectangle<int>(205, 97, 71, 22));
    EXPECT_EQ(dialog->getCancelButton()->getBounds(), juce::Rectangle<int>(124, 97, 71, 22));

    auto* caption = findDescendantByName(*dialog, "savePresetLabel");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getBounds().getCentre(), juce::Point<int>(200, 45));
}

TEST_F(NamingDialog, TheBoxTakesThirtyAllowedCharactersAtMost)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };

    // The first text is 26 letters and 4 digits, which makes 30, so the X is the 31st character
    // and is refused. The second loses its dot and slash, while the third shows that capitals,
    // spaces, underscores and hyphens pass.
    const Case cases[] = {
        { "abcdefghijklmnopqrstuvwxyz0123X", "abcdefghijklmnopqrstuvwxyz0123" },
        { "my.preset/one", "mypresetone" },
        { "Warm Glow_2-b", "Warm Glow_2-b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Without this the next text would be added to the last one and run into the limit of 30.
        dialog->getTextBox()->clear();
        type(c.typed);
        EXPECT_EQ(dialog->getTextBox()->getText(), c.shown);
    }
}

TEST_F(NamingDialog, ReturnDeliversTheNameOnceTheDialogHasSlidUp)
{
    type("Sunset");
    press(juce::KeyPress(juce::KeyPress::returnKey));
    // The dialog is reported hidden as soon as it starts to slide out, before the name is
    // delivered.
    EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { dialog });

    // Well inside the 400 ms slide-out: nothing yet.
    runTo(500 + 250);
    EXPECT_TRUE(taker.names.isEmpty());

    // The slide started at 500 and takes 400 ms, so at 950 it has ended.
    runTo(500 + 450);
    EXPECT_EQ(taker.names.joinIntoString("|"), "Sunset");
    // The dialog is gone by now, as the next line shows. Its address is compared and not followed.
    EXPECT_EQ(taker.dialogs, std::vector<SxNamingDialog*> { dialog });
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F(NamingDialog, ADoubleOkDeliversOnce)
{
    type("Dusk");
    // The clock stands still between the clicks, so the dialog is still there for the second one
    // and can be asked for its button. That second click must not lead to a second delivery.
    click(dialog->getOkButton());
    click(dialog->getOkButton());
    runTo(1200);

    EXPECT_EQ(taker.names.joinIntoString("|"), "Dusk");
}

TEST_F(NamingDialog, EscapeAndCancelCloseWithoutAName)
{
    type("Nope");
    press(juce::KeyPress(juce::KeyPress::escapeKey));
    runTo(1200);

    EXPECT_TRUE(taker.names.isEmpty());
    EXPECT_EQ(alive, nullptr);

    // The first dialog has been deleted, so Cancel needs a new one. It starts at 1200 on the same
    // clock, and each runTo below grants 600 ms, enough for one slide.
    auto* second = new SxNamingDialog("saveDialog", &taker, "Save Color Palette");
    juce::Component::SafePointer<SxNamingDialog> secondAlive(second);
    timeline.watchAnimator(second->getAnimator(), *second);
    runTo(1800);
    click(second->getCancelButton());
    runTo(2400);
    EXPECT_TRUE(taker.names.isEmpty());
    EXPECT_EQ(secondAlive, nullptr);
}

TEST_F(NamingDialog, ABlankNameIsRefusedAndTheDialogStaysOpen)
{
    // The two ways of being blank: no characters at all, and nothing but spaces.
    for (const auto* blank : { "", "   " })
    {
        SCOPED_TRACE(juce::String("\"") + blank + "\"");
        dialog->getTextBox()->setText(blank, false);
        click(dialog->getOkButton());
        // A slide-out takes 400 ms, so if the refused name had started one, it would be over after
        // 600 and the checks below would see it. The clock goes from 500 to 1100 and then to 1700.
        runTo(timeline.elapsed() + 600);

        EXPECT_TRUE(taker.names.isEmpty());
        // Ends the test if the dialog has gone, because the next line reads its position.
        ASSERT_NE(alive, nullptr);
        EXPECT_EQ(dialog->getY(), -25);
        EXPECT_TRUE(main.hiddenPanels.empty());
    }

    // Removes the three spaces left by the last round, so that the delivered name is exactly what
    // is typed. The refusals must not have blocked a later Ok.
    dialog->getTextBox()->clear();
    type("Kept");
    click(dialog->getOkButton());
    runTo(timeline.elapsed() + 600);
    EXPECT_EQ(taker.names.joinIntoString("|"), "Kept");
}

TEST_F(NamingDialog, Screenshot)
{
    type("Evening Light");
    const auto file = widgettest::keepArtefact(widgettest::snapshot(main), "naming-dialog.png");
    EXPECT_TRUE(file.existsAsFile());
}

TEST(SxTextEditSimpleDialog, OkHandsTheTextOverAtOnceAndCancelDoesNot)
{
    // Both buttons go through the same steps with a window and dialog of their own, so nothing
    // carries over from Ok to Cancel.
    for (const bool ok : { true, false })
    {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        widgettest::FakeMainComponent main;
        main.showOnDesktop(800, 600);
        TextTaker taker;
        widgettest::ManualTimeline timeline;

        auto* dialog = new SxTextEditSimpleDialog("bubbleText", &taker, "Hello", juce::Font(20.0f), true);
        juce::Component::SafePointer<SxTextEditSimpleDialog> alive(dialog);
        timeline.watchAnimator(dialog->getAnimator(), *dialog);
        timeline.advanceTo(500);

        EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(200, -25, 400, 200));
        // The dialog is 200 high, against 150 for the naming dialog, and its buttons sit lower to
        // match: 148 instead of 97.
        EXPECT_EQ(dialog->getOkButton()->getY(), 148);
        EXPECT_EQ(dialog->getCancelButton()->getY(), 148);
        EXPECT_EQ(dialog->getTextBox()->getText(), "Hello");

        // Return belongs to the box: a new line, not Ok.
        pressInto(*dialog->getTextBox(), juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(taker.texts.isEmpty());

        auto* button = ok ? dialog->getOkButton() : dialog->getCancelButton();
        widgettest::clickOn(main, *button, { 10.0f, 10.0f });

        // The clock has not moved since the click, so the text must have been handed over during
        // it, before the slide-out.
        EXPECT_EQ(taker.texts.size(), ok ? 1 : 0);
        if (ok)
        {
            // The line break is the Return pressed above, which went in after the preset text.
            EXPECT_EQ(taker.texts[0], "Hello\n");
            EXPECT_EQ(taker.dialogs.front(), dialog);
        }

        // Still modal while it slides up; gone after.
        EXPECT_TRUE(main.hiddenPanels.empty());
        // This gives the slide-out 500 ms from the click. Unlike the naming dialog, this one is
        // reported hidden at the end of the slide.
        timeline.advanceTo(1000);
        widgettest::pumpMessages(20);
        EXPECT_EQ(main.hiddenPanels.size(), 1u);
        EXPECT_EQ(alive, nullptr);
    }
}
