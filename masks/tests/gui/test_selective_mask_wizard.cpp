// The selective-mask wizard in the main component on a photograph: opening on stored mask data,
// painting "on" and "off" marks with synthesised pointer events on the canvas, randomize and
// invert, and every way of ending it, with what reaches the delegate.
#include "MaskWizardTestSupport.h"
#include "masks/tests/MaskTestSupport.h"

#include "SelectiveMaskWizard.h"
#include "SxAutoMaskSelection.h"
#include "SxInfoWizardController.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxSlider.h"

namespace
{
using namespace maskwizardtest;

// Counts every message the wizard sends when it ends and keeps the last data, so a test can check
// both what arrived and that nothing else did.
class RecordingDelegate : public SelectiveMaskDelegate
{
public:
    void maskApplied(SelectMaskData data) override
    {
        ++applied;
        received = std::move(data);
    }
    void maskParamsApplied(const SelectMaskParams* given) override
    {
        ++paramsApplied;
        // Copied by value, so the parameters can still be read once the wizard is deleted.
        params = *given;
    }
    void maskCancelled() override { ++cancelled; }

    int applied = 0, paramsApplied = 0, cancelled = 0;
    SelectMaskData received;
    SelectMaskParams params;
};

// A straight stroke as stored mask data would hold it, with a point every 4 pixels. The last point
// may fall short of x1: from 0 to 10 gives 0, 4 and 8.
SxStroke strokeAlong(float x0, float x1, float y, float diameter, bool erases)
{
    Path points;
    for (float x = x0; x <= x1; x += 4.0f)
        points.add(PathPoint(x, y));
    SxStroke stroke(points, packed::make(255, 255, 255, 255), 1.0f);
    stroke.diameter = diameter;
    stroke.style = erases ? SxStroke::erase : SxStroke::paint;
    return stroke;
}

// Opens the wizard on the host's work image and ends it again. The wizard is deleted by its own
// slide-out, so tests hold a plain pointer and must not use it after endAndWait. The delegate
// belongs to the fixture and therefore outlives a wizard ended that way.
class WizardInApp : public HostSuite
{
protected:
    void SetUp() override
    {
        HostSuite::SetUp();
        // After a skip in the base class there is no host, and settings() would dereference null.
        if (host == nullptr)
            return;
        // The tips open by themselves once per name; the wizard cases do not want them.
        settings().setValue(SxInfoWizardController::shouldOpenKey("SelectiveMaskTips"), juce::var(juce::String()));
    }

    SelectiveMaskWizard* open(SelectMaskData data = {}, SelectMaskParams params = {})
    {
        auto* wizard = new SelectiveMaskWizard(&delegate);
        wizard->openForImage(host->findChildWithID("effectControlComponent"), host->getWorkImage(), data, &params);
        // Time for the opening and the work it sets off, so the tests look at a wizard that has
        // settled.
        runFor(500);
        return wizard;
    }

    SxSlideInComponent* slideInOf(SelectiveMaskWizard* wizard)
    {
        return wizard->findParentComponentOfClass<SxSlideInComponent>();
    }

    // Ends the wizard as asked and waits for the slide-out, which deletes it.
    void endAndWait(SelectiveMaskWizard* wizard, const std::function<void(SelectiveMaskWizard*)>& end)
    {
        // The safe pointer turns null when the component is deleted; the plain pointer could not
        // show that.
        juce::Component::SafePointer<SelectiveMaskWizard> alive(wizard);
        end(wizard);
        EXPECT_TRUE(waitUntil([&] { return alive == nullptr; }, 3000));
        // The canvas must have let go of the tool and the callback, or it would go on calling into
        // a deleted wizard.
        EXPECT_EQ(canvas().activeTool, nullptr);
        EXPECT_EQ(canvas().paintCallback, nullptr);
    }

    // A drag with the wizard's current tool across image row y from x0 to x1.
    void paintStroke(SelectiveMaskWizard* wizard, SxBrushLineTool* tool, float x0, float x1, float y)
    {
        // The canvas's active tool is what the pointer events below are meant for, so it is set
        // and checked before the first press.
        host->setActiveTool(tool);
        ASSERT_EQ(canvas().activeTool, tool);
        placementtest::Pointer pointer(canvas());
        // Positions are given in image pixels and converted for each event, so the stroke covers
        // the same part of the picture whatever the canvas's scale and offset.
        const auto at = [&](float x) { return canvas().imageToComponent(PathPoint(x, y)); };
        pointer.down(at(x0).x, at(x0).y);
        for (int i = 1; i <= 20; ++i)
        {
            // Twenty equal steps; the last, i = 20, lands on x1.
            const auto p = at(x0 + (x1 - x0) * (float) i / 20.0f);
            pointer.drag(p.x, p.y);
        }
        pointer.up();
        // The change has to be noted as soon as the pointer is up, before the render that follows.
        EXPECT_TRUE(wizard->isModified());
        // The deferred render follows 100 ms after the stroke.
        const int before = wizard->getRenderCount();
        // Waiting for the count to rise takes no longer than the render needs; the five seconds
        // are only the limit at which the test fails.
        EXPECT_TRUE(waitUntil([&] { return wizard->getRenderCount() > before; }, 5000));
    }

    int width() const { return host->getWorkImage()->width; }
    int height() const { return host->getWorkImage()->height; }

    RecordingDelegate delegate;
};

// Row-major lookup without a range check: x and y must lie inside the mask. The casts come before
// the product, so it is formed in size_t.
uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.data[(size_t) y * (size_t) mask.width + (size_t) x]; }
// Points at the pixel's four bytes: 0 is alpha, 1 red, 2 green, 3 blue.
const uint8_t* pixel(const SxImageRgbaBytes& image, int x, int y)
{
    return image.data + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
}
} // namespace

// Opens on one paint stroke and one erase stroke and follows them through each stage: marks,
// overlay, result mask, tinted preview. The probes sit at half the width and at a fifth of it,
// each well inside its stroke's span.
TEST_F(WizardInApp, OpeningWithStrokesStampsMarksAndOverlayAndRunsGrabCut)
{
    const int w = width(), h = height();
    // The strokes lie at 50% and 8% of the height. In a picture 1000 high that is rows 500 and 80,
    // far enough apart for 40-pixel strokes not to touch.
    const float cy = (float) h * 0.5f, ty = (float) h * 0.08f;
    SelectMaskData data;
    data.strokes.push_back(strokeAlong((float) w * 0.4f, (float) w * 0.6f, cy, 40.0f, false));
    data.strokes.push_back(strokeAlong((float) w * 0.05f, (float) w * 0.3f, ty, 40.0f, true));
    auto* wizard = open(data);

    ASSERT_NE(wizard->getMarks(), nullptr);
    EXPECT_EQ(wizard->getMarks()->width, w);
    EXPECT_EQ(at(*wizard->getMarks(), w / 2, (int) cy), SelectiveMaskWizard::paintMark);
    EXPECT_EQ(at(*wizard->getMarks(), (int) ((float) w * 0.2f), (int) ty), SelectiveMaskWizard::eraseMark);
    // Half-transparent dabs, built up where they overlap along the stroke.
    const uint8_t* green = pixel(*wizard->getOverlay(), w / 2, (int) cy);
    // A lower bound, since the alpha depends on how many dabs overlap at this pixel; a single
    // half-transparent one already gives about 127.
    EXPECT_GE(green[0], 127);
    // Slightly under 255, which leaves room for rounding as the dabs are blended over each other.
    EXPECT_GE(green[2], 250);
    EXPECT_EQ(green[1], 0);
    EXPECT_EQ(green[3], 0);
    const uint8_t* red = pixel(*wizard->getOverlay(), (int) ((float) w * 0.2f), (int) ty);
    EXPECT_GE(red[0], 127);
    EXPECT_GE(red[1], 250);
    EXPECT_EQ(red[2], 0);
    // Beside the marks, the overlay stays clear.
    EXPECT_EQ(pixel(*wizard->getOverlay(), w / 2, h - 3)[0], 0);

    EXPECT_TRUE(wizard->isGrabCutActive());
    // The data came in with strokes only, so any curve found here was made while opening.
    EXPECT_FALSE(wizard->getMaskData().curves.empty()) << "the refined outline replaces the curves";
    ASSERT_NE(wizard->getResultMask(), nullptr);
    // The result has to agree with the marks: full under the paint stroke, empty under the erase
    // stroke.
    EXPECT_EQ(at(*wizard->getResultMask(), w / 2, (int) cy), 255);
    EXPECT_EQ(at(*wizard->getResultMask(), (int) ((float) w * 0.2f), (int) ty), 0);

    // The blue tint shows where the mask applies, and only there.
    const auto* work = host->getWorkImage();
    const uint8_t* tinted = pixel(*wizard->getPreview(), w / 2, (int) cy);
    const uint8_t* original = pixel(*work, w / 2, (int) cy);
    // A blue tint keeps most of the blue and takes away red, so the two channels are tested in
    // opposite directions.
    EXPECT_GT(tinted[3], original[3] / 2);
    // The floor of 1 lets the comparison hold where the photograph has no red at all: 0 < 1.
    EXPECT_LT(tinted[1], juce::jmax(1, (int) original[1]));
    // A pixel near the corner, away from the paint stroke, must match the work image in all four
    // bytes, alpha included.
    EXPECT_EQ(std::memcmp(pixel(*wizard->getPreview(), 2, 2), pixel(*work, 2, 2), 4), 0);
    EXPECT_TRUE(wizard->getPreviewImage().isValid());
    EXPECT_TRUE(wizard->getOverlayImage().isValid());
    EXPECT_EQ(canvas().paintCallback, wizard);
    // The brush that paints is in hand from the start, without a choice by the user.
    EXPECT_EQ(canvas().activeTool, wizard->getBrushOnTool());

    endAndWait(wizard, [](SelectiveMaskWizard* shown) { shown->findParentComponentOfClass<SxSlideInComponent>()->closePanel(); });
    EXPECT_EQ(delegate.cancelled, 1) << "nothing changed while open: Apply counts as cancel";
    EXPECT_EQ(delegate.applied, 0);
    // A cancel must come alone: neither data nor parameters may be sent along with it.
    EXPECT_EQ(delegate.paramsApplied, 0);
}

// Runs the same rectangle twice, first on its own and then with a stroke that has no points and a
// negative diameter. That diameter makes the marks come from the picture's edges instead of the
// curves.
TEST_F(WizardInApp, StoredCurvesOrAnAutomaticMarkFillTheMarks)
{
    const int w = width(), h = height();
    const struct { const char* what; float diameter; } cases[] = { { "curves only", 0.0f }, { "inverted edges", -3.0f } };
    for (const auto& c : cases)
    {
        SelectMaskData data;
        data.curves.push_back(masktest::rectangleCurve((float) w * 0.25f, (float) h * 0.25f, (float) w * 0.75f, (float) h * 0.75f));
        // The diameter 0 stands for "no stroke" in this table; −3 adds one that carries nothing
        // but that number.
        if (c.diameter != 0.0f)
        {
            SxStroke automatic;
            automatic.diameter = c.diameter;
            data.strokes.push_back(automatic);
        }
        auto* wizard = open(data);
        ASSERT_NE(wizard->getMarks(), nullptr) << c.what;
        // Built here by calling the mask functions directly, then compared byte for byte with what
        // the wizard made.
        SxImageAlphaByte expected(w, h);
        if (c.diameter == 0.0f)
        {
            fillCurvesIntoMask(data.curves, expected);
            EXPECT_FALSE(wizard->isGrabCutActive()) << c.what;
            EXPECT_TRUE(masktest::sameBytes(*wizard->getResultMask(), expected)) << "the curves are the result";
        }
        else
        {
            // Edges first, then the inversion: the marks expected are everything but the edges of
            // the work image, and the rectangle plays no part.
            cannyEdgeMask(host->getWorkImage(), &expected);
            expected.invert();
            EXPECT_TRUE(wizard->isGrabCutActive()) << c.what;
        }
        EXPECT_TRUE(masktest::sameBytes(*wizard->getMarks(), expected)) << c.what;
        // The key goes straight to the wizard, so the test does not depend on which component has
        // the keyboard focus.
        endAndWait(wizard, [](SelectiveMaskWizard* shown) { shown->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); });
    }
    // One delegate serves both passes, hence two cancels.
    EXPECT_EQ(delegate.cancelled, 2) << "Escape cancels";
    EXPECT_EQ(delegate.applied, 0);
}

// Paints one stroke of each kind, once in a new wizard and once after a random selection. Both
// passes must end alike, which shows that painting replaces the random mode and that nothing of it
// reaches the delegate.
TEST_F(WizardInApp, PaintedStrokesAreAppliedWithResetParametersEvenAfterARandomize)
{
    const int w = width(), h = height();
    for (const bool randomizeFirst : { false, true })
    {
        // Clears the counts for this pass. Assigning keeps the object's address, which is what the
        // wizard is given.
        delegate = {};
        auto* wizard = open();
        if (randomizeFirst)
        {
            auto* button = dynamic_cast<juce::Button*>(findDescendantByName(*wizard->getPanel(), "randomizeButton"));
            ASSERT_NE(button, nullptr);
            // triggerClick only posts the click. It is handled once messages run again, so the
            // count read next is still the one from before the random render.
            button->triggerClick();
            const int before = wizard->getRenderCount();
            ASSERT_TRUE(waitUntil([&] { return wizard->getRenderCount() > before; }, 5000));
            EXPECT_EQ(wizard->getParams().mode, SelectMaskParams::randomSelection);
            // A random selection fills the curves although nothing has been painted.
            EXPECT_FALSE(wizard->getMaskData().curves.empty());
        }
        paintStroke(wizard, wizard->getBrushOnTool(), (float) w * 0.4f, (float) w * 0.6f, (float) h * 0.5f);
        paintStroke(wizard, wizard->getBrushOffTool(), (float) w * 0.05f, (float) w * 0.3f, (float) h * 0.1f);
        // Strokes are kept in the order they were painted, so the erasing one is at index 1.
        ASSERT_EQ(wizard->getMaskData().strokes.size(), 2u);
        EXPECT_EQ(wizard->getMaskData().strokes[1].style, (int) SxStroke::erase);
        EXPECT_EQ(at(*wizard->getMarks(), w / 2, h / 2), SelectiveMaskWizard::paintMark);
        EXPECT_EQ(at(*wizard->getMarks(), (int) ((float) w * 0.2f), (int) ((float) h * 0.1f)), SelectiveMaskWizard::eraseMark);
        if (! randomizeFirst)
        {
            // Lets the window repaint with the new marks before the picture is taken.
            runFor(100);
            keepScreenshot(*window, "selective_mask_wizard_marks");
        }

        // Closing the panel is the way to apply, and this time there are changes to hand over.
        endAndWait(wizard, [](SelectiveMaskWizard* shown) { shown->findParentComponentOfClass<SxSlideInComponent>()->closePanel(); });
        EXPECT_EQ(delegate.applied, 1) << randomizeFirst;
        // Data and parameters come as two separate calls, each exactly once.
        EXPECT_EQ(delegate.paramsApplied, 1);
        EXPECT_EQ(delegate.cancelled, 0);
        // In the second pass the mode was randomSelection before the strokes; it must be back to
        // none by now.
        EXPECT_EQ(delegate.params.mode, SelectMaskParams::none);
        EXPECT_EQ(delegate.received.strokes.size(), 2u);
        // The delegate gets the outline worked out from the strokes as well as the strokes
        // themselves.
        EXPECT_FALSE(delegate.received.curves.empty());
    }
}

// Invert has two meanings, depending on the mode. On a random selection it flips the invert flag
// and keeps the mode; on any other it puts the parameters back to their defaults and turns the
// mask round. The test goes through both in one wizard, then resets and cancels.
TEST_F(WizardInApp, InvertTogglesARandomSelectionAndResetsAnyOther)
{
    const int w = width(), h = height();
    SelectMaskData data;
    data.curves.push_back(masktest::rectangleCurve((float) w * 0.25f, (float) h * 0.25f, (float) w * 0.75f, (float) h * 0.75f));
    SelectMaskParams stored;
    // A stored value that makes the reset visible; the check below compares with freshly made
    // parameters, not with a fixed number.
    stored.baseThreshold = 77;
    auto* wizard = open(data, stored);
    // The rectangle covers the middle half in each direction, so the centre starts inside the mask
    // and pixel (3, 3) outside it.
    EXPECT_EQ(at(*wizard->getResultMask(), w / 2, h / 2), 255);

    wizard->controlChanged(findDescendantByName(*wizard->getPanel(), "invertButton"));
    EXPECT_EQ(wizard->getParams().baseThreshold, SelectMaskParams().baseThreshold) << "mode 0: reset";
    // Checked without any waiting: the inverted mask has to be there when controlChanged returns.
    EXPECT_EQ(at(*wizard->getResultMask(), w / 2, h / 2), 0);
    EXPECT_EQ(at(*wizard->getResultMask(), 3, 3), 255);

    wizard->controlChanged(findDescendantByName(*wizard->getPanel(), "randomizeButton"));
    const int before = wizard->getRenderCount();
    // Randomize, unlike invert, renders later, so the count read just after the call still has to
    // rise.
    ASSERT_TRUE(waitUntil([&] { return wizard->getRenderCount() > before; }, 5000));
    ASSERT_EQ(wizard->getParams().mode, SelectMaskParams::randomSelection);
    const bool invertedBefore = wizard->getParams().invert;
    // A copy of its own, because the next call changes the wizard's result and there would be
    // nothing left to compare with.
    const SxHeldImage<SxImageAlphaByte> randomResult(wizard->getResultMask()->clone());
    wizard->controlChanged(findDescendantByName(*wizard->getPanel(), "invertButton"));
    EXPECT_EQ(wizard->getParams().mode, SelectMaskParams::randomSelection);
    // Compared with the earlier flag, not with true, because a random selection may come out
    // either way round.
    EXPECT_NE(wizard->getParams().invert, invertedBefore);
    EXPECT_FALSE(masktest::sameBytes(*randomResult, *wizard->getResultMask()));

    // Names no control bears yet change nothing; reset empties the mask.
    for (const char* name : { "paperFadeColorPicker", "seedSlider", "resetWizardButton", "gridImageButton", "noSuchControl" })
    {
        juce::Component named(name);
        wizard->controlChanged(&named);
    }
    // Still the random mode, so none of the names above was taken for a reset.
    EXPECT_EQ(wizard->getParams().mode, SelectMaskParams::randomSelection);
    wizard->controlChanged(findDescendantByName(*wizard->getPanel(), "resetButton"));
    EXPECT_EQ(wizard->getParams().mode, SelectMaskParams::none);
    EXPECT_TRUE(wizard->getMaskData().curves.empty());
    // Every byte must be 0, which also rules out a leftover of the earlier inversion.
    EXPECT_EQ(masktest::countValue(*wizard->getResultMask(), 0), w * h);

    // A click outside cancels even after all these changes.
    endAndWait(wizard, [](SelectiveMaskWizard* shown) { shown->findParentComponentOfClass<SxSlideInComponent>()->modalPressedOutside(); });
    // The wizard was changed many times, yet the delegate hears of a cancel and gets no data.
    EXPECT_EQ(delegate.cancelled, 1);
    EXPECT_EQ(delegate.applied, 0);
}

// One slider movement must reach three places: the wizard's own size and the brush of each tool.
TEST_F(WizardInApp, TheBrushSizeSliderSizesBothToolsAndTheirBrushes)
{
    auto* wizard = open();
    auto* slider = dynamic_cast<SxSlider*>(findDescendantByName(*wizard->getPanel(), "brushSizeSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getSlider().getMinimum(), 10.0);
    EXPECT_EQ(slider->getSlider().getMaximum(), 200.0);
    // The synchronous notification calls the listeners before setValue returns, so the sizes can
    // be checked at once. The value must lie between 10 and 200, or the slider would limit it.
    slider->getSlider().setValue(64.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(wizard->brushSize, 64.0f);
    EXPECT_FLOAT_EQ(wizard->getBrushOnTool()->getBrushSize(), 64.0f);
    EXPECT_FLOAT_EQ(wizard->getBrushOffTool()->getBrushSize(), 64.0f);
    endAndWait(wizard, [](SelectiveMaskWizard* shown) { shown->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); });
}

// Covers the two rules that keep rendering and showing apart: a finished picture is not shown
// before it is adopted, and a render requested during another waits its turn.
TEST_F(WizardInApp, RenderedPicturesAreShownOnlyOnceTheMessageThreadTakesThemAndRendersQueue)
{
    const int w = width(), h = height();
    SelectMaskData data;
    data.strokes.push_back(strokeAlong((float) w * 0.4f, (float) w * 0.6f, (float) h * 0.5f, 40.0f, false));
    auto* wizard = open(data);
    // The address of the pixel data tells one picture from another, so the checks below see a swap
    // even if both look the same.
    const auto* shown = wizard->getPreviewImage().getPixelData();
    ASSERT_NE(shown, nullptr);

    // What the render thread does: the shown picture stays until it is taken over.
    wizard->renderMask();
    // renderMask alone must leave the shown picture in place; the swap belongs to
    // adoptRenderedPictures.
    EXPECT_EQ(wizard->getPreviewImage().getPixelData(), shown);
    wizard->adoptRenderedPictures();
    EXPECT_NE(wizard->getPreviewImage().getPixelData(), shown);

    // A render asked for while one waits in the activity window runs after it, not inside it.
    const int before = wizard->getRenderCount();
    bool askedDuringRender = false;
    // The timer can only fire while messages are being handled, which happens inside the renderNow
    // call below. With a count of 5 before, the inner request returns with the count still at 5,
    // and the outer call returns only after both renders, at 7.
    juce::Timer::callAfterDelay(1, [&] {
        askedDuringRender = wizard->isRendering();
        wizard->renderNow();
        EXPECT_EQ(wizard->getRenderCount(), before) << "no render inside another";
    });
    wizard->renderNow();
    // Proves that the callback ran, and ran during a render; otherwise the checks inside it would
    // be skipped unnoticed. It also has to run before this test ends, since it refers to local
    // variables.
    EXPECT_TRUE(askedDuringRender);
    EXPECT_EQ(wizard->getRenderCount(), before + 2);
    EXPECT_FALSE(wizard->isRendering());
    endAndWait(wizard, [](SelectiveMaskWizard* w2) { w2->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); });
}
