// Widgets deleted while they animate. The animator's snapshots live among the animated
// component's siblings, so whoever deletes children may delete a snapshot first; rows of the
// layout controller fade and then slide; dialogs and alerts slide and fade themselves. Each is
// deleted at several moments of its animation and the clock run on: nothing may be freed twice
// or touched once gone (the sanitizer build checks), and nothing of it may linger.
#include "ManualTimeline.h"
#include "SxAlerts.h"
#include "SxControlTabs.h"
#include "SxLayoutComponent.h"
#include "SxNamingDialog.h"
#include "SxSlideInComponent.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    constexpr int fadeMs = 300;
    // Before the first step, after it, halfway, one step before the end, at it and after it.
    const juce::int64 momentsOfAFade[] = { 0, 10, 150, 290, 300, 400 };

    // Animates its own children and deletes them before its members go, as the layout
    // controller and several panels do.
    struct AnimatingOwner : juce::Component
    {
        ~AnimatingOwner() override { deleteAllChildren(); }
        EaseComponentAnimator animator;
    };

    enum class Animation { fadeOut, fadeIn, slide, slideThroughSnapshot };
    enum class Deletion { component, siblingsDeleted, parent, owner };

    // There is no default case, so a compiler can warn when an enumerator is added without a name.
    // The return after the switch covers values outside the enumeration.
    const char* nameOf(Animation a)
    {
        switch (a)
        {
            case Animation::fadeOut: return "fade-out";
            case Animation::fadeIn: return "fade-in";
            case Animation::slide: return "slide";
            case Animation::slideThroughSnapshot: return "slide through a snapshot";
        }
        return "";
    }

    const char* nameOf(Deletion d)
    {
        switch (d)
        {
            case Deletion::component: return "the component deleted";
            case Deletion::siblingsDeleted: return "its parent deleting all children";
            case Deletion::parent: return "its parent deleted";
            case Deletion::owner: return "the animator's owner deleted";
        }
        return "";
    }

    // A box in an owner that animates it, or, when the parent is what goes, in a plain parent
    // with the animator held apart. The clock is the test's.
    struct Scene
    {
        // For a deleted parent the owner pointer stays null and the separate animator is used, so
        // the animator survives the deletion. In the other three cases parent and owner are the
        // same component, and the animator goes when it goes.
        explicit Scene(Deletion deletionToUse) : deletion(deletionToUse)
        {
            if (deletion == Deletion::parent)
                parent = new juce::Component("parent");
            else
                parent = owner = new AnimatingOwner();
            parent->setSize(400, 300);
            parent->addAndMakeVisible(box);
            box->setBounds(10, 10, 100, 40);
            // The clock reads a member of this scene, so no animator may be advanced after the
            // scene has gone. The time is declared before the separate animator and therefore
            // destroyed after it.
            animator().setClock([this] { return now; });
        }

        // Works from whatever state the test left: safe pointers to deleted components are null,
        // and deleting null does nothing. The box needs its own delete because a plain
        // juce::Component does not delete its children; an animating owner does, and then the
        // second pointer is already null.
        ~Scene()
        {
            delete parent.getComponent();
            delete box.getComponent();
        }

        // Once the owner is deleted this falls back to the separate animator, which never had a
        // task in that case. Ask animatorLives() first when the result should mean something.
        EaseComponentAnimator& animator() { return owner != nullptr ? owner->animator : heldApart; }
        bool animatorLives() const { return deletion == Deletion::parent || owner != nullptr; }

        void start(Animation animation)
        {
            auto& a = animator();
            switch (animation)
            {
                case Animation::fadeOut: a.fadeOut(box, fadeMs); break;
                case Animation::fadeIn:
                    // A fade-in needs a component that is not showing yet, hence hidden first.
                    box->setVisible(false);
                    a.fadeIn(box, fadeMs);
                    break;
                case Animation::slide:
                    // The two slides share their target and length; they differ in the flag that
                    // sends a snapshot in place of the box, and in the curve. This curve
                    // overshoots the target before settling, so the box also moves backwards.
                    a.animateComponent(box, { 200, 10, 100, 40 }, 1.0f, fadeMs, false, 0, 0, sxeasing::backOut);
                    break;
                case Animation::slideThroughSnapshot:
                    a.animateComponent(box, { 200, 10, 100, 40 }, 1.0f, fadeMs, true, 0, 0, sxeasing::sineIn);
                    break;
            }
        }

        // Takes a time on the scene's clock, which starts at 1000, not a duration: 150 ms into the
        // animation is 1150, reached in 15 steps. The clock goes on even when no animator is left
        // to advance.
        void runTo(juce::int64 time)
        {
            while (now < time)
            {
                now += 10;
                if (animatorLives())
                    animator().advance();
            }
        }

        // Deleting the parent and deleting the owner run the same line; the constructor has
        // already settled whether the animator goes too. Deleting all children takes any snapshots
        // together with the box, in child order.
        void remove()
        {
            switch (deletion)
            {
                case Deletion::component: delete box.getComponent(); break;
                case Deletion::siblingsDeleted: parent->deleteAllChildren(); break;
                case Deletion::parent:
                case Deletion::owner: delete parent.getComponent(); break;
            }
        }

        const Deletion deletion;
        juce::int64 now = 1000;
        EaseComponentAnimator heldApart;
        juce::Component::SafePointer<juce::Component> parent;
        juce::Component::SafePointer<AnimatingOwner> owner;
        // Safe pointers, so that the test can ask what is left after any of the deletions.
        juce::Component::SafePointer<juce::Component> box { new juce::Component("box") };
    };
}

TEST(DeletedMidAnimation, AnimatedComponentsAndTheirSnapshotsGoOnceWhoeverDeletesThemFirst)
{
    // Four animations, four deletions and six moments make 96 scenes, each built afresh so that
    // none inherits a leftover task.
    for (auto animation : { Animation::fadeOut, Animation::fadeIn, Animation::slide, Animation::slideThroughSnapshot })
        for (auto deletion : { Deletion::component, Deletion::siblingsDeleted, Deletion::parent, Deletion::owner })
            for (auto moment : momentsOfAFade)
            {
                SCOPED_TRACE(juce::String(nameOf(animation)) + ", " + nameOf(deletion) + " at " + juce::String(moment)
                             + " ms");
                Scene scene(deletion);
                scene.start(animation);
                scene.runTo(1000 + moment);
                scene.remove();
                // Runs to 600 ms after the start, past the latest moment of 400 and twice the
                // fade's length. Every scene is therefore advanced after its deletion, when a
                // stale task would reach for the deleted component.
                scene.runTo(1000 + 2 * fadeMs);

                if (scene.animatorLives())
                    EXPECT_FALSE(scene.animator().isAnimating()) << "a task outlived its animation";
                // A snapshot left behind would be a picture of something gone.
                if (scene.parent != nullptr)
                    EXPECT_EQ(scene.parent->getNumChildComponents(), scene.box != nullptr ? 1 : 0);
            }
}

TEST(DeletedMidAnimation, AComponentDeletedByItsOwnMoveEndsTheStepSafely)
{
    // A resize that deletes the animator's owner, as a panel that closes itself when it has
    // slid away does.
    struct SelfDeleting : juce::Component
    {
        // Called from inside the animator's own step. Deleting the parent destroys this box and
        // also the animator whose advance() is still running, so that function may not touch its
        // members after the move. The first placement at x 0 stays below the limit and deletes
        // nothing.
        void moved() override
        {
            if (getX() > 50)
                delete getParentComponent();
        }
    };

    auto* owner = new AnimatingOwner();
    juce::Component::SafePointer<AnimatingOwner> alive(owner);
    auto* box = new SelfDeleting();
    owner->addAndMakeVisible(box);
    box->setBounds(0, 0, 20, 20);
    juce::int64 now = 1000;
    owner->animator.setClock([&] { return now; });
    owner->animator.animateComponent(box, { 300, 0, 20, 20 }, 0.5f, fadeMs, false, 0, 0, sxeasing::quadOut);

    // Forty steps of 10 ms cover the 300 ms slide with time to spare. With this curve x passes 50
    // about a tenth of the way: 300 * (1 - 0.9 * 0.9) = 57. The loop checks the owner before each
    // round because the animator belongs to it.
    for (int step = 0; step < 40 && alive != nullptr; ++step)
    {
        now += 10;
        owner->animator.advance();
    }
    EXPECT_EQ(alive.getComponent(), nullptr);
}

// ---------------------------------------------------------------------------------------------

namespace
{
    // The layout controller's rows as an effect page has them, showing in a window (rows fade
    // through snapshots only then): four rows, the second hidden, either in the scrolled
    // container that owns the controller or in a controller alone.
    struct Page
    {
        // Builds the page in its resting state before the timeline watches anything. The owner
        // pointer names the component a test should delete: the container, which brings its
        // controller along, or the controller itself.
        explicit Page(bool inContainer)
        {
            main.showOnDesktop(400, 700);
            if (inContainer)
            {
                container = new SxLayoutComponent(false, true);
                container->setSize(256, 600);
                controller = &container->getController();
                owner = container.getComponent();
            }
            else
            {
                controller = new SxLayoutController(10);
                controller->setSize(253, 600);
                owner = controller.getComponent();
            }

            for (int i = 0; i < 4; ++i)
            {
                rows[i] = new juce::Component("row" + juce::String(i));
                rows[i]->setSize(256, 40);
                if (container != nullptr)
                    container->addControl(rows[i], false);
                else
                    controller->addControl(rows[i], false);
            }
            main.addAndMakeVisible(*owner);
            relayout();
            // Hides the second row with no duration and finishes what is left, so each case starts
            // with that row hidden and nothing moving.
            controller->queueVisibilityChange(rows[1], false);
            applyQueue(0);
            controller->finishAnimations();

            // Watched only now, so the set-up above is not part of the timeline. The container has
            // an animator besides its controller's, and both need the test's clock. Everything is
            // registered with the owner, since the timeline is run on after the owner has been
            // deleted.
            timeline.watchAnimator(controller->getAnimator(), *owner);
            if (container != nullptr)
                timeline.watchAnimator(container->getAnimator(), *owner);
            timeline.watchTimers(*controller, { SxLayoutController::slideInTimer, SxLayoutController::fadeInTimer,
                                                SxLayoutController::slideOutTimer, SxLayoutController::cleanupTimer },
                                 *owner);
        }

        // Null and harmless when the test has already deleted the owner.
        ~Page() { delete owner.getComponent(); }

        void relayout()
        {
            if (container != nullptr)
                container->relayout();
            else
                controller->relayout();
        }

        // With a container the request has to go through it, so that its own animator takes part.
        // A duration of 0 also sets the second argument, for a change without animation.
        void applyQueue(int milliseconds)
        {
            if (container != nullptr)
                container->relayoutAnimated(milliseconds, milliseconds == 0);
            else
                controller->applyVisibilityQueue(milliseconds, milliseconds == 0);
        }

        widgettest::FakeMainComponent main;
        juce::Component::SafePointer<SxLayoutComponent> container;
        juce::Component::SafePointer<SxLayoutController> controller;
        juce::Component::SafePointer<juce::Component> owner;
        juce::Component* rows[4] {};
        widgettest::ManualTimeline timeline;
    };

    // The numbers are indices into the page's rows. Row 1 starts hidden, so it is the one that can
    // be shown; the others can be hidden.
    struct VisibilityCase
    {
        const char* what;
        std::vector<int> shown, hidden;
    };
}

TEST(DeletedMidAnimation, ALayoutControllerDeletedWhileItsRowsFadeOrSlide)
{
    // A hide fades for 300 ms and slides from 55 ms on; a show slides first (1 ms, or after
    // the fade of a row going) and fades in after the slide.
    const VisibilityCase cases[] = {
        { "a row hidden", {}, { 2 } },
        { "a row shown", { 1 }, {} },
        { "one shown while two go", { 1 }, { 2, 3 } },
    };
    // Chosen around the turning points: 40 and 60 lie on either side of the slide's start at 55,
    // and 260, 300 and 320 surround the end of the fade. Three cases, two kinds of owner and
    // eleven moments make 66 pages.
    const juce::int64 moments[] = { 0, 10, 40, 60, 150, 260, 300, 320, 420, 700, 1000 };

    for (const auto& c : cases)
        for (const bool inContainer : { false, true })
            for (auto moment : moments)
            {
                SCOPED_TRACE(juce::String(c.what) + (inContainer ? ", its container" : ", the controller")
                             + " deleted at " + juce::String(moment) + " ms");
                Page page(inContainer);
                // This reference dies with the owner below. The check after the deletion therefore
                // asks the page's safe pointer instead.
                auto& controller = *page.controller;
                controller.clearVisibilityQueue();
                for (int i : c.shown)
                    controller.queueVisibilityChange(page.rows[i], true);
                for (int i : c.hidden)
                    controller.queueVisibilityChange(page.rows[i], false);
                page.applyQueue(fadeMs);
                // Capturing comes after the action that starts timers or animations on a watched
                // component, and before the clock moves.
                page.timeline.capture();
                page.timeline.advanceTo(moment);
                // While the fade lasts, each row on its way out is represented by a snapshot among
                // the controller's children: two for the case that hides rows 2 and 3. From 300 ms
                // on they may be gone, so they are no longer counted.
                if (! c.hidden.empty() && moment < fadeMs)
                {
                    int snapshots = 0;
                    for (auto* child : controller.getChildren())
                        snapshots += dynamic_cast<ProxyComponent*>(child) != nullptr ? 1 : 0;
                    EXPECT_EQ(snapshots, (int) c.hidden.size()) << "the going rows fade as snapshots among the rows";
                }

                delete page.owner.getComponent();
                EXPECT_EQ(page.controller.getComponent(), nullptr);
                // Goes 1200 ms further, longer than the animations take, and then lets posted
                // messages run, so a late timer or callback would find its target missing here.
                page.timeline.advanceTo(moment + 1200);
                widgettest::pumpMessages(20);
            }
}

// ---------------------------------------------------------------------------------------------

namespace
{
    // A widget that animates itself, made over the fake main component, with the animators and
    // timers the clock should drive.
    struct SelfAnimating
    {
        const char* what;
        // Makes the widget and starts its animation; returns it.
        std::function<juce::Component*(widgettest::FakeMainComponent&, widgettest::ManualTimeline&)> start;
        // The end of the range from which the test takes its moments, counted from when the start
        // function returns.
        juce::int64 lastMoment;
    };

    struct Owner : SxSlideInComponentCallback, SxControlChangedCallback, SxNamingDialogCallback
    {
        void slideInClosed(SxSlideInComponent*) override {}
        void controlChanged(juce::Component*) override {}
        void nameEntered(SxNamingDialog*, const juce::String&) override {}
    };
    // The widgets keep a pointer to their callback. An object at namespace scope outlives each of
    // them, whenever they are deleted.
    Owner owner;

    // Registers the widget's animator along with its timers. The timer ids differ from class to
    // class, so the caller lists them.
    template <typename Widget>
    void watchTimers(widgettest::ManualTimeline& timeline, Widget& widget, std::vector<int> ids)
    {
        timeline.watchAnimator(widget.getAnimator(), widget);
        timeline.watchTimers(widget, std::move(ids), widget);
    }

    std::vector<SelfAnimating> selfAnimatingWidgets()
    {
        using Alert = SxAlertPanel;
        // Captured by value below, because the lambdas are called after this function has
        // returned.
        const std::vector<int> alertTimers { Alert::settleTimer, Alert::reportTimer, Alert::deleteTimer, Alert::quitTimer };
        return {
            { "a slide-in panel sliding in",
              [](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  auto* panel = new SxSlideInComponent("slideIn", &owner);
                  panel->showPanel("Title", new juce::Component(), "Done", false);
                  watchTimers(timeline, *panel, { SxSlideInComponent::slideInTimer, SxSlideInComponent::anchorTimer,
                                                  SxSlideInComponent::dismissedTimer, SxSlideInComponent::closedTimer });
                  return panel;
              },
              500 },
            { "a slide-in panel sliding out",
              [](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  auto* panel = new SxSlideInComponent("slideIn", &owner);
                  panel->showPanel("Title", new juce::Component(), "Done", false);
                  watchTimers(timeline, *panel, { SxSlideInComponent::slideInTimer, SxSlideInComponent::anchorTimer,
                                                  SxSlideInComponent::dismissedTimer, SxSlideInComponent::closedTimer });
                  // Lets the slide-in finish first; it is given 500 ms above. The moments of this
                  // case are thus counted from the closing.
                  timeline.advanceBy(600);
                  panel->closePanel();
                  timeline.capture();
                  return panel;
              },
              700 },
            { "an alert sliding in and out",
              [alertTimers](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  auto* alert = new SxAlertComponent("alert", "Title", "Message", &owner);
                  watchTimers(timeline, *alert, alertTimers);
                  timeline.advanceBy(350);
                  // Dismisses the alert without naming a button, after 350 ms for sliding in. The
                  // capture that follows picks up what the dismissal has started.
                  alert->buttonClicked(nullptr);
                  timeline.capture();
                  return alert;
              },
              700 },
            { "the quit question sliding in",
              [alertTimers](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  // Nobody answers the question here, so only its arrival is interrupted.
                  auto* alert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?", "Message", &owner);
                  watchTimers(timeline, *alert, alertTimers);
                  return alert;
              },
              400 },
            { "a fading message",
              [](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  // Lives through a fade-in, a hold and a fade-out. The range adds 100 ms to their
                  // sum, so the last moment falls after the message has run its course.
                  auto* message = new SxAlertFadeMessage("fade", "Saved", fadeMs, nullptr);
                  watchTimers(timeline, *message, { SxAlertFadeMessage::fadeInTimer, SxAlertFadeMessage::fadeOutTimer,
                                                    SxAlertFadeMessage::deleteTimer });
                  return message;
              },
              2 * fadeMs + SxAlertFadeMessage::holdMilliseconds + 100 },
            { "the naming dialog sliding in",
              [](widgettest::FakeMainComponent&, widgettest::ManualTimeline& timeline) -> juce::Component* {
                  auto* dialog = new SxNamingDialog("PresetSaveDialog", &owner, "Save Preset");
                  // Only an animator is registered for the dialog; no timers are listed for it.
                  timeline.watchAnimator(dialog->getAnimator(), *dialog);
                  return dialog;
              },
              500 },
        };
    }
}

TEST(DeletedMidAnimation, SlidingAndFadingWidgetsDeletedAtAnyMomentLeaveNothingBehind)
{
    widgettest::installGalleryPictures();
    // Six widgets, seven moments and two ways of deleting make 84 rounds, each with a window and a
    // timeline of its own.
    for (const auto& widget : selfAnimatingWidgets())
        for (int step = 0; step <= 6; ++step)
            for (const bool withParentsChildren : { false, true })
            {
                // Multiplying before dividing makes the last step land exactly on the end of the
                // range: for 500 the moments are 0, 83, 166, 250, 333, 416 and 500.
                const juce::int64 moment = widget.lastMoment * step / 6;
                SCOPED_TRACE(juce::String(widget.what) + (withParentsChildren ? ", parent's children" : ", itself")
                             + " deleted at " + juce::String(moment) + " ms");
                widgettest::FakeMainComponent main;
                main.showOnDesktop(900, 600);
                const int childrenBefore = main.getNumChildComponents();
                widgettest::ManualTimeline timeline;
                // Turns null if the widget deletes itself while the clock runs, which makes the
                // delete below harmless.
                juce::Component::SafePointer<juce::Component> shown(widget.start(main, timeline));
                timeline.advanceBy(moment);

                // Gone by itself already once its animation ended, for some.
                if (withParentsChildren)
                    main.deleteAllChildren();
                else
                    delete shown.getComponent();
                // Runs on past the end of the range whatever the moment was, so each timer that
                // was pending at the deletion would have come due.
                timeline.advanceBy(widget.lastMoment + 500);
                widgettest::pumpMessages(30);
                EXPECT_EQ(shown.getComponent(), nullptr);
                // Compared only when the widget alone was deleted; deleting all children also
                // takes whatever the window held before, so the earlier count would no longer
                // apply.
                if (! withParentsChildren)
                    EXPECT_EQ(main.getNumChildComponents(), childrenBefore) << "a snapshot or backdrop stayed";
            }
    widgettest::forgetPictures();
}
