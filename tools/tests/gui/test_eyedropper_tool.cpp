// The eyedropper and click tools on a canvas: the points they report (also outside the
// picture), the colour disc and where it keeps from the edges, the default colour reading of
// the work image, the click tool's single report and its silence after a two-pointer gesture,
// and the disc over a photograph kept as an artefact.
#include "SxEyeDropperTool.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // One report from a tool: who sent it, the image point and whether Shift was held.
    struct Pick
    {
        SxTool* tool;
        PathPoint point;
        bool shift;
    };

    // The owner: records the picks, and shows a fixed colour unless told to read the picture.
    struct PickLog final : SxEyeDropperToolCallback
    {
        void pointPicked(SxTool* tool, const PathPoint& point, bool shift) override { picks.push_back({ tool, point, shift }); }
        // The point is passed by reference because the default reading clamps it in place. With
        // readPicture off the point stays untouched and the fixed colour is returned.
        PackedColor getColorAt(SxTool* tool, PathPoint& point) override
        {
            return readPicture ? SxEyeDropperToolCallback::getColorAt(tool, point) : shown;
        }
        std::vector<Pick> picks;
        // Opaque green, the arguments being alpha, red, green, blue. With a red of 0, the disc's
        // fill is easy to tell from its white ring.
        PackedColor shown = packed::make(255, 0, 200, 0);
        bool readPicture = false;
    };

    // A main component whose work image the default colour reading sees.
    struct MainWithPicture : tooltest::RegionRecorder
    {
        // Replaces the work image; null closes it. The component holds one reference to the
        // picture it shows, so tests that show a picture end with show(nullptr) to give it back.
        void show(SxImageRgbaBytes* picture)
        {
            // The new picture is retained before the old one is released. If both are the same
            // object, its count cannot drop to 0 in between.
            if (picture != nullptr)
                picture->retain();
            if (workImage != nullptr)
                workImage->release();
            workImage = picture;
        }
    };

    juce::MouseEvent releaseWith(tooltest::Finger& finger, juce::ModifierKeys mods)
    {
        // Built by hand to choose the modifiers of the release. It takes the position and the
        // place of the press from the finger, and its last argument says that the pointer was not
        // dragged.
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), finger.position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &finger.canvas, &finger.origin, now, finger.downAt, now, 1, false };
    }

    // A press and a release through the canvas, the release with or without Shift.
    void clickAt(tooltest::Finger& finger, float x, float y, bool shift)
    {
        finger.down(x, y);
        // The button is already up at a release, so the modifiers hold Shift alone or nothing. The
        // press before it never carries Shift, so a reported Shift must come from the release.
        const auto mods = shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        finger.canvas.mouseUp(releaseWith(finger, mods));
    }

    void moveTo(SxTool& tool, GenericAppDocument& canvas, int x, int y)
    {
        const juce::Point<float> at((float) x, (float) y);
        // Goes straight to the tool, without passing through the canvas, and with no button
        // pressed.
        tool.viewMouseMove(tooltest::pointerEvent(canvas, canvas, at, at, false));
    }

    // The canvas's overlay alone, on a transparent picture of the canvas's size.
    juce::Image overlayOf(SxTool& tool, GenericAppDocument& canvas)
    {
        // Cleared to full transparency, so any pixel with an alpha above 0 was painted by the
        // tool.
        juce::Image picture(juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        juce::Graphics g(picture);
        tool.paintOverlay(g, canvas.getDisplayedImageRect());
        return picture;
    }
}

TEST(EyeDropperTool, SelectingShowsTheDropperCursorWithItsHotSpotAtTheTip)
{
    tooltest::RegionRecorder main;
    tooltest::RecordingCanvas canvas(400, 300, 400, 300);
    PickLog owner;
    SxEyeDropperTool tool("eyeDropperTool", {}, {}, {}, &owner);
    tooltest::selectOnOneToOneCanvas(tool, canvas);
    ASSERT_TRUE(SxEyeDropperTool::cursorPicture().isValid());
    EXPECT_EQ(SxEyeDropperTool::cursorPicture().getWidth(), 32);
    EXPECT_EQ(SxEyeDropperTool::cursorHotSpot(), juce::Point<int>(1, 15));
    // Only a difference from the normal cursor is checked here; the picture and hot spot are
    // checked separately above.
    EXPECT_FALSE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // Deselecting must put the canvas's normal cursor back.
    tool.setSelected(false);
    EXPECT_TRUE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

// Both tools report once, on release, with the view point converted to image coordinates and not
// clamped to the picture.
TEST(EyeDropperAndClickTools, AReleaseReportsItsImagePointAlsoOutsideThePicture)
{
    // The 400 x 300 picture at zoom 2 from (50, 40) on a 1000 x 700 canvas.
    struct Case { const char* what; float x, y; bool shift; float imageX, imageY; };
    // The image point is (view - offset) / zoom: (250 - 50) / 2 = 100 and (140 - 40) / 2 = 50. For
    // (10, 0) it is (-20, -20), and for (990, 690) it is (470, 325), past the picture's 400 × 300.
    const Case cases[] = {
        { "inside", 250.0f, 140.0f, false, 100.0f, 50.0f },
        { "inside with Shift", 250.0f, 140.0f, true, 100.0f, 50.0f },
        { "left of and above the picture", 10.0f, 0.0f, false, -20.0f, -20.0f },
        { "beyond the right and bottom edges", 990.0f, 690.0f, true, 470.0f, 325.0f },
    };
    for (const bool clickTool : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (clickTool ? "click tool: " : "eyedropper: ") << c.what);
            tooltest::RegionRecorder main;
            tooltest::RecordingCanvas canvas(1000, 700, 400, 300);
            PickLog owner;
            SxEyeDropperTool dropper("eyeDropperTool", {}, {}, {}, &owner);
            SxClickTool clicker("clickTool", {}, {}, {}, &owner);
            // The two tools are of different classes, so the cast gives both branches the common
            // type SxTool&.
            SxTool& tool = clickTool ? static_cast<SxTool&>(clicker) : dropper;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
            // Set after the tool is selected, because the helper starts from a one-to-one view.
            canvas.zoom = 2.0f;
            canvas.offsetX = 50.0f;
            canvas.offsetY = 40.0f;

            tooltest::Finger mouse(canvas);
            clickAt(mouse, c.x, c.y, c.shift);
            ASSERT_EQ(owner.picks.size(), 1u) << "reported once, on release";
            // Both tools share one owner, so the sender's address shows which of them reported.
            EXPECT_EQ(owner.picks[0].tool, &tool);
            tooltest::expectAt(owner.picks[0].point, c.imageX, c.imageY, "image point");
            EXPECT_EQ(owner.picks[0].shift, c.shift);
        }
}

TEST(EyeDropperTool, TheDiscShowsOnlyOverThePictureAndKeepsInsideTheRightAndTopEdges)
{
    // The 400 x 300 picture one to one from (0, 0) on a 400 x 300 canvas, or from (100, 50) on
    // a 600 x 400 one.
    struct Case { const char* what; float offset; int x, y; bool shown; int cornerX, cornerY; };
    // The disc's corner is normally 10 px right of the pointer and 30 px above it: (100, 100)
    // gives (110, 70). Near the right edge, x is held to 400 - 36 = 364; near the top, y is held
    // to 4. The limits are those of the canvas and not of the picture: the last case puts the
    // corner at x = 509, beyond the picture's right edge at 500. A pointer on row 0 or column 0
    // shows no disc.
    const Case cases[] = {
        { "beside the pointer", 0.0f, 100, 100, true, 110, 70 },
        { "near the right edge: 36 px inside", 0.0f, 390, 100, true, 364, 70 },
        { "near the top: 4 px below it", 0.0f, 100, 10, true, 110, 4 },
        { "in the top-right corner", 0.0f, 399, 0, false, 0, 0 },
        { "on the picture's left column (x = 0)", 0.0f, 0, 100, false, 0, 0 },
        { "left of the picture", 100.0f, 50, 200, false, 0, 0 },
        { "below the picture", 100.0f, 300, 380, false, 0, 0 },
        { "just inside the far corner", 100.0f, 499, 349, true, 509, 319 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        tooltest::RegionRecorder main;
        const bool shifted = c.offset > 0.0f;
        tooltest::RecordingCanvas canvas(shifted ? 600 : 400, shifted ? 400 : 300, 400, 300);
        PickLog owner;
        SxEyeDropperTool tool("eyeDropperTool", {}, {}, {}, &owner);
        tooltest::selectOnOneToOneCanvas(tool, canvas);
        canvas.offsetX = c.offset;
        // The picture's top offset is half its left one, so an offset of 100 places it at (100,
        // 50).
        canvas.offsetY = c.offset / 2.0f;
        moveTo(tool, canvas, c.x, c.y);
        // The position is recorded even in the cases where no disc is shown.
        EXPECT_EQ(tool.getLastMousePosition(), juce::Point<int>(c.x, c.y));

        const auto overlay = overlayOf(tool, canvas);
        // Looks for a single painted pixel and stops at the first one.
        bool anything = false;
        for (int y = 0; y < overlay.getHeight() && ! anything; ++y)
            for (int x = 0; x < overlay.getWidth() && ! anything; ++x)
                anything = overlay.getPixelAt(x, y).getAlpha() != 0;
        EXPECT_EQ(anything, c.shown);
        if (! c.shown)
            continue;
        // Filled in the owner's colour, ringed in white, and nothing beyond the ring.
        EXPECT_EQ(overlay.getPixelAt(c.cornerX + 15, c.cornerY + 15), juce::Colour(0, 200, 0));
        EXPECT_GT(overlay.getPixelAt(c.cornerX + 15, c.cornerY).getRed(), 150) << "the ring at the top";
        // Three pixels above the corner must still be inside the picture for the check to mean
        // anything.
        if (c.cornerY >= 3)
        {
            EXPECT_EQ(overlay.getPixelAt(c.cornerX + 15, c.cornerY - 3).getAlpha(), 0) << "above the ring";
        }
        EXPECT_EQ(overlay.getPixelAt(c.cornerX - 3, c.cornerY + 15).getAlpha(), 0) << "left of the ring";
        // Even at the largest corner in a 400 px canvas, 364 + 33 = 397 is still a column of the
        // overlay.
        EXPECT_EQ(overlay.getPixelAt(c.cornerX + 33, c.cornerY + 15).getAlpha(), 0) << "right of the ring";
    }
}

TEST(EyeDropperToolCallback, TheDefaultColourReadsTheWorkImageClampedToIt)
{
    MainWithPicture main;
    PickLog owner;
    // Makes the owner pass the question on to the base class, whose reading is under test here.
    owner.readPicture = true;
    SxEyeDropperTool tool("eyeDropperTool", {}, {}, {}, &owner);

    // With no work image the answer is transparent black.
    PathPoint nowhere(5.0f, 5.0f);
    EXPECT_EQ(owner.getColorAt(&tool, nowhere), packed::make(0, 0, 0, 0)) << "no photo open";

    SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture->setPixel(packed::make(255, (uint8_t) (10 * x), (uint8_t) (10 * y), 7), x, y);
    main.show(picture.get());

    struct Case { const char* what; PathPoint point; PathPoint clamped; PackedColor colour; };
    // Points are clamped to 0..4 and 0..3, both ends included, while the pixels run only to column
    // 3 and row 2. A point on the right or bottom edge thus stays there and reads as transparent
    // black. Inside, the point keeps its fraction and only the lookup truncates, so (2.7, 1.2)
    // reads pixel (2, 1).
    const Case cases[] = {
        { "inside, truncated", { 2.7f, 1.2f }, { 2.7f, 1.2f }, picture->getPixel(2, 1) },
        { "left of the picture: column 0", { -5.0f, 1.0f }, { 0.0f, 1.0f }, picture->getPixel(0, 1) },
        { "above the picture: row 0", { 1.0f, -2.0f }, { 1.0f, 0.0f }, picture->getPixel(1, 0) },
        { "on the right edge: transparent black", { 4.0f, 1.0f }, { 4.0f, 1.0f }, packed::make(0, 0, 0, 0) },
        { "beyond the bottom right: transparent black", { 10.0f, 10.0f }, { 4.0f, 3.0f }, packed::make(0, 0, 0, 0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy, because the call changes the point and the table is constant.
        PathPoint point = c.point;
        EXPECT_EQ(owner.getColorAt(&tool, point), c.colour);
        tooltest::expectAt(point, c.clamped.x, c.clamped.y, "clamped in place");
    }
    // Gives back the component's reference before the picture and the component are destroyed.
    main.show(nullptr);
}

TEST(ClickTool, ReportsNothingAfterATwoPointerGesture)
{
    // Both orders of lifting are tried, since either finger may be the last one up and neither
    // release may count as a click.
    for (const bool firstLiftsFirst : { false, true })
    {
        SCOPED_TRACE(firstLiftsFirst ? "the first finger lifts first" : "the second finger lifts first");
        tooltest::RegionRecorder main;
        main.hostCode = 7;   // the touch mode, in which two pointers pinch
        tooltest::RecordingCanvas canvas(800, 600, 400, 300);
        PickLog owner;
        SxClickTool tool("clickTool", {}, {}, {}, &owner);
        tooltest::selectOnOneToOneCanvas(tool, canvas);

        tooltest::Finger one(canvas, 0), two(canvas, 1);
        one.down(380.0f, 300.0f);
        two.down(420.0f, 300.0f);
        // Spreads the fingers from 40 to 120 px apart, so this is a real pinch and not just two
        // touches.
        one.drag(300.0f, 300.0f);
        (firstLiftsFirst ? one : two).up();
        (firstLiftsFirst ? two : one).up();
        EXPECT_TRUE(owner.picks.empty());

        // Once both fingers are up, the silence must end: a single click with the same finger
        // reports again.
        clickAt(one, 100.0f, 100.0f, false);
        EXPECT_EQ(owner.picks.size(), 1u) << "the next click reports again";
    }
}

TEST(EyeDropperTool, TheDiscOverAPhotographShowsTheColourUnderThePointer)
{
    MainWithPicture main;
    tooltest::PhotoOnCanvas photo;
    if (photo.image == nullptr)
        GTEST_SKIP() << tooltest::noPhotograph;
    // Makes the photograph on the canvas also the work image, from which the default colour
    // reading takes its pixel.
    main.show(photo.image.get());
    auto& canvas = photo.canvas;
    PickLog owner;
    owner.readPicture = true;
    SxEyeDropperTool tool("eyeDropperTool", {}, {}, {}, &owner);
    // The canvas comes ready made with the photograph, so the view, the selection and the active
    // tool are set by hand here. The canvas needs activeTool to paint this tool's overlay.
    tool.setView(&canvas);
    tool.setSelected(true);
    canvas.activeTool = &tool;

    moveTo(tool, canvas, 400, 300);
    const auto picture = tooltest::paintCanvas(canvas);
    tooltest::keepArtefact(picture, "eyedropper_disc.png");

    // The same conversion and truncation as in the tool's own reading, so both name the same
    // pixel.
    const PathPoint under = canvas.componentToImage(PathPoint(400.0f, 300.0f, 1.0f));
    const PackedColor expected = photo.image->getPixel((int) under.x, (int) under.y);
    // The pointer at (400, 300) puts the disc's corner at (410, 270), and its middle lies 15 px
    // further in each direction, at (425, 285).
    const auto disc = picture.getPixelAt(410 + 15, 270 + 15);
    EXPECT_NEAR(disc.getRed(), packed::red(expected), 2);
    EXPECT_NEAR(disc.getGreen(), packed::green(expected), 2);
    EXPECT_NEAR(disc.getBlue(), packed::blue(expected), 2);
    main.show(nullptr);
}
