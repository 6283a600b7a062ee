// The HDR styles in the main window over a real photograph: their five pages and the tool strip,
// kept as pictures; the pan tool the plain styles make current; and a stroke that takes the HDR
// look away inside its rectangle only.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "BrushStrokeTestSupport.h"
#include "effects/hdr/HdrStyles.h"
#include "foundation/SxImageRgbaBytes.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Read from the machine that runs the tests; SetUp skips each test when it is absent.
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    struct HdrHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            // The order of registration sets the index that select() takes: 0 is SingleHDR, 2 is
            // HDRBlackWhite, 4 is ContrastedHDR. The case table below follows the same order.
            addCategory("Lumistep", {});
            addEffect(new SingleHDR());
            addEffect(new ContrastedLight());
            addEffect(new HDRBlackWhite());
            addEffect(new ShadowsAndHighlights());
            addEffect(new ContrastedHDR());
        }
    };

    void keepArtefact(juce::Component& part, const juce::String& name) { brushstroke::keepArtefact(part, "hdr", name); }

    class HdrPages : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip in SetUp keeps the test body from running, but TearDown still runs. component
            // is then null, and resetting it does nothing.
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
            installEmbeddedResources();
            // The family state is shared by the styles and would carry over from one test to the
            // next, so it is restarted before the host exists.
            SingleHDR::family().restart();
            component = std::make_unique<HdrHost>();
            brushstroke::showOver(*component, photograph);
        }
        void TearDown() override
        {
            // The host goes first: deactivating a style writes the remembered brush into the
            // family state, so a restart done earlier could be overwritten.
            component.reset();
            SingleHDR::family().restart();
        }

        // Works for the five registered styles alike only while each of them derives from
        // SingleHDR, because the cast below yields null otherwise.
        SingleHDR& select(int index)
        {
            component->effectSelected(index);
            // Waits for the preview, so callers can look at rendered pictures straight away.
            component->finishPreviewRender();
            auto* layer = dynamic_cast<SingleHDR*>(component->getLayerManager()->getEffectLayer());
            EXPECT_NE(layer, nullptr);
            return *layer;
        }

        std::unique_ptr<HdrHost> component;
    };
}

TEST_F(HdrPages, EachStyleShowsItsPageAndTheStrip)
{
    // ownRow is a row expected on that style's page. The first and last cases both name
    // radiusSlider, so this row does not tell those two apart.
    struct Case { const char* file; const char* ownRow; };
    const Case cases[] = {
        { "hdr_page.png", "radiusSlider" },
        { "contrasted_light_page.png", "contrastStrengthSlider" },
        { "black_and_white_page.png", "BlackAndWhitecolorStrengthSliders" },
        { "shadows_and_lights_page.png", "highlightStrengthSlider" },
        { "contrasted_hdr_page.png", "radiusSlider" },
    };
    // i serves as table row and as effect index at once, so both lists have to be changed
    // together.
    for (int i = 0; i < 5; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        auto& layer = select(i);
        auto* own = findDescendantByName(*component, c.ownRow);
        ASSERT_NE(own, nullptr) << "the page is shown";
        for (const char* row : { "vignetteFadeSlider", "vignetteStrengthSlider", "grainImageListSlider",
                                 "colorImageListSlider" })
            EXPECT_NE(findDescendantByName(*component, row), nullptr) << row;
        // Climbs from the row to the tab component around it, so the picture holds the whole page
        // and not just one row.
        auto* page = own->findParentComponentOfClass<SxMainTabComponent>();
        ASSERT_NE(page, nullptr);
        keepArtefact(*page, c.file);
        // Compared with the brush of this layer's own strip, so a tool left current from the
        // previous style would fail.
        EXPECT_EQ(component->getDocument()->activeTool, layer.getToolStrip().getBrushOnTool())
            << "the painting brush, chosen at start, is current";
    }
    auto* size = findDescendantByName(*component, "testStrengthSlider");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->getParentComponent()->getWidth(), 700);
    keepArtefact(*size->getParentComponent(), "hdr_tool_strip.png");
}

TEST_F(HdrPages, WithNoBrushRememberedThePlainStyleLeavesThePanToolCurrent)
{
    // The picture opens on the first style; one that does not record the brush is left for it.
    select(1);
    // Cleared only after the change to style 1, because leaving style 0 would have recorded its
    // brush again.
    SingleHDR::family().brushOnWasSelected = false;
    SingleHDR::family().brushOffWasSelected = false;
    select(0);
    // Without this check a missing pan tool would equal a null active tool, and the test would
    // pass for nothing.
    ASSERT_NE(component->panTool, nullptr);
    EXPECT_EQ(component->getDocument()->activeTool, component->panTool);
}

TEST_F(HdrPages, AStrokeOverAPhotographTakesTheLookAwayInItsRectangleOnly)
{
    auto& layer = select(0);
    auto* canvas = component->getDocument();
    auto* brush = layer.getToolStrip().getBrushOnTool();
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(canvas->activeTool, brush);
    EXPECT_TRUE(layer.getToolStrip().getSizeSlider()->getSlider().isEnabled()) << "a selected brush enables its sliders";
    ASSERT_NE(layer.getUnbrushedImage(), nullptr) << "the render kept the picture the brush reveals";

    // At full opacity the core of the stroke shows the unbrushed picture unmixed, which the exact
    // pixel comparison below needs.
    brush->setBrushOpacity(1.0f);
    // A copy, because the canvas's working image changes with the stroke.
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int width = before->width, height = before->height;
    const float y = (float) height * 0.5f;
    brushstroke::strokeAcross(*canvas, width, y);
    // Message handling and rendering take turns, so that work posted in one round can be finished
    // in the same or a later one.
    for (int round = 0; round < 3; ++round)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(40);
        component->finishPreviewRender();
    }
    keepArtefact(*component, "hdr_after_stroke.png");

    const SxRectF stroke = brush->getStrokeDirtyRect();
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, width);
    const auto changes = brushstroke::changesOf(*before, shown, stroke);
    EXPECT_EQ(changes.outside, 0);
    EXPECT_GT(changes.inside, 1000) << "the look went where the brush passed";
    // The stroke's core shows the picture without the tone step.
    const int cx = (int) ((float) width * 0.45f), cy = (int) y;
    EXPECT_EQ(shown.getPixel(cx, cy), layer.getUnbrushedImage()->getPixel(cx, cy));

    // Leaving the style is what records the brush as selected, so the flag is read after this
    // call.
    layer.deactivate();
    EXPECT_TRUE(SingleHDR::family().brushOnWasSelected);
}

TEST_F(HdrPages, TheBrushValuesOutliveAChangeOfStyle)
{
    auto& first = select(0);
    // The synchronous notification runs the listeners before setValue returns, so the values are
    // already passed on when the style changes.
    first.getToolStrip().getOpacitySlider()->getSlider().setValue(80.0, juce::sendNotificationSync);
    first.getToolStrip().getSizeSlider()->getSlider().setValue(120.0, juce::sendNotificationSync);
    auto& second = select(2);
    EXPECT_NEAR(second.getToolStrip().getOpacitySlider()->getSlider().getValue(), 80.0, 1.0e-4);
    // The slider counts in percent and the brush in fractions, so 80 becomes 0.8. The size is
    // passed on unscaled: 120 stays 120.
    EXPECT_FLOAT_EQ(second.getToolStrip().getBrushOnTool()->getBrushOpacity(), 0.8f);
    EXPECT_FLOAT_EQ(second.getToolStrip().getBrushOnTool()->getBrushSize(), 120.0f);
}
