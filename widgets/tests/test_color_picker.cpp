/*
 * Follows colour pickers from the click that opens them to the colour they report. PickerScene
 * places a picker beside a fake canvas; a click opens a call-out box or a dialog, depending on the
 * mode and the window's width. Colours then come from the selector or from the canvas picture, and
 * the picker writes them to its bound field and passes them to its listener. Part of this runs
 * through the message queue, so the scene's helpers pump after each action. Further tests cover
 * the transparent and stand-alone pickers and the painting of the colour buttons.
 */
#include "PixelExpect.h"
#include "SxCallOutBox.h"
#include "SxColorButtons.h"
#include "SxColorPicker.h"
#include "SxColorSelector.h"
#include "SxPanelComponent.h"
#include "SxWidgetStyle.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps the reports in two parallel lists: entry i of both belongs to the same call.
    class RecordingPickerListener : public SxColorPickerCallback
    {
    public:
        void colorChanged(SxColorPicker* picker, PackedColor colour) override
        {
            pickers.push_back(picker);
            colours.push_back(colour);
        }
        std::vector<SxColorPicker*> pickers;
        std::vector<PackedColor> colours;
    };

    // A main component with the canvas at the left (a 100 x 100 picture at (20, 20): its left
    // half opaque orange, its right half transparent) and a picker at the right.
    struct PickerScene
    {
        // The size and mode choose the form that opens: 1024 wide gives a call-out box, holding a
        // compact dialog if dialogMode is true, while 300 wide with dialogMode gives a dialog over
        // the whole window.
        PickerScene(int width, int height, bool dialogMode)
            : picker(new SxColorPicker("tint", juce::Colours::white, juce::Colours::white, false, dialogMode))
        {
            main.showOnDesktop(width, height);
            main.canvas = &canvas;
            main.addAndMakeVisible(canvas);
            canvas.setBounds(0, 0, width / 2, height);
            // A canvas point minus this offset is a picture pixel: (30, 30) becomes (10, 10),
            // which lies in the orange half because 10 is less than 50.
            canvas.offset = { 20, 20 };
            canvas.picture = juce::Image(juce::Image::ARGB, 100, 100, true);
            canvas.picture.clear({ 0, 0, 50, 100 }, juce::Colours::orange);

            main.addAndMakeVisible(picker);
            picker->setBounds(width - 60, 40, 23, 23);
            picker->listener = &listener;
            picker->colorPointer = &bound;
        }

        void clickPicker() { click(*picker); }

        void click(juce::Component& target)
        {
            widgettest::clickOn(main, target, { 5.0f, 5.0f });
            widgettest::pumpMessages();
        }

        // Chooses a colour as the open selector would, with a notification. The pump lets a queued
        // change message reach the picker before the test looks at the results.
        void choose(juce::Colour colour)
        {
            picker->getSelector().setCurrentColour(colour, juce::sendNotification);
            widgettest::pumpMessages();
        }

        // A press and release on the canvas at a point of the canvas.
        void clickCanvas(juce::Point<float> point)
        {
            widgettest::clickOn(main, canvas, point);
            widgettest::pumpMessages();
        }

        widgettest::FakeMainComponent main;
        widgettest::FakeCanvas canvas;
        // Created with new; one test deletes it itself while the scene is still alive, so nothing
        // may use it after that.
        SxColorPicker* picker;
        RecordingPickerListener listener;
        PackedColor bound = packed::make(255, 0, 0, 0);
    };

    // The cast on 80 selects the constructor that takes alpha as a byte from 0 to 255; JUCE has
    // another that takes it as a float from 0 to 1.
    const juce::Colour translucentTeal { (juce::uint8) 10, 120, 130, (juce::uint8) 80 };
}

TEST(SxColorPicker, WritesTheRealAlphaButReportsItOnlyWhenAlphaIsEnabled)
{
    for (bool alphaEnabled : { false, true })
    {
        PickerScene scene(1024, 600, false);
        scene.picker->setAlphaEnabled(alphaEnabled);
        scene.clickPicker();
        ASSERT_NE(scene.picker->getCallOutBox(), nullptr);

        scene.choose(translucentTeal);

        // The bound field receives alpha 80 in both passes. Only the report differs: with alpha
        // disabled the listener gets 255, so the two may disagree about the same choice.
        EXPECT_EQ(scene.bound, packed::make(80, 10, 120, 130));
        ASSERT_EQ(scene.listener.colours.size(), 1u);
        EXPECT_EQ(scene.listener.colours[0], packed::make(alphaEnabled ? 80 : 255, 10, 120, 130));
        EXPECT_EQ(scene.listener.pickers[0], scene.picker);
        // Channel 3 is alpha, after red, green and blue; its slider is shown only when the user
        // may change it.
        EXPECT_EQ(scene.picker->getSelector().getChannelSlider(3)->isVisible(), alphaEnabled);
    }
}

TEST(SxColorPicker, WithoutNotifyWhileSelectingTheListenerHearsOnlyDone)
{
    // Narrow enough for the full dialog, which has a Done button.
    widgettest::setPicture("butn_blu-dialog-r", widgettest::solidPicture(194, 62, juce::Colours::blue));
    // Both button pictures are installed before the dialog is built, and their size matters below.
    widgettest::setPicture("butn_blu-dialog-r-down", widgettest::solidPicture(194, 62, juce::Colours::navy));
    PickerScene scene(300, 500, true);
    scene.picker->setNotifyWhileSelecting(false);
    scene.clickPicker();
    auto* dialog = scene.picker->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(0, 0, 300, 500));
    EXPECT_EQ(dialog->getTitle(), "Select Color");

    scene.choose(juce::Colours::red);
    scene.choose(juce::Colours::blue);
    // The field follows each choice at once and holds the latest one, even though the listener has
    // heard nothing yet.
    EXPECT_EQ(scene.bound, packed::make(255, 0, 0, 255));
    EXPECT_TRUE(scene.listener.colours.empty());

    auto* done = scene.picker->getDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getName(), "sxAlertDoneButton");
    // The button is half the size of its 194 x 62 picture and centred across the window: (300 -
    // 97) / 2 gives 101 in whole pixels.
    EXPECT_EQ(done->getBounds(), juce::Rectangle<int>(101, 433, 97, 31));
    scene.click(*done);

    // Two choices, one report: Done passes on only the colour that stands at the end.
    EXPECT_EQ(scene.listener.colours, std::vector<PackedColor> { packed::make(255, 0, 0, 255) });
    EXPECT_FALSE(scene.picker->isOpen());
    // Closing takes the selector out of the dialog but does not destroy it; the picker can still
    // hand it out.
    EXPECT_EQ(scene.picker->getSelector().getParentComponent(), nullptr);
}

TEST(SxColorPicker, AWideMainComponentGetsTheCompactDialogInACallOutBox)
{
    PickerScene scene(1024, 600, true);
    scene.clickPicker();

    auto* box = scene.picker->getCallOutBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(scene.picker->getDialog(), nullptr);
    // In this form both pointers are set and the dialog is the box's content, so a set dialog
    // pointer does not mean that the window is covered.
    EXPECT_EQ(&box->getContent(), scene.picker->getDialog());
    EXPECT_EQ(scene.picker->getDialog()->getBounds().getWidth(), 320);
    EXPECT_EQ(scene.picker->getDialog()->getBounds().getHeight(), 405);
    // The button exists but is hidden: closing the box ends the selection here.
    EXPECT_FALSE(scene.picker->getDoneButton()->isVisible());

    widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::escapeKey));
    widgettest::pumpMessages();
    EXPECT_FALSE(scene.picker->isOpen());
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST(SxColorPicker, ClosingTheBoxRepeatsTheColourOnlyWhenAskedTo)
{
    for (bool notifyOnDismiss : { false, true })
    {
        PickerScene scene(1024, 600, false);
        // The repeat is off unless asked for, so an owner normally hears of a choice once.
        EXPECT_FALSE(scene.picker->notifyOnDismiss);
        scene.picker->notifyOnDismiss = notifyOnDismiss;
        scene.clickPicker();
        scene.choose(juce::Colours::yellow);

        widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::escapeKey));
        widgettest::pumpMessages();

        EXPECT_FALSE(scene.picker->isOpen());
        // The choice makes one report; the closing adds a second only in the pass with the flag
        // set.
        EXPECT_EQ(scene.listener.colours.size(), notifyOnDismiss ? 2u : 1u);
        EXPECT_EQ(scene.canvas.intercept, nullptr);
    }
}

TEST(SxColorPicker, TakesColoursFromThePictureWhileOpen)
{
    PickerScene scene(1024, 600, false);
    scene.clickPicker();
    // Opening the picker also makes it the canvas's intercept, and that is how presses on the
    // picture reach it.
    ASSERT_EQ(scene.canvas.intercept, scene.picker);

    // Over the opaque half: taken, through the selector.
    scene.clickCanvas({ 30.0f, 30.0f });
    EXPECT_EQ(scene.bound, sxstyle::toPackedColor(juce::Colours::orange));
    EXPECT_EQ(scene.listener.colours.size(), 1u);
    // The press reached the canvas, but only its intercept acted on it.
    EXPECT_EQ(scene.canvas.presses, 1);

    // A transparent pixel changes nothing.
    scene.clickCanvas({ 100.0f, 30.0f });
    // Canvas point (100, 30) is pixel (80, 10), in the transparent half. It is ignored, and the
    // picker stays open for another try.
    EXPECT_EQ(scene.listener.colours.size(), 1u);
    EXPECT_TRUE(scene.picker->isOpen());

    // Beside the picture: the picking ends.
    scene.clickCanvas({ 200.0f, 300.0f });
    // Canvas point (200, 300) becomes (180, 280), beyond the 100 x 100 picture. Such a press
    // closes the picker and must also release the intercept.
    EXPECT_FALSE(scene.picker->isOpen());
    EXPECT_EQ(scene.canvas.intercept, nullptr);
}

TEST(SxColorPicker, ADisabledPickerPaintsGreyAndIgnoresClicksAndColours)
{
    PickerScene scene(1024, 600, false);
    scene.picker->setColor(packed::make(255, 200, 10, 10));
    scene.picker->setPickerEnabled(false);

    scene.picker->setColor(packed::make(255, 0, 0, 200));
    // While disabled the picker drops new colours altogether; it does not store them for later.
    EXPECT_EQ(scene.picker->getColor(), packed::make(255, 200, 10, 10));
    expectPixel(widgettest::snapshot(*scene.picker), 11, 11, juce::Colour(105, 105, 105), 0);

    scene.clickPicker();
    EXPECT_FALSE(scene.picker->isOpen());

    scene.picker->setPickerEnabled(true);
    // Grey was only a way of painting: the colour held before disabling comes back, not the one
    // offered in between.
    expectPixel(widgettest::snapshot(*scene.picker), 11, 11, juce::Colour(200, 10, 10), 0);

    // A row that turns a picker off as a component (it takes no clicks then) shows it grey too.
    scene.picker->setEnabled(false);
    expectPixel(widgettest::snapshot(*scene.picker), 11, 11, juce::Colour(105, 105, 105), 0);
    scene.picker->setEnabled(true);
    expectPixel(widgettest::snapshot(*scene.picker), 11, 11, juce::Colour(200, 10, 10), 0);
}

TEST(SxColorPicker, UpdateShowsTheBoundColourWithoutTellingTheListener)
{
    PickerScene scene(1024, 600, false);
    scene.bound = packed::make(255, 1, 2, 3);
    scene.picker->update();

    EXPECT_EQ(scene.picker->getColor(), scene.bound);
    EXPECT_EQ(scene.picker->getCurrentColour(), juce::Colour(1, 2, 3));
    // Pumped before the check, so a notification that was merely queued would still be caught.
    widgettest::pumpMessages();
    EXPECT_TRUE(scene.listener.colours.empty());
}

TEST(SxColorPicker, AnOpenCallOutIsKeptAsAScreenshot)
{
    widgettest::installGalleryPictures();
    PickerScene scene(900, 520, false);
    // An opaque colour of its own, so the open selector has something other than white to show.
    scene.picker->setColor(packed::make(255, 79, 195, 212));
    scene.clickPicker();
    auto* box = scene.picker->getCallOutBox();
    ASSERT_NE(box, nullptr);

    const auto shot = widgettest::snapshot(scene.main);
    const auto file = widgettest::keepArtefact(shot, "color_picker_call_out.png");
    EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
    // A rough lower limit in bytes, to catch a picture with hardly anything drawn in it.
    EXPECT_GT(file.getSize(), 5000);

    // The box's dark body between its border and the selector.
    const auto body = box->getBounds().getTopLeft() + juce::Point<int>(SxCallOutBox::borderSize - 2, box->getHeight() / 2);
    // The sample lies 2 pixels short of where the content begins and halfway down the box. Its
    // position counts from main's corner, as the snapshot does.
    expectPixel(shot, body.x, body.y, juce::Colour(58, 58, 58));
}

TEST(SxTransparentColorPicker, ReportsAlphaAndWritesNoPointer)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(1024, 600);
    auto* picker = new SxTransparentColorPicker("fill", juce::Colours::transparentBlack, juce::Colours::white, false, false);
    main.addAndMakeVisible(picker);
    picker->setBounds(900, 40, 23, 23);
    RecordingPickerListener listener;
    PackedColor bound = 0;
    picker->listener = &listener;
    // Bound on purpose, to show below that this kind of picker leaves the field at 0 and speaks
    // only to its listener.
    picker->colorPointer = &bound;

    // Transparent: a checkerboard inside the frame.
    const auto shot = widgettest::snapshot(*picker);
    // Two pixels on the same line, 2 apart, must fall on different squares; over a plain fill they
    // would be equal.
    EXPECT_NE(shot.getPixelAt(4, 4), shot.getPixelAt(6, 4));

    widgettest::clickOn(main, *picker, { 5.0f, 5.0f });
    picker->setNotifyWhileSelecting(false);
    picker->getSelector().setCurrentColour(translucentTeal, juce::sendNotification);
    widgettest::pumpMessages();

    // The report arrives although notifying while selecting was switched off, and it carries alpha
    // 80 without alpha having been enabled first. Neither setting governs this picker as it does
    // SxColorPicker.
    EXPECT_EQ(listener.colours, std::vector<PackedColor> { packed::make(80, 10, 120, 130) });
    EXPECT_EQ(bound, 0u);
}

TEST(SxColorButton, ShiftsItsChannelsWhileHoveredOrPressed)
{
    struct Case
    {
        int channel, hovered, pressed;
    };
    // Dark channels are raised and bright ones lowered, so the change shows on either: hovering
    // takes 30 up to 120 and 200 down to 160. A press takes 200 further down to 110, while 100
    // goes to 150 under the mouse and back to 100 when pressed.
    const Case cases[] = { { 100, 150, 100 }, { 200, 160, 110 }, { 30, 120, 120 }, { 0, 90, 90 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ(SxColorButton::shiftedChannel(c.channel, false), c.hovered) << c.channel;
        EXPECT_EQ(SxColorButton::shiftedChannel(c.channel, true), c.pressed) << c.channel;
    }
}

TEST(SxColorButton, WithATransparentBorderItPaintsNothingWhileTouched)
{
    // A subclass, so the test can call paintButton with chosen hover and press states and no
    // mouse.
    struct Swatch : SxColorButton
    {
        using SxColorButton::SxColorButton;
        juce::Image paintedAs(bool over, bool down)
        {
            // Starts fully transparent, so alpha 0 in the result means that nothing was painted
            // there.
            juce::Image image(juce::Image::ARGB, getWidth(), getHeight(), true);
            juce::Graphics g(image);
            paintButton(g, over, down);
            return image;
        }
    };

    Swatch swatch("swatch", juce::Colour(100, 200, 30), juce::Colours::transparentBlack, true);
    swatch.setSize(23, 23);

    expectPixel(swatch.paintedAs(false, false), 11, 11, juce::Colour(100, 200, 30), 0);
    // With a transparent border, touching the button removes even its fill instead of shifting it.
    EXPECT_EQ(swatch.paintedAs(true, false).getPixelAt(11, 11).getAlpha(), 0);
    EXPECT_EQ(swatch.paintedAs(false, true).getPixelAt(11, 11).getAlpha(), 0);

    swatch.borderColour = juce::Colours::white;
    // With a visible border the shift applies to each channel by itself: 100 to 150, 200 to 160
    // and 30 to 120, as in the table of the test above.
    expectPixel(swatch.paintedAs(true, false), 11, 11, juce::Colour(150, 160, 120), 0);
}

TEST(SxColorPicker, EscapeInTheFullDialogActsAsDone)
{
    PickerScene scene(300, 500, true);
    scene.clickPicker();
    ASSERT_NE(scene.picker->getDialog(), nullptr);
    scene.choose(juce::Colours::red);
    // The choice may have been reported already, so the test counts from here and looks only for
    // what Escape adds.
    const auto reportsBefore = scene.listener.colours.size();

    // The dialog took the keyboard focus; its key listener is the picker.
    widgettest::pressKey(scene.main, juce::KeyPress('a'));
    // Other keys pass without effect; only Escape ends the dialog.
    EXPECT_TRUE(scene.picker->isOpen());
    widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::escapeKey));
    widgettest::pumpMessages();

    EXPECT_FALSE(scene.picker->isOpen());
    EXPECT_EQ(scene.listener.colours.size(), reportsBefore + 1);
}

TEST(SxColorPicker, DeletedWhileOpenItLeavesNothingPointingAtIt)
{
    PickerScene scene(1024, 600, false);
    scene.clickPicker();
    // A SafePointer turns null when its component is deleted, so it can be checked after the
    // picker that opened the box is gone.
    juce::Component::SafePointer<juce::Component> box(scene.picker->getCallOutBox());
    ASSERT_NE(box, nullptr);

    // With the picker gone there is nobody left to handle the closing, so its destructor must end
    // the modal state, drop the box and clear the canvas's intercept. The pump lets deferred
    // deletions run before the checks.
    delete scene.picker;
    widgettest::pumpMessages();

    EXPECT_EQ(scene.canvas.intercept, nullptr);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST(SxColorPicker, ItsSelectorSurvivesADialogDeletedBeforeIt)
{
    PickerScene scene(300, 500, true);
    scene.clickPicker();
    auto* dialog = scene.picker->getDialog();
    ASSERT_NE(dialog, nullptr);

    // Stands for a dialog destroyed from elsewhere while it shows the selector. The picker must
    // notice that its pointer is dead and must not lose the selector with it.
    delete dialog;

    EXPECT_FALSE(scene.picker->isOpen());
    EXPECT_EQ(scene.picker->getSelector().getParentComponent(), nullptr);
    // Opening once more shows that the selector is still usable and that a new dialog can be built
    // around it.
    scene.clickPicker();
    EXPECT_NE(scene.picker->getDialog(), nullptr);
}

TEST(SxColorPickerStandAlone, WritesAndReportsOnlyAChangedColour)
{
    PackedColor colour = packed::make(255, 10, 20, 30);
    SxColorPickerStandAlone standAlone("paper", "unused", &colour, false);
    struct Listener : SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override { controls.push_back(control); }
        std::vector<juce::Component*> controls;
    } listener;
    standAlone.listener = &listener;
    EXPECT_EQ(standAlone.getPicker().getName(), "paperColor");
    // The bound colour is shown from the start, without a call to update().
    EXPECT_EQ(standAlone.getPicker().getColor(), colour);

    // The colour it already holds causes neither a write nor a report, so passing the same value
    // back cannot start a chain of notifications.
    standAlone.colorChanged(&standAlone.getPicker(), colour);
    EXPECT_TRUE(listener.controls.empty());

    standAlone.colorChanged(&standAlone.getPicker(), packed::make(255, 1, 2, 3));
    EXPECT_EQ(colour, packed::make(255, 1, 2, 3));
    EXPECT_EQ(listener.controls, std::vector<juce::Component*> { &standAlone });
}

TEST(SxTransparentColorPicker, InDialogModeFillsTheMainComponentAndEscapeOnThePickerIsOk)
{
    widgettest::setPicture("butn_blu-dialog-r", widgettest::solidPicture(194, 62, juce::Colours::blue));
    widgettest::FakeMainComponent main;
    main.showOnDesktop(800, 500);
    auto* picker = new SxTransparentColorPicker("fill", juce::Colours::red, juce::Colours::white, false, true);
    main.addAndMakeVisible(picker);
    picker->setBounds(700, 40, 23, 23);
    RecordingPickerListener listener;
    picker->listener = &listener;

    widgettest::clickOn(main, *picker, { 5.0f, 5.0f });
    auto* dialog = picker->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBounds(), main.getLocalBounds());
    EXPECT_EQ(picker->getCallOutBox(), nullptr);
    // The selector takes the upper 400 of the 500 rows. The button is centred in the 100 that
    // remain, at (800 / 2, 400 + 100 / 2) = (400, 450).
    EXPECT_EQ(picker->getSelector().getBounds(), juce::Rectangle<int>(0, 0, 800, 400));
    auto* done = picker->getDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getBounds().getCentre(), juce::Point<int>(400, 450));

    // Returning false leaves the key to other handlers; true marks Escape as used.
    EXPECT_FALSE(picker->keyPressed(juce::KeyPress('x')));
    EXPECT_TRUE(picker->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    widgettest::pumpMessages();
    EXPECT_FALSE(picker->isOpen());
    // No colour was chosen, yet one report is made: Escape here confirms the current colour and
    // does not cancel.
    EXPECT_EQ(listener.colours.size(), 1u);
}
