// The stylized watercolour page: its rows, which rows the paint area shows, what each control
// drops, undoes and renders, the background chooser, and a mask handed back from the wizard.
#include "effects/tests/OndelleTestSupport.h"

#include "GPUImageOpenGLESContext.h"
#include "app/LayerCallback.h"
#include "effects/EffectPackEntries.h"
#include "effects/stylized_watercolour/PaperChoiceUI.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "masks/tests/MaskTestSupport.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutController.h"

#include <memory>

namespace
{
    // Stands in for the canvas as the style's callback and only counts, so a test can check that
    // one user action leaves exactly one undo step.
    struct UndoCounter : LayerCallback
    {
        void saveUndoState() override { ++undoSteps; }
        int undoSteps = 0;
    };

    // A style with its page built, as the shell shows it, forgetting renders asked for so far.
    struct Page
    {
        // Takes ownership of the raw pointer. The callback is in place before the controls are
        // built, and settle() then clears any undo step or render request made on the way, so that
        // a test starts from zero.
        explicit Page(StylizedWatercolor* made) : style(made)
        {
            style->setLayerCallback(&canvas);
            style->createControls();
            settle();
        }
        // Members are destroyed in reverse order, so canvas goes before style. The callback is
        // cleared here because the style would otherwise hold a pointer to a dead counter while it
        // is being destroyed.
        ~Page()
        {
            style->deactivate();
            style->setLayerCallback(nullptr);
        }
        // Marks the style as needing a render before asking for the result, so the call does not
        // rest on an earlier request. It returns a reference to what getResult hands out, not a
        // copy: a test that compares two renders must clone the first.
        const SxImageRgbaBytes& render(SxImageRgbaBytes& input)
        {
            RenderRequest request = OndelleTest::requestFor(input);
            style->setNeedsRender(true);
            return *style->getResult(request);
        }
        // Call this just before the action under test. The checks that follow expect one undo step
        // and a fresh render request, which mean something only if both started cleared.
        void settle()
        {
            style->setNeedsRender(false);
            canvas.undoSteps = 0;
        }
        juce::Component& tab() const { return *style->adjustTab(); }
        juce::Component* find(const char* name) const { return OndelleTest::findByName(tab(), name); }
        // False both for a hidden row and for a name that is not on the page, so a misspelt name
        // passes as hidden wherever a test expects false.
        bool shown(const char* name) const
        {
            auto* control = find(name);
            return control != nullptr && isShownControl(*control);
        }
        SxLabelSegmentController& area() const
        {
            return *dynamic_cast<SxLabelSegmentController*>(find("insideColorSegmentControl"));
        }
        // The user picks the paint area; the page then shows its rows at once.
        void pickArea(int index)
        {
            area().segmentSelected(index, nullptr);
            style->updatePanelVisibility(true);
        }

        std::unique_ptr<StylizedWatercolor> style;
        UndoCounter canvas;
    };

    class SumivoPage : public OndelleTest
    {
    protected:
        static void skipWithoutGpu()
        {
            if (! GPUImageOpenGLESContext::isAvailable())
                GTEST_SKIP() << "no EGL/GLES2 implementation";
        }
    };

    // The names of the page's rows, in order (a pair gives both names).
    juce::StringArray rowNames(SxMainTabComponent& tab)
    {
        juce::StringArray names;
        for (auto* row : tab.getController().getControls())
        {
            // The order of the branches matters. A row with a name of its own gives that name; the
            // chooser is then recognised by its type, before the last branch would list its inner
            // widgets; any other unnamed row is taken as a container and gives its children's
            // names.
            if (row->getName().isNotEmpty())
                names.add(row->getName());
            else if (dynamic_cast<PaperChoiceUI*>(row) != nullptr)
                names.add("PaperChoiceUI");
            else
                for (auto* side : row->getChildren())
                    names.add(side->getName());
        }
        return names;
    }
}

TEST_F(SumivoPage, BothStylesBuildTheSixteenRowsInOrder)
{
    // The two styles share fifteen names and differ only in the colour row between these strings:
    // 8 before it, 1 of its own and 7 after it make sixteen. The spaces at the join keep the list
    // single-spaced, as joinIntoString builds it.
    const juce::String common = "overallStrengthSlider insideColorSegmentControl maskHolder edgeSizeSlider strengthSlider "
                                "paintFillSlider paintSizeSlider variationSlider ";
    const juce::String ink = " wetEdgeSizeSlider outlineSlider outlineDetailSlider outlineThresholdSlider "
                             "sepiaStrengthSlider PaperChoiceUI edgeImageList";
    struct Case { StylizedWatercolor* style; const char* colourRow; double low, high; };
    // Both styles are created with the list, as raw pointers; the Page made in each turn of the
    // loop becomes the owner of its style.
    for (const Case& c : { Case { new StylizedWatercolor(), "hueShiftSlider", -50.0, 50.0 },
                           Case { new AbstractWaterColor(), "paintVibrancy", 0.0, 1.0 } })
    {
        Page page(c.style);
        SCOPED_TRACE(c.colourRow);
        EXPECT_EQ(page.tab().getName(), "Adjust");
        EXPECT_EQ(rowNames(*page.style->adjustTab()).joinIntoString(" "), common + c.colourRow + ink);
        auto* colour = dynamic_cast<SxLabelSlider*>(page.find(c.colourRow));
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->getSlider().getMinimum(), c.low);
        EXPECT_EQ(colour->getSlider().getMaximum(), c.high);

        auto* holder = page.find("maskHolder");
        auto* button = dynamic_cast<SxRoundRectangleButton*>(page.find("selectiveMaskButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getButtonText(), "Selective Mask");
        // Centred across the holder, with 5 pixels above. At 30 high it also leaves 5 below in the
        // 40-pixel holder checked next.
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>((holder->getWidth() - 150) / 2, 5, 150, 30));
        EXPECT_EQ(holder->getHeight(), 40);
        ASSERT_NE(page.style->getPaperChoice(), nullptr);
        EXPECT_EQ(page.style->getPaperChoice()->getHeight(), PaperChoiceUI::panelHeight);
    }
}

TEST_F(SumivoPage, ThePaintAreaShowsAndHidesItsRows)
{
    Page page(new StylizedWatercolor());
    struct Case { int area; bool mask, wetEdges, areaFill; };
    // Area 0 comes a second time at the end, after area 3 has hidden all three rows and area 4 has
    // brought back two, to show that rows return and that the mask row goes away again.
    for (const Case& c : { Case { 0, false, true, true }, Case { 1, false, true, true }, Case { 2, false, true, true },
                           Case { 3, false, false, false }, Case { 4, true, true, false }, Case { 0, false, true, true } })
    {
        SCOPED_TRACE(c.area);
        page.pickArea(c.area);
        EXPECT_EQ(page.style->settings.mInsideColor, (float) c.area);
        EXPECT_EQ(page.shown("maskHolder"), c.mask);
        EXPECT_EQ(page.shown("wetEdgeSizeSlider"), c.wetEdges);
        EXPECT_EQ(page.shown("edgeSizeSlider"), c.areaFill);
    }
}

TEST_F(SumivoPage, MaskWithCurvesRendersAtOnceWithoutTheWizard)
{
    Page page(new StylizedWatercolor());
    // The curve has to be there before the area is picked, since a mask that already has curves is
    // the condition this test is about.
    page.style->maskData.curves.push_back(masktest::rectangleCurve(2, 2, 20, 20));
    page.pickArea(StylizedWatercolorSettings::mask);
    EXPECT_EQ(page.style->getMaskWizard(), nullptr);
    EXPECT_EQ(page.canvas.undoSteps, 1);
    EXPECT_TRUE(page.style->needsRender());
}

// One render per case: the outline works at a fixed 3000-px side whatever the picture, so a
// render is slow under the address sanitizer and the cases run as tests of their own.
struct RowCase
{
    // The component name to look up on the page. It is also the name of the generated test, so it
    // must be unique among the cases and hold only letters, digits and underscores.
    const char* row;
    // Whether moving the row makes the cached ink outline stale. The three outline rows do; the
    // hue, paint size and overall strength rows leave it valid.
    bool dropsOutline;
};

class SumivoPageRow : public SumivoPage, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(SumivoPageRow, DropsWhatItChangesThenUndoesAndRenders)
{
    Page page(new StylizedWatercolor());
    auto picture = makePicture(64, 48);
    // The first render builds the ink outline, so the stale flag starts out false. Without it, a
    // stale outline after the slider moves would prove nothing.
    page.render(*picture);
    ASSERT_FALSE(page.style->isInkOutlineStale());
    page.settle();
    auto* row = dynamic_cast<SxSlider*>(page.find(GetParam().row));
    ASSERT_NE(row, nullptr);
    auto& slider = row->getSlider();
    // A JUCE slider sends no notification when its value stays the same, so the target must differ
    // from the current value: the minimum, or the maximum if it already stands at the minimum. The
    // synchronous notification makes the listeners run before the checks below, with no message
    // loop.
    slider.setValue(slider.getValue() > slider.getMinimum() ? slider.getMinimum() : slider.getMaximum(),
                    juce::sendNotificationSync);
    EXPECT_EQ(page.style->isInkOutlineStale(), GetParam().dropsOutline);
    EXPECT_EQ(page.canvas.undoSteps, 1);
    EXPECT_TRUE(page.style->needsRender());
}

INSTANTIATE_TEST_SUITE_P(Rows, SumivoPageRow,
                         ::testing::Values(RowCase { "outlineSlider", true }, RowCase { "outlineDetailSlider", true },
                                           RowCase { "outlineThresholdSlider", true },
                                           RowCase { "hueShiftSlider", false }, RowCase { "paintSizeSlider", false },
                                           RowCase { "overallStrengthSlider", false }),
                         [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.row); });

TEST_F(SumivoPage, TheHueRowWritesTheTurnAsShown)
{
    Page page(new StylizedWatercolor());
    auto& hue = dynamic_cast<SxSlider*>(page.find("hueShiftSlider"))->getSlider();
    // The setting holds the number on the slider, unscaled. Going to -50 first also makes the
    // later step to 0 a real change, which the slider then reports.
    hue.setValue(-50.0, juce::sendNotificationSync);
    EXPECT_EQ(page.style->settings.hueShift, -50.0f);
    hue.setValue(0.0, juce::sendNotificationSync);
    EXPECT_EQ(page.style->settings.hueShift, 0.0f);
}

// The border row (false) or the background chooser's paper list (true), a test each for speed.
class SumivoPagePick : public SumivoPage, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SumivoPagePick, IsStoredByNameAndTheOutlineRebuilt)
{
    Page page(new StylizedWatercolor());
    auto picture = makePicture(64, 48);
    // The stored name is held by reference to the style's settings, so the checks after a pick
    // read the new value. The paper pick is kept in edgeFileName and the border pick in
    // borderFileName.
    struct Case { const char* pack; GenericImageList* list; const juce::String& stored; };
    const Case c = GetParam() ? Case { sumivo::backgroundPack, &page.style->getPaperChoice()->getPaperList(),
                                       page.style->settings.edgeFileName }
                              : Case { sumivo::borderPack, page.style->getBorderRow()->list,
                                       page.style->settings.borderFileName };
    // The test picks index 2, the third entry, so the pack needs at least three.
    ASSERT_GT(getResourcePackEntryNames(c.pack, false).size(), 2);
    {
        page.render(*picture);
        page.settle();
        const juce::StringArray names = getResourcePackEntryNames(c.pack, false);
        // Calls the list's listener directly, as a click would. The index counts in the order of
        // the pack's entry names, and what is stored is the bare entry name, not the index.
        c.list->listener->imageListItemSelected(c.list, 2);
        EXPECT_EQ(c.stored, packEntries::bareEntryName(names[2]));
        EXPECT_TRUE(page.style->isInkOutlineStale());
        EXPECT_EQ(page.canvas.undoSteps, 1);
        EXPECT_TRUE(page.style->needsRender());
        page.render(*picture);
        EXPECT_NE(page.style->getOutlineCache(), nullptr) << "rebuilt with the new pick";
        // An index past the pack's end changes nothing.
        page.settle();
        // The size is the first index out of range: with 12 names the last valid one is 11 and
        // this passes 12.
        c.list->listener->imageListItemSelected(c.list, names.size());
        EXPECT_EQ(c.stored, packEntries::bareEntryName(names[2]));
        EXPECT_EQ(page.canvas.undoSteps, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BorderAndPaper, SumivoPagePick, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Paper" : "Border"; });

TEST_F(SumivoPage, TheBackgroundChooserShowsTheWidgetsOfItsMode)
{
    Page page(new StylizedWatercolor());
    auto& chooser = *page.style->getPaperChoice();
    struct Case { int mode; bool picker, paper; const char* caption; };
    // Mode 0 shows only the colour picker; mode 1 shows the paper list with its tint slider and
    // tint picker, so one flag covers those three.
    for (const Case& c : { Case { 0, true, false, "Background Style : Color" },
                           Case { 1, false, true, "Background Style : Paper" } })
    {
        SCOPED_TRACE(c.mode);
        page.settle();
        chooser.getModeSelector().segmentSelected(c.mode, nullptr);
        EXPECT_EQ(page.style->settings.backgroundStyleMode, c.mode);
        EXPECT_EQ(chooser.getBackgroundPicker().isVisible(), c.picker);
        EXPECT_EQ(chooser.getPaperList().isVisible(), c.paper);
        EXPECT_EQ(chooser.getTintSlider().isVisible(), c.paper);
        EXPECT_EQ(chooser.getTintPicker().isVisible(), c.paper);
        EXPECT_EQ(chooser.getModeSelector().getCaption().getText(), c.caption);
        EXPECT_EQ(page.canvas.undoSteps, 1);
        EXPECT_TRUE(page.style->needsRender());
    }
    // Any other mode shows none of the four.
    page.style->settings.backgroundStyleMode = 2;
    // The mode was written straight into the settings, past the selector, so the chooser must be
    // told to read it again before its widgets change.
    chooser.update();
    for (juce::Component* widget : std::initializer_list<juce::Component*> {
             &chooser.getBackgroundPicker(), &chooser.getPaperList(), &chooser.getTintSlider(), &chooser.getTintPicker() })
        EXPECT_FALSE(widget->isVisible()) << widget->getName();
}

TEST_F(SumivoPage, OnlyTheTintSliderReportsToTheOwner)
{
    Page page(new StylizedWatercolor());
    auto& chooser = *page.style->getPaperChoice();
    chooser.getTintSlider().getSlider().setValue(0.7, juce::sendNotificationSync);
    // The slider works in double and the setting is a float, so the comparison allows for
    // rounding.
    EXPECT_FLOAT_EQ(page.style->settings.backgroundPaperTintStrength, 0.7f);
    EXPECT_EQ(page.canvas.undoSteps, 1);
    EXPECT_TRUE(page.style->needsRender());

    page.settle();
    juce::Slider other("someOtherSlider");
    // The callback is called by hand with a slider the chooser does not own, which must cause
    // neither an undo step nor a render.
    chooser.sliderValueChanged(&other);
    EXPECT_EQ(page.canvas.undoSteps, 0);
    EXPECT_FALSE(page.style->needsRender());
}

// The stylized style (false) or the abstract one (true), a test each for speed.
class SumivoPageMask : public SumivoPage, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SumivoPageMask, AnAppliedMaskPaintsInsideItsPositiveCurvesOnlyAndACancelKeepsIt)
{
    skipWithoutGpu();
    auto picture = makePicture(96, 96);
    {
        Page page(GetParam() ? new AbstractWaterColor() : new StylizedWatercolor());
        SCOPED_TRACE(page.style->getDisplayName().toStdString());
        {
            auto& s = page.style->settings;
            s.mInsideColor = StylizedWatercolorSettings::mask;
            s.mWetEdge = 0.0f;
            s.overallStrength = 1.0f;
            s.mStrength = 1.0f;
            s.paintFill = 1.0f;
        }
        // The mask area is chosen but no curves exist yet, so this is the picture before painting.
        // It is cloned because the style renders again below.
        SxHeldImage<SxImageRgbaBytes> unpainted(page.render(*picture).clone());

        SelectMaskData applied;
        // The second curve is negative and lies inside the first, so it cuts a hole: paint belongs
        // between 10 and 86, except between 36 and 60.
        applied.curves = { masktest::rectangleCurve(10, 10, 86, 86), masktest::rectangleCurve(36, 36, 60, 60, false) };
        page.settle();
        page.style->maskApplied(applied);
        EXPECT_EQ(page.style->maskData.curves.size(), 2u);
        EXPECT_TRUE(page.style->needsRender());
        const SxImageRgbaBytes& painted = page.render(*picture);

        // Away from the outlines, by region: the ring between the curves, the hole, the rim.
        int ring = 0, ringChanged = 0, elsewhereChanged = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
            {
                // The regions keep 4 pixels away from both outlines, where an edge may be partly
                // covered. A pixel at x 20, y 48 counts as ring, one at 48, 48 as hole, and one at
                // 38, 48 as neither.
                const bool inOuter = x >= 14 && x < 82 && y >= 14 && y < 82;
                const bool nearHole = x >= 32 && x < 64 && y >= 32 && y < 64;
                const bool inHole = x >= 40 && x < 56 && y >= 40 && y < 56;
                const bool outside = x < 6 || x >= 90 || y < 6 || y >= 90;
                const bool changed = painted.getPixel(x, y) != unpainted->getPixel(x, y);
                if (inOuter && ! nearHole)
                    ++ring, ringChanged += changed;
                else if (inHole || outside)
                    elsewhereChanged += changed;
            }
        // The ring has 68 x 68 less 32 x 32, or 3600 pixels, so more than 1800 must change. The
        // hole and the rim allow no change in any of their 2416.
        EXPECT_GT(ringChanged, ring / 2) << "paint between the curves";
        EXPECT_EQ(elsewhereChanged, 0) << "none in the hole nor outside";

        page.settle();
        // Cancelling after a mask was applied leaves both curves in place and asks for no render,
        // as the picture already shows them.
        page.style->maskCancelled();
        EXPECT_EQ(page.style->maskData.curves.size(), 2u);
        EXPECT_FALSE(page.style->needsRender());
    }
}

INSTANTIATE_TEST_SUITE_P(BothStyles, SumivoPageMask, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Abstract" : "Stylized"; });
