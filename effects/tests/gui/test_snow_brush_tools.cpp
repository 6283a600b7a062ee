// The snow style in the main window over a real photograph: its page and tool strip are built
// and kept as pictures, the painting brush is the canvas's tool, and a stroke takes the snow
// away inside the stroke's rectangle only.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "BrushStrokeTestSupport.h"
#include "effects/snow/SnowStyles.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    struct SnowHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Flurrow", {});
            addEffect(new Snow());
        }
    };

    void keepArtefact(juce::Component& part, const juce::String& name) { brushstroke::keepArtefact(part, "snow", name); }
}

TEST(SnowBrushTools, AStrokeOverAPhotographTakesTheSnowAwayInItsRectangleOnly)
{
    if (! photograph.existsAsFile())
        GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
    installEmbeddedResources();
    Snow::family().restart();

    auto component = std::make_unique<SnowHost>();
    brushstroke::showOver(*component, photograph);
    component->effectSelected(0);
    auto* layer = dynamic_cast<Snow*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    {
        // Heavy snow and no clouds, so the stroke's change is plain to see.
        const juce::ScopedLock lock(layer->settingsLock);
        layer->settings.snowFileName = "12";
        layer->settings.strength = 1.0f;
        layer->settings.rainFade = 1.0f;
        layer->settings.textureStrength = 0.0f;
    }
    layer->setNeedsRender(true);
    component->finishPreviewRender();

    auto* canvas = component->getDocument();
    auto* brush = layer->getToolStrip().getBrushOnTool();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(canvas->activeTool, brush) << "the painting brush is current with the first strip";
    EXPECT_TRUE(layer->getToolStrip().getSizeSlider()->getSlider().isEnabled()) << "a selected brush enables its sliders";
    auto* page = findDescendantByName(*component, "snowStrengthImageListSlider");
    ASSERT_NE(page, nullptr) << "the page is shown";
    keepArtefact(*page->getParentComponent(), "snow_page.png");
    auto* strip = findDescendantByName(*component, "testStrengthSlider");
    ASSERT_NE(strip, nullptr);
    keepArtefact(*strip->getParentComponent(), "snow_tool_strip.png");

    // The snow is there to take away: bright flakes over the picture without snow at the top.
    const auto* snowy = layer->getSnowImage();
    const auto* bare = layer->getNoSnowImage();
    ASSERT_NE(snowy, nullptr);
    int flakes = 0;
    for (int py = 0; py < snowy->height / 5; ++py)
        for (int px = 0; px < snowy->width; ++px)
            flakes += packed::red(snowy->getPixel(px, py)) > packed::red(bare->getPixel(px, py)) + 60;
    EXPECT_GT(flakes, snowy->width) << "snow falls at the top";

    brush->setBrushOpacity(1.0f);
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int width = before->width, height = before->height;
    const float y = (float) height * 0.2f;
    brushstroke::strokeAcross(*canvas, width, y);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    keepArtefact(*component, "snow_after_stroke.png");

    const SxRectF stroke = brush->getStrokeDirtyRect();
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, width);
    const auto changes = brushstroke::changesOf(*before, shown, stroke);
    EXPECT_EQ(changes.outside, 0);
    EXPECT_GT(changes.inside, 1000) << "the snow went where the brush passed";
    // The stroke's core shows the picture without snow.
    const int cx = (int) ((float) width * 0.45f), cy = (int) y;
    EXPECT_EQ(shown.getPixel(cx, cy), layer->getNoSnowImage()->getPixel(cx, cy));

    layer->deactivate();
    EXPECT_TRUE(Snow::family().brushOnWasSelected);
    component.reset();
    Snow::family().restart();
}
