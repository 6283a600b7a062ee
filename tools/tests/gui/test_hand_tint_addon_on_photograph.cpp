// The hand-tint add-on over a real photograph: its rows built into a control page, a stroke
// painted with the paint tool and a colour picked with the eyedropper through synthetic pointer
// events, and the three tab pages switched with the tools' keys. Each page and the rendered
// layer are kept as test artefacts.
#include "HandTintBrushPointListAddon.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/StrokeMaskLayer.h"

#include "app/tests/ToolTestSupport.h"
#include "pickers/SxTabController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps a copy of each picked point and does nothing else, so a pick does not change the brush
    // colour in this test.
    struct PickRecorder : HandTintStrokeListener
    {
        void pointPicked(SxTool*, const PathPoint& point, bool) override { picks.push_back(point); }
        std::vector<PathPoint> picks;
    };

    // The page is drawn over a grey ground so that areas it leaves transparent stay readable in
    // the kept picture. The false argument makes the page's own alpha count.
    juce::Image onPanelGrey(juce::Component& page)
    {
        juce::Image picture(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g(picture);
        g.fillAll(juce::Colour(48, 48, 48));
        page.paintEntireComponent(g, false);
        return picture;
    }

    // Lets the tab pages fade.
    void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(600); }
}

TEST(HandTintAddonOnPhotograph, PaintPickAndSwitchPages)
{
    tooltest::PhotoOnCanvas photo;
    if (photo.image == nullptr)
        GTEST_SKIP() << tooltest::noPhotograph;
    installEmbeddedResources();
    tooltest::RegionRecorder main;
    tooltest::PhotoCanvasHost host(photo);
    StrokeMaskLayer<HandTintBrushPointListAddon> layer;
    layer.setLayerCallback(&host);
    auto& addon = *layer.addon;
    PickRecorder listener;
    addon.strokeListener = &listener;
    RenderRequest request;
    request.input = photo.image.get();
    layer.allocateResultImage(request);

    // The shared tool and size are set before the rows are built, because the build activates
    // whichever tool is selected at that time.
    HandTintBrushPointListAddon::sharedSelectedTool = HandTintBrushPointListAddon::paintTool;
    HandTintBrushPointListAddon::sharedBrushSize = 60.0f;
    SxLayoutComponent page(true, false);
    page.setSize(256, 420);
    addon.buildControls(&page);
    page.relayout();
    ASSERT_EQ(photo.canvas.activeTool, addon.getBrushOnTool());
    auto* tabs = addon.getTabController();
    ASSERT_NE(tabs, nullptr);
    settle();
    EXPECT_EQ(tabs->getShownIndex(), 0);
    tooltest::keepArtefact(onPanelGrey(page), "hand_tint_page_paint.png");

    const float w = (float) photo.image->width, h = (float) photo.image->height;
    // A level stroke from 20 % to 80 % of the width at 40 % of the height; the mask is sampled
    // against these fractions later.
    tooltest::dragAcross(photo.canvas, { w * 0.2f, h * 0.4f, 1 }, { w * 0.8f, h * 0.4f, 1 });
    EXPECT_FALSE(main.regions.empty()) << "each step re-renders around its point";
    const auto strokes = addon.getFinishedStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    // The points come from a real drag here, so their number is not fixed; what must hold is one
    // diameter for each of them.
    EXPECT_EQ(strokes[0].points.size(), (int) strokes[0].brushDiameters.size());

    addon.keyPressed('E');
    ASSERT_EQ(photo.canvas.activeTool, addon.getBrushOffTool());
    settle();
    EXPECT_EQ(tabs->getShownIndex(), 1);
    tooltest::keepArtefact(onPanelGrey(page), "hand_tint_page_erase.png");

    addon.keyPressed('I');
    ASSERT_EQ(photo.canvas.activeTool, addon.getEyeDropperTool());
    settle();
    EXPECT_EQ(tabs->getShownIndex(), 2);
    tooltest::keepArtefact(onPanelGrey(page), "hand_tint_page_eyedropper.png");

    const PathPoint target { w * 0.3f, h * 0.7f, 1 };
    // The target is in image coordinates while the finger works in those of the canvas. The point
    // goes through both conversions, hence the tolerance of two pixels below.
    const auto at = photo.canvas.imageToComponent(target);
    tooltest::Finger finger(photo.canvas);
    finger.down(at.x, at.y);
    finger.up();
    ASSERT_EQ(listener.picks.size(), 1u);
    EXPECT_NEAR(listener.picks[0].x, target.x, 2.0f);
    EXPECT_NEAR(listener.picks[0].y, target.y, 2.0f);
    // The recorder only stores the pick, so the test reads the photograph's pixel there and sets
    // the colour itself.
    addon.setBrushColor(photo.image->getPixel((int) listener.picks[0].x, (int) listener.picks[0].y));

    const auto mask = StrokeMaskLayer<HandTintBrushPointListAddon>::replayedMask(addon, photo.image->width, photo.image->height);
    // Takes fractions of the image size, which must stay below 1 to remain inside the mask. At
    // (0.5, 0.4) it samples the middle of the stroke; (0.5, 0.1) is 30 % of the height above it.
    const auto maskAt = [&](float fx, float fy) { return mask->getLinePointer((int) (h * fy))[(int) (w * fx)]; };
    EXPECT_GT(maskAt(0.5f, 0.4f), 150) << "the painted stroke";
    EXPECT_EQ(maskAt(0.5f, 0.1f), 0) << "never painted";

    layer.renderEffect(request);
    // The canvas shows the layer's result: the effect where the stroke went.
    photo.canvas.setImage(layer.getResultImage());
    tooltest::keepArtefact(tooltest::paintCanvas(photo.canvas), "hand_tint_canvas.png");
    // The corner is far from the stroke, so the rendered layer must equal the photograph there
    // exactly.
    EXPECT_EQ(layer.getResultImage()->getPixel(5, 5), photo.image->getPixel(5, 5)) << "the photograph elsewhere";
}
