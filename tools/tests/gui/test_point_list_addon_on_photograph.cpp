// The panel form of the point-list add-on over a real photograph: its rows are built into a
// control page, its tools paint and erase strokes on the canvas through synthetic pointer
// events, and the strokes replayed into a mask give the layer's effect where they were
// painted. The page and the rendered layer are kept as test artefacts.
#include "BrushPointListAddonEffectUI.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/StrokeMaskLayer.h"

#include "app/GenericAppDocument.h"
#include "app/LayerCallback.h"
#include "app/tests/ToolTestSupport.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image downscaled(const SxImageRgbaBytes& image, int width)
    {
        juce::Image full(juce::Image::ARGB, image.width, image.height, false);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const PackedColor p = image.getPixel(x, y);
                full.setPixelAt(x, y, juce::Colour(packed::red(p), packed::green(p), packed::blue(p), packed::alpha(p)));
            }
        return full.rescaled(width, image.height * width / image.width);
    }
}

TEST(PointListAddonOnPhotograph, PaintedStrokesAppearInTheReplayedMask)
{
    tooltest::PhotoOnCanvas photo;
    if (photo.image == nullptr)
        GTEST_SKIP() << tooltest::noPhotograph;
    installEmbeddedResources();
    tooltest::RegionRecorder main;
    tooltest::PhotoCanvasHost host(photo);
    StrokeMaskLayer<BrushPointListAddonEffectUI> layer;
    layer.setLayerCallback(&host);
    auto& addon = *layer.addon;
    RenderRequest request;
    request.input = photo.image.get();
    layer.allocateResultImage(request);

    SxLayoutComponent page(true, false);
    page.setSize(256, 170);
    BrushPointListAddon::sharedBrushSize = 60.0f;
    BrushPointListAddon::sharedBrushOpacity = 1.0f;
    addon.loadProperties(SxPropertySet(), nullptr);
    BrushPointListAddon::sharedBrushSize = 60.0f;
    addon.buildControls(&page);
    page.relayout();
    ASSERT_EQ(photo.canvas.activeTool, addon.getBrushOnTool()) << "the panel makes its first tool current";

    const float w = (float) photo.image->width, h = (float) photo.image->height;
    tooltest::dragAcross(photo.canvas, { w * 0.2f, h * 0.3f, 1 }, { w * 0.8f, h * 0.3f, 1 });
    tooltest::dragAcross(photo.canvas, { w * 0.5f, h * 0.5f, 1 }, { w * 0.5f, h * 0.85f, 1 });
    EXPECT_FALSE(main.regions.empty()) << "each step re-renders around its point";
    // "E" takes the erasing tool, which wipes a gap into the first stroke.
    addon.keyPressed('E');
    ASSERT_EQ(photo.canvas.activeTool, addon.getBrushOffTool());
    tooltest::dragAcross(photo.canvas, { w * 0.7f, h * 0.2f, 1 }, { w * 0.7f, h * 0.4f, 1 });

    const auto strokes = addon.getFinishedStrokes();
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].style, SxStroke::paint);
    EXPECT_EQ(strokes[2].style, SxStroke::erase);

    const auto mask = StrokeMaskLayer<BrushPointListAddonEffectUI>::replayedMask(addon, photo.image->width, photo.image->height);
    const auto at = [&](float fx, float fy) { return mask->getLinePointer((int) (h * fy))[(int) (w * fx)]; };
    EXPECT_GT(at(0.4f, 0.3f), 200) << "first stroke";
    EXPECT_GT(at(0.5f, 0.7f), 200) << "second stroke";
    EXPECT_LT(at(0.7f, 0.3f), 50) << "erased across the first stroke";
    EXPECT_EQ(at(0.1f, 0.1f), 0) << "never painted";
    EXPECT_EQ(at(0.5f, 0.3f + 60.0f / h), 0) << "beyond the brush's reach";

    layer.renderEffect(request);
    auto* result = layer.getResultImage();
    ASSERT_NE(result, nullptr);
    const int px = (int) (w * 0.4f), py = (int) (h * 0.3f);
    const PackedColor original = photo.image->getPixel(px, py), shown = result->getPixel(px, py);
    EXPECT_NEAR(packed::red(shown), 255 - packed::red(original), 60) << "the effect shows where painted";
    EXPECT_EQ(result->getPixel(5, 5), photo.image->getPixel(5, 5)) << "the photograph elsewhere";

    // On the control panel's dark grey, as the program shows the rows.
    juce::Image rows(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    {
        juce::Graphics g(rows);
        g.fillAll(juce::Colour(48, 48, 48));
        page.paintEntireComponent(g, false);
    }
    tooltest::keepArtefact(rows, "point_list_addon_panel.png");
    tooltest::keepArtefact(downscaled(*result, 800), "point_list_addon_strokes.png");
}
