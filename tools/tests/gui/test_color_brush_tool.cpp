// The colour brush on a canvas, painting its owner's colour picture: the click's double dab, the
// spacing walk, erasing, the two-pointer suspension, the tip cursor at the view's zoom, the
// picture overlay while pressed, and a stroke over a photograph kept as an artefact.
#include "SxColorBrushTool.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include "colour/strokes/SxBrush.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
    // The owner's side: it owns the picture, counts the dabs (one picture request each) and may
    // set the spacing.
    struct TestPainter final : SxColorBrushToolCallback
    {
        // The picture is cleared so that it starts fully transparent, and a pixel outside the dabs
        // can be checked against zero.
        explicit TestPainter(int width = 400, int height = 300) : picture(new SxImageRgbaBytes(width, height))
        {
            picture->clear();
        }
        SxImageRgbaBytes* getColorImage() override
        {
            ++pictureRequests;
            return picture.get();
        }
        // A spacing of zero or less means unset and falls back to the spacing of the base class.
        float getStampSpacing(float tipWidth) override
        {
            return spacing > 0.0f ? spacing : SxColorBrushToolCallback::getStampSpacing(tipWidth);
        }

        SxHeldImage<SxImageRgbaBytes> picture;
        float spacing = 0.0f;
        int pictureRequests = 0;
    };

    // Erasing is a constructor argument of the tool, so a fixture either paints or erases for its
    // whole life.
    struct ColorBrushOnCanvas
    {
        explicit ColorBrushOnCanvas(bool erase = false) : tool("colorBrushTool", {}, {}, {}, erase)
        {
            // The painter is attached before the tool is selected. The constructor body runs after
            // the members are built, so the painter already exists here although it is declared
            // after the tool.
            tool.colorCallback = &painter;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }

        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        SxColorBrushTool tool;
        TestPainter painter;
        tooltest::Finger mouse { canvas };
    };

    // The same dabs stamped straight into a copy, with the tip the tool builds.
    struct ReferenceDabs
    {
        // The clone has pixels of its own, so it must be taken after the starting picture is
        // filled and before the tool's first dab.
        explicit ReferenceDabs(const SxImageRgbaBytes& start) : picture(start.clone()) {}
        void paint(float x, float y, PackedColor colour)
        {
            stampBrushColor(*picture, nullptr, PathPoint(x, y, 1.0f), colour, *tip, 1.0f);
        }
        void erase(float x, float y) { eraseBrushAlpha(*picture, nullptr, PathPoint(x, y, 1.0f), *tip); }

        SxHeldImage<SxImageRgbaBytes> picture;
        // These values must match the tip the tool starts with. If the tool's default size or
        // opacity changes, this line has to change too, or the byte comparisons fail.
        std::unique_ptr<SxBrush> tip = brushdabs::makeTip(40, 1.0f, 0.5f);
    };

    // The sizes are compared first, because the byte comparison takes its length from the first
    // picture and could otherwise read past the end of the second.
    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // The square the tool is expected to re-render for one dab: half the tip width, rounded down,
    // plus a margin of 3 px. A tip 40 wide gives 23, so a dab on (100, 80) covers 77 to 123 across
    // and 57 to 103 down.
    SxRectF dabSquare(const SxColorBrushTool& tool, float x, float y)
    {
        const float h = (float) (tool.getTipWidth() / 2 + 3);
        return { x - h, y - h, x + h, y + h };
    }

    // Alpha comes first, then red, green and blue. No test sets this colour on the tool, so it has
    // to equal the tool's starting colour.
    const PackedColor red = packed::make(255, 255, 0, 0);
}

TEST(ColorBrushTool, AClickStampsTwoColourDabsOnOneSpotAndReRendersTheirSquare)
{
    ColorBrushOnCanvas t;
    ReferenceDabs reference(*t.painter.picture);
    // The press alone stamps the first dab and the release adds the second, so the pictures are
    // compared after each of the two.
    t.mouse.down(100.0f, 80.0f);
    reference.paint(100.0f, 80.0f, red);
    EXPECT_TRUE(samePixels(*t.painter.picture, *reference.picture)) << "one source-over dab of opaque red";
    EXPECT_GT(packed::alpha(t.painter.picture->getPixel(100, 80)), 0);

    t.mouse.up();
    reference.paint(100.0f, 80.0f, red);
    EXPECT_TRUE(samePixels(*t.painter.picture, *reference.picture)) << "the second dab on the same spot";
    EXPECT_EQ(t.painter.pictureRequests, 2);

    const SxRectF dab = dabSquare(t.tool, 100.0f, 80.0f);
    EXPECT_EQ(t.main.regions, (std::vector<SxRectF> { dab, dab })) << "each dab's square re-rendered";
    // The stroke's dirty rectangle is still there after the release, and two dabs on one spot do
    // not widen it.
    EXPECT_EQ(t.tool.getStrokeDirtyRect(), dab);
    EXPECT_EQ(t.painter.picture->getPixel(10, 10), packed::make(0, 0, 0, 0)) << "outside the dab";
}

TEST(ColorBrushTool, ErasingLowersAlphaOnlyUnderTheTip)
{
    ColorBrushOnCanvas t(true);
    const PackedColor opaque = packed::make(255, 10, 120, 200);
    t.painter.picture->fill(opaque);
    // Cloned after the fill, so the reference starts from the same opaque picture.
    ReferenceDabs reference(*t.painter.picture);
    // There is no release in this test, so exactly one dab has been erased when the pixels are
    // examined.
    t.mouse.down(100.0f, 80.0f);
    reference.erase(100.0f, 80.0f);
    EXPECT_TRUE(samePixels(*t.painter.picture, *reference.picture));

    const SxRectF dab = dabSquare(t.tool, 100.0f, 80.0f);
    int lowered = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
        {
            const PackedColor now = t.painter.picture->getPixel(x, y);
            // ASSERT ends the test at the first wrong pixel; EXPECT could print a message for each
            // of the 120,000.
            ASSERT_TRUE(packed::red(now) == 10 && packed::green(now) == 120 && packed::blue(now) == 200)
                << "the colour bytes stay, at " << x << "," << y;
            if (packed::alpha(now) == 255)
                continue;
            ++lowered;
            ASSERT_TRUE(dab.containsPoint(PathPoint((float) x, (float) y))) << "lowered outside the tip at " << x << "," << y;
        }
    // Without a lower bound the loop above would also pass if nothing had been erased.
    EXPECT_GT(lowered, 100);
    EXPECT_LT(packed::alpha(t.painter.picture->getPixel(100, 80)), 200) << "the tip's centre";
}

TEST(ColorBrushTool, ADragWalksTheSpacingAndRestartsFromThePointer)
{
    ColorBrushOnCanvas t;
    t.painter.spacing = 4.0f;
    t.mouse.down(100.0f, 100.0f);
    // Drops the region of the press, so that the regions counted later come from the drags.
    t.main.regions.clear();

    t.mouse.drag(102.0f, 100.0f);
    EXPECT_EQ(t.painter.pictureRequests, 1) << "shorter than the spacing";
    EXPECT_TRUE(t.main.regions.empty());

    t.mouse.drag(140.0f, 100.0f);
    // The walk still starts at 100, since the short move to 102 stamped nothing: 40 px at a
    // spacing of 4 give dabs at 104 to 140. Starting from 102 would have given nine.
    EXPECT_EQ(t.painter.pictureRequests, 11) << "ten spacings, the last on the pointer";
    t.mouse.drag(182.0f, 100.0f);
    // From 140 the dabs fall on 144 to 180. The remaining 2 px are dropped, because the next walk
    // starts at the pointer's 182.
    EXPECT_EQ(t.painter.pictureRequests, 21) << "10.5 spacings: ten";
    tooltest::expectAt(t.tool.getLastStampPoint(), 182.0f, 100.0f, "the pointer, not the last dab");

    // There is one region per drag, however many dabs it stamped. The second runs from the first
    // new dab at 144 to the pointer at 182.
    ASSERT_EQ(t.main.regions.size(), 2u);
    const SxRectF first = dabSquare(t.tool, 144.0f, 100.0f), last = dabSquare(t.tool, 182.0f, 100.0f);
    EXPECT_EQ(t.main.regions[1], SxRectF(first.left, first.top, last.right, last.bottom));
    t.mouse.up();
    EXPECT_EQ(t.painter.pictureRequests, 21) << "a drag ends without the click's second dab";
}

TEST(ColorBrushTool, ASecondPointerSuspendsPaintingUntilAllAreUp)
{
    ColorBrushOnCanvas t;
    tooltest::Finger second(t.canvas, 1);
    t.mouse.down(100.0f, 100.0f);
    // Counted after the press, so its dab is included and what follows must add nothing.
    const int before = t.painter.pictureRequests;
    second.down(200.0f, 100.0f);
    EXPECT_TRUE(t.tool.isPinchActive());
    t.mouse.drag(60.0f, 100.0f);
    // The second pointer goes up first. The first is still down and keeps moving, and it must not
    // start painting again until it too has been lifted.
    second.up();
    t.mouse.drag(30.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.painter.pictureRequests, before) << "nothing during the gesture, no click dab after it";
    EXPECT_FALSE(t.tool.isPinchActive());

    t.mouse.down(50.0f, 50.0f);
    t.mouse.up();
    EXPECT_EQ(t.painter.pictureRequests, before + 2) << "the next click paints again";
}

TEST(ColorBrushTool, WithoutAPictureNothingIsStampedAndNothingBreaks)
{
    ColorBrushOnCanvas t;
    // The callback is removed after the tool was selected, so the press, the drag and the release
    // each run without an owner.
    t.tool.colorCallback = nullptr;
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(180.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.painter.pictureRequests, 0);
    EXPECT_FALSE(t.main.regions.empty()) << "the regions are still re-rendered";
    (void) tooltest::paintCanvas(t.canvas);
}

TEST(ColorBrushTool, TheCursorIsTheTipAtTheViewsZoomCentredAndFollowsSettersAndZoom)
{
    ColorBrushOnCanvas t;
    // Checks size, hot spot and the cursor set on the canvas together, so a cursor picture that
    // was rebuilt but badly centred fails as well.
    const auto expectCursor = [&](int side, const char* what) {
        SCOPED_TRACE(what);
        const auto& picture = t.tool.getCursorImage();
        ASSERT_TRUE(picture.isValid());
        EXPECT_EQ(picture.getWidth(), side);
        EXPECT_EQ(picture.getHeight(), side);
        EXPECT_EQ(t.tool.getCursorHotSpot(), juce::Point<int>(side / 2, side / 2)) << "centred on the pointer";
        EXPECT_FALSE(t.canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    };
    const int tip = t.tool.getTipWidth();
    expectCursor(tip, "selected at zoom 1");

    // The centre is white at the tip's opacity; the faint rim is grey.
    const auto& picture = t.tool.getCursorImage();
    const auto centre = picture.getPixelAt(tip / 2, tip / 2);
    EXPECT_EQ(centre.getRed(), 255);
    // Half of 255 is 127.5, hence 127 with a tolerance of one.
    EXPECT_NEAR(centre.getAlpha(), 127, 1);
    bool greyRim = false;
    // Walks the middle row from the left edge towards the centre and stops at the first faint grey
    // pixel.
    for (int x = 0; x < tip / 2 && ! greyRim; ++x)
    {
        const auto c = picture.getPixelAt(x, tip / 2);
        // Premultiplied storage blurs a faint pixel's colour a little.
        greyRim = c.getAlpha() > 0 && c.getAlpha() <= SxColorBrushTool::greyCursorBelow && std::abs(c.getRed() - 150) < 30;
    }
    EXPECT_TRUE(greyRim);

    t.tool.setBrushSize(80.0f);
    const int bigTip = t.tool.getTipWidth();
    EXPECT_GT(bigTip, tip);
    expectCursor(bigTip, "after a size change");

    t.canvas.zoomIn();
    const float zoom = t.canvas.getZoom();
    ASSERT_GT(zoom, 1.0f);
    // The scaled side is cut down to a whole number, with a minimum of 1. A tip of 81 at zoom 1.25
    // would give 101.
    expectCursor(std::max(1, (int) ((float) bigTip * zoom)), "after a zoom change");

    // At this zoom the pixel is no longer the middle of the picture, but the same one is read
    // before and after, so the alphas can be compared.
    const auto before = t.tool.getCursorImage().getPixelAt(bigTip / 2, bigTip / 2).getAlpha();
    t.tool.setBrushOpacity(1.0f);
    EXPECT_GT(t.tool.getCursorImage().getPixelAt(bigTip / 2, bigTip / 2).getAlpha(), before) << "after an opacity change";

    // A deselected tool leaves the cursor alone.
    t.tool.setSelected(false);
    const auto shown = t.tool.getCursorImage();
    t.tool.setBrushSize(20.0f);
    EXPECT_EQ(t.tool.getCursorImage().getWidth(), shown.getWidth());
    EXPECT_TRUE(t.canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST(ColorBrushTool, ThePictureShowsOverTheViewOnlyWhilePressed)
{
    ColorBrushOnCanvas t;
    t.mouse.down(200.0f, 150.0f);
    t.mouse.drag(260.0f, 150.0f);
    const auto pressed = tooltest::paintCanvas(t.canvas);
    // x = 230 lies halfway along the stroke from 200 to 260.
    EXPECT_GT(pressed.getPixelAt(230, 150).getRed(), 150) << "the red stroke over the canvas image";
    // Toggled while the pointer is still down, so the flag alone accounts for the change.
    t.tool.hideMaskOverlay = true;
    EXPECT_LT(tooltest::paintCanvas(t.canvas).getPixelAt(230, 150).getRed(), 100) << "suppressed";
    t.tool.hideMaskOverlay = false;
    t.mouse.up();
    EXPECT_LT(tooltest::paintCanvas(t.canvas).getPixelAt(230, 150).getRed(), 100) << "released: the canvas image only";
}

TEST(ColorBrushTool, AStrokeOverAPhotographShowsInTheColourPainted)
{
    tooltest::RegionRecorder main;
    tooltest::PhotoOnCanvas photo;
    if (photo.image == nullptr)
        GTEST_SKIP() << tooltest::noPhotograph;
    auto& canvas = photo.canvas;
    // The picture has the size of the photograph, because the dabs are placed in image pixels.
    TestPainter painter(photo.image->width, photo.image->height);
    SxColorBrushTool tool("colorBrushTool", {}, {}, {}, false);
    tool.colorCallback = &painter;
    tool.setBrushColor(packed::make(255, 40, 200, 255));
    tool.setBrushOpacity(1.0f);
    // The size is in image pixels, so dividing by the zoom makes the brush 40 px wide on the view.
    // At zoom 0.5 that is 80 image pixels.
    tool.setBrushSize(40.0f / canvas.getZoom());
    tool.setView(&canvas);
    tool.setSelected(true);
    canvas.activeTool = &tool;

    tooltest::Finger mouse(canvas);
    mouse.down(200.0f, 300.0f);
    // Draws a little more than one full sine wave, between 220 and 380 down the view.
    for (int x = 210; x <= 600; x += 8)
        mouse.drag((float) x, 300.0f + 80.0f * std::sin((float) (x - 200) / 60.0f));
    // Painted before the release, since the overlay goes away with it.
    const auto picture = tooltest::paintCanvas(canvas);
    tooltest::keepArtefact(picture, "color_brush_stroke.png");
    mouse.up();

    const auto at = picture.getPixelAt(200, 300);
    EXPECT_LT(at.getRed(), 90);
    EXPECT_GT(at.getBlue(), 200) << "the stroke's start in the brush colour";
}
