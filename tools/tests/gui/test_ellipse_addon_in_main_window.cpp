// The ellipse add-on in the main window over a real photograph: a layer that keeps its input
// inside the detail ellipses and darkens it outside hosts the add-on; two ellipses are added
// with the panel's button, a handle is dragged with synthetic pointer events, and the applied
// render follows the mask.
#include "EllipseAddon.h"
#include "ToolOnCanvasSupport.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // A fixed path on the local machine. The test below skips itself when the file is absent, so a
    // system without this picture reports a skip and not a failure.
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    class DetailEllipseLayer : public Layer
    {
    public:
        // The add-on is handed the layer that hosts it, so each layer made by createInstance()
        // gets an add-on of its own.
        DetailEllipseLayer() : addon(new EllipseAddon(*this)) {}
        Layer* createInstance() const override { return new DetailEllipseLayer(); }
        juce::String getDisplayName() const override { return "Detail Ellipses"; }

        // Builds the strip that holds the ellipse tool and, if it has one, its options component.
        // The old tools are deleted before the base class and the add-on are asked for new ones.
        // Without an ellipse tool there is no panel and the result is null.
        juce::Component* createToolPanel() override
        {
            deleteTools();
            Layer::createToolPanel();
            auto* tool = addon->getEllipseTool();
            if (tool == nullptr)
                return nullptr;
            auto* panel = new juce::Component("detailEllipseTools");
            panel->setSize(660, 29);
            panel->addAndMakeVisible(tool);
            if (auto* options = tool->getToolUIComponent())
            {
                // The options start at x = 170, right of the tool, and are 490 wide, so they end
                // exactly at the panel's width of 660.
                options->setBounds(170, 0, 490, 27);
                panel->addAndMakeVisible(options);
            }
            return panel;
        }

        // Every change goes to the base class first. Only a control named "applyButton" asks for a
        // render here; a null control is passed on but starts nothing.
        void controlChanged(juce::Component* control) override
        {
            Layer::controlChanged(control);
            if (control != nullptr && control->getName() == "applyButton")
                requestRender(nullptr);
        }

        // Darkens the input by 70 % where the mask is 0, not at all where it is 255.
        void renderEffect(RenderRequest& renderRequest) override
        {
            // The base class runs first, and result is tested only after it. Without a result or
            // an input picture nothing is written.
            Layer::renderEffect(renderRequest);
            const auto* input = renderRequest.input;
            const auto* mask = addon->getEllipseMask();
            if (result == nullptr || input == nullptr)
                return;
            for (int y = 0; y < input->height; ++y)
                for (int x = 0; x < input->width; ++x)
                {
                    const PackedColor p = input->getPixel(x, y);
                    // A missing mask counts as 0 everywhere, so the whole picture is darkened.
                    const int m = mask != nullptr ? mask->getLinePointer(y)[x] : 0;
                    // Integer arithmetic: 7 / 2550 is 0.7 / 255. For c = 200, a mask of 0 takes
                    // away 200 * 7 * 255 / 2550 = 140 and leaves 60; a mask of 128 takes away 69
                    // and leaves 131; a mask of 255 takes away nothing. The product is formed
                    // before the division, so small values are not rounded to 0 too early.
                    const auto dim = [m](int c) { return (uint8_t) (c - c * 7 * (255 - m) / 2550); };
                    result->setPixel(packed::make(packed::alpha(p), dim(packed::red(p)), dim(packed::green(p)),
                                                  dim(packed::blue(p))),
                                     x, y);
                }
        }

        EllipseAddon* addon;   // owned by the layer
    };

    // Registers a single effect, which is why the test can choose it with effectSelected(0).
    struct EllipseHostComponent : GenericAppComponent
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Details", {});
            addEffect(new DetailEllipseLayer());
        }
    };

    // The photograph is not shown pixel for pixel, so points given in image pixels must be
    // converted before they can serve as pointer positions on the canvas.
    juce::Point<float> viewPointOf(const GenericAppDocument& canvas, const PathPoint& imagePoint)
    {
        const PathPoint p = canvas.imageToComponent(imagePoint);
        return { p.x, p.y };
    }

    void clickAndSettle(juce::Button& button)
    {
        // triggerClick() only posts a message; the button's action runs when the message loop
        // does. Without the 30 ms of dispatching, the checks that follow would see the state from
        // before the click.
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    }

    juce::Image pictureOf(const SxImageAlphaByte& mask)
    {
        // The new picture is not cleared, because the loops write every pixel.
        juce::Image picture(juce::Image::RGB, mask.width, mask.height, false);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
            {
                const uint8_t v = mask.getLinePointer(y)[x];
                picture.setPixelAt(x, y, juce::Colour(v, v, v));
            }
        return picture;
    }
}

TEST(EllipseAddonInMainWindow, TwoEllipsesAddedAHandleDraggedAndTheRenderFollowsTheMask)
{
    if (! photograph.existsAsFile())
        GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();

    auto component = std::make_unique<EllipseHostComponent>();
    component->startUp();
    component->buildUi();
    component->setSize(1400, 900);
    component->addToDesktop(0);
    component->setVisible(true);
    component->openImage(photograph, false);
    component->effectSelected(0);
    component->finishPreviewRender();

    // The cast gives null if no effect layer is active or if it is of another class, and the test
    // then stops before using it.
    auto* layer = dynamic_cast<DetailEllipseLayer*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    auto* tool = layer->addon->getEllipseTool();
    ASSERT_NE(tool, nullptr);
    auto* add = dynamic_cast<juce::Button*>(findDescendantByName(*component, "addEllipseTool"));
    auto* apply = dynamic_cast<juce::Button*>(findDescendantByName(*component, "applyButton"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(apply, nullptr);
    auto* canvas = component->getDocument();
    const auto* work = component->getWorkImage();
    ASSERT_NE(work, nullptr);

    clickAndSettle(*add);
    clickAndSettle(*add);
    // A reference to the add-on's own list, so the later checks read the shapes as each drag
    // leaves them.
    auto& ellipses = layer->addon->getEllipses();
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(canvas->activeTool, tool) << "adding makes the ellipse tool current";
    // The first moves to the left third, the second keeps the middle; both by dragging.
    tooltest::Finger mouse(*canvas);
    // Both ends are converted before the press. Ten equal steps follow, and the tenth lands
    // exactly on the target.
    const auto drag = [&](const PathPoint& from, const PathPoint& to) {
        const auto a = viewPointOf(*canvas, from), b = viewPointOf(*canvas, to);
        mouse.down(a.x, a.y);
        for (int step = 1; step <= 10; ++step)
            mouse.drag(a.x + (b.x - a.x) * (float) step / 10.0f, a.y + (b.y - a.y) * (float) step / 10.0f);
        mouse.up();
    };
    // Copied before the drag. Pressing at the first ellipse's centre grabs the second one, which
    // was added at the same place and lies above it.
    const PathPoint middle = ellipses[0].centre;
    // A quarter of the width from the left edge at unchanged height, so the drag is level.
    const PathPoint leftThird((float) work->width / 4.0f, middle.y, 1.0f);
    drag(middle, leftThird);   // the second ellipse, selected and on top, moves there
    ASSERT_NEAR(ellipses[1].centre.x, leftThird.x, 1.0f);

    // Its right handle pulled outward by 80 image pixels widens it.
    const float oldRadius = ellipses[1].radii.x;
    const double oldAngle = ellipses[1].angle;
    const PathPoint handle = ellipses[1].getHandlePoint(1);
    drag(handle, PathPoint(handle.x + 80.0f, handle.y, 1.0f));
    // The handle moves horizontally, while the ellipse's axis may be slightly tilted. The radius
    // then grows by a little less than 80, which the tolerance of 2 allows for.
    EXPECT_NEAR(ellipses[1].radii.x, oldRadius + 80.0f, 2.0f);
    EXPECT_LE(std::abs(ellipses[1].angle), std::abs(oldAngle) + 1e-6) << "pulled level, it turns toward upright";
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "ellipse_addon_outlines_and_handles.png");

    // The click reaches controlChanged(), which requests the render; finishPreviewRender()
    // completes it before the mask and the picture are read.
    clickAndSettle(*apply);
    component->finishPreviewRender();
    const auto* mask = layer->addon->getEllipseMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->width, work->width);
    tooltest::keepArtefact(pictureOf(*mask), "ellipse_addon_mask.png");

    // Kept inside either ellipse, darkened far from both.
    const auto* shown = canvas->getWorkingImage();
    for (const auto& e : ellipses)
    {
        const int x = (int) e.centre.x, y = (int) e.centre.y;
        // With a mask of 253, the darkening takes at most 255 * 7 * 2 / 2550 = 1 from a channel,
        // within the tolerance of 2 on the next check.
        EXPECT_GE(mask->getLinePointer(y)[x], 253);
        EXPECT_NEAR(packed::green(shown->getPixel(x, y)), packed::green(work->getPixel(x, y)), 2);
    }
    // Three pixels in from the top-right corner, away from the ellipses in the middle and at the
    // left.
    const int cornerX = work->width - 3, cornerY = 3;
    EXPECT_LE(mask->getLinePointer(cornerY)[cornerX], 2);
    // A fully darkened green of 100 becomes 30, under the limit of 42. The added 2 lets the strict
    // comparison hold for a green of 0 as well.
    EXPECT_LT(packed::green(shown->getPixel(cornerX, cornerY)), packed::green(work->getPixel(cornerX, cornerY)) * 0.4 + 2);

    // An empty click hides the outlines for a look at the render alone.
    const auto corner = viewPointOf(*canvas, PathPoint((float) cornerX - 20.0f, 20.0f, 1.0f));
    mouse.down(corner.x, corner.y);
    mouse.up();
    EXPECT_TRUE(tool->overlayHidden);
    tooltest::keepArtefact(component->createComponentSnapshot(component->getLocalBounds()), "ellipse_addon_render.png");

    // The layer, tool and canvas pointers were obtained from the component, so nothing may use
    // them after this.
    component.reset();
}
