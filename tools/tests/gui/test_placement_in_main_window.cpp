// The placement tools in the main window over a real photograph: a layer that draws three
// striped pictures through their placements owns them and builds both tools. The item is
// selected, moved, turned and cloned with synthetic pointer events, then the whole set is
// selected and nudged with the arrow keys as a group; the render follows every change.
#include "SxFunStuffPlacementTool.h"
#include "SxPlacementTool.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/PlacedItemsLayer.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    juce::Point<float> viewPointOf(const GenericAppDocument& canvas, const PathPoint& imagePoint)
    {
        const PathPoint p = canvas.imageToComponent(imagePoint);
        return { p.x, p.y };
    }

    // How near the shown pixel is to the colour, summed over the channels.
    int colourDistance(PackedColor a, PackedColor b)
    {
        return std::abs(packed::red(a) - packed::red(b)) + std::abs(packed::green(a) - packed::green(b))
               + std::abs(packed::blue(a) - packed::blue(b));
    }
}

TEST(PlacementInMainWindow, ItemsAreSelectedMovedTurnedClonedAndNudgedAsAGroupOverAPhotograph)
{
    if (! photograph.existsAsFile())
        GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();

    auto component = std::make_unique<placementtest::PlacementHostComponent>();
    component->startUp();
    component->buildUi();
    component->setSize(1400, 900);
    component->addToDesktop(0);
    component->setVisible(true);
    component->openImage(photograph, false);
    component->effectSelected(0);
    component->finishPreviewRender();

    auto* layer = dynamic_cast<placementtest::PlacedItemsLayer*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->funTool, nullptr);
    auto* canvas = component->getDocument();
    const auto* work = component->getWorkImage();
    ASSERT_NE(work, nullptr);
    layer->addItems(*work);
    component->renderRegion(SxRectF::ofImage(work->width, work->height), 0);
    component->setActiveTool(layer->funTool);
    ASSERT_EQ(canvas->activeTool, layer->funTool);

    placementtest::Pointer mouse(*canvas);
    const auto press = [&](const PathPoint& imagePoint) {
        const auto at = viewPointOf(*canvas, imagePoint);
        mouse.down(at.x, at.y);
    };
    const auto dragTo = [&](const PathPoint& imagePoint) {
        const auto at = viewPointOf(*canvas, imagePoint);
        mouse.dragInSteps(at.x, at.y, 10);
    };

    // The middle item: selected by a click, then moved down by its body.
    SxFunItem& item = *layer->items[1];
    const PathPoint start = item.center;
    press(start);
    mouse.up();
    ASSERT_TRUE(item.isSelected);
    press(PathPoint(start.x - item.scale.x * 0.3f, start.y));
    dragTo(PathPoint(start.x - item.scale.x * 0.3f, start.y + 150.0f));
    mouse.up();
    EXPECT_NEAR(item.center.y, start.y + 150.0f, 1.0f);
    const auto* shown = canvas->getWorkingImage();
    const auto shownAt = [shown](const PathPoint& p) { return shown->getPixel((int) p.x, (int) p.y); };
    EXPECT_LE(colourDistance(shownAt(start), work->getPixel((int) start.x, (int) start.y)), 3) << "the photograph again where it was";
    const PackedColor atItem = shownAt(item.center);
    EXPECT_TRUE(colourDistance(atItem, packed::make(255, 255, 255, 255)) < 40 || colourDistance(atItem, packed::make(255, 40, 170, 60)) < 40)
        << "its stripes where it went";
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "placement_item_moved.png");

    // Corner 3 carried a quarter turn round the centre.
    const PathPoint c = item.center, corner = item.corners[3];
    press(corner);
    ASSERT_EQ(layer->funTool->getDragMode(), SxFunStuffPlacementTool::funHandle);
    const float radius = std::hypot(corner.x - c.x, corner.y - c.y);
    const double from = std::atan2(corner.x - c.x, corner.y - c.y);
    for (int step = 1; step <= 12; ++step)
    {
        const double angle = from + juce::MathConstants<double>::halfPi * step / 12.0;
        const auto at = viewPointOf(*canvas, PathPoint(c.x + radius * (float) std::sin(angle), c.y + radius * (float) std::cos(angle)));
        mouse.drag(at.x, at.y);
    }
    mouse.up();
    EXPECT_NEAR(placementtest::angleDifference(item.orientation, juce::MathConstants<double>::halfPi), 0.0, 1e-3);
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "placement_item_with_icons.png");

    // Its clone icon: a copy 30 px right and down takes the selection.
    // A preview render may be drawing the list the clone joins: it ends first.
    const auto cloneIcon = layer->funTool->getItemIconPosition(item, *canvas, SxFunStuffPlacementTool::cloneItemIcon);
    layer->setNeedsRender(true);
    component->startRender(true, nullptr);
    mouse.click(cloneIcon.x, cloneIcon.y);
    EXPECT_FALSE(component->isPreviewThreadRunning());
    ASSERT_EQ(layer->items.size(), 4u);
    const SxFunItem& clone = *layer->items.back();
    tooltest::expectAt(clone.center, item.center.x + 30.0f, item.center.y + 30.0f, "the clone");
    EXPECT_TRUE(clone.isSelected);
    EXPECT_FALSE(item.isSelected);
    const int finishedBeforeGroup = layer->finishedReports;

    // The group tool: all four selected by Ctrl+A, nudged right by the arrow keys.
    component->setActiveTool(layer->groupTool);
    ASSERT_EQ(canvas->activeTool, layer->groupTool);
    component->selectAll();
    for (auto* placed : layer->items)
        ASSERT_TRUE(placed->isSelected);
    std::vector<float> before;
    for (auto* placed : layer->items)
        before.push_back(placed->center.x);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(component->keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    component->keyStateChanged(false);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(layer->items[i]->center.x, before[i] + 4.0f);
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "placement_group_frame_on_photo.png");
    for (int waited = 0; waited < 40 && layer->finishedReports == finishedBeforeGroup; ++waited)
        placementtest::pump(100);
    EXPECT_EQ(layer->finishedReports, finishedBeforeGroup + 1) << "the nudge finishes once";

    component.reset();
}
