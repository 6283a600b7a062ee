// The brush tool in the main window over a real photograph: a layer that tints its input red
// through the mask it owns builds the tool in its tool panel; a stroke painted with synthetic
// pointer events re-renders only the stroke's region, and the canvas shows the tint there.
#include "SxBrushTool.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/MaskedTintLayer.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    bool inside(const SxRectF& inner, const SxRectF& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
    }

    juce::Point<float> viewPointOf(const GenericAppDocument& canvas, float x, float y)
    {
        const PathPoint p = canvas.imageToComponent(PathPoint(x, y, 1.0f));
        return { p.x, p.y };
    }
}

TEST(BrushInMainWindow, AStrokeReRendersItsRegionAndTheEffectShowsWherePainted)
{
    if (! photograph.existsAsFile())
        GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();

    auto component = std::make_unique<MaskedTintComponent>();
    component->startUp();
    component->buildUi();
    component->setSize(1400, 900);
    // On the desktop, as the program's window shows it.
    component->addToDesktop(0);
    component->setVisible(true);

    component->openImage(photograph, false);
    component->effectSelected(0);
    component->finishPreviewRender();
    auto* layer = dynamic_cast<MaskedTintLayer*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->brushTool, nullptr);
    auto* canvas = component->getDocument();
    ASSERT_NE(canvas->getWorkingImage(), nullptr);

    // The tool's own button makes it the canvas's tool.
    layer->brushTool->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    ASSERT_EQ(canvas->activeTool, layer->brushTool);
    layer->brushTool->setBrushOpacity(1.0f);

    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int width = before->width, height = before->height;
    layer->takeRegions();

    // A stroke across the middle of the picture, one event every few image pixels.
    const float y = (float) (height / 2);
    tooltest::Finger mouse(*canvas);
    const auto start = viewPointOf(*canvas, (float) width * 0.3f, y);
    mouse.down(start.x, start.y);
    for (float x = (float) width * 0.3f; x <= (float) width * 0.6f; x += 6.0f)
    {
        const auto at = viewPointOf(*canvas, x, y);
        mouse.drag(at.x, at.y);
    }
    tooltest::keepArtefact(tooltest::paintCanvas(*canvas), "brush_in_main_window_pressed.png");
    mouse.up();
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "brush_in_main_window_stroke.png");

    // Only the stroke's region was rendered, in pieces well under the whole picture.
    const SxRectF stroke = layer->brushTool->getStrokeDirtyRect();
    const auto regions = layer->takeRegions();
    ASSERT_FALSE(regions.empty());
    for (const auto& region : regions)
    {
        EXPECT_TRUE(inside(region, stroke)) << region.left << "," << region.top << " - " << region.right << "," << region.bottom;
        EXPECT_LT((region.right - region.left) * (region.bottom - region.top), 0.1f * (float) width * (float) height);
    }

    // The canvas shows the tint where the mask was painted and the photograph everywhere else.
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, width);
    int painted = 0, changedOutside = 0, wrongInside = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            const bool inStroke = stroke.containsPoint(PathPoint((float) px, (float) py, 1.0f));
            const PackedColor now = shown.getPixel(px, py), was = before->getPixel(px, py);
            if (! inStroke)
                changedOutside += now != was;
            else if (now != MaskedTintLayer::tinted(was, layer->maskAt(px, py)))
                ++wrongInside;
            painted += layer->maskAt(px, py) > 200;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(wrongInside, 0);
    EXPECT_GT(painted, 1000) << "the stroke's core is strongly painted";
    const PackedColor middle = shown.getPixel((int) ((float) width * 0.45f), (int) y);
    EXPECT_GT(packed::red(middle), 200);
    EXPECT_LT(packed::green(middle), 60);

    component.reset();
}
