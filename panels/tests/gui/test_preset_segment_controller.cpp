/*
 * Exercises PresetSegmentController with live JUCE components, so the suite holds one GUI
 * initialiser for as long as its tests run. makeBar builds a bar of titled tabs, attaches the
 * recording callback and lays the tabs out; the tests then read the bar's public state, its
 * buttons and their labels. Clicks go through the message queue, while selectSegment is called
 * directly. Widths are derived from the 200-pixel test images or from the measured title, so
 * changing either image size or font padding moves the expected numbers.
 */
#include "PresetSegmentController.h"

#include "widgets/SxWidgetStyle.h"

#include <gtest/gtest.h>

namespace
{
juce::Image solid(int w, int h, juce::Colour c)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), c);
    return image;
}

struct Clicks : PresetSegmentControllerCallback
{
    void presetSegmentSelected(int index, PresetSegmentController* source, juce::Button* tab) override
    {
        // The selection has moved before the owner hears of it.
        selectedWhenTold.push_back(source->selectedButton == tab);
        indices.push_back(index);
    }
    std::vector<int> indices;
    std::vector<bool> selectedWhenTold;
};

class SegmentTabs : public ::testing::Test
{
protected:
    // Created before the first test of the suite and deleted after the last. Each fixture's bar is
    // destroyed with its fixture, so it is gone before the message system shuts down.
    static void SetUpTestSuite() { gui = new juce::ScopedJuceInitialiser_GUI(); }
    static void TearDownTestSuite()
    {
        delete gui;
        gui = nullptr;
    }

    // Tab images 200 px wide give 100-px tabs.
    PresetSegmentController& makeBar(std::initializer_list<const char*> titles, bool fitToText, int barWidth = 600)
    {
        // Replaces any earlier bar, so a reference returned by a previous call dangles after this.
        // The loop over width cases therefore takes a new reference on each pass.
        bar = std::make_unique<PresetSegmentController>(true);
        bar->setSize(barWidth, 56);
        bar->fitToText = fitToText;
        bar->callback = &clicks;
        for (auto* title : titles)
            bar->addSegment(normal, over, down, title);
        bar->layoutSegments();
        return *bar;
    }

    static juce::Colour labelColour(juce::ImageButton* tab)
    {
        // The cast gives null both for a missing child and for one that is not a Label, so the
        // helper then returns transparent black instead of dereferencing null.
        auto* label = dynamic_cast<juce::Label*>(tab->findChildWithID(PresetSegmentController::labelId));
        return label != nullptr ? label->findColour(juce::Label::textColourId) : juce::Colours::transparentBlack;
    }

    // triggerClick only posts a message. The 20 ms dispatch loop delivers it; without that,
    // expectations would run before the button had reacted.
    void click(int index) { bar->segmentButtons[index]->triggerClick(); juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }

    static juce::ScopedJuceInitialiser_GUI* gui;
    // Image equality in JUCE compares the shared pixel data, not the pixels. The tests can thus
    // tell exactly which of these three images a tab is showing, and a redrawn copy would not
    // count as equal.
    juce::Image normal = solid(200, 56, juce::Colours::grey), over = solid(200, 56, juce::Colours::lightgrey),
                down = solid(200, 56, juce::Colours::turquoise);
    std::unique_ptr<PresetSegmentController> bar;
    Clicks clicks;
};

juce::ScopedJuceInitialiser_GUI* SegmentTabs::gui = nullptr;

TEST_F(SegmentTabs, LayoutSelectsTabZeroWithItsDownImageAndSelectedColour)
{
    auto& b = makeBar({ "Soft", "Warm", "Dry" }, false);
    auto* first = b.segmentButtons[0];
    EXPECT_EQ(b.selectedButton, first);
    EXPECT_EQ(first->getNormalImage(), down);
    EXPECT_EQ(first->getOverImage(), down);
    EXPECT_EQ(labelColour(first), sxstyle::toColour(b.selectedTextColour));
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ(b.segmentButtons[i]->getNormalImage(), normal);
        EXPECT_EQ(labelColour(b.segmentButtons[i]), sxstyle::toColour(b.normalTextColour));
        EXPECT_EQ(b.segmentButtons[i]->getName(), juce::String(i));
    }
}

TEST_F(SegmentTabs, ClicksMoveTheSelectionThenTellTheOwner)
{
    auto& b = makeBar({ "Soft", "Warm", "Dry" }, false);
    click(0);
    EXPECT_TRUE(clicks.indices.empty()) << "the selected tab";
    click(2);
    // This has to be an ASSERT, as the next line reads element 0 of a vector that is empty when no
    // callback came.
    ASSERT_EQ(clicks.indices, std::vector<int> { 2 });
    EXPECT_TRUE(clicks.selectedWhenTold[0]);
    EXPECT_EQ(b.segmentButtons[0]->getNormalImage(), normal) << "the old tab gets its images back";
    EXPECT_EQ(labelColour(b.segmentButtons[0]), sxstyle::toColour(b.normalTextColour));

    b.setEnabled(false);
    click(1);
    EXPECT_EQ(clicks.indices.size(), 1u) << "disabled";
    EXPECT_EQ(b.selectedButton, b.segmentButtons[2]);
    // The bar is still disabled here: that state blocks clicks but not selectSegment.
    b.selectSegment(1);
    EXPECT_EQ(b.selectedButton, b.segmentButtons[1]) << "selecting from code still works";
    b.selectSegment(7);
    EXPECT_EQ(b.selectedButton, b.segmentButtons[1]) << "an index outside the tabs changes nothing";
}

TEST_F(SegmentTabs, WidthsFollowTheTitlesOnlyWhenFittingToText)
{
    const char* longTitle = "A very long style name for one tab";
    struct Case
    {
        bool fitToText;
        int expectedLongWidth;
    };
    // A fitted tab is expected to be its title's width in the label font plus 32 pixels. The short
    // titles stay at 100, so the tab image's width acts as a minimum.
    const int textWidth = PresetSegmentController::getLabelFont().getStringWidth(longTitle) + 32;
    for (const auto c : { Case { false, 100 }, Case { true, textWidth } })
    {
        auto& b = makeBar({ "Dry", longTitle, "Wet" }, c.fitToText);
        EXPECT_EQ(b.getSegmentWidth(0), 100) << c.fitToText;
        EXPECT_EQ(b.getSegmentWidth(1), c.expectedLongWidth) << c.fitToText;
        // Indices -1 and 3 lie outside the three tabs and give the plain 100-pixel width. For
        // getSegmentX, index 3 is valid as the end of the row: 300 without fitting, 200 plus the
        // long title's width with it.
        EXPECT_EQ(b.getSegmentWidth(-1), 100);
        EXPECT_EQ(b.getSegmentWidth(3), 100);
        EXPECT_EQ(b.getSegmentX(0), 0);
        EXPECT_EQ(b.getSegmentX(3), b.getTotalWidth());
        EXPECT_EQ(b.getTotalWidth(), 200 + c.expectedLongWidth);
        EXPECT_EQ(b.getMaxSegmentWidth(), c.expectedLongWidth);
        EXPECT_EQ(b.segmentButtons[1]->getWidth(), c.expectedLongWidth);
    }
}

TEST_F(SegmentTabs, NarrowTabHasACentredWideLabelAndAWideRowOverhangsBothEnds)
{
    // Eight 100-pixel tabs make a row of 800 in a bar of 500. Centring it gives (500 - 800) / 2 =
    // -150, so 150 pixels hang over at each end.
    auto& b = makeBar({ "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight" }, false, 500);
    auto* label = b.segmentButtons[0]->findChildWithID(PresetSegmentController::labelId);
    ASSERT_NE(label, nullptr);
    // A 190-pixel label centred at 50 spans -45 to 145 and reaches over the neighbouring tab. It
    // must let the mouse through, or it could take clicks meant for the buttons.
    EXPECT_EQ(label->getWidth(), 190);
    EXPECT_EQ(label->getBounds().getCentreX(), 50);
    bool self = true, children = true;
    label->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children);
    auto* row = b.segmentButtons[0]->getParentComponent();
    EXPECT_EQ(row->getWidth(), 800);
    EXPECT_EQ(row->getX(), -150);
}

TEST_F(SegmentTabs, ATitleWiderThanItsTabIsDrawnWhollyInsideIt)
{
    auto& b = makeBar({ "Dry", "Captured Moments of the Summer", "Wet" }, false);
    auto* tab = b.segmentButtons[1];
    // The snapshot covers just the tab's own bounds, so a title running past them would leave dark
    // pixels in the first or last column.
    const auto shot = tab->createComponentSnapshot(tab->getLocalBounds(), true, 1.0f);
    // These start as an empty range. If no dark pixel is found, right stays at -1 and the
    // assertion after the loop stops the test.
    int left = shot.getWidth(), right = -1;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (shot.getPixelAt(x, y).getBrightness() < 0.25f) // black text on the grey tab
            {
                left = juce::jmin(left, x);
                right = juce::jmax(right, x);
            }
    ASSERT_GE(right, 0) << "the title is drawn";
    EXPECT_GT(left, 0) << "its start is not cut by the tab's edge";
    EXPECT_LT(right, shot.getWidth() - 1) << "nor its end";
    EXPECT_GT(right - left, shot.getWidth() / 2) << "it is squeezed, not dropped";
}

TEST(SegmentTabsEmpty, MaxWidthOfAnEmptyBarIsTheDefault)
{
    // With no tabs both measures are 0, not the 100 that getSegmentWidth gives for an outside
    // index in a filled bar.
    PresetSegmentController bar(true);
    EXPECT_EQ(bar.getMaxSegmentWidth(), 0);
    EXPECT_EQ(bar.getTotalWidth(), 0);
}
} // namespace
