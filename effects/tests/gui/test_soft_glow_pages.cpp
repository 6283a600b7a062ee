// The soft glow styles in the main window over a real photograph: every style's page and the
// tool bar kept as pictures, a brush stroke taking the look away inside its rectangle only,
// and the soft-focus ellipse dragged with the ellipse tool re-rendering without a control.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "BrushStrokeTestSupport.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "foundation/SxImageRgbaBytes.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    struct SoftGlowHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Amorette", {});
            for (Layer* style : std::initializer_list<Layer*> {
                     new CM_BLUR_OVERLAY(), new CM_UM_BLUR_OVERLAY(), new Color_Filter(), new Color_Glow(), new Hard_Glow(),
                     new Hard_Light(), new HDR_Tint(), new Shadow_Medium_Hardlight(), new Shadow_Medium_SoftLight(),
                     new Soft_Glow(), new Soft_Vibrancy() })
                addEffect(style);
        }
    };
    constexpr int styleCount = 11;

    void keepArtefact(juce::Component& part, const juce::String& name) { brushstroke::keepArtefact(part, "soft_glow", name); }

    class SoftGlowWindow : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
            installEmbeddedResources();
            Sepia_Overlay::family().restart();
            component = std::make_unique<SoftGlowHost>();
            brushstroke::showOver(*component, photograph);
        }

        void TearDown() override
        {
            component.reset();
            Sepia_Overlay::family().restart();
        }

        Sepia_Overlay* show(int index)
        {
            component->effectSelected(index);
            component->finishPreviewRender();
            return dynamic_cast<Sepia_Overlay*>(component->getLayerManager()->getEffectLayer());
        }

        // The style shown at full strength with quiet shared steps (the look and the soft focus
        // alone change the picture), rendered, and the canvas's tool the one of its tool bar.
        Sepia_Overlay* showWithTool(int index, float focus, SxTool* (*toolOf)(const BrushToolStrip&))
        {
            auto* layer = show(index);
            if (layer == nullptr)
                return nullptr;
            {
                const juce::ScopedLock lock(layer->settingsLock);
                auto& s = layer->settings;
                s.strength = 1.0f;
                s.vignetteStrength = s.borderStrength = s.shadowStrength = 0.0f;
                s.focusStrength = focus;
            }
            layer->requestRender(nullptr);
            component->finishPreviewRender();
            SxTool* tool = toolOf(layer->getToolStrip());
            component->setActiveTool(tool);
            return tool != nullptr && component->getDocument()->activeTool == tool ? layer : nullptr;
        }

        std::unique_ptr<SoftGlowHost> component;
    };
}

TEST_F(SoftGlowWindow, EveryStylesPageAndTheToolBarAreShown)
{
    for (int i = 0; i < styleCount; ++i)
    {
        auto* layer = show(i);
        ASSERT_NE(layer, nullptr) << i;
        SCOPED_TRACE(layer->getDisplayName());
        auto* focusRow = findDescendantByName(*component, "focusSlider");
        ASSERT_NE(focusRow, nullptr) << "the page is shown";
        keepArtefact(*focusRow->getParentComponent(), "soft_glow_page_" + layer->getClassName() + ".png");
        auto* bar = findDescendantByName(*component, "brushSizeSlider");
        ASSERT_NE(bar, nullptr) << "the tool bar is shown";
        if (i == 0)
            keepArtefact(*bar->getParentComponent(), "soft_glow_tool_bar.png");
    }
}

TEST_F(SoftGlowWindow, AStrokeTakesTheLookAwayInsideItsRectangleOnly)
{
    // "Heavenly Rozev": a grey look over a colour photograph.
    auto* layer = showWithTool(0, 0.0f, [](const BrushToolStrip& bar) -> SxTool* { return bar.getBrushOnTool(); });
    ASSERT_NE(layer, nullptr) << "the painting brush is the canvas's tool";
    auto* brush = layer->getToolStrip().getBrushOnTool();
    auto* canvas = component->getDocument();
    const float y = (float) canvas->getWorkingImage()->height * 0.5f;
    const auto before = brushstroke::strokeAtFullStrength(*canvas, *brush, y);
    keepArtefact(*component, "soft_glow_after_stroke.png");
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, before->width);
    const auto changes = brushstroke::changesOf(*before, shown, brush->getStrokeDirtyRect());
    EXPECT_EQ(changes.outside, 0);
    EXPECT_GT(changes.inside, 1000) << "the colour came back where the brush passed";
    // Nor inside it where the brush left no mark: only the brushed pixels are recomposed.
    const SxImageAlphaByte* brushing = layer->getBrushMask();
    ASSERT_NE(brushing, nullptr);
    int unbrushedChanged = 0;
    for (int py = 0; py < shown.height; ++py)
        for (int px = 0; px < shown.width; ++px)
            unbrushedChanged += brushing->getLinePointer(py)[px] == 0 && shown.getPixel(px, py) != before->getPixel(px, py);
    EXPECT_EQ(unbrushedChanged, 0);
    const int cx = (int) ((float) shown.width * 0.45f), cy = (int) y;
    EXPECT_EQ(shown.getPixel(cx, cy), layer->getPlainImage()->getPixel(cx, cy)) << "the stroke's core shows no look";
}

TEST_F(SoftGlowWindow, DraggingTheEllipseReRendersTheSoftFocus)
{
    // "Dreamy Rozev".
    auto* layer = showWithTool(3, 1.0f, [](const BrushToolStrip& bar) -> SxTool* { return bar.getEllipseTool(); });
    ASSERT_NE(layer, nullptr) << "the ellipse tool is the canvas's tool";
    auto* tool = layer->getToolStrip().getEllipseTool();
    auto* canvas = component->getDocument();
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const auto start = layer->getEllipses().snapshot();
    ASSERT_EQ(start->ellipses.size(), 1u);

    // The ellipse by its centre, to the lower right, in the work image's pixels.
    const auto& working = tool->ellipseCallback->getEllipses();
    const PathPoint from = working[0].centre;
    const PathPoint to(from.x + (float) before->width * 0.4f, from.y + (float) before->height * 0.4f, 1.0f);
    brushstroke::dragBetween(*canvas, from, to);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    component->finishPreviewRender();
    keepArtefact(*component, "soft_glow_after_ellipse_drag.png");

    const auto moved = layer->getEllipses().snapshot();
    ASSERT_EQ(moved->ellipses.size(), 1u);
    EXPECT_NEAR(moved->ellipses[0].centre.x, to.x, 2.0f) << "the render reads the dragged ellipse";
    // The sharp area moved: the old centre is blurred now, the new one sharp.
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    int changed = 0;
    for (int py = 0; py < shown.height; py += 2)
        for (int px = 0; px < shown.width; px += 2)
            changed += shown.getPixel(px, py) != before->getPixel(px, py);
    EXPECT_GT(changed, shown.width * shown.height / 40) << "the soft focus was rendered again";
}
