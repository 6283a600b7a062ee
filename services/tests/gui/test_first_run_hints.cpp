// The three first-run hints over the main component: once per name, forced again, how each
// closes, where the tip boxes sit and how the chain of tips runs.
#include "HintsTestSupport.h"

#include "SxPopupWizardController.h"
#include "SxSingleWizardController.h"
#include "SxWizardCallOutBox.h"
#include "SxWizardController.h"

#include <functional>

namespace
{
using namespace hintstest;

// Hints are created with a bare new, attach themselves to the host and delete themselves when
// closed. The tests therefore keep no owner for them and find them among the host's children. The
// fixture owns only the buttons that the tips point at.
class HintsInApp : public HostSuite
{
protected:
    void TearDown() override
    {
        // A JUCE component leaves its parent when it is deleted, so the host holds no stale child
        // when it is torn down afterwards.
        for (auto* target : targets)
            delete target;
        targets.clear();
        HostSuite::TearDown();
    }

    // A button on the host for a tip to point at.
    juce::Component* addTarget(juce::Rectangle<int> bounds)
    {
        // addAndMakeVisible does not take ownership; the targets list does. A test that deletes a
        // target itself must take it off the list first, or TearDown would delete it twice.
        auto* target = new juce::TextButton("target" + juce::String((int) targets.size()));
        host->addAndMakeVisible(target);
        target->setBounds(bounds);
        targets.push_back(target);
        return target;
    }

    void startTips(const juce::String& name, std::vector<SxPopupWizardTip> tips, bool force)
    {
        // The pointer is dropped on purpose, because the controller deletes itself when its chain
        // ends or has nothing to show. Tests follow it through getNumRunning().
        new SxPopupWizardController(name, std::move(tips), force);
    }

    // The box on show; a closed one stays hidden until the chain moves on.
    SxWizardCallOutBox* tipBox()
    {
        // Children come topmost last, so with several visible boxes the topmost wins; with none
        // the result is null.
        SxWizardCallOutBox* shown = nullptr;
        for (auto* box : childrenOfType<SxWizardCallOutBox>(*host))
            if (box->isVisible())
                shown = box;
        return shown;
    }

    // Closes the box on show as a press outside would and lets the chain go on.
    void closeTipAndWait()
    {
        // A failed assertion returns from this helper only, not from the test that called it.
        ASSERT_NE(tipBox(), nullptr);
        tipBox()->dismiss();
        // The extra 150 ms lets the chain's delay run out fully before the caller looks again.
        runFor(SxPopupWizardController::chainDelayMilliseconds + 150);
    }

    std::vector<juce::Component*> targets;
};

// One row per kind of hint, so a single test can put all three through the same steps. The
// functions look the hint up anew at each call, since every showing is a different object.
struct HintKind
{
    const char* label;
    juce::String prefix;
    std::function<void(const juce::String&, bool)> show;
    std::function<bool()> showing;
    std::function<void()> close;
};

class HintTable : public HintsInApp
{
protected:
    // The functions capture this fixture and may only be used while the test runs; the picture is
    // captured by value.
    std::vector<HintKind> kinds()
    {
        const auto picture = hintPicture(400, 300, juce::Colours::darkcyan);
        return {
            { "single", SxSingleWizardController::keyPrefix,
              [picture](const juce::String& name, bool force) {
                  new SxSingleWizardController(picture, name, force, false, 40, true);
              },
              [this] { return onlyChildOfType<SxSingleWizardController>(*host) != nullptr; },
              [this] {
                  auto* hint = onlyChildOfType<SxSingleWizardController>(*host);
                  // This kind closes when the button is released, while the dimming one below
                  // closes on the press.
                  hint->mouseUp(pressOn(*hint));
              } },
            { "dimming", SxWizardController::keyPrefix,
              [picture](const juce::String& name, bool force) { new SxWizardController(picture, name, force); },
              [this] { return onlyChildOfType<SxWizardController>(*host) != nullptr; },
              [this] {
                  // The lookup gives null unless exactly one such hint is on the host, so close
                  // may only be called while one shows.
                  auto* hint = onlyChildOfType<SxWizardController>(*host);
                  hint->mouseDown(pressOn(*hint));
              } },
            { "popup", SxPopupWizardController::keyPrefix,
              [this](const juce::String& name, bool force) {
                  // Every call adds a target, even when the tip then does not show. They pile up
                  // at the same place until TearDown, which does no harm to the lookup of boxes.
                  startTips(name, { { "Pick a style here.", addTarget({ 600, 400, 80, 30 }), true } }, force);
              },
              [this] { return tipBox() != nullptr; }, [this] { closeTipAndWait(); } },
        };
    }
};
} // namespace

TEST_F(HintTable, EachHintShowsOncePerNameAndWheneverForced)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE(kind.label);
        // All three kinds use the name First in one run, so the check that the key is absent also
        // proves that their prefixes differ.
        const auto key = kind.prefix + "First";
        EXPECT_FALSE(settings().containsKey(key));

        kind.show("First", false);
        ASSERT_TRUE(kind.showing()) << "the first time shows";
        EXPECT_TRUE(settings().containsKey(key));
        // The default passed is true, so a false result can only come from a stored value and not
        // from a missing key.
        EXPECT_FALSE(settings().getBoolValue(key, true)) << "the empty value reads back as false";
        kind.close();
        EXPECT_FALSE(kind.showing()) << "closing deletes it";

        kind.show("First", false);
        EXPECT_FALSE(kind.showing()) << "a second time under the same name shows nothing";

        kind.show("Second", false);
        EXPECT_TRUE(kind.showing()) << "another name shows";
        kind.close();

        // The key for First has been stored since the first showing, so only force can bring the
        // hint back.
        kind.show("First", true);
        EXPECT_TRUE(kind.showing()) << "force shows again";
        kind.close();
        // A leftover modal component would stand in the way of the next kind in the loop.
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    }
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 0);
}

TEST_F(HintsInApp, ThePopupKeyIsWrittenEvenWhenNothingShows)
{
    const auto key = juce::String(SxPopupWizardController::keyPrefix) + "Empty";
    startTips("Empty", {}, false);
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 0) << "an empty list deletes the controller at once";
    // Reading true here would mean that the key had not been written.
    EXPECT_FALSE(settings().getBoolValue(key, true));

    // Every tip's control gone before the chain starts: nothing shows, the key is still written.
    const auto goneKey = juce::String(SxPopupWizardController::keyPrefix) + "Gone";
    juce::Component::SafePointer<juce::Component> gone(addTarget({ 10, 10, 20, 20 }));
    // The list holds only this one target, so clearing it hands ownership to the test, which
    // deletes the button on the next line.
    targets.clear();
    delete gone.getComponent();
    // By now the pointer reads null, so the tip has nothing to point at from the start.
    startTips("Gone", { { "Nobody to point at.", gone, false } }, false);
    EXPECT_EQ(tipBox(), nullptr);
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 0);
    EXPECT_FALSE(settings().getBoolValue(goneKey, true));
}

TEST_F(HintsInApp, SinglePictureSitsAtHalfSizeFadesInAndClosesOnAPressOutside)
{
    const auto picture = hintPicture(600, 400, juce::Colours::darkorange);
    // The arguments after the name are force, the fade-in, the distance from the bottom edge and
    // whether to centre, as the two halves of this test show.
    new SxSingleWizardController(picture, "Bottom", false, true, 50, false);
    auto* hint = onlyChildOfType<SxSingleWizardController>(*host);
    ASSERT_NE(hint, nullptr);
    // The 600 by 400 picture becomes 300 by 200, and its top lies 50 + 200 pixels above the host's
    // lower edge.
    EXPECT_EQ(hint->getBounds(), juce::Rectangle<int>((host->getWidth() - 300) / 2, host->getHeight() - 50 - 200, 300, 200));
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), hint);
    EXPECT_LT(hint->getAlpha(), 0.5f) << "the fade-in starts transparent";
    EXPECT_TRUE(waitUntil([hint] { return hint->getAlpha() >= 1.0f; }, 2000));
    keepScreenshot(*host, "single_wizard");
    // Calls the modal handler directly in place of a real press elsewhere. The hint is deleted by
    // it, so the pointer must not be used again until it is reassigned.
    hint->modalPressedOutside();
    EXPECT_EQ(onlyChildOfType<SxSingleWizardController>(*host), nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);

    new SxSingleWizardController(picture, "Centred", false, false, 50, true);
    hint = onlyChildOfType<SxSingleWizardController>(*host);
    ASSERT_NE(hint, nullptr);
    // When centred, the distance of 50 has no influence on the position.
    EXPECT_EQ(hint->getBounds(), juce::Rectangle<int>(300, 200).withCentre(host->getLocalBounds().getCentre()));
    EXPECT_EQ(hint->getAlpha(), 1.0f);
    hint->mouseUp(pressOn(*hint));
}

TEST_F(HintsInApp, DimmingPictureCoversTheWindowWithTheFramedPictureInTheMiddle)
{
    new SxWizardController(hintPicture(800, 600, juce::Colours::darkmagenta), "Dim", false);
    auto* hint = onlyChildOfType<SxWizardController>(*host);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getBounds(), host->getLocalBounds());
    EXPECT_EQ(hint->getPictureArea(), juce::Rectangle<int>(400, 300).withCentre(host->getLocalBounds().getCentre()));
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), hint);

    // The snapshot draws the hint alone on a transparent image, so the alpha in the corner is that
    // of the dimming itself, without the host behind it.
    const auto shot = hint->createComponentSnapshot(hint->getLocalBounds(), false);
    const auto corner = shot.getPixelAt(2, 2);
    EXPECT_EQ(corner.getAlpha(), SxWizardController::dimAlpha);
    const auto area = hint->getPictureArea();
    // One pixel inside the left edge lies on the frame. The picture's own white border would give
    // a red value of 255 if it showed here.
    EXPECT_EQ(shot.getPixelAt(area.getX() + 1, area.getCentreY()).getRed(), 150) << "the grey frame";
    keepScreenshot(*host, "dimming_wizard");
    hint->mouseDown(pressOn(*hint));
    EXPECT_EQ(onlyChildOfType<SxWizardController>(*host), nullptr);
}

TEST_F(HintsInApp, TipBoxesKeepToTheirTwoSidesEvenAtTheWindowEdges)
{
    const int w = host->getWidth(), h = host->getHeight();
    // The middle, the four edges and the top left corner, with a gap of 5 pixels at each edge, so
    // that one of the two permitted sides has little room.
    const juce::Rectangle<int> places[] = { { w / 2, h / 2, 80, 30 }, { w / 2, 5, 80, 30 },        { w / 2, h - 35, 80, 30 },
                                            { 5, h / 2, 80, 30 },     { w - 85, h / 2, 80, 30 },   { 5, 5, 80, 30 } };
    for (const bool verticalOnly : { true, false })
        for (const auto& place : places)
        {
            SCOPED_TRACE(juce::String(verticalOnly ? "vertical " : "beside ") + place.toString());
            auto* target = addTarget(place);
            // Force is needed because the same name is used for all twelve boxes; without it only
            // the first would show.
            startTips("Sides", { { "Where does this box go?", target, verticalOnly } }, true);
            auto* box = tipBox();
            ASSERT_NE(box, nullptr);
            const auto arrow = box->getArrowTarget();
            const auto centre = box->getBounds().getCentre();
            if (verticalOnly)
            {
                // For the target at 5, 5 of size 80 by 30 the arrow must point to x 45 and to y 5
                // or 35, the middle of its upper or lower edge.
                EXPECT_EQ((int) arrow.x, place.getCentreX());
                EXPECT_TRUE((int) arrow.y == place.getY() || (int) arrow.y == place.getBottom());
                EXPECT_TRUE(centre.y < place.getY() || centre.y > place.getBottom()) << "above or below";
            }
            else
            {
                // The same target beside its box expects y 20 and x 5 or 85.
                EXPECT_EQ((int) arrow.y, place.getCentreY());
                EXPECT_TRUE((int) arrow.x == place.getX() || (int) arrow.x == place.getRight());
                EXPECT_TRUE(centre.x < place.getX() || centre.x > place.getRight()) << "left or right";
            }
            // The old chain has to end first, or tipBox() could return its box in the next round.
            closeTipAndWait();
        }
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 0);
}

TEST_F(HintsInApp, LongTipWrapsAtTheTextWidthAndTheBoxGrowsByTheMargin)
{
    const juce::String text = "Paint over the parts of the photograph that should keep their colour, then press "
                              "the button below to see the watercolour follow your strokes.";
    const auto measured = SxPopupWizardController::measureTipText(text);
    const auto oneLine = SxPopupWizardController::measureTipText("Paint");
    // The text may be at most 250 wide, and more than 200 shows that the lines are really filled
    // before they wrap.
    EXPECT_LE(measured.x, 250);
    EXPECT_GT(measured.x, 200);
    EXPECT_GE(measured.y, 3 * oneLine.y) << "several lines";

    startTips("Long", { { text, addTarget({ 300, 300, 100, 30 }), false } }, false);
    auto* box = tipBox();
    ASSERT_NE(box, nullptr);
    const auto& content = box->getContent();
    // The margin of 5 is added once to each dimension, not on both sides, whereas the call-out's
    // border below counts twice.
    EXPECT_EQ(content.getWidth(), measured.x + 5);
    EXPECT_EQ(content.getHeight(), measured.y + 5);
    EXPECT_EQ(box->getWidth(), content.getWidth() + 2 * SxCallOutBox::borderSize);
    EXPECT_EQ(box->getHeight(), content.getHeight() + 2 * SxCallOutBox::borderSize);
    ASSERT_EQ(content.getNumChildComponents(), 1);
    auto* label = dynamic_cast<juce::Label*>(content.getChildComponent(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getName(), "tipLabel");
    EXPECT_EQ(label->getBounds(), content.getLocalBounds());
    runFor(100);
    keepScreenshot(*host, "popup_wizard_tip");
    closeTipAndWait();
}

TEST_F(HintsInApp, TheChainWaitsBetweenBoxesPassesOverGoneTargetsAndEndsAfterTheLast)
{
    auto* first = addTarget({ 200, 200, 80, 30 });
    juce::Component::SafePointer<juce::Component> second(addTarget({ 500, 200, 80, 30 }));
    auto* third = addTarget({ 800, 200, 80, 30 });
    startTips("Chain", { { "First tip.", first, true }, { "Second tip.", second, false }, { "Third tip.", third, true } },
              false);
    ASSERT_NE(tipBox(), nullptr);
    EXPECT_EQ(tipBox()->getTargetArea(), first->getBounds());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), tipBox());

    // The second control goes while the first tip shows.
    targets.erase(std::find(targets.begin(), targets.end(), second.getComponent()));
    delete second.getComponent();

    tipBox()->dismiss();
    // These 150 ms fall inside the chain's delay. The next run adds the full delay, so the wait is
    // over by then with 150 ms to spare.
    runFor(150);
    EXPECT_EQ(tipBox(), nullptr) << "no box during the wait";
    EXPECT_EQ(childrenOfType<SxWizardCallOutBox>(*host).size(), 1u) << "the closed box stays hidden until the wait ends";
    runFor(SxPopupWizardController::chainDelayMilliseconds);
    ASSERT_EQ(childrenOfType<SxWizardCallOutBox>(*host).size(), 1u) << "the closed box is deleted, the next one shows";
    ASSERT_NE(tipBox(), nullptr);
    EXPECT_TRUE(tipBox()->isVisible());
    EXPECT_EQ(tipBox()->getTargetArea(), third->getBounds()) << "the tip of the gone control is passed over";

    tipBox()->dismiss();
    runFor(150);
    // No tips are left, yet the controller still counts as running, because it deletes the last
    // box and itself only when the delay has passed.
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 1) << "the chain ends only after the wait";
    runFor(SxPopupWizardController::chainDelayMilliseconds);
    EXPECT_EQ(SxPopupWizardController::getNumRunning(), 0);
    EXPECT_TRUE(childrenOfType<SxWizardCallOutBox>(*host).empty()) << "no further box, none left behind";
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}
