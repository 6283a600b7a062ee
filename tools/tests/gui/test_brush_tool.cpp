// The brush tool on a canvas, painting a test layer's mask: the dab values, the spacing walk
// along a drag, the click's double dab, the two-pointer suspension and the ring cursor.
#include "SxBrushTool.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include "foundation/SxImageAlphaByte.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
    // The effect's side: it owns the mask, counts what the tool asks of it and may set the spacing.
    struct TestLayer final : SxBrushToolCallback
    {
        // Hands out a pointer to the layer's own mask, so the tool writes straight into the pixels
        // the tests read back with maskAt.
        SxImageAlphaByte* getBrushMask() override
        {
            // The tests use this count as the number of dabs, so it holds only while the tool asks
            // for the mask afresh for each dab. Fetching it once per drag segment would break the
            // expected counts without changing a pixel.
            ++maskRequests;
            return &mask;
        }
        // With spacing left at 0 the base class decides, so a test that counts dabs along a drag
        // sets its own spacing first, such as 4 px.
        float getStampSpacing(float tipWidth) override
        {
            return spacing > 0.0f ? spacing : SxBrushToolCallback::getStampSpacing(tipWidth);
        }
        // Keeps the pointer as well as the number of calls, so a test can check which tool
        // reported and that it reported once.
        void strokeEnded(SxBrushTool* tool) override { ended.push_back(tool); }

        SxImageAlphaByte mask { 400, 300 };
        float spacing = 0.0f;
        int maskRequests = 0;   // one per dab stamped
        std::vector<SxBrushTool*> ended;
    };

    // A selected brush on a canvas showing image pixels one to one from its top-left corner.
    struct BrushOnCanvas
    {
        explicit BrushOnCanvas(bool erase = false) : tool("brushOnTool", {}, {}, {}, erase)
        {
            tool.brushCallback = &layer;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }

        // Collects the areas the tool asks to have re-rendered. It is declared before the canvas
        // and the tool, so it is constructed before them and outlives them.
        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        SxBrushTool tool;
        TestLayer layer;
        tooltest::Finger mouse { canvas };
    };

    // Reads row y, then column x, with no bounds check here: x must stay below 400 and y below 300
    // for the test layer's mask.
    uint8_t maskAt(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    // Remembers whether the tool last enabled or disabled it.
    struct RecordingSlider final : SxSlider
    {
        // Starts out enabled, so finding it disabled proves that the tool made the call.
        RecordingSlider() : SxSlider("brushSize", nullptr) {}
        void setSliderEnabled(bool shouldBeEnabled) override { enabled = shouldBeEnabled; }
        bool enabled = true;
    };
}

TEST(BrushDabs, PaintValueAndEraseStrengthFollowOpacityAndPressure)
{
    // The paint value is opacity x pressure x 255 with the fraction cut off: 0.2 x 0.25 x 255 =
    // 12.75 gives 12. The erase strength is 0.35 x opacity x pressure and stays a float: 0.35 x
    // 0.05 = 0.0175.
    struct Case { float opacity, pressure; int value; float strength; };
    for (const auto& c : { Case { 0.5f, 1.0f, 127, 0.175f }, Case { 1.0f, 1.0f, 255, 0.35f }, Case { 1.0f, 0.5f, 127, 0.175f },
                           Case { 0.0f, 1.0f, 0, 0.0f }, Case { 0.2f, 0.25f, 12, 0.0175f } })
    {
        SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << ", pressure " << c.pressure);
        EXPECT_EQ(brushdabs::paintValue(c.opacity, c.pressure), c.value);
        EXPECT_NEAR(brushdabs::eraseStrength(c.opacity, c.pressure), c.strength, 1e-6f);
    }
    // 2.0 x 255 is 510, which would wrap to 254 in a byte, and -255 would wrap to 1, so the limits
    // have to apply before the value is narrowed.
    EXPECT_EQ(brushdabs::paintValue(2.0f, 1.0f), 255) << "clamped, not wrapped";
    EXPECT_EQ(brushdabs::paintValue(-1.0f, 1.0f), 0);
}

TEST(BrushDabs, AnInvalidPressureCountsAsAFullPress)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    juce::Component target;
    // Builds a bare event in which only the pressure varies. The positions and the remaining pen
    // values play no part in the check.
    const auto eventWith = [&](float pressure) {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {}, {}, pressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, {}, now, 1, false);
    };
    // defaultPressure is what JUCE reports when a device has no pressure to give. The paint value
    // is multiplied by the pressure, so such a device has to count as 1 to paint at the chosen
    // opacity.
    EXPECT_EQ(brushdabs::pressureOf(eventWith(juce::MouseInputSource::defaultPressure)), 1.0f);
    EXPECT_EQ(brushdabs::pressureOf(eventWith(0.25f)), 0.25f);
}

TEST(BrushDabs, TheSpacingWalkStampsWholeSpacingsAndDropsTheRest)
{
    const PathPoint from(10.0f, 20.0f, 1.0f);
    // The last position is compared only when at least one dab is expected, so the zeros in the
    // "shorter than the spacing" case are mere fillers.
    struct Case { const char* what; PathPoint to; float spacing; size_t count; float lastX, lastY; };
    // A NaN compares false with everything, so a plain "spacing <= 0" test would let it through.
    // With an infinite spacing every distance is too short, yet one dab is expected rather than
    // none: both count as having no usable spacing.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The count is the distance divided by the spacing, rounded down. From (10, 20) to (40, 60) is
    // 30 across and 40 down, so 50 px, and a spacing of 10 gives 5 dabs. The tiny spacing would
    // ask for 290 million dabs over 290 px, hence the fallback to a single one at the pointer.
    for (const auto& c : { Case { "10 spacings: the last on the pointer", { 50.0f, 20.0f, 1.0f }, 4.0f, 10, 50.0f, 20.0f },
                           Case { "10.5 spacings: the half is dropped", { 52.0f, 20.0f, 1.0f }, 4.0f, 10, 50.0f, 20.0f },
                           Case { "diagonal 3-4-5", { 40.0f, 60.0f, 1.0f }, 10.0f, 5, 40.0f, 60.0f },
                           Case { "shorter than the spacing", { 13.0f, 20.0f, 1.0f }, 4.0f, 0, 0.0f, 0.0f },
                           Case { "no spacing: one at the pointer", { 30.0f, 20.0f, 1.0f }, 0.0f, 1, 30.0f, 20.0f },
                           Case { "tiny spacing: one, not millions", { 300.0f, 20.0f, 1.0f }, 1e-6f, 1, 300.0f, 20.0f },
                           Case { "NaN spacing", { 30.0f, 20.0f, 1.0f }, nan, 1, 30.0f, 20.0f },
                           Case { "infinite spacing", { 30.0f, 20.0f, 1.0f }, inf, 1, 30.0f, 20.0f } })
    {
        SCOPED_TRACE(c.what);
        const auto dabs = brushdabs::spacedDabs(from, c.to, c.spacing);
        // ASSERT rather than EXPECT, because a wrong count must leave the test before back() is
        // called on what may be an empty list.
        ASSERT_EQ(dabs.size(), c.count);
        if (c.count == 0)
            continue;
        tooltest::expectAt(dabs.back(), c.lastX, c.lastY, "last dab");
        for (const auto& d : dabs)
            EXPECT_EQ(d.z, 1.0f);
    }
    // The start point gets no dab of its own, since the press or the previous segment has dealt
    // with it: from x = 10 to 30 in steps of 5 the dabs lie at 15, 20, 25 and 30.
    const auto evenly = brushdabs::spacedDabs(from, { 30.0f, 20.0f, 1.0f }, 5.0f);
    ASSERT_EQ(evenly.size(), 4u);
    for (size_t i = 0; i < evenly.size(); ++i)
        tooltest::expectAt(evenly[i], 15.0f + 5.0f * (float) i, 20.0f, "one spacing apart");
}

TEST(BrushTool, AClickStampsTwiceOnOneSpotThenEndsTheStroke)
{
    BrushOnCanvas t;
    // The press itself stamps the first dab, without waiting for a drag. The canvas shows the
    // image one to one, so the pointer position is also the mask pixel.
    t.mouse.down(100.0f, 80.0f);
    EXPECT_EQ(t.layer.maskRequests, 1);
    const uint8_t afterOne = maskAt(t.layer.mask, 100, 80);
    // The tip's solid centre is itself the opacity (127), which weights the value 127 again.
    EXPECT_EQ(afterOne, 127 * 127 / 255);
    EXPECT_TRUE(t.layer.ended.empty());

    t.mouse.up();
    EXPECT_EQ(t.layer.maskRequests, 2);
    // A dab adds its share of what is still missing to 255. The first leaves 127 x 127 / 255 = 63,
    // the second adds 63 x 192 / 255 = 47, so the spot ends at 110 and not at 126.
    EXPECT_EQ(maskAt(t.layer.mask, 100, 80), afterOne + afterOne * (255 - afterOne) / 255) << "the second dab on the same spot";
    ASSERT_EQ(t.layer.ended.size(), 1u);
    EXPECT_EQ(t.layer.ended[0], &t.tool);

    // Half the tip's width in whole pixels, plus one pixel of margin. Both dabs of the click lie
    // on the same spot, so the stroke's dirty rectangle is no larger than one dab's square.
    const float h = (float) (t.tool.getTipWidth() / 2 + 1);
    const SxRectF dab(100.0f - h, 80.0f - h, 100.0f + h, 80.0f + h);
    EXPECT_EQ(t.main.regions, (std::vector<SxRectF> { dab, dab })) << "each dab's square re-rendered";
    EXPECT_EQ(t.tool.getStrokeDirtyRect(), dab);
}

TEST(BrushTool, TheEraseToolLowersTheMaskByItsStrength)
{
    BrushOnCanvas t(true);
    // Erasing needs something to take away, so the whole mask starts full. The single fill relies
    // on the rows following each other without padding.
    std::fill(t.layer.mask.data, t.layer.mask.data + 400 * 300, (uint8_t) 255);
    // At the centre 255 - 127 x 0.175 = 232.775, which is stored as 232.
    t.mouse.down(100.0f, 80.0f);
    // The tip's centre (127 at opacity 0.5) times the strength 0.175.
    EXPECT_EQ(maskAt(t.layer.mask, 100, 80), (int) (255.0f - 127.0f * 0.175f));
    EXPECT_EQ(maskAt(t.layer.mask, 10, 10), 255) << "outside the dab";
}

TEST(BrushTool, ADragWalksTheSpacingAndRestartsFromThePointer)
{
    BrushOnCanvas t;
    t.layer.spacing = 4.0f;
    t.mouse.down(100.0f, 100.0f);
    // Drops the press's own region, so that the entries counted below come from the drags alone.
    t.main.regions.clear();

    // Shorter than the spacing: nothing, and the start stays.
    t.mouse.drag(102.0f, 100.0f);
    EXPECT_EQ(t.layer.maskRequests, 1);
    // Because the start stays at 100, small movements add up: a slow drag still stamps once it is
    // a full spacing away from the last start.
    tooltest::expectAt(t.tool.getLastStampPoint(), 100.0f, 100.0f, "start kept");
    EXPECT_TRUE(t.main.regions.empty());

    // Exactly 10 spacings from the start.
    t.mouse.drag(140.0f, 100.0f);
    // One dab from the press and ten from this segment, (140 - 100) / 4.
    EXPECT_EQ(t.layer.maskRequests, 11);
    tooltest::expectAt(t.tool.getLastStampPoint(), 140.0f, 100.0f, "on the pointer");

    // 10.5 spacings: 10 dabs; the next segment starts at the pointer (182), not at the 10th dab (180).
    t.mouse.drag(182.0f, 100.0f);
    // The dabs of this segment run from 144 to 180. The 2 px left over up to the pointer are
    // dropped and not carried into the next segment.
    EXPECT_EQ(t.layer.maskRequests, 21);
    tooltest::expectAt(t.tool.getLastStampPoint(), 182.0f, 100.0f, "the pointer, not the last dab");
    t.mouse.drag(185.0f, 100.0f);
    // Measured from the last dab at 180, the pointer would be 5 px away and a dab would fall due.
    // This is where the restart from the pointer shows.
    EXPECT_EQ(t.layer.maskRequests, 21) << "3 px from the pointer is under one spacing";

    const float h = (float) (t.tool.getTipWidth() / 2 + 1);
    ASSERT_EQ(t.main.regions.size(), 2u);
    // Two drags stamped, so there are two regions: a segment is re-rendered once as a whole, and
    // the drags that were too short add nothing.
    EXPECT_EQ(t.main.regions[1], SxRectF(144.0f - h, 100.0f - h, 182.0f + h, 100.0f + h)) << "the dabs and the pointer";
    // The dirty rectangle grows over the whole stroke, from the press at 100 to the pointer at
    // 182, while a region covers just its own segment.
    EXPECT_EQ(t.tool.getStrokeDirtyRect(), SxRectF(100.0f - h, 100.0f - h, 182.0f + h, 100.0f + h));

    t.mouse.up();
    EXPECT_EQ(t.layer.maskRequests, 21) << "a drag ends without the click's second dab";
    EXPECT_EQ(t.layer.ended.size(), 1u);
}

TEST(BrushTool, ASecondPointerSuspendsPaintingUntilAllAreUp)
{
    // Both lifting orders are run because the suspension must not depend on which pointer remains.
    for (const bool firstLiftsFirst : { false, true })
    {
        SCOPED_TRACE(firstLiftsFirst ? "the first pointer lifts first" : "the second pointer lifts first");
        BrushOnCanvas t;
        t.layer.spacing = 4.0f;
        tooltest::Finger second(t.canvas, 1);
        t.mouse.down(100.0f, 100.0f);
        t.mouse.drag(120.0f, 100.0f);
        // Six dabs by now: one from the press and five from the 20 px drag at a spacing of 4.
        const int before = t.layer.maskRequests;

        second.down(200.0f, 100.0f);
        EXPECT_TRUE(t.tool.isPinchActive());
        // These 60 px would make 15 dabs if the stroke were still painting.
        t.mouse.drag(60.0f, 100.0f);
        EXPECT_EQ(t.layer.maskRequests, before) << "no painting during the pinch";

        auto& first = firstLiftsFirst ? t.mouse : second;
        auto& last = firstLiftsFirst ? second : t.mouse;
        first.up();
        // The remaining pointer must not pick the stroke up again, or it would draw a line on from
        // where the pinch began.
        last.drag(30.0f, 100.0f);
        EXPECT_EQ(t.layer.maskRequests, before) << "one pointer left, still no painting";
        last.up();
        EXPECT_EQ(t.layer.maskRequests, before) << "no click dab on lifting the last";
        EXPECT_TRUE(t.layer.ended.empty()) << "the suspended stroke is not reported";
        EXPECT_FALSE(t.tool.isPinchActive());

        t.mouse.down(50.0f, 50.0f);
        t.mouse.up();
        // A plain click gives two dabs, which shows that no pinch state is left over. The single
        // entry in ended belongs to this click.
        EXPECT_EQ(t.layer.maskRequests, before + 2) << "the next stroke paints again";
        EXPECT_EQ(t.layer.ended.size(), 1u);
    }
}

TEST(BrushTool, WithoutAMaskOrACallbackNothingIsStamped)
{
    BrushOnCanvas t;
    t.tool.brushCallback = nullptr;
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(150.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.layer.maskRequests, 0);
    EXPECT_EQ(maskAt(t.layer.mask, 100, 100), 0);
    // The re-render request does not depend on a dab having landed in a mask.
    EXPECT_FALSE(t.main.regions.empty()) << "the regions are still re-rendered";
}

TEST(BrushTool, TheRingCursorFollowsSizeAndZoomWithinItsLimits)
{
    struct Case { float zoom; int side; };
    // The side is (1 - 0.15) x size x zoom x 2, for the default size of 40: 68 at zoom 1. At zoom
    // 0.05 that would be 3.4 and at zoom 100 it would be 6800, so the limits of 8 and 2048 take
    // over.
    for (const auto& c : { Case { 1.0f, 68 }, Case { 0.05f, 8 }, Case { 100.0f, 2048 }, Case { 2.0f, 136 } })
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        BrushOnCanvas t;
        t.canvas.zoom = c.zoom;
        // Writing the zoom straight into the canvas tells the tool nothing, so the cursor is
        // rebuilt by hand.
        t.tool.updateCursor();
        ASSERT_TRUE(t.tool.getCursorImage().isValid());
        EXPECT_EQ(t.tool.getCursorImage().getWidth(), c.side);
        EXPECT_EQ(t.tool.getCursorImage().getHeight(), c.side);
    }

    // Drawn at half size around the pointer: a 34-px ring at zoom 1.
    BrushOnCanvas t;
    // paintBrushCursor draws around the last pointer position, so a move has to come first.
    t.tool.viewMouseMove(tooltest::pointerEvent(t.canvas, t.canvas, { 100.0f, 100.0f }, { 100.0f, 100.0f }, false));
    juce::Image picture(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(picture);
        t.tool.paintBrushCursor(g, {});
    }
    int ringAlpha = 0;
    // A ring 31 px across has its top about 15.5 px above the pointer, near y = 84.5. Taking the
    // strongest of five rows keeps the check independent of how smoothing spreads the line.
    for (int y = 82; y <= 86; ++y)
        ringAlpha = std::max(ringAlpha, (int) picture.getPixelAt(100, y).getAlpha());
    EXPECT_GT(ringAlpha, 200) << "the ring, 31 px across on screen";
    EXPECT_EQ(picture.getPixelAt(100, 100).getAlpha(), 0) << "hollow";
    EXPECT_EQ(picture.getPixelAt(100, 100 - 20).getAlpha(), 0) << "nothing beyond half size";
}

TEST(BrushTool, LeavingTheViewRemovesTheCursorAndEnteringHidesTheSystemOne)
{
    BrushOnCanvas t;
    const auto at = tooltest::pointerEvent(t.canvas, t.canvas, { 120.0f, 90.0f }, { 120.0f, 90.0f }, false);
    t.tool.viewMouseEnter(at);
    // The tool draws its own ring, so the system cursor is hidden while the pointer is over the
    // view and restored on exit.
    EXPECT_TRUE(t.canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NoCursor));
    t.tool.viewMouseMove(at);
    EXPECT_EQ(t.tool.getLastPointer(), juce::Point<float>(120.0f, 90.0f));

    t.tool.viewMouseExit(at);
    EXPECT_EQ(t.tool.getLastPointer(), juce::Point<float>(SxBrushTool::noPointer, SxBrushTool::noPointer));
    EXPECT_TRUE(t.canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    juce::Image picture(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(picture);
        t.tool.paintBrushCursor(g, {});
    }
    // 15 px above the old position is about where the top of the ring would be.
    EXPECT_EQ(picture.getPixelAt(120, 90 - 15).getAlpha(), 0) << "no ring once the pointer left";
}

TEST(BrushTool, WhileTheButtonIsHeldTheMaskShowsRedUnlessHidden)
{
    BrushOnCanvas t;
    // A solid block at x 250 to 329 and y 200 to 259, well away from the stroke along y = 100, so
    // the overlay can be checked apart from fresh paint.
    for (int y = 200; y < 260; ++y)
        std::fill(t.layer.mask.getLinePointer(y) + 250, t.layer.mask.getLinePointer(y) + 330, (uint8_t) 255);
    const juce::Colour photo(60, 90, 120);
    EXPECT_EQ(tooltest::paintCanvas(t.canvas).getPixelAt(300, 240), photo) << "not pressed: no overlay";

    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(160.0f, 100.0f);
    const auto pressed = tooltest::paintCanvas(t.canvas);
    tooltest::keepArtefact(pressed, "brush_mask_overlay_and_ring.png");
    EXPECT_EQ(pressed.getPixelAt(300, 240), juce::Colour(255, 0, 0)) << "the full mask in opaque red";
    EXPECT_EQ(pressed.getPixelAt(20, 280), photo) << "no mask, no red";
    EXPECT_GT(pressed.getPixelAt(130, 100).getRed(), 150) << "the fresh stroke shows too";

    // The button stays down and no mouse event follows, so the flag has to be honoured at the next
    // paint.
    t.tool.hideMaskOverlay = true;
    EXPECT_EQ(tooltest::paintCanvas(t.canvas).getPixelAt(300, 240), photo) << "hidden by the owner";
    t.tool.hideMaskOverlay = false;
    t.mouse.up();
    EXPECT_EQ(tooltest::paintCanvas(t.canvas).getPixelAt(300, 240), photo) << "gone once released";
}

TEST(BrushTool, ReleasingRepaintsWhatTheRedOverlayCoveredSoNoneOfItStays)
{
    // A canvas on the screen that notes what it repaints.
    struct PaintNotingCanvas final : tooltest::RecordingCanvas
    {
        PaintNotingCanvas() : RecordingCanvas(400, 300, 400, 300) {}
        // Gathers the bounds of each area painted. An empty rectangle leaves a union unchanged, so
        // assigning {} starts the record afresh.
        void paint(juce::Graphics& g) override
        {
            repainted = repainted.getUnion(g.getClipBounds());
            RecordingCanvas::paint(g);
        }
        juce::Rectangle<int> repainted;
    };
    tooltest::RegionRecorder main;
    PaintNotingCanvas canvas;
    // JUCE paints on its own only what is visible in a real window, so without this no repaint
    // would ever reach paint().
    canvas.addToDesktop(0);
    canvas.setVisible(true);
    TestLayer layer;
    SxBrushTool tool("brushOnTool", {}, {}, {}, false);
    tool.brushCallback = &layer;
    tooltest::selectOnOneToOneCanvas(tool, canvas);
    for (int y = 200; y < 260; ++y)
        std::fill(layer.mask.getLinePointer(y) + 250, layer.mask.getLinePointer(y) + 330, (uint8_t) 255);

    // What the canvas repaints once a stroke's pointer goes up.
    const auto repaintedOnRelease = [&canvas] {
        tooltest::Finger mouse(canvas);
        mouse.down(100.0f, 100.0f);
        mouse.drag(160.0f, 100.0f);
        // Repaints arrive later through the message loop. Those of the press and the drag must be
        // done before the record is cleared, or they would be taken for the release's.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
        canvas.repainted = {};
        mouse.up();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
        return canvas.repainted;
    };
    const juce::Rectangle<int> masked(250, 200, 80, 60);
    const auto shown = repaintedOnRelease();
    EXPECT_TRUE(shown.contains(masked)) << "repainted on release: " << shown.toString();

    // Hidden by its owner, the overlay never showed: the release repaints no more than the ring.
    tool.hideMaskOverlay = true;
    // The same stroke with the overlay hidden. The block lies far from the ring at (160, 100), so
    // any overlap with it would be a needless repaint.
    const auto hidden = repaintedOnRelease();
    EXPECT_FALSE(hidden.intersects(masked)) << hidden.toString();
    tool.setSelected(false);
}

TEST(BrushTool, TheOwnersSlidersFollowTheSelection)
{
    BrushOnCanvas t;
    RecordingSlider size, opacity;
    t.tool.sizeSlider = &size;
    t.tool.opacitySlider = &opacity;
    // The sliders are attached after the fixture has selected the tool, so the selection has to
    // change before they hear of it.
    t.tool.setSelected(false);
    EXPECT_FALSE(size.enabled || opacity.enabled);
    t.tool.setSelected(true);
    EXPECT_TRUE(size.enabled && opacity.enabled);
}

TEST(BrushTool, TheTipCursorShowsTheTipInWhiteWithGreyFaintEdges)
{
    BrushOnCanvas t;
    t.tool.outlineCursor = false;
    t.tool.updateCursor();
    const auto& cursor = t.tool.getCursorImage();
    ASSERT_TRUE(cursor.isValid());
    EXPECT_GE(cursor.getWidth(), 80) << "a tip of twice the size, drawn at half";
    const auto centre = cursor.getPixelAt(cursor.getWidth() / 2, cursor.getHeight() / 2);
    EXPECT_NEAR(centre.getAlpha(), 127, 1) << "the tip's value";
    // JUCE stores colours multiplied by their alpha, so reading white back at alpha 127 can be off
    // by a step or two.
    EXPECT_NEAR(centre.getRed(), 255, 3);
    bool sawFaintGrey = false;
    for (int x = 0; x < cursor.getWidth() / 2 && ! sawFaintGrey; ++x)
    {
        const auto pixel = cursor.getPixelAt(x, cursor.getHeight() / 2);
        // Takes the first faint pixel from the left edge inwards. At alpha 20 one stored step of
        // red is worth about 13 when read back, hence the wide tolerance.
        if (pixel.getAlpha() >= 20 && pixel.getAlpha() <= 55)
        {
            sawFaintGrey = true;
            EXPECT_NEAR(pixel.getRed(), 150, 12) << "faint edges in grey, at x " << x;
        }
    }
    // Without this the test would pass when no pixel fell into the faint range and the grey was
    // never checked.
    EXPECT_TRUE(sawFaintGrey);
}

TEST(BrushTool, TheSettersRebuildTheTipAndTheCursor)
{
    BrushOnCanvas t;
    t.tool.setBrushSize(80.0f);
    EXPECT_EQ(t.tool.getCursorImage().getWidth(), 136) << "(1 - 0.15) x 80 x 2";
    EXPECT_GE(t.tool.getTipWidth(), 80);

    t.tool.setBrushOpacity(1.0f);
    t.mouse.down(100.0f, 100.0f);
    // At opacity 1 both the tip's centre and the paint value are 255, so one dab fills the pixel:
    // 255 x 255 / 255.
    EXPECT_EQ(maskAt(t.layer.mask, 100, 100), 255) << "a solid tip at full value";
    t.mouse.up();

    t.tool.setBrushSoftness(0.0f);
    EXPECT_EQ(t.tool.getCursorImage().getWidth(), 160) << "a hard tip's ring is the full size";
}

TEST(BrushTool, ScalingWithZoomRebuildsTheTipAtEachPressForTheViewsZoom)
{
    // The tip a press at each zoom stamps with: the size divided by the zoom, in whole pixels.
    const auto tipWidthOfSize = [](float size) {
        SxBrushTool reference("brushOnTool", {}, {}, {}, false);
        reference.setBrushSize(size);
        return reference.getTipWidth();
    };
    BrushOnCanvas t;
    t.tool.scaleBrushWithZoom = true;
    struct Case { float zoom; float tipSize; };
    // One tool goes through all the zooms, so each tip must come from the set size of 40 and not
    // from the previous tip: after 20 at zoom 2, zoom 0.5 has to give 80. At zoom 3, 40 / 3 = 13.3
    // becomes 13.
    for (const auto& c : { Case { 2.0f, 20.0f }, Case { 0.5f, 80.0f }, Case { 1.0f, 40.0f }, Case { 3.0f, 13.0f } })
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        t.canvas.zoom = c.zoom;
        t.mouse.down(100.0f, 100.0f);
        t.mouse.up();
        EXPECT_EQ(t.tool.getTipWidth(), tipWidthOfSize(c.tipSize));
    }

    // Off, a press keeps the tip the setters built.
    BrushOnCanvas fixed;
    fixed.canvas.zoom = 2.0f;
    fixed.mouse.down(100.0f, 100.0f);
    EXPECT_EQ(fixed.tool.getTipWidth(), tipWidthOfSize(40.0f));
    EXPECT_EQ(fixed.tool.getBrushSize(), 40.0f);
}

TEST(BrushTool, TheRedOverlayIsBuiltOnlyForTheAreaBeingRepainted)
{
    struct Case { float zoom, offsetX, offsetY; };
    // The offsets and zooms make the box's edges fall differently on the mask's pixels, where a
    // wrongly rounded source area would shift the overlay.
    for (const auto& c : { Case { 1.0f, 0.0f, 0.0f }, Case { 0.5f, 13.0f, 7.0f }, Case { 2.0f, -31.0f, -17.0f } })
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        BrushOnCanvas t;
        t.canvas.zoom = c.zoom;
        t.canvas.offsetX = c.offsetX;
        t.canvas.offsetY = c.offsetY;
        // Values that change by 7 per column and 3 per row make even a shift of one pixel exceed
        // the tolerance of 2 used below.
        for (int y = 0; y < t.layer.mask.height; ++y)
            for (int x = 0; x < t.layer.mask.width; ++x)
                t.layer.mask.getLinePointer(y)[x] = (uint8_t) ((x * 7 + y * 3) % 256);
        t.mouse.down(5.0f, 5.0f);   // the overlay shows while pressed

        // Paints the overlay into an empty picture, limited to the clip if one is given. Nothing
        // is stamped between the two calls, so both show the same mask.
        const auto overlay = [&t](const juce::Rectangle<int>* clip) {
            juce::Image picture(juce::Image::ARGB, 400, 300, true);
            juce::Graphics g(picture);
            if (clip != nullptr)
                g.reduceClipRegion(*clip);
            t.tool.paintOverlay(g, {});
            return picture;
        };
        const auto whole = overlay(nullptr);
        const juce::Rectangle<int> box(90, 60, 50, 40);
        const auto part = overlay(&box);
        int differing = 0, outside = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
            {
                const auto p = part.getPixelAt(x, y), w = whole.getPixelAt(x, y);
                if (! box.contains(x, y))
                    outside += p.getAlpha() != 0;
                // The toolkit's scaled drawing rounds the clip's last column by a step or two.
                else if (std::abs(p.getAlpha() - w.getAlpha()) > 2 || std::abs(p.getRed() - w.getRed()) > 2)
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << "the repainted box shows what the whole overlay shows there";
        EXPECT_EQ(outside, 0);
        // Two empty pictures would also agree, so this makes sure that something was drawn inside
        // the box.
        EXPECT_GT(part.getPixelAt(120, 80).getAlpha(), 0);
        t.mouse.up();
    }
}
