// The pro slider rows on a virtual display: the number box's text and typed values, what the
// owner hears of drags, the hover highlight and the brush-size preview on the test's clock.
#include "ManualTimeline.h"
#include "WidgetTestSupport.h"

#include "SxLabelSliderPro.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"

#include <gtest/gtest.h>

namespace
{
    // The initial -1 lies outside both ranges used here, 0 to 1 and 5 to 250, so it cannot be
    // mistaken for a reported value.
    struct CountingSliderListener : public juce::Slider::Listener
    {
        void sliderValueChanged(juce::Slider* slider) override
        {
            ++reports;
            lastValue = slider->getValue();
        }
        int reports = 0;
        double lastValue = -1.0;
    };

    class ZoomedCanvas : public widgettest::FakeCanvas
    {
    public:
        float getZoomFactor() const override { return zoom; }
        float zoom = 1.0f;
    };

    // Gives both kinds of row the same setup. The row holds pointers to the model and the owner,
    // so it is declared last and destroyed first. No range is set here: each test picks its own,
    // and the placeholder test relies on there being none.
    template <typename Row>
    class ProSliderRow : public ::testing::Test
    {
    protected:
        ProSliderRow()
        {
            main.showOnDesktop(600, 400);
            main.addAndMakeVisible(row);
            // The row's own bounds expression has to go before setBounds(), or a later layout
            // could replace the fixed bounds that the tests count on.
            removeBoundsExpression(row);
            row.setBounds(20, 50, 256, 34);
            row.setValuePointer(&model);
            row.setSliderListener(&owner);
        }

        juce::String shownText() { return row.getNumberBox().getText(); }

        // Opens the box's editor with a click, types the text and presses Return.
        void typeIntoBox(const juce::String& text)
        {
            widgettest::clickOn(main, row.getNumberBox(), { 10.0f, 8.0f });
            // A failed assertion here leaves only this helper, not the calling test. It guards
            // getEditor(), which needs an open editor.
            ASSERT_TRUE(row.getNumberBox().isEditorOpen());
            auto& editor = row.getNumberBox().getEditor();
            editor.setText(text, false);
            // Where the editor's Return key arrives; the virtual display gives no window focus.
            row.getNumberBox().textEditorReturnKeyPressed(editor);
        }

        // Turns a share of the range into a value, asks the slider where that value lies and
        // converts the point to the main component's coordinates. Going through the slider allows
        // for its track margins. The range has to be set first; with 0 to 1, a proportion of 0.8
        // is the position of the value 0.8.
        juce::Point<float> onSlider(double proportion)
        {
            auto& slider = row.getSlider();
            const auto local = juce::Point<float>((float) slider.getPositionOfValue(slider.getMinimum()
                                                                                   + proportion * (slider.getMaximum() - slider.getMinimum())),
                                                  slider.getHeight() / 2.0f);
            return main.getLocalPoint(&slider, local);
        }

        widgettest::FakeMainComponent main;
        float model = 0.5f;
        CountingSliderListener owner;
        Row row { "opacityRow", nullptr, "Brush Opacity" };
    };

    // A pointer event on the component, as the row hears it from any of its parts.
    juce::MouseEvent pointerEvent(juce::Component& component)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, juce::Time(), {}, juce::Time(), 1, false };
    }

    using LabelSliderPro = ProSliderRow<SxLabelSliderPro>;
    using BrushSizeRow = ProSliderRow<SxProBrushSizeSlider>;
}

TEST_F(LabelSliderPro, ARowWithoutARangeShowsThePlaceholder)
{
    EXPECT_EQ(shownText(), "+0");
    EXPECT_EQ(row.getCaption().getName(), "SxLabelSliderProLabel");
    EXPECT_EQ(row.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 80, 23));
    // The box is 36 wide and ends one pixel before the row's right edge.
    EXPECT_EQ(row.getNumberBox().getBounds(), juce::Rectangle<int>(256 - 37, 2, 36, 18));
}

TEST_F(LabelSliderPro, RangesUpToOneShowAndTakePercent)
{
    row.setRange(0.0, 1.0, 0.01);
    row.update();
    EXPECT_TRUE(row.isPercent());
    EXPECT_EQ(shownText(), "50");

    typeIntoBox("75");
    EXPECT_DOUBLE_EQ(row.getSlider().getValue(), 0.75);
    EXPECT_FLOAT_EQ(model, 0.75f);
    EXPECT_EQ(shownText(), "75");
    EXPECT_EQ(owner.reports, 1) << "a committed value reaches the owner once";

    // In percent mode the typed number is divided by 100 before it is limited, so 140 becomes 1.4
    // and is held at 1.0, which shows as 100.
    typeIntoBox("140");
    EXPECT_DOUBLE_EQ(row.getSlider().getValue(), 1.0);
    EXPECT_EQ(shownText(), "100");
}

TEST_F(LabelSliderPro, WholeRangesShowWholeNumbersAndTypedValuesAreHeldInside)
{
    model = 40.0f;
    // An interval of 0 means the slider does not snap to steps.
    row.setRange(5.0, 250.0, 0.0);
    row.update();
    EXPECT_FALSE(row.isPercent());
    EXPECT_EQ(shownText(), "40");

    typeIntoBox("300");
    EXPECT_DOUBLE_EQ(row.getSlider().getValue(), 250.0);
    EXPECT_FLOAT_EQ(model, 250.0f);
    EXPECT_EQ(shownText(), "250");

    typeIntoBox("-3");
    EXPECT_DOUBLE_EQ(row.getSlider().getValue(), 5.0);
}

TEST_F(LabelSliderPro, ADragChangesTheTextAsItGoesAndTellsTheOwnerOnceAtTheEnd)
{
    row.setRange(0.0, 1.0, 0.0);
    row.update();

    // The press lands where the thumb already is, since the model starts at 0.5; the two drags
    // then do the moving.
    widgettest::pressAt(main, onSlider(0.5));
    widgettest::dragTo(main, onSlider(0.6));
    widgettest::dragTo(main, onSlider(0.8));
    // The expected text is taken from the slider's real value, because whole pixels may not hit
    // 0.8 exactly. The next check makes sure that the drag moved the slider at all.
    EXPECT_EQ(shownText(), juce::String(juce::roundToInt(row.getSlider().getValue() * 100.0)));
    EXPECT_GT(row.getSlider().getValue(), 0.7);
    // Lets any queued notification arrive first, so that a count of 0 means none was sent rather
    // than none delivered yet.
    widgettest::pumpMessages(30);
    EXPECT_EQ(owner.reports, 0) << "nothing while dragging";

    widgettest::releaseAt(main, onSlider(0.8));
    widgettest::pumpMessages(30);
    EXPECT_EQ(owner.reports, 1);
    EXPECT_DOUBLE_EQ(owner.lastValue, row.getSlider().getValue());
}

TEST_F(LabelSliderPro, ThePointerOverAnyPartHighlightsTheCaption)
{
    auto& caption = row.getCaption();
    // The box's first child is its highlight background, which is visible only while the row is
    // hovered.
    auto* background = row.getNumberBox().getChildComponent(0);
    EXPECT_FALSE(background->isVisible());

    row.mouseEnter(pointerEvent(row));
    EXPECT_EQ(caption.findColour(juce::Label::textColourId), SxLabelSliderPro::hoverCaptionColour);
    EXPECT_TRUE(background->isVisible());

    row.mouseExit(pointerEvent(row));
    EXPECT_EQ(caption.findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
    EXPECT_FALSE(background->isVisible());
}

//==============================================================================
TEST(BrushSizeDisc, TheDiscIsTheBrushAtTheCanvasZoomLessAMargin)
{
    widgettest::FakeMainComponent main;
    ZoomedCanvas canvas;
    canvas.zoom = 0.5f;
    main.canvas = &canvas;

    SxBrushSizeComponent disc(100);
    EXPECT_EQ(disc.getParentComponent(), &main);
    // A brush of 100 at zoom 0.5 is 50 pixels on the canvas, and the margin takes 7 of them.
    EXPECT_FLOAT_EQ(disc.discDiameter(), 43.0f);

    disc.setBounds(0, 0, 150, 150);
    const auto picture = widgettest::snapshot(disc);
    EXPECT_EQ(picture.getPixelAt(75, 75), juce::Colours::white);
    // The disc's radius is 21.5, so a point 25 pixels above the centre is already outside it.
    EXPECT_EQ(picture.getPixelAt(75, 75 - 25), juce::Colours::black);
    EXPECT_EQ(picture.getPixelAt(0, 0), juce::Colours::black);
}

TEST_F(BrushSizeRow, ThePreviewStaysOpenWhileChangesComeAndClosesASecondAfterTheLast)
{
    widgettest::ManualTimeline timeline;
    timeline.watchTimers(row, { SxProBrushSizeSlider::previewTimer }, row);
    row.setRange(5.0, 250.0, 0.0);

    // The synchronous notification runs the row's handler before setValue() returns, so the box
    // can be looked up straight away.
    row.setValue(80.0, juce::sendNotificationSync);
    timeline.capture();
    auto* box = row.getCallOutBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(row.getPreview(), nullptr);
    EXPECT_EQ(row.getPreview()->getBrushSize(), 80);
    EXPECT_EQ(box->getParentComponent(), &main);
    EXPECT_EQ(box->getArrowSize(), 0.0f) << "the preview points at nothing";

    timeline.advanceBy(600);
    row.setValue(120.0, juce::sendNotificationSync);
    timeline.capture();
    EXPECT_EQ(row.getCallOutBox(), box) << "one box for changes less than a second apart";
    EXPECT_EQ(row.getPreview()->getBrushSize(), 120);
    EXPECT_EQ(shownText(), "120");

    // The second change came at 600 ms and restarted the wait, so the box is due to close at 1600.
    // This step reaches 1590, and the next one 1610. Had the first change's timer kept running,
    // the box would have gone at 1000.
    timeline.advanceBy(990);
    EXPECT_NE(row.getCallOutBox(), nullptr);
    timeline.advanceBy(20);
    // Once the preview closes, the row gives null for both the box and its content, so the box
    // pointer taken earlier must not be used from here on.
    EXPECT_EQ(row.getCallOutBox(), nullptr);
    EXPECT_EQ(row.getPreview(), nullptr);
    EXPECT_EQ(owner.reports, 0) << "the preview tells the owner nothing";
}
