// The crop panel on its own: the normalised rectangle, the aspect modes and their start
// rectangles, the corner and move drags (a table), and Escape through the posted notice.
#include "CropController.h"
#include "TestTintLayer.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageTypes.h"
#include "pickers/SxSegmentController.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
    // Every fixture below lays out its view inside a square of this side, so the pixel travels in
    // the tests (a 20 px minimum, 120 px squares, 40 px misses) presume a view of roughly this
    // scale.
    constexpr int panelSide = 533;

    struct Listener : SxControlChangedCallback
    {
        // Keeps the name rather than the pointer, so entries stay readable after the control is
        // gone. A null control still leaves an entry, which means an empty list proves that no
        // call came at all.
        void controlChanged(juce::Component* control) override
        {
            names.add(control != nullptr ? control->getName() : juce::String("null"));
        }
        juce::StringArray names;
    };

    // The panel holds raw pointers to the listener and the image. Both are declared before it, so
    // they are destroyed after it; keep that member order.
    struct Panel
    {
        Panel(int width, int height) : image(makeSolidImage(width, height, packed::make(255, 90, 120, 150)))
        {
            panel.listener = &listener;
            panel.image = image.get();
            panel.setSize(panelSide, panelSide);
            panel.buildPanel();
        }

        CropInsideComponent& view() { return *panel.getInsideComponent(); }
        // area() and crop() hand out references. A test that needs the rectangle from before an
        // action must copy it, as "const auto before" does.
        const SxRectF& area() { return view().getImageArea(); }
        const SxRectF& crop() { return view().getCropArea(); }

        // A press and one drag step, in the view's pixels.
        void drag(juce::Point<float> from, juce::Point<float> to)
        {
            view().mouseDown(event(from, from));
            view().mouseDrag(event(from, to));
            view().mouseUp(event(from, to));
        }

        // Both positions are in the view's own coordinates, because the view is event component
        // and originator alike. The last argument marks the event as dragged only once the pointer
        // has left the press point, so the mouseDown in drag() is a plain press.
        juce::MouseEvent event(juce::Point<float> down, juce::Point<float> now)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto time = juce::Time::getCurrentTime();
            auto& target = view();
            return { source, now, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, time, down, time, 1, down != now };
        }

        void clickSegment(int index)
        {
            auto* segments = panel.getAspectSegments();
            // Calls the handler directly, so the new mode is in force on return without running
            // the message loop. The index must name an existing button.
            segments->buttonClicked(segments->getButtons()[index]);
        }

        SxHeldImage<SxImageRgbaBytes> image;
        Listener listener;
        CropController panel;
    };

    float width(const SxRectF& r) { return r.right - r.left; }
    float height(const SxRectF& r) { return r.bottom - r.top; }

    void pumpMessages(int milliseconds)
    {
        // Posted messages are delivered only while this loop runs, so a test can check the state
        // before and after delivery.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }
}

TEST(CropPanel, AFreshPanelKeepsTheWholePictureFreely)
{
    Panel p(400, 300);
    SxRectF rect;
    // Starts at a value no expectation accepts, so a getter that leaves the mode unwritten fails
    // the test.
    int mode = -1;
    p.panel.getCropRect(rect, mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(rect, SxRectF(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.crop(), p.area());
    EXPECT_EQ(p.panel.getApplyButton()->getName(), "applyButton");
    EXPECT_EQ(p.panel.getAspectSegments()->getSelectedSegment(), 0);
    // The picture lies inside the view, in its own proportions, drawn from 1.5 times the area.
    EXPECT_GE(p.area().left, 0.0f);
    EXPECT_LE(p.area().right, (float) p.view().getWidth());
    EXPECT_NEAR(CropViewBase::spanX(p.area()) / CropViewBase::spanY(p.area()), 400.0f / 300.0f, 0.03f);
    // The cast drops the fraction: an area 301 wide gives 451.5 and so a 451 pixel image.
    EXPECT_EQ(p.view().getDisplayImage().getWidth(), (int) (CropViewBase::spanX(p.area()) * 1.5f));
}

TEST(CropPanel, SquareStartsCentredOnTheLimitingSideAndCustomKeepsIt)
{
    struct Case { int w, h; bool landscape; };
    for (const auto c : { Case { 400, 300, true }, Case { 300, 400, false } })
    {
        Panel p(c.w, c.h);
        p.clickSegment(1);
        EXPECT_EQ(p.view().getAspectMode(), 1);
        const auto square = p.crop();
        EXPECT_NEAR(width(square), height(square), 1.0f) << c.w;
        // The shorter side of the picture limits the square. With an area of 400 x 300 the height
        // counts, and the square is 0.8 * 300 = 240 on a side.
        const float limiting = c.landscape ? height(p.area()) : width(p.area());
        EXPECT_NEAR(c.landscape ? height(square) : width(square), 0.8f * limiting, 1.0f) << c.w;
        // Each sum of opposite edges is twice the centre, so a tolerance of 1 allows the centre to
        // be half a pixel off.
        EXPECT_NEAR(square.left + square.right, p.area().left + p.area().right, 1.0f);
        EXPECT_NEAR(square.top + square.bottom, p.area().top + p.area().bottom, 1.0f);

        p.clickSegment(0);
        EXPECT_EQ(p.view().getAspectMode(), 0);
        EXPECT_EQ(p.crop(), square) << "Custom keeps the rectangle";
    }
}

TEST(CropPanel, AStoredRectangleWinsOverTheStartSquare)
{
    Panel p(400, 300);
    // In a 400 x 300 picture this rectangle covers 160 x 120 pixels, which is not square. Mode 1
    // must still leave it as stored, and the small tolerances below only allow for the trip
    // through view pixels and back.
    p.panel.setCropRect({ 0.1f, 0.2f, 0.5f, 0.6f }, 1);
    SxRectF rect;
    int mode = -1;
    p.panel.getCropRect(rect, mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(p.panel.getAspectSegments()->getSelectedSegment(), 1);
    EXPECT_NEAR(rect.left, 0.1f, 1e-5f);
    EXPECT_NEAR(rect.top, 0.2f, 1e-5f);
    EXPECT_NEAR(rect.right, 0.5f, 1e-5f);
    EXPECT_NEAR(rect.bottom, 0.6f, 1e-5f);
}

TEST(CropPanel, DragsMoveCornersAndTheRectangleWithinTheirLimits)
{
    enum class Press { topLeft, bottomRight, centre, farOutside };
    struct Case
    {
        const char* name;
        int mode;
        // Names a spot relative to the starting rectangle; the switch in the loop turns it into
        // pixels.
        Press press;
        juce::Point<float> by;   // pointer travel from the press
        std::function<void(const SxRectF& before, const SxRectF& after, const SxRectF& area)> check;
    };
    const Case cases[] = {
        { "top-left past bottom-right stops 20 px short", 0, Press::topLeft, { 1000.0f, 1000.0f },
          [](auto& b, auto& a, auto&) {
              EXPECT_FLOAT_EQ(a.left, b.right - 20.0f);
              EXPECT_FLOAT_EQ(a.top, b.bottom - 20.0f);
              EXPECT_EQ(a.right, b.right);
              EXPECT_EQ(a.bottom, b.bottom);
          } },
        { "a pointer outside the view is clamped to the area", 0, Press::topLeft, { -5000.0f, -5000.0f },
          [](auto& b, auto& a, auto& area) {
              EXPECT_FLOAT_EQ(a.left, area.left);
              EXPECT_FLOAT_EQ(a.top, area.top);
              EXPECT_EQ(a.right, b.right);
          } },
        { "a move against the edge stops flush, same size", 0, Press::centre, { -5000.0f, 3000.0f },
          [](auto& b, auto& a, auto& area) {
              EXPECT_FLOAT_EQ(a.left, area.left);
              // The bottom limit is the span counted from the top, less one.
              EXPECT_FLOAT_EQ(a.bottom, area.top + CropViewBase::spanY(area) - 1.0f);
              EXPECT_FLOAT_EQ(width(a), width(b));
              EXPECT_FLOAT_EQ(height(a), height(b));
          } },
        { "a press far from the rectangle selects nothing", 0, Press::farOutside, { 60.0f, 60.0f },
          [](auto& b, auto& a, auto&) { EXPECT_EQ(a, b); } },
        { "square: 200 x 120 becomes 120 x 120", 1, Press::bottomRight, {}, [](auto&, auto& a, auto&) {
              // The pointer lands on whole pixels, the rectangle's corner need not.
              EXPECT_FLOAT_EQ(width(a), height(a));
              // The pointer ends 200 across and 120 down from the top-left corner, and the smaller
              // distance sets the side.
              EXPECT_NEAR(height(a), 120.0f, 1.0f);
          } },
        { "2:3 keeps 2:3 on a tall drag", 2, Press::bottomRight, { 0.0f, 40.0f }, [](auto&, auto& a, auto&) {
              // The pointer ends 100 across and 140 down here, and 160 across and 60 down in the
              // next row. Neither box is 2:3 itself, so the view has to adjust it.
              EXPECT_NEAR(width(a) / height(a), 2.0f / 3.0f, 1e-3f);
          } },
        { "2:3 keeps 2:3 on a wide drag", 2, Press::bottomRight, { 60.0f, -40.0f }, [](auto&, auto& a, auto&) {
              EXPECT_NEAR(width(a) / height(a), 2.0f / 3.0f, 1e-3f);
          } },
        { "3:2 stays inside the picture when the ratio asks for more", 3, Press::bottomRight, { 5000.0f, 10.0f },
          [](auto&, auto& a, auto& area) {
              EXPECT_LE(a.right, area.right + 0.01f);
              EXPECT_LE(a.bottom, area.bottom + 0.01f);
              EXPECT_NEAR(width(a) / height(a), 1.5f, 1e-3f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Panel p(400, 300);
        p.panel.setCropRect({ 0.25f, 0.25f, 0.6f, 0.6f }, c.mode);
        // Must be a copy, since the drag changes the rectangle behind the reference.
        const auto before = p.crop();
        juce::Point<float> from;
        switch (c.press)
        {
            case Press::topLeft: from = { before.left + 3.0f, before.top + 3.0f }; break;
            case Press::bottomRight: from = { before.right - 2.0f, before.bottom - 2.0f }; break;
            case Press::centre: from = { (before.left + before.right) / 2.0f, (before.top + before.bottom) / 2.0f }; break;
            case Press::farOutside: from = { before.left - 40.0f, before.top - 40.0f }; break;
        }
        auto to = from + c.by;
        // Mode 1 ignores the row's travel and mode 2 adds it to a point 100 px in from the
        // top-left corner; the other modes measure from the press.
        if (c.mode == 1)
            to = { before.left + 200.0f, before.top + 120.0f };
        else if (c.mode == 2)
            to = juce::Point<float>(before.left + 100.0f, before.top + 100.0f) + c.by;
        // toInt cuts off fractions, which shifts a point by less than a pixel, so the corner
        // presses stay 2 to 3 px inside the rectangle.
        p.drag(from.toInt().toFloat(), to.toInt().toFloat());
        c.check(before, p.crop(), p.area());
        // Read after mouseUp, so this also relies on the release leaving the drag mode as the
        // press set it.
        EXPECT_EQ(p.view().getDragMode() == CropViewBase::dragNothing, c.press == Press::farOutside);
    }
}

TEST(CropPanel, EscapeLeavesTheBoxAndReportsCancelAfterTheKey)
{
    Panel p(400, 300);
    juce::Component box;
    box.addAndMakeVisible(p.panel);
    EXPECT_TRUE(p.panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // Leaving the parent happens within keyPressed, while the notice waits in the message queue.
    EXPECT_EQ(p.panel.getParentComponent(), nullptr);
    EXPECT_TRUE(p.listener.names.isEmpty()) << "told only after the key event";
    pumpMessages(20);
    // Asserted rather than expected, as the entries read below rely on exactly one notice so far.
    ASSERT_EQ(p.listener.names.size(), 1);
    EXPECT_EQ(p.listener.names[0], "cropCancel");

    EXPECT_FALSE(p.panel.keyPressed(juce::KeyPress('a')));
    p.panel.getApplyButton()->setName("applyButton");
    // triggerClick only posts the click, so the loop has to run again before the listener hears of
    // it. The panel has no parent by now and must still report.
    p.panel.getApplyButton()->triggerClick();
    pumpMessages(20);
    EXPECT_EQ(p.listener.names[1], "applyButton");
}

TEST(CropPanel, ANoticeForAPanelThatIsGoneDoesNothing)
{
    // Lives outside the block so that it outlasts the panel; the message is still queued when the
    // panel is destroyed.
    Listener listener;
    {
        Panel p(200, 200);
        (new CancelCropDialogMessage(&listener, &p.panel))->post();
    }
    pumpMessages(20);
    EXPECT_TRUE(listener.names.isEmpty());
}

TEST(CropPanel, OddFixedModesAndTheSmallViewFallback)
{
    Panel p(400, 300);
    // Modes outside 1 to 6, here 7 and -1, fall back to a square. EXPECT_FLOAT_EQ allows four
    // units in the last place, so the view's value must match these literals closely: 16.0f / 9.0f
    // would already miss 1.777777f.
    const struct { int mode; float ratio; } ratios[] = { { 1, 1.0f }, { 2, 0.6666667f }, { 3, 1.5f }, { 4, 0.75f },
                                                        { 5, 1.25f }, { 6, 1.777777f }, { 7, 1.0f }, { -1, 1.0f } };
    for (const auto r : ratios)
    {
        // One panel serves all rows, so each mode must reshape whatever the previous one left.
        p.view().setAspectMode(r.mode);
        EXPECT_FLOAT_EQ(p.view().getAspectRatio(), r.ratio) << r.mode;
        EXPECT_NEAR(width(p.crop()) / height(p.crop()), r.ratio, 0.02f) << r.mode;
    }

    // A view too small for the margins takes 0.85 of the fit, centred.
    const auto small = CropViewBase::layoutArea(400, 300, 20, 20);
    EXPECT_FALSE(small.isEmpty());
    EXPECT_LE(small.left, small.right);
    EXPECT_GE(small.left, 0.0f);
    EXPECT_LE(small.right, 19.0f);
}
