// The spotlight tool panel of the black-and-white style in the main window over a real
// photograph: the panel's tool is the canvas's, a second spotlight is added with the panel's
// button and dragged aside with pointer events, and the render darkens around both.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "app/tests/ToolTestSupport.h"
#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxImageRgbaBytes.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    struct SpotlightHost : GenericAppComponent
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Black & White", {});
            addEffect(new BlackWhite());
        }
    };

    juce::Point<float> viewPointOf(const GenericAppDocument& canvas, const PathPoint& imagePoint)
    {
        const PathPoint p = canvas.imageToComponent(imagePoint);
        return { p.x, p.y };
    }

    void keepArtefact(const juce::Image& picture, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("starkmono");
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }

    int brightness(PackedColor p) { return packed::red(p) + packed::green(p) + packed::blue(p); }
}

TEST(StarkmonoSpotlightTool, TwoSpotlightsPlacedWithThePanelOverAPhotographDarkenAroundThem)
{
    if (! photograph.existsAsFile())
        GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
    installEmbeddedResources();
    BlackWhite::sharedEllipses().edit([](spotlights::SpotlightSet& set) { set = spotlights::SpotlightSet(); });

    auto component = std::make_unique<SpotlightHost>();
    component->startUp();
    component->buildUi();
    component->setSize(1400, 900);
    component->addToDesktop(0);
    component->setVisible(true);
    component->openImage(photograph, false);
    component->effectSelected(0);
    component->finishPreviewRender();

    auto* layer = dynamic_cast<BlackWhite*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    auto* tool = layer->getEllipseTool();
    ASSERT_NE(tool, nullptr);
    auto* canvas = component->getDocument();
    EXPECT_EQ(canvas->activeTool, tool) << "the first panel makes the spotlight tool current";
    auto* add = dynamic_cast<juce::Button*>(findDescendantByName(*component, "addEllipseTool"));
    ASSERT_NE(add, nullptr);
    const auto* work = component->getWorkImage();
    ASSERT_NE(work, nullptr);

    {
        // A plain grey look, so what the spotlights do is all that changes the brightness.
        const juce::ScopedLock lock(layer->settingsLock);
        auto& s = layer->settings;
        s.brightnessOutsideStrength = 0.9f;
        s.grainStrength = s.toneColorStrength = s.contrastOutsideStrength = 0.0f;
        s.blurOutsideStrength = s.brightnessStrength = 0.0f;
        s.redColorOutsideStrength = s.greenColorOutsideStrength = s.blueColorOutsideStrength = 1.0f / 3.0f;
        s.saturationOutsideStrength = 1.0f;
    }
    // The default spotlight covers the picture; the tool shrinks it by its right handle, then
    // the added one, selected and on top, is dragged to the left third.
    auto& ellipses = BlackWhite::getToolEllipses();
    ASSERT_EQ(ellipses.size(), 1u);
    tooltest::Finger mouse(*canvas);
    const auto drag = [&](const PathPoint& from, const PathPoint& to) {
        const auto a = viewPointOf(*canvas, from), b = viewPointOf(*canvas, to);
        mouse.down(a.x, a.y);
        for (int step = 1; step <= 10; ++step)
            mouse.drag(a.x + (b.x - a.x) * (float) step / 10.0f, a.y + (b.y - a.y) * (float) step / 10.0f);
        mouse.up();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    };
    const PathPoint right = ellipses[0].getHandlePoint(1);
    drag(right, PathPoint(right.x - (float) work->width * 0.3f, right.y, 1.0f));
    const PathPoint bottom = ellipses[0].getHandlePoint(2);
    drag(bottom, PathPoint(bottom.x, bottom.y - (float) work->height * 0.25f, 1.0f));
    EXPECT_LT(ellipses[0].radii.x, (float) work->width * 0.3f);

    add->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    ASSERT_EQ(ellipses.size(), 2u);
    const PathPoint leftThird((float) work->width * 0.25f, (float) work->height * 0.55f, 1.0f);
    // The added one spans the picture: shrink it first, then move it by its centre.
    const PathPoint handle = ellipses[1].getHandlePoint(1);
    drag(handle, PathPoint(handle.x - (float) work->width * 0.35f, handle.y, 1.0f));
    const PathPoint lower = ellipses[1].getHandlePoint(2);
    drag(lower, PathPoint(lower.x, lower.y - (float) work->height * 0.3f, 1.0f));
    drag(ellipses[1].centre, leftThird);
    EXPECT_NEAR(ellipses[1].centre.x, leftThird.x, 2.0f);

    // What the render reads is what the tool left.
    const auto published = layer->getEllipses().snapshot();
    ASSERT_EQ(published->ellipses.size(), 2u);
    EXPECT_NEAR(published->ellipses[1].centre.x, leftThird.x, 2.0f);
    component->finishPreviewRender();
    const auto* shown = canvas->getWorkingImage();
    ASSERT_NE(shown, nullptr);
    // Inside the dragged spotlight the even grey keeps the photograph's brightness; in the far corner
    // black at alpha 0.92 leaves about a tenth of it.
    const auto meanAround = [](const SxImageRgbaBytes& image, int cx, int cy) {
        double sum = 0.0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                sum += brightness(image.getPixel(x, y));
        return sum / 81.0 + 1.0;
    };
    const int lx = (int) ellipses[1].centre.x, ly = (int) ellipses[1].centre.y;
    const int cornerX = work->width - 6, cornerY = 6;
    EXPECT_GT(meanAround(*shown, lx, ly) / meanAround(*work, lx, ly), 0.8) << "lit inside the dragged spotlight";
    EXPECT_LT(meanAround(*shown, cornerX, cornerY) / meanAround(*work, cornerX, cornerY), 0.25) << "dark in the far corner";

    keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "spotlight_tool_on_photograph.png");
    auto* panel = tool->getParentComponent();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), 370);
    keepArtefact(component->createComponentSnapshot(component->getLocalArea(panel, panel->getLocalBounds()).expanded(4)),
                 "spotlight_tool_panel.png");

    // Torn down while current, it is current again with the next panel.
    layer->deactivate();
    EXPECT_TRUE(BlackWhite::ellipseToolWasSelected);
    EXPECT_EQ(canvas->activeTool, nullptr);
    component.reset();
    BlackWhite::sharedEllipses().edit([](spotlights::SpotlightSet& set) { set = spotlights::SpotlightSet(); });
}
