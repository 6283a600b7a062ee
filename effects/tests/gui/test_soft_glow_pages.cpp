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

#include <cmath>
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
            component->startUp();
            component->buildUi();
            component->setSize(1400, 900);
            component->addToDesktop(0);
            component->setVisible(true);
            component->openImage(photograph, false);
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

        // Quiet shared steps, so the look alone differs between the two pictures.
        static void quiet(Sepia_Overlay& layer, float focus)
        {
            {
                const juce::ScopedLock lock(layer.settingsLock);
                auto& s = layer.settings;
                s.strength = 1.0f;
                s.vignetteStrength = s.borderStrength = s.shadowStrength = 0.0f;
                s.focusStrength = focus;
            }
            layer.setNeedsRender(true);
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
    auto* layer = show(0); // "Heavenly Rozev": a grey look over a colour photograph
    ASSERT_NE(layer, nullptr);
    quiet(*layer, 0.0f);
    component->finishPreviewRender();
    auto* brush = layer->getToolStrip().getBrushOnTool();
    ASSERT_NE(brush, nullptr);
    component->setActiveTool(brush);
    auto* canvas = component->getDocument();
    ASSERT_EQ(canvas->activeTool, brush);
    brush->setBrushOpacity(1.0f);

    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int width = before->width, height = before->height;
    const float y = (float) height * 0.5f;
    brushstroke::strokeAcross(*canvas, width, y);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    keepArtefact(*component, "soft_glow_after_stroke.png");

    // The pixels the stroke's rectangle touches: a dab's edge may cover part of one.
    SxRectF stroke = brush->getStrokeDirtyRect();
    stroke = { std::floor(stroke.left), std::floor(stroke.top), std::ceil(stroke.right), std::ceil(stroke.bottom) };
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, width);
    int changedOutside = 0, changedInside = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            const bool changed = shown.getPixel(px, py) != before->getPixel(px, py);
            (stroke.containsPoint(PathPoint((float) px, (float) py, 1.0f)) ? changedInside : changedOutside) += changed;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 1000) << "the colour came back where the brush passed";
    const int cx = (int) ((float) width * 0.45f), cy = (int) y;
    EXPECT_EQ(shown.getPixel(cx, cy), layer->getPlainImage()->getPixel(cx, cy)) << "the stroke's core shows no look";
}

TEST_F(SoftGlowWindow, DraggingTheEllipseReRendersTheSoftFocus)
{
    auto* layer = show(3); // "Dreamy Rozev"
    ASSERT_NE(layer, nullptr);
    quiet(*layer, 1.0f);
    component->finishPreviewRender();
    auto* tool = layer->getToolStrip().getEllipseTool();
    ASSERT_NE(tool, nullptr);
    component->setActiveTool(tool);
    auto* canvas = component->getDocument();
    ASSERT_EQ(canvas->activeTool, tool);
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const auto start = layer->getEllipses().snapshot();
    ASSERT_EQ(start->ellipses.size(), 1u);

    // The ellipse by its centre, to the lower right, in the work image's pixels.
    const auto& working = tool->ellipseCallback->getEllipses();
    const PathPoint from = working[0].centre;
    const PathPoint to(from.x + (float) before->width * 0.4f, from.y + (float) before->height * 0.4f, 1.0f);
    tooltest::Finger mouse(*canvas);
    const auto a = brushstroke::viewPointOf(*canvas, from.x, from.y), b = brushstroke::viewPointOf(*canvas, to.x, to.y);
    mouse.down(a.x, a.y);
    for (int step = 1; step <= 10; ++step)
        mouse.drag(a.x + (b.x - a.x) * (float) step / 10.0f, a.y + (b.y - a.y) * (float) step / 10.0f);
    mouse.up();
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
