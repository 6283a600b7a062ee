// The document canvas: zoom steps, fit, pan limits, the images it shows and their display
// copies, mouse routing, and what it paints (checked by pixel probes on snapshots that are
// also kept as test artefacts).
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "SxTool.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxTransform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Held = SxHeldImage<SxImageRgbaBytes>;

    // Held takes over the reference the new image starts with, so the result stands for exactly
    // one count: the tests below read 2 once the canvas holds the image as well, and 1 after it
    // lets go. A colour of 0 gives a fully transparent image.
    Held solidImage(int w, int h, PackedColor colour)
    {
        Held image(new SxImageRgbaBytes(w, h));
        image->fill(colour);
        return image;
    }

    // A canvas of the given size showing a new image of the given size.
    struct Canvas
    {
        // The canvas gets its size before its image. Zoom stays at 1 and both offsets at 0 after
        // this, so a test that sets only offsets works with image pixels equal to canvas pixels,
        // shifted.
        Canvas(int canvasWidth, int canvasHeight, int imageWidth, int imageHeight,
               PackedColor colour = packed::make(255, 10, 20, 30))
            : image(solidImage(imageWidth, imageHeight, colour))
        {
            document.setSize(canvasWidth, canvasHeight);
            document.setImage(image.get());
        }

        // Members are built in this order and destroyed in reverse, so this struct's reference to
        // the image goes first. The document holds a reference of its own and still has a valid
        // picture while it is torn down.
        GenericAppDocument document { false };
        Held image;
    };

    // One event serves for down, drag and up alike: it comes from the main mouse source, carries
    // no modifier keys, and its mouse-down position equals its current position, so it reports no
    // distance moved. The target is both the event component and the originator, so the position
    // is in the target's own coordinates.
    juce::MouseEvent mouseEventAt(juce::Component& target, float x, float y)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> position(x, y);
        return { source, position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time::getCurrentTime(),
                 position, juce::Time::getCurrentTime(), 1, false };
    }

    // Counts what the canvas forwards.
    class CountingTool : public SxTool
    {
    public:
        // The mouse overrides only count, so a test can tell whether an event was forwarded
        // without depending on what a real tool does with it. paintOverlay also keeps the last
        // rectangle it was given.
        CountingTool() : SxTool("countingTool", {}, {}, {}) {}
        void viewMouseDown(const juce::MouseEvent&) override { ++downs; }
        void viewMouseDrag(const juce::MouseEvent&) override { ++drags; }
        void viewMouseUp(const juce::MouseEvent&) override { ++ups; }
        void paintOverlay(juce::Graphics&, const SxRectF& rect) override { overlayRect = rect; ++overlays; }
        int downs = 0, drags = 0, ups = 0, overlays = 0;
        SxRectF overlayRect;
    };

    // Overrides mouseDown alone, which is enough to show that an intercepted press reaches neither
    // the tool nor the canvas's list of active pointers.
    class CountingIntercept : public GenericAppDocumentMouseInterceptCallback
    {
    public:
        void mouseDown(const juce::MouseEvent&) override { ++downs; }
        int downs = 0;
    };

    // Paints the document without a window and returns the pixels for probing. The PNG is a
    // by-product: if the file can't be opened, the picture is still returned and the calling test
    // goes on.
    juce::Image snapshot(GenericAppDocument& document, const juce::String& artefactName)
    {
        // The image starts cleared, so a pixel the canvas never paints keeps alpha 0. The tests
        // use that to prove that nothing is drawn outside the picture.
        juce::Image picture(juce::Image::ARGB, document.getWidth(), document.getHeight(), true);
        {
            // The Graphics object lives in its own block so that it is destroyed, and its drawing
            // finished, before the pixels are read or written out.
            juce::Graphics g(picture);
            document.paintEntireComponent(g, false);
        }
        auto folder = launchtest::artefactFolder();
        folder.createDirectory();
        juce::FileOutputStream out(folder.getChildFile(artefactName));
        if (out.openedOk())
        {
            // A JUCE FileOutputStream opens an existing file at its end. Without the rewind and
            // the truncation, a second run would append a new PNG behind the old one.
            out.setPosition(0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream(picture, out);
        }
        return picture;
    }

    // Alpha must be exact, while each colour channel may be off by 3 to allow for rounding in the
    // blending. The levels compared with it must therefore lie further apart than that.
    void expectGrey(const juce::Image& picture, int x, int y, int level, const char* what)
    {
        const auto pixel = picture.getPixelAt(x, y);
        EXPECT_EQ(pixel.getAlpha(), 255) << what;
        EXPECT_NEAR(pixel.getRed(), level, 3) << what;
        EXPECT_NEAR(pixel.getGreen(), level, 3) << what;
        EXPECT_NEAR(pixel.getBlue(), level, 3) << what;
    }
}

TEST(CanvasZoomSteps, FollowTheStepTables)
{
    struct Case { float zoom, out, in; };
    // Both directions look for a step strictly beyond the current zoom: 0.75 goes out to 0.5, but
    // 0.76 goes out to 0.75. The ends differ. Zooming out from 0.1 rises to the smallest step,
    // 0.125. Zooming in leaves 8, 12 and 16 where they are, and 20 comes back to 16 in both
    // directions.
    const Case cases[] = {
        { 0.1f, 0.125f, 0.125f },  { 0.125f, 0.125f, 0.25f }, { 0.2f, 0.125f, 0.25f }, { 0.25f, 0.125f, 0.5f },
        { 0.3f, 0.25f, 0.5f },     { 0.5f, 0.25f, 0.75f },    { 0.75f, 0.5f, 1.0f },   { 0.76f, 0.75f, 1.0f },
        { 1.0f, 0.75f, 2.0f },     { 1.5f, 1.0f, 2.0f },      { 2.0f, 1.0f, 4.0f },    { 4.0f, 2.0f, 8.0f },
        { 8.0f, 4.0f, 8.0f },      { 12.0f, 8.0f, 12.0f },    { 16.0f, 8.0f, 16.0f },  { 20.0f, 16.0f, 16.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(GenericAppDocument::zoomOutStep(c.zoom), c.out) << "zoom out from " << c.zoom;
        EXPECT_FLOAT_EQ(GenericAppDocument::zoomInStep(c.zoom), c.in) << "zoom in from " << c.zoom;
    }
}

TEST(CanvasZoom, StepsKeepTheCanvasCentreFixed)
{
    Canvas canvas(800, 600, 400, 300);
    auto& document = canvas.document;
    document.offsetX = 100.0f;
    document.offsetY = 50.0f;
    // With zoom 1 and offsets (100, 50), the canvas centre (400, 300) lies over image point (300,
    // 250). That point must stay under the centre through each step.
    const auto centreInImage = document.componentToImage(PathPoint(400.0f, 300.0f));

    // The zoom is read straight after the call, so zoomIn has to take effect at once here, not on
    // the timer.
    document.zoomIn();
    EXPECT_FLOAT_EQ(document.zoom, 2.0f);
    const auto afterIn = document.componentToImage(PathPoint(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(afterIn.x, centreInImage.x);
    EXPECT_FLOAT_EQ(afterIn.y, centreInImage.y);

    document.zoomOut();
    document.zoomOut();
    EXPECT_FLOAT_EQ(document.zoom, 0.75f);
    // Two steps out from 2 pass through 1 to 0.75. The offset scales its distance from the centre:
    // (100 − 400) × 0.75 + 400 = 175, the same as a single step from zoom 1 would give, so the
    // steps in between add no drift.
    EXPECT_FLOAT_EQ(document.offsetX, (100.0f - 400.0f) * 0.75f + 400.0f);
}

TEST(CanvasZoom, ZoomToTakesTheStepAboveTheScale)
{
    struct Case { float scale, zoom; };
    // The step taken is strictly above the scale, so 1.0, which is itself a step, goes to 2. A
    // scale below the whole table, 0.01, gets the smallest step. Each case needs a fresh canvas
    // because zoomTo changes the zoom and may move the picture.
    for (const auto& c : { Case { 1.0f, 2.0f }, Case { 3.0f, 4.0f }, Case { 0.6f, 0.75f }, Case { 0.01f, 0.125f } })
    {
        Canvas canvas(800, 600, 400, 300);
        canvas.document.zoomTo(c.scale, false);
        EXPECT_FLOAT_EQ(canvas.document.zoom, c.zoom) << "scale " << c.scale;
    }
}

TEST(CanvasZoom, FitsAWideImageIntoNinetyFivePercentCentred)
{
    Canvas canvas(800, 600, 1000, 500);
    canvas.document.fitToWindow(false);
    // The tighter axis decides: 800 × 0.95 / 1000 = 0.76 across against 600 × 0.95 / 500 = 1.14
    // down. The picture is then 760 × 380, and half of the space left over gives the offsets, 40 /
    // 2 = 20 and 220 / 2 = 110.
    EXPECT_NEAR(canvas.document.zoom, 0.76f, 1e-6f);
    EXPECT_NEAR(canvas.document.offsetX, 20.0f, 1e-3f);
    EXPECT_NEAR(canvas.document.offsetY, 110.0f, 1e-3f);

    const auto shown = canvas.document.getDisplayedImageRect();
    // Rectangles here include their last pixel, so a picture 760 wide starting at 20 ends at 779,
    // which is 20 + 759. Code that takes right − left as the width comes out one short.
    EXPECT_EQ(shown, SxRectF(20.0f, 110.0f, 20.0f + 759.0f, 110.0f + 379.0f));
}

TEST(CanvasZoom, ActualSizeCentresAtZoomOne)
{
    Canvas canvas(800, 600, 1000, 500);
    // Starts away from 1, so the expectation on the zoom can't pass by leaving it alone. The
    // offsets are (800 − 1000) / 2 = −100 and (600 − 500) / 2 = 50: a picture larger than the
    // canvas gets a negative offset.
    canvas.document.zoom = 3.0f;
    canvas.document.actualSize();
    EXPECT_FLOAT_EQ(canvas.document.zoom, 1.0f);
    EXPECT_FLOAT_EQ(canvas.document.offsetX, -100.0f);
    EXPECT_FLOAT_EQ(canvas.document.offsetY, 50.0f);
}

TEST(CanvasZoom, AnAnimatedFitRunsOnTheTimerToItsTarget)
{
    Canvas canvas(800, 600, 1000, 500);
    canvas.document.fitToWindow(true);
    EXPECT_TRUE(canvas.document.isZoomAnimating());
    EXPECT_FLOAT_EQ(canvas.document.zoom, 1.0f);   // nothing moves before the first step

    // The animation advances on a timer, so the message loop has to run for it to move. The count
    // limits the wait to about four seconds, and an animation that never ends then fails the
    // assertion below instead of hanging the test program.
    for (int i = 0; i < 200 && canvas.document.isZoomAnimating(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_FALSE(canvas.document.isZoomAnimating());
    EXPECT_NEAR(canvas.document.zoom, 0.76f, 1e-4f);
    EXPECT_FLOAT_EQ(canvas.document.offsetX, 20.0f);
    EXPECT_FLOAT_EQ(canvas.document.offsetY, 110.0f);
}

TEST(CanvasPan, KeepsFortyFivePixelsOfThePictureInside)
{
    // Canvas 800 × 600, image 400 × 300 at zoom 1, left edge at x = 100.
    struct Case { float dx, dy, offsetX, offsetY, dxAfter, dyAfter; };
    // The limits follow from the sizes. The left edge may go no further than 800 − 45 = 755 and
    // the top no further than 600 − 45 = 555. The right edge may not pass left of 45, so the
    // offset stops at 45 − 400 = −355. In the held cases the delta comes back as 0, although the
    // picture did move up to the limit, by 655 in the second.
    const Case cases[] = {
        { 30.0f, -20.0f, 130.0f, 80.0f, 30.0f, -20.0f },        // inside the limits: moves as asked
        { 690.0f, 0.0f, 755.0f, 100.0f, 0.0f, 0.0f },           // left edge to width − 10: held at width − 45
        { -480.0f, 0.0f, 45.0f - 400.0f, 100.0f, 0.0f, 0.0f },  // right edge past 45: held there
        { 0.0f, 600.0f, 100.0f, 555.0f, 0.0f, 0.0f },           // the same on the vertical axis
    };
    for (const auto& c : cases)
    {
        Canvas canvas(800, 600, 400, 300);
        canvas.document.offsetX = 100.0f;
        canvas.document.offsetY = 100.0f;
        // panBy writes back into its argument, so the delta is a named variable that can be read
        // after the call.
        PathPoint delta(c.dx, c.dy);
        canvas.document.panBy(delta);
        EXPECT_FLOAT_EQ(canvas.document.offsetX, c.offsetX) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(canvas.document.offsetY, c.offsetY) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(delta.x, c.dxAfter) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(delta.y, c.dyAfter) << c.dx << ", " << c.dy;
    }
}

TEST(CanvasResize, KeepsThePictureCentredAfterTheFirstSize)
{
    GenericAppDocument document(false);
    document.offsetX = 10.0f;
    document.setSize(800, 600);   // the first size moves nothing
    EXPECT_FLOAT_EQ(document.offsetX, 10.0f);

    // Each later resize moves the picture by half the change in size: 100 wider adds 50 to
    // offsetX, and 100 lower takes 50 from offsetY. The other axis is left alone, and no image is
    // needed for this.
    document.setSize(900, 600);
    EXPECT_FLOAT_EQ(document.offsetX, 60.0f);
    EXPECT_FLOAT_EQ(document.offsetY, 0.0f);
    document.setSize(900, 500);
    EXPECT_FLOAT_EQ(document.offsetY, -50.0f);
}

TEST(CanvasImages, TheWorkingImageIsHeldWhileItIsShown)
{
    GenericAppDocument document(false);
    auto* image = new SxImageRgbaBytes(16, 8);
    document.setImage(image);
    // One count belongs to the pointer created above and one to the canvas.
    EXPECT_EQ(image->getReferenceCount(), 2);

    // The caller (during a full-size render, the main component) lets go of its own reference:
    // the canvas still has a valid picture to paint and map.
    image->release();
    EXPECT_EQ(document.getImageSize(), PathPoint(16.0f, 8.0f, 1.0f));
    // The pixel is inside the picture. It reads 0 because nothing was drawn into the new image,
    // not because the point missed it.
    EXPECT_EQ(document.getColourAtComponentPoint(PathPoint(1.0f, 1.0f)), 0u);

    // The canvas gives up the last reference here, so the raw pointer must not be used after this
    // line.
    document.setImage(nullptr);
    EXPECT_EQ(document.getWorkingImage(), nullptr);
    EXPECT_EQ(document.getImageBounds(), SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(CanvasImages, ASecondTemporaryImageReleasesTheFirst)
{
    Canvas canvas(100, 100, 10, 10);
    auto first = solidImage(10, 10, 0), second = solidImage(12, 12, 0);

    // The holders in this test keep one count each, so 2 means the canvas holds the image and 1
    // means it has let go. A leaked or doubled reference would show in these numbers.
    canvas.document.setTemporaryImage(first.get());
    EXPECT_EQ(first->getReferenceCount(), 2);
    canvas.document.setTemporaryImage(second.get());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);

    // Showing the working image's changes ends the temporary image.
    canvas.document.updateImageRegion(SxRectF(0.0f, 0.0f, 3.0f, 3.0f));
    EXPECT_EQ(canvas.document.getTemporaryImage(), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
}

TEST(CanvasImages, TheMaskTintIsRedrawnOnlyInsideTheDirtyRectangle)
{
    GenericAppDocument document(false);
    SxImageAlphaByte mask(20, 10);
    // The rectangle includes its right and bottom pixels, so 19 and 9 cover the whole 20 × 10
    // mask.
    mask.fillRect(SxRectF(0.0f, 0.0f, 19.0f, 9.0f), 255);
    // A null rectangle stands for the whole mask: the tint is made in full, and a fully set mask
    // byte gives red at alpha 89.
    document.setMaskOverlay(&mask, nullptr);
    ASSERT_NE(document.getMaskTint(), nullptr);
    EXPECT_EQ(document.getMaskTint()->getPixel(15, 5), packed::make(89, 255, 0, 0));

    // The mask is cleared everywhere, but only the rectangle is said to have changed.
    mask.fillRect(SxRectF(0.0f, 0.0f, 19.0f, 9.0f), 0);
    const SxRectF dirty(2.0f, 2.0f, 5.0f, 5.0f);
    document.setMaskOverlay(&mask, &dirty);
    EXPECT_EQ(document.getMaskTint()->getPixel(3, 3), 0u);
    // This pixel lies outside the dirty rectangle and keeps its old tint although the mask under
    // it is now 0. A caller has to pass a rectangle that covers everything it changed.
    EXPECT_EQ(document.getMaskTint()->getPixel(15, 5), packed::make(89, 255, 0, 0));

    // Half strength gives half the tint's alpha.
    mask.fillRect(SxRectF(3.0f, 3.0f, 3.0f, 3.0f), 128);
    document.setMaskOverlay(&mask, &dirty);
    // 89 / 255 × 128 is about 44.67, and the cast cuts it to 44. Rounding to the nearest value in
    // the tint code would give 45 and fail here.
    EXPECT_EQ(packed::alpha(document.getMaskTint()->getPixel(3, 3)), (int) (89.0f / 255.0f * 128.0f));

    // Another mask of another size gets a tint of its own size.
    SxImageAlphaByte other(7, 3);
    document.setMaskOverlay(&other, nullptr);
    EXPECT_EQ(document.getMaskTint()->width, 7);
    EXPECT_EQ(document.getMaskTint()->height, 3);

    document.setMaskOverlay(nullptr, nullptr);
    EXPECT_EQ(document.getMaskTint(), nullptr);
}

TEST(CanvasImages, ColourUnderAPointIsTransparentOutsideThePicture)
{
    Canvas canvas(200, 200, 10, 10, packed::make(255, 1, 2, 3));
    canvas.document.zoom = 2.0f;
    canvas.document.offsetX = 50.0f;
    canvas.document.offsetY = 50.0f;

    struct Case { float x, y; PackedColor colour; };
    // At zoom 2 and offset 50 the 10 × 10 picture covers 50 up to, but not including, 70. So 69
    // maps to 9.5, the last pixel, and 70 maps to 10, just outside. 49 maps to −0.5, which a plain
    // cast to int would turn into pixel 0, so the mapping must treat negatives as outside.
    for (const auto& c : { Case { 51.0f, 51.0f, packed::make(255, 1, 2, 3) }, Case { 69.0f, 69.0f, packed::make(255, 1, 2, 3) },
                           Case { 70.0f, 60.0f, 0 }, Case { 49.0f, 60.0f, 0 }, Case { 60.0f, 45.0f, 0 } })
        EXPECT_EQ(canvas.document.getColourAtComponentPoint(PathPoint(c.x, c.y)), c.colour) << c.x << ", " << c.y;
}

TEST(CanvasImages, AWorkerThreadCanShowARegionWhileTheMessageLoopRuns)
{
    Canvas canvas(64, 64, 32, 32, packed::make(255, 0, 0, 0));
    SxRectF corner(0.0f, 0.0f, 7.0f, 7.0f);
    // The pixels change after the canvas was given the image. The canvas is told about them only
    // by the worker's updateImageRegion call below.
    canvas.image->fillRect(corner, packed::make(255, 250, 0, 0));

    std::atomic<bool> done { false };
    std::thread worker([&] {
        canvas.document.updateImageRegion(SxRectF(0.0f, 0.0f, 7.0f, 7.0f));
        done = true;
    });
    // The message loop runs on this thread while the worker makes its call, so work the canvas
    // passes to the message thread can be carried out. The loop ends early once the worker reports
    // that it is done.
    for (int i = 0; i < 500 && ! done; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    // The join comes before the assertion, because ASSERT returns from the test and destroying a
    // thread that is still joinable ends the program. It also means the worker has finished with
    // the canvas before the snapshot paints it.
    worker.join();
    ASSERT_TRUE(done);

    const auto picture = snapshot(canvas.document, "canvas-region-update.png");
    EXPECT_GT(picture.getPixelAt(3, 3).getRed(), 240);
    EXPECT_LT(picture.getPixelAt(20, 20).getRed(), 5);
}

TEST(CanvasMouse, TheSelectedToolGetsTheEventsAndTheInterceptTakesThemAll)
{
    Canvas canvas(100, 100, 10, 10);
    CountingTool tool;
    // Being the active tool is not enough. The tool must also be selected, which is why the first
    // press below is recorded as a pointer but not forwarded.
    canvas.document.activeTool = &tool;

    const auto event = mouseEventAt(canvas.document, 5.0f, 5.0f);
    canvas.document.mouseDown(event);
    EXPECT_EQ(tool.downs, 0) << "a tool that is not selected hears nothing";
    EXPECT_EQ(canvas.document.getActiveMouseEvents().size(), 1u);
    canvas.document.mouseUp(event);
    EXPECT_TRUE(canvas.document.getActiveMouseEvents().empty());

    tool.setSelected(true);
    canvas.document.mouseDown(event);
    canvas.document.mouseDrag(event);
    canvas.document.mouseUp(event);
    EXPECT_EQ(tool.downs, 1);
    EXPECT_EQ(tool.drags, 1);
    EXPECT_EQ(tool.ups, 1);
    // The test never sets the tool's view itself. It has been filled in by the time the canvas has
    // forwarded these events.
    EXPECT_EQ(tool.getView(), &canvas.document);

    CountingIntercept intercept;
    canvas.document.setMouseIntercept(&intercept);
    canvas.document.mouseDown(event);
    EXPECT_EQ(intercept.downs, 1);
    EXPECT_EQ(tool.downs, 1);
    // An intercepted press is not recorded as an active pointer either, so no matching mouseUp is
    // needed to empty the list.
    EXPECT_TRUE(canvas.document.getActiveMouseEvents().empty());
    // The intercept is a local declared after the canvas and is destroyed before it, so the canvas
    // must let go of the pointer first.
    canvas.document.setMouseIntercept(nullptr);

    // Deselecting the canvas's tool clears the canvas's link to it.
    tool.setSelected(false);
    EXPECT_EQ(canvas.document.activeTool, nullptr);
}

TEST(CanvasMouse, WithoutAnImageTheToolHearsNothingButPointersAreKept)
{
    GenericAppDocument document(false);
    document.setSize(100, 100);
    CountingTool tool;
    // The tool is both selected and active, so the missing image is the one thing left that can
    // keep the press from it.
    tool.setSelected(true);
    document.activeTool = &tool;

    document.mouseDown(mouseEventAt(document, 5.0f, 5.0f));
    EXPECT_EQ(tool.downs, 0);
    EXPECT_EQ(document.getActiveMouseEvents().size(), 1u);
}

TEST(CanvasPaint, TheCheckerboardShowsUnderATransparentImage)
{
    Canvas canvas(200, 150, 96, 64, 0);
    canvas.document.offsetX = 40.0f;
    canvas.document.offsetY = 30.0f;
    const auto picture = snapshot(canvas.document, "canvas-checkerboard.png");

    // (120, 120, 120) under the two squares' greys at alpha 0.4.
    const int light = (int) std::lround(120 * 0.6 + 0.9 * 255 * 0.4);
    const int dark = (int) std::lround(120 * 0.6 + 0.5 * 255 * 0.4);
    expectGrey(picture, 40 + 3, 30 + 3, light, "first square");
    expectGrey(picture, 40 + 11, 30 + 3, dark, "square to its right");
    expectGrey(picture, 40 + 11, 30 + 11, light, "square below that");
    // With squares 8 pixels wide, the last pixel lies in column 95 / 8 = 11 and row 63 / 8 = 7.
    // The sum, 18, is even like that of the first square, so it is light.
    expectGrey(picture, 40 + 95, 30 + 63, light, "last square");
    EXPECT_EQ(picture.getPixelAt(10, 10).getAlpha(), 0) << "nothing is painted far outside the picture";
}

TEST(CanvasPaint, APictureAtFitFillsItsDisplayedRectangle)
{
    Canvas canvas(400, 300, 200, 100, packed::make(255, 200, 30, 30));
    SxRectF rightHalf(100.0f, 0.0f, 199.0f, 99.0f);
    canvas.image->fillRect(rightHalf, packed::make(255, 30, 30, 200));
    // The same image is set again so that the canvas takes in the half just filled. The fixture
    // had already shown it in a single colour.
    canvas.document.setImage(canvas.image.get());
    canvas.document.fitToWindow(false);
    CountingTool tool;
    tool.setSelected(true);
    canvas.document.activeTool = &tool;

    const auto picture = snapshot(canvas.document, "canvas-fit.png");
    const auto shown = canvas.document.getDisplayedImageRect();
    // The fit gives zoom 380 / 200 = 1.9 and offsets (10, 55). The probes at x = 30 and 369 fall
    // on image columns 10 and 188, well away from the seam in the middle, where scaling may mix
    // the two colours.
    const int midY = (int) ((shown.top + shown.bottom) / 2);

    const auto left = picture.getPixelAt((int) shown.left + 20, midY);
    const auto right = picture.getPixelAt((int) shown.right - 20, midY);
    EXPECT_NEAR(left.getRed(), 200, 2);
    EXPECT_NEAR(left.getBlue(), 30, 2);
    EXPECT_NEAR(right.getRed(), 30, 2);
    EXPECT_NEAR(right.getBlue(), 200, 2);
    EXPECT_EQ(picture.getPixelAt(2, 2).getAlpha(), 0);

    // The selected tool paints over it with the displayed rectangle (the offsets are whole here).
    EXPECT_EQ(tool.overlays, 1);
    EXPECT_EQ(tool.overlayRect, shown);

    // Suspending takes away only the tool's overlay call. The tool stays selected and active, and
    // the count therefore stays at 1 after a second paint.
    canvas.document.toolPaintingSuspended = true;
    snapshot(canvas.document, "canvas-fit-suspended.png");
    EXPECT_EQ(tool.overlays, 1);
}

TEST(CanvasGeometry, APlacementCoversItsSizeAtTheZoomTurnedAboutItsCentre)
{
    Canvas canvas(400, 300, 50, 50);
    canvas.document.zoom = 2.0f;
    canvas.document.offsetX = 10.0f;
    canvas.document.offsetY = 20.0f;
    const SxImageRgbaBytes source(200, 100);

    struct Case { double angle; float imageX, imageY, canvasX, canvasY; };
    const Case cases[] = {
        { 0.0, 0.0f, 0.0f, 10.0f, 70.0f },                          // top-left at the placement's corner (0, 25)
        { 0.0, 200.0f, 100.0f, 210.0f, 170.0f },                    // bottom-right at (100, 75)
        { juce::MathConstants<double>::pi, 100.0f, 50.0f, 110.0f, 120.0f }, // the centre stays under a turn
        { juce::MathConstants<double>::pi, 0.0f, 0.0f, 210.0f, 170.0f },
    };
    for (const auto& c : cases)
    {
        const SxTransform placement(PathPoint(50.0f, 50.0f), c.angle, PathPoint(100.0f, 50.0f));
        // The transform first scales the 200 × 100 source to the placement's 100 × 50, turns it
        // about the centre (50, 50), then applies the canvas zoom and offset. The source's
        // top-left lands at image point (0, 25), which is 0 × 2 + 10 = 10 and 25 × 2 + 20 = 70 on
        // the canvas. A half turn sends it to the opposite corner, (100, 75), which is (210, 170).
        auto point = juce::Point<float>(c.imageX, c.imageY).transformedBy(canvas.document.getPlacementTransform(placement, source));
        EXPECT_NEAR(point.x, c.canvasX, 1e-3f) << c.angle << ": " << c.imageX << ", " << c.imageY;
        EXPECT_NEAR(point.y, c.canvasY, 1e-3f) << c.angle << ": " << c.imageX << ", " << c.imageY;
    }
}

TEST(CanvasZoom, ZoomingAboutAPointAtTwiceTheZoomKeepsThatPointStill)
{
    Canvas canvas(800, 600, 400, 300);
    canvas.document.offsetX = 100.0f;
    canvas.document.offsetY = 50.0f;
    const PathPoint pointer(300.0f, 200.0f);
    // The pointer is over image point (200, 150). Keeping it there at zoom 2 needs both offsets to
    // end at −100, since 300 − 200 × 2 and 200 − 150 × 2 both give that.
    const auto underPointer = canvas.document.componentToImage(pointer);

    canvas.document.zoomAbout(2.0f, pointer, true);
    for (int i = 0; i < 200 && canvas.document.isZoomAnimating(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_FALSE(canvas.document.isZoomAnimating());

    EXPECT_FLOAT_EQ(canvas.document.zoom, 2.0f);
    const auto after = canvas.document.componentToImage(pointer);
    EXPECT_FLOAT_EQ(after.x, underPointer.x);
    EXPECT_FLOAT_EQ(after.y, underPointer.y);
}
