// The packed-shape and photo-grid pages in a window: six and five shape segments, the "Image
// Shift" row in place of the shift and gradient pair, the "Border Size" row with its chip, and
// a change there is one undo step and one render. Screenshots of both pages go to the test
// artefacts.
#include "GuiTestSupport.h"
#include "effects/tesserin/TesserinStyles.h"

#include "app/LayerCallback.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

namespace
{
    using guitest::findByName;

    struct RecordingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    };

    class FlatCubistPages : public ::testing::Test
    {
    protected:
        // One JUCE initialiser serves the whole suite, because components and the message loop
        // need it. It is made before the first test and reset after the last, when each fixture's
        // window is already gone.
        static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        static void TearDownTestSuite() { gui.reset(); }
        void SetUp() override { guitest::useBuildResources(); }
        // Runs after the test body has returned, also when an ASSERT ended it early, so the window
        // leaves the desktop either way.
        void TearDown() override
        {
            window.removeFromDesktop();
            window.removeAllChildren();
            setResourcePackStreamSource({});
        }

        juce::Component& showPage(Tesserin_Plane& style)
        {
            style.setLayerCallback(&callback);
            style.createControls();
            auto* page = style.getControlComponents().front();
            // The height is held between 400 and 1000: a page 300 high gets a 400 window, one 1600
            // high is cut at 1000.
            window.setSize(page->getWidth(), std::min(std::max(page->getHeight(), 400), 1000));
            window.addAndMakeVisible(page);
            window.addToDesktop(0);
            window.setVisible(true);
            guitest::pump(200);
            return *page;
        }

        // Counts the names in the row's comma-separated list, so "A,B,C" gives 3. It returns a
        // value, where gtest's ASSERT can't be used, so a missing row is reported by EXPECT and
        // then counts as 0.
        static int segmentsOf(juce::Component& page)
        {
            auto* row = dynamic_cast<SxLabelSegmentController*>(findByName(page, "tileStyleSegment"));
            EXPECT_NE(row, nullptr);
            return row != nullptr ? juce::StringArray::fromTokens(row->getSegmentNames(), ",", "").size() : 0;
        }

        // A slider moved and let go: one undo step and one render.
        template <typename Style>
        void expectOneStep(guitest::Counting<Style>& style, SxSliderBase& slider, double value)
        {
            // Differences are measured rather than totals, so renders made while the page was
            // being shown don't matter.
            const int undos = callback.undoStates, renders = style.renders;
            // The value change and the end of the drag must add up to one step, not one each. The
            // pump then gives queued messages time to arrive, so a late second render would be
            // counted too.
            slider.setValue(value, juce::sendNotificationSync);
            slider.stoppedDragging();
            guitest::pump(50);
            EXPECT_EQ(style.renders, renders + 1);
            EXPECT_EQ(callback.undoStates, undos + 1);
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
        // A fixture member, so it outlives the style, which is a local of each test.
        RecordingCallback callback;
        guitest::DarkWindow window;
    };
}

TEST_F(FlatCubistPages, ShapesOfferSixShapesAndOneImageShiftRow)
{
    guitest::Counting<TessrinShapes> style;
    auto& page = showPage(style);
    EXPECT_EQ(segmentsOf(page), 6);
    // The paired row must be gone, not merely joined by the single one.
    EXPECT_EQ(findByName(page, "imageShiftAndGradientSliders"), nullptr);
    auto* shift = dynamic_cast<SxLabelSlider*>(findByName(page, "imageShiftSlider"));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->getSlider().getTooltip(), "Changes how much the image is rotated in each shape.");
    expectOneStep(style, shift->getSlider(), 0.8);
    // The slider works in double and the setting is a float, which can't hold 0.8 exactly, hence
    // the small tolerance.
    EXPECT_NEAR(style.settings.imageShift, 0.8f, 1e-4f);
    guitest::saveArtefact(window, "tessrin_shapes_page.png");
    style.deactivate();
    style.setLayerCallback(nullptr);
}

TEST_F(FlatCubistPages, TheGridOffersFiveShapesAndABorderRowWithItsChip)
{
    guitest::Counting<RozevGrid> style;
    auto& page = showPage(style);
    EXPECT_EQ(segmentsOf(page), 5);
    auto* border = dynamic_cast<SxColorChipSelectionSlider*>(findByName(page, "borderSlider"));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getChip().getTooltip(), "Choose a color to use for the borders around each shape.");
    expectOneStep(style, border->getSlider(), 0.9);
    // The border size is kept in the style's own border member, not in settings like the image
    // shift.
    EXPECT_NEAR(style.border.borderSize, 0.9f, 1e-4f);
    guitest::saveArtefact(window, "tesserin_rozev_page.png");
    style.deactivate();
    style.setLayerCallback(nullptr);
}
