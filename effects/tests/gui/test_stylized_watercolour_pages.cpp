// The stylized watercolour styles in the main window over a real photograph: both pages and the
// background chooser in its two modes kept as pictures, the "Mask" area opening the selective
// mask wizard over the page, a mask painted in it reaching the render, and a page torn down
// while the wizard is open.
#include "BrushStrokeTestSupport.h"
#include "GuiTestSupport.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "effects/stylized_watercolour/PaperChoiceUI.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "masks/SxInfoWizardController.h"
#include "pickers/SxLabelSegmentController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxSlideInComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    // Registers the two styles in a fixed order, and that order gives the indices the tests pass
    // to show(): 0 is AbstractWaterColor, 1 is StylizedWatercolor.
    struct SumivoHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Sumivo", {});
            addEffect(new AbstractWaterColor());
            addEffect(new StylizedWatercolor());
        }
        // Counts each undo step and then forwards to the base class, so the undo state is still
        // saved as usual while a test reads undoSteps.
        void saveUndoState() override
        {
            ++undoSteps;
            GenericAppComponent::saveUndoState();
        }
        int undoSteps = 0;
    };

    void keepArtefact(juce::Component& part, const juce::String& name)
    {
        brushstroke::keepArtefact(part, "stylized_watercolour", name);
    }

    // Pumps messages in 10 ms slices until done() holds, testing it before each slice and once
    // more after the last. A limit of 3000 allows at most 300 slices; a condition met during the
    // final one still counts as success. The limit adds up requested pump time, not measured time.
    bool waitUntil(const std::function<bool()>& done, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds && ! done(); waited += 10)
            guitest::pump(10);
        return done();
    }

    class SumivoWindow : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip leaves before the host is created; TearDown still runs then, and resetting
            // the empty pointer does nothing.
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
            installEmbeddedResources();
            component = std::make_unique<SumivoHost>();
            brushstroke::showOver(*component, photograph);
            // The wizard's tips open by themselves once; these cases do not want them.
            component->getSettings()->setValue(SxInfoWizardController::shouldOpenKey("SelectiveMaskTips"),
                                               juce::var(juce::String()));
        }

        void TearDown() override { component.reset(); }

        // The render is finished before the layer is handed out, so callers start from a settled
        // picture. The cast gives null for a layer of another type, hence the check in each
        // caller.
        StylizedWatercolor* show(int index)
        {
            component->effectSelected(index);
            component->finishPreviewRender();
            return dynamic_cast<StylizedWatercolor*>(component->getLayerManager()->getEffectLayer());
        }

        // The stylized style with an empty mask, rendered, and the user choosing "Mask".
        StylizedWatercolor* chooseMaskOnAnEmptyMask()
        {
            auto* layer = show(1);
            if (layer == nullptr)
                return nullptr;
            layer->maskData.clear();
            component->finishPreviewRender();
            // Zeroed after the style is shown, so the count covers only what choosing "Mask"
            // records.
            component->undoSteps = 0;
            auto* area = dynamic_cast<SxLabelSegmentController*>(findDescendantByName(*component, "insideColorSegmentControl"));
            if (area == nullptr)
                return nullptr;
            // The segment is chosen by a direct call, without a mouse event. The pump that follows
            // gives the wizard time to open; whether it did is left to the caller to check.
            area->segmentSelected(StylizedWatercolorSettings::mask, nullptr);
            guitest::pump(600);
            return layer;
        }

        std::unique_ptr<SumivoHost> component;
    };
}

TEST_F(SumivoWindow, BothPagesAndTheChoosersTwoModesAreShown)
{
    for (int i = 0; i < 2; ++i)
    {
        auto* layer = show(i);
        ASSERT_NE(layer, nullptr) << i;
        auto* border = findDescendantByName(*component, "edgeImageList");
        ASSERT_NE(border, nullptr) << "the page is shown";
        keepArtefact(*border->getParentComponent(), "page_" + layer->getClassName() + ".png");
    }
    auto* layer = show(1);
    auto& chooser = *layer->getPaperChoice();
    for (int mode : { 0, 1 })
    {
        // Mode 0 shows the colour picker and mode 1 the paper list, never both.
        chooser.getModeSelector().segmentSelected(mode, nullptr);
        component->finishPreviewRender();
        EXPECT_EQ(chooser.getBackgroundPicker().isVisible(), mode == 0);
        EXPECT_EQ(chooser.getPaperList().isVisible(), mode == 1);
        keepArtefact(chooser, mode == 0 ? "chooser_colour.png" : "chooser_paper.png");
    }
}

TEST_F(SumivoWindow, MaskOnAnEmptyMaskOpensTheWizardAndAPaintedMaskIsRendered)
{
    auto* layer = chooseMaskOnAnEmptyMask();
    ASSERT_NE(layer, nullptr);
    auto* wizard = layer->getMaskWizard();
    ASSERT_NE(wizard, nullptr) << "the wizard opened";
    EXPECT_EQ(component->undoSteps, 1);
    // Choosing "Mask" asks for no render here, which is why the test requests one itself before
    // taking the comparison picture.
    EXPECT_FALSE(layer->needsRender()) << "nothing to render before a mask exists";
    auto* slideIn = findDescendantByName(*component, "maskSlideinComponent");
    ASSERT_NE(slideIn, nullptr) << "the wizard's panel is up";
    // Its home: the effect controls, with the page under the panel.
    keepArtefact(*slideIn->getParentComponent(), "wizard_over_page.png");

    // The look with the empty mask (paper alone), to compare with the painted one.
    auto* canvas = component->getDocument();
    // Lets queued work start, finishes the preview, then waits up to ten seconds for the layer to
    // report nothing left to render; false means it never settled.
    const auto settle = [&] {
        guitest::pump(300);
        component->finishPreviewRender();
        return waitUntil([&] { return ! layer->needsRender(); }, 10000);
    };
    layer->requestRender(nullptr);
    ASSERT_TRUE(settle());
    // A clone, because the canvas is rendered again before the two pictures are compared.
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int w = before->width, h = before->height;
    component->setActiveTool(wizard->getBrushOnTool());
    // Read before the stroke, so a higher count later proves that the stroke itself led to a
    // wizard render.
    const int renders = wizard->getRenderCount();
    brushstroke::dragBetween(*canvas, PathPoint(w * 0.35f, h * 0.5f, 1.0f), PathPoint(w * 0.65f, h * 0.5f, 1.0f));
    // The count alone is not enough: a further pass could still be running when the panel is
    // closed.
    ASSERT_TRUE(waitUntil([&] { return wizard->getRenderCount() > renders && ! wizard->isRendering(); }, 10000));
    // Closing the panel destroys the wizard, so its end is watched through a pointer that turns
    // null by itself.
    juce::Component::SafePointer<SelectiveMaskWizard> alive(wizard);
    wizard->findParentComponentOfClass<SxSlideInComponent>()->closePanel();
    ASSERT_TRUE(waitUntil([&] { return alive == nullptr; }, 3000));
    EXPECT_EQ(layer->getMaskWizard(), nullptr);
    EXPECT_FALSE(layer->maskData.curves.empty()) << "the curves came back";
    ASSERT_TRUE(settle());
    keepArtefact(*component, "mask_applied.png");

    // Paint went inside the curves handed back, and the picture stayed as it was well away from them.
    const SxImageRgbaBytes& after = *canvas->getWorkingImage();
    ASSERT_EQ(after.width, w);
    SxImageAlphaByte area(w, h);
    // Fills the returned curves into a mask of the picture's size, so both can be walked with the
    // same x and y.
    fillCurvesIntoMask(layer->maskData.curves, area);
    int inside = 0, changedInside = 0;
    // Mask bytes lie row after row: with w = 1000, pixel (3, 2) is at 2003. The comma joins both
    // counts under the one condition, so changes outside the curves are not counted.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (area.data[(size_t) y * (size_t) w + (size_t) x] != 0)
                ++inside, changedInside += after.getPixel(x, y) != before->getPixel(x, y);
    ASSERT_GT(inside, 0);
    // Over a quarter must differ, not every pixel: with 8000 pixels inside, at least 2001.
    EXPECT_GT(changedInside, inside / 4);
    // The stroke runs at half height from 35% to 65% of the width, far from this corner.
    EXPECT_EQ(after.getPixel(2, 2), before->getPixel(2, 2));
}

TEST_F(SumivoWindow, AWizardOpenWhenThePageGoesEndsAsACancel)
{
    auto* layer = chooseMaskOnAnEmptyMask();
    ASSERT_NE(layer, nullptr);
    juce::Component::SafePointer<SelectiveMaskWizard> wizard(layer->getMaskWizard());
    ASSERT_NE(wizard, nullptr);
    layer->deactivate();
    // Checked with no pumping in between, so deactivate() must destroy the wizard before it
    // returns.
    EXPECT_EQ(wizard, nullptr) << "closed with the page";
    EXPECT_EQ(layer->getMaskWizard(), nullptr);
    EXPECT_EQ(findDescendantByName(*component, "maskSlideinComponent"), nullptr);
    EXPECT_TRUE(layer->maskData.curves.empty()) << "nothing was applied";
    // Long enough for delayed callbacks to run before the canvas is checked for a leftover tool.
    guitest::pump(800); // nothing late reaches the layer
    EXPECT_EQ(component->getDocument()->activeTool, nullptr);
}
