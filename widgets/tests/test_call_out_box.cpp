/*
 * Drives the call-out boxes with simulated presses, keys and painting, and checks how they close,
 * where they open and what they draw. The closing tests build a CallOutScene, in which a modal box
 * points at a target; input goes to the main component, and the box reports its end to a
 * CloseListener, which queues the box for deletion. A test must therefore pump messages before it
 * checks that the box is gone, and read the box's own state before that. The placement and
 * painting tests need no window: they put boxes on the stack with a plain parent.
 */
#include "SxCallOutBox.h"
#include "SxWidgetRoutines.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Counts presses, and hovering, that reach it.
    class CountingComponent : public juce::Component
    {
    public:
        void mouseDown(const juce::MouseEvent&) override { ++presses; }
        void mouseMove(const juce::MouseEvent&) override { ++moves; }
        int presses = 0, moves = 0;
    };

    // The owner's side of the sequence: told once per closing, deletes the box the safe way.
    class CloseListener : public SxControlChangedCallback
    {
    public:
        // Called from inside the box's own closing code, so the box must outlive this call.
        // Deleting it here directly would pull it away under its caller; the queued deletion runs
        // at the next pump.
        void controlChanged(juce::Component* control) override
        {
            closed.push_back(control);
            deleteAsynchronously(control);
        }
        // Raw addresses that dangle once the queue has been pumped. Compare them, but never
        // dereference them.
        std::vector<juce::Component*> closed;
    };

    // A window with the canvas at the left, a target and another control at the right, and a
    // box pointing at the target.
    struct CallOutScene
    {
        explicit CallOutScene(bool passThrough = false)
        {
            main.showOnDesktop(600, 400);
            main.canvas = &canvas;
            main.addAndMakeVisible(canvas);
            main.addAndMakeVisible(target);
            main.addAndMakeVisible(other);
            canvas.setBounds(0, 0, 250, 400);
            target.setBounds(400, 20, 30, 30);
            other.setBounds(500, 350, 80, 40);
            content.setSize(120, 80);

            // The target's bounds are relative to main, its parent, and main is also the parent
            // handed to the box, so both use the same coordinates.
            box = new SxCallOutBox(content, target.getBounds(), &main, false);
            box->closeListener = &listener;
            // Set along with the listener before the box goes modal, so no input can arrive while
            // either is missing.
            box->passThroughToDocument = passThrough;
            main.showModalPanel(box, false);
        }

        // A whole click followed by a pump. If the press closes the box, the listener's queued
        // deletion has run by the time this returns, so scene.box must not be dereferenced
        // afterwards.
        void clickAt(juce::Point<float> point)
        {
            widgettest::pressAt(main, point);
            widgettest::releaseAt(main, point);
            widgettest::pumpMessages();
        }

        widgettest::FakeMainComponent main;
        widgettest::FakeCanvas canvas;
        CountingComponent target, other;
        juce::Component content;
        CloseListener listener;
        // Created with new and deleted through the listener; it is not reset, so it dangles after
        // a closing.
        SxCallOutBox* box = nullptr;
    };
}

TEST(SxCallOutBox, EscapeClosesItAndTellsTheListenerOnce)
{
    CallOutScene scene;
    juce::Component::SafePointer<juce::Component> box(scene.box);

    widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::escapeKey));
    // Comes before the test pumps the queue, so it can find a box that is closed but not yet
    // deleted. It must not lead to a second report.
    widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::escapeKey));
    widgettest::pumpMessages();

    EXPECT_EQ(scene.listener.closed, std::vector<juce::Component*> { scene.box });
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
    // The listener's deletion waited for the box's own key handling to return.
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(scene.content.getParentComponent(), nullptr);
}

TEST(SxCallOutBox, APressOutsideClosesItAtOnceAndTellsTheListenerOnce)
{
    CallOutScene scene;
    const juce::Point<float> outside { 350.0f, 300.0f };

    widgettest::pressAt(scene.main, outside);
    // Checked between press and release: the press alone must dismiss and hide the box. After the
    // pump below the box is deleted and could not be asked.
    EXPECT_TRUE(scene.box->isDismissed());
    EXPECT_FALSE(scene.box->isVisible());
    widgettest::releaseAt(scene.main, outside);
    widgettest::pumpMessages();

    EXPECT_EQ(scene.listener.closed.size(), 1u);
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST(SxCallOutBox, APressOnItsTargetClosesItWithoutReachingTheTarget)
{
    CallOutScene scene;
    // The middle of the target: 400 + 30 / 2 = 415 across and 20 + 30 / 2 = 35 down.
    scene.clickAt({ 415.0f, 35.0f });

    EXPECT_EQ(scene.listener.closed.size(), 1u);
    // The press that closes the box is used up by it. If it got through, a target that opens a box
    // on a press would open it again at once.
    EXPECT_EQ(scene.target.presses, 0);
}

TEST(SxCallOutBox, PassThroughLetsOnlyTheCanvasHaveTheMouse)
{
    CallOutScene scene(true);

    scene.clickAt({ 100.0f, 100.0f });
    EXPECT_EQ(scene.canvas.presses, 1);
    // The canvas got its press, yet the box is neither closed nor out of the modal state.
    EXPECT_TRUE(scene.box->isCurrentlyModal());
    EXPECT_TRUE(scene.listener.closed.empty());

    // Everything else stays blocked: hovering does not reach it, a press closes the box.
    widgettest::releaseAt(scene.main, { 540.0f, 370.0f });
    // Releases without a press before them act as plain mouse movement. Two different points
    // inside the other control make sure that the pointer really moves over it.
    widgettest::releaseAt(scene.main, { 545.0f, 372.0f });
    EXPECT_EQ(scene.other.moves, 0);
    scene.clickAt({ 540.0f, 370.0f });
    EXPECT_EQ(scene.listener.closed.size(), 1u);
}

TEST(SxCallOutBox, WithoutPassThroughAPressOnTheCanvasClosesTheBox)
{
    CallOutScene scene(false);
    // The same point as in the pass-through test, so the flag alone makes the difference.
    scene.clickAt({ 100.0f, 100.0f });

    EXPECT_EQ(scene.listener.closed.size(), 1u);
}

TEST(SxCallOutBox, StopsWhenAnAncestorIsHidden)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(600, 400);
    auto* holder = new juce::Component();
    main.addAndMakeVisible(holder);
    holder->setBounds(main.getLocalBounds());
    juce::Component content;
    content.setSize(100, 60);
    CloseListener listener;
    // The box's parent is the holder, while the modal panel is shown through main. That leaves an
    // ancestor between the two which can be hidden without touching the box.
    auto* box = new SxCallOutBox(content, { 200, 200, 20, 20 }, holder, false);
    box->closeListener = &listener;
    main.showModalPanel(box, false);

    holder->setVisible(false);
    widgettest::pumpMessages();

    EXPECT_EQ(listener.closed, std::vector<juce::Component*> { box });
}

TEST(SxCallOutBox, WhileQuittingADismissalTouchesNeitherTheMainComponentNorTheListener)
{
    CallOutScene scene;
    scene.main.quitRequested = true;
    // Forgets what was recorded while the scene was built, so an entry found later can only come
    // from dismiss().
    scene.main.hiddenPanels.clear();

    scene.box->dismiss();

    EXPECT_TRUE(scene.box->isDismissed());
    EXPECT_TRUE(scene.listener.closed.empty());
    EXPECT_TRUE(scene.main.hiddenPanels.empty());
    scene.main.quitRequested = false;
    // The dismissal left the main component alone and the listener was not told, so the test ends
    // the panel by hand, with the quit flag lowered again first.
    scene.main.hideModalPanel(scene.box);
}

TEST(SxCallOutBox, AVerticalOnlyBoxOpensBelowOrAboveItsTarget)
{
    juce::Component parent, content;
    parent.setSize(600, 400);
    content.setSize(150, 100);
    // Beside the left edge the box would fit best to the right of its target.
    const juce::Rectangle<int> target { 10, 150, 20, 100 };

    SxCallOutBox free(content, target, &parent, false);
    // With the last argument false any side may be used: 570 pixels are free right of the target
    // (600 - 30), but only 10 to its left.
    EXPECT_GT(free.getBounds().getCentreX(), target.getRight());
    parent.removeChildComponent(&free);

    SxCallOutBox vertical(content, target, &parent, true);
    const int centreY = vertical.getBounds().getCentreY();
    // Either side is accepted because the room is equal: 150 pixels above the target and 400 - 250
    // = 150 below it.
    EXPECT_TRUE(centreY > target.getBottom() || centreY < target.getY()) << vertical.getBounds().toString();
}

TEST(SxHorizontalCallOutBox, OpensLeftNearTheRightEdgeAndRightWhenThereIsRoom)
{
    struct Case
    {
        juce::Rectangle<int> target;
        bool opensLeft;
    };
    // In a parent 600 wide, the first target ends at 570 and leaves 30 pixels to its right, too
    // few for content 200 wide. The second leaves 510. The third has 285 on both sides, which
    // fixes the rule for a tie: open to the right.
    const Case cases[] = { { { 540, 180, 30, 40 }, true }, { { 60, 180, 30, 40 }, false }, { { 285, 180, 30, 40 }, false } };

    for (const auto& c : cases)
    {
        juce::Component parent, content;
        parent.setSize(600, 400);
        content.setSize(200, 120);
        SxHorizontalCallOutBox box(content, c.target, &parent, false);
        const auto bounds = box.getBounds();
        // The arrow meets the target halfway down its height, 180 + 40 / 2 = 200, on the edge that
        // faces the box.
        const float middle = (float) (c.target.getY() + c.target.getHeight() / 2);

        if (c.opensLeft)
        {
            EXPECT_LT(bounds.getCentreX(), c.target.getX()) << c.target.toString();
            EXPECT_EQ(box.getArrowTarget(), juce::Point<float>((float) c.target.getX(), middle));
        }
        else
        {
            EXPECT_GT(bounds.getCentreX(), c.target.getRight()) << c.target.toString();
            EXPECT_EQ(box.getArrowTarget(), juce::Point<float>((float) c.target.getRight(), middle));
        }

        EXPECT_EQ(bounds.getWidth(), 200 + 2 * SxCallOutBox::borderSize);
        EXPECT_TRUE(parent.getLocalBounds().contains(bounds));
    }
}

TEST(SxCallOutBox, PaintsTheBodyInDarkGreyWithALightBorder)
{
    juce::Component parent, content;
    parent.setSize(600, 400);
    content.setSize(100, 60);
    SxCallOutBox box(content, { 280, 20, 40, 20 }, &parent, false);
    // Takes the content out so that the snapshot holds only what the box itself paints.
    box.removeChildComponent(&content);

    const auto shot = widgettest::snapshot(box);
    const auto inside = box.getLocalBounds().getCentre();
    EXPECT_EQ(shot.getPixelAt(inside.x, inside.y), juce::Colour(58, 58, 58));
    // The corner lies outside the painted shape and must stay fully transparent.
    EXPECT_EQ(shot.getPixelAt(0, 0).getAlpha(), 0);

    box.fillOpacity = 0.5f;
    // Half of 255 is 127.5, so 128 with a tolerance of 1 allows rounding either way.
    EXPECT_NEAR(widgettest::snapshot(box).getPixelAt(inside.x, inside.y).getAlpha(), 128, 1);
}
