// The flat cubist styles' "Adjust" pages in a window: a shape segment past the plane's two picks
// that shape and is one undo step and one render; Tesslapping's spacing slider is the overlap.
// Screenshots of both pages go to the test artefacts.
#include "effects/tesserin/TesserinStyles.h"
#include "effects/tests/OndelleTestSupport.h"
#include "effects/tests/gui/GuiTestSupport.h"

#include "app/LayerCallback.h"
#include "pickers/SxLabelSegmentController.h"

#include <gtest/gtest.h>

namespace
{
    struct UndoCounter : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    };

    using TesserinFlatPages = OndelleTest;

    // lastShape is a zero-based index, so the row must hold one button more: 3 for Blokkan means
    // four shapes, 2 for Tesslapping means three. A failed ASSERT leaves this helper only, and the
    // calling test still goes on to its next style.
    template <typename Style>
    void expectLastShapeIsOneStep(int lastShape, const char* screenshot, const char* spacingCaption)
    {
        // Declared before the style, so it is destroyed after it and outlives the pointer the
        // style holds.
        UndoCounter callback;
        guitest::Counting<Style> style;
        style.setLayerCallback(&callback);
        style.createControls();
        auto* page = style.getControlComponents().front();
        guitest::DarkWindow window;
        window.setSize(page->getWidth(), 760);
        window.addAndMakeVisible(page);
        window.addToDesktop(0);
        window.setVisible(true);
        guitest::pump(200);

        auto* shapes = dynamic_cast<SxLabelSegmentController*>(guitest::findByName(*page, "tileStyleSegment"));
        ASSERT_NE(shapes, nullptr);
        EXPECT_EQ(shapes->getSegments().getButtons().size(), lastShape + 1);
        // The row's handler is called directly, without a mouse click. Both counters started at
        // zero, so a count of exactly 1 also shows that building and showing the page saved and
        // rendered nothing.
        shapes->segmentSelected(lastShape, nullptr);
        EXPECT_EQ(style.settings.tileStyle, lastShape);
        EXPECT_EQ(callback.undoStates, 1);
        EXPECT_EQ(style.renders, 1);

        auto* sizes = guitest::findByName(*page, "shapeSizeandGutterSliders");
        ASSERT_NE(sizes, nullptr);
        // The search starts at the sizes row, so a caption of the same name elsewhere on the page
        // can't be taken instead.
        auto* caption = dynamic_cast<juce::Label*>(guitest::findByName(*sizes, "SxLabelTwoSlidersLabelSecondary"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getText(), spacingCaption);
        guitest::pump(100);
        guitest::saveArtefact(window, screenshot);

        // The page leaves the window before deactivate, so the window no longer has it as a child
        // when the style lets its controls go.
        window.removeChildComponent(page);
        window.removeFromDesktop();
        style.deactivate();
        style.setLayerCallback(nullptr);
    }
}

TEST_F(TesserinFlatPages, TheLastShapeIsOneStepAndThePagesShow)
{
    expectLastShapeIsOneStep<Blokkan>(3, "blokkan_page.png", "Shape Spacing");
    expectLastShapeIsOneStep<Tesslapping>(2, "tesslapping_page.png", "Shape Overlap");
}
