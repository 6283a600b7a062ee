// The direction pad: placing the handle, the bound variables, the bubble and the guards.
#include "SxOffsetControl.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Angles compared around the circle: straight left may come back as pi or -pi.
    float angleBetween(float a, float b)
    {
        // The remainder lies between -pi and pi, so whole turns drop out. For pi and -pi the plain
        // difference is 2 pi, but the result here is 0.
        return std::abs(std::remainder(a - b, 2.0f * pi));
    }

    struct CountingOwner : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override { controls.push_back(control); }
        std::vector<juce::Component*> controls;
    };

    // A 100 × 100 pad with a 20-pixel handle picture (10 on screen): radius 45, centre (50, 50).
    struct PadOnDesktop
    {
        explicit PadOnDesktop(int size = 100)
        {
            // Set before the pad is built. The radius follows from the halved picture: (100 - 10)
            // / 2 = 45.
            widgettest::setPicture("ui_slider_thumb_phone", widgettest::solidPicture(20, 20, juce::Colours::white));
            pad = std::make_unique<SxOffsetControl>("direction");
            main.showOnDesktop(300, 300);
            main.addAndMakeVisible(*pad);
            pad->setBounds(0, 0, size, size);
            // The pad now holds pointers into this struct, so a PadOnDesktop must stay where it
            // was built and must not be copied.
            pad->setAnglePointer(&angle);
            pad->setDistancePointer(&distance);
            pad->listener = &owner;
        }

        ~PadOnDesktop()
        {
            // The pad goes first by hand. Left to the reverse order of the members, the owner and
            // the two bound floats would be destroyed while the pad still pointed to them.
            pad.reset();
            widgettest::forgetPictures();
        }

        void pressAndRelease(juce::Point<float> at)
        {
            // The pad sits at the window's origin, so window and pad coordinates are the same.
            widgettest::pressAt(main, at);
            widgettest::releaseAt(main, at);
        }

        widgettest::FakeMainComponent main;
        std::unique_ptr<SxOffsetControl> pad;
        CountingOwner owner;
        // The value 99 is no angle or distance the pad would write, so a variable that was never
        // written shows up.
        float angle = 99.0f, distance = 99.0f;
    };
}

TEST(OffsetControl, PressesInsideStayUnderTheMouseAndOutsideClampToTheRim)
{
    struct Case
    {
        juce::Point<float> press;
        bool angleOnly;
        float angle, distance;
    };

    // Angles run clockwise from the right because y grows downwards, so (50, 30) gives -pi / 2
    // with distance 20 / 45. (99, 50) is 49 from the centre, beyond the radius of 45, and is cut
    // to 1. In angle-only mode (60, 50) gives 1 as well, although it is 10 away.
    for (auto c : { Case { { 60, 50 }, false, 0.0f, 10.0f / 45.0f }, Case { { 50, 30 }, false, -pi / 2, 20.0f / 45.0f },
                    Case { { 99, 50 }, false, 0.0f, 1.0f }, Case { { 50, 99 }, false, pi / 2, 1.0f },
                    Case { { 60, 50 }, true, 0.0f, 1.0f }, Case { { 40, 50 }, true, pi, 1.0f } })
    {
        // A new pad for each case, so the list of owner calls starts empty and must hold exactly
        // one entry.
        PadOnDesktop pad;
        pad.pad->angleOnly = c.angleOnly;
        pad.pressAndRelease(c.press);

        EXPECT_LT(angleBetween(pad.angle, c.angle), 1e-4f) << c.press.toString() << " angle-only " << c.angleOnly;
        EXPECT_NEAR(pad.distance, c.distance, 1e-4f) << c.press.toString();
        EXPECT_EQ(pad.owner.controls, std::vector<juce::Component*>({ pad.pad.get() })) << "told once, on release";
    }
}

TEST(OffsetControl, DragsInAngleOnlyModeKeepTheHandleOnTheRim)
{
    PadOnDesktop pad;
    pad.pad->angleOnly = true;
    widgettest::pressAt(pad.main, { 55, 50 });
    // The points lie about 2, 42 and 60 from the centre, so both short and long offsets have to be
    // scaled to 45.
    for (auto point : { juce::Point<float>(50, 52), { 20, 20 }, { 90, 95 } })
    {
        widgettest::dragTo(pad.main, point);
        EXPECT_NEAR(pad.pad->getHandleCentre().getDistanceFrom({ 50, 50 }), 45.0f, 1e-3f) << point.toString();
    }
    widgettest::releaseAt(pad.main, { 90, 95 });
}

TEST(OffsetControl, APressOnTheCentreKeepsTheDirectionInsteadOfDividingByZero)
{
    PadOnDesktop pad;
    pad.pad->angleOnly = true;
    // The centre gives an offset of (0, 0), which has no direction. The angle set here has to
    // survive the press.
    pad.pad->setAngle(pi / 2, 1.0f);
    pad.pressAndRelease({ 50, 50 });

    EXPECT_FALSE(std::isnan(pad.angle));
    EXPECT_NEAR(pad.angle, pi / 2, 1e-4f);
    EXPECT_NEAR(pad.distance, 1.0f, 1e-4f);
}

TEST(OffsetControl, APadNoWiderThanItsHandleWritesNoNaN)
{
    for (bool angleOnly : { false, true })
    {
        // A handle of 10 does not fit on a pad of 8: (8 - 10) / 2 = -1, so there is no radius to
        // divide by. The distance must then be exactly 0, even in angle-only mode, where it would
        // otherwise be 1.
        PadOnDesktop pad(8);
        pad.pad->angleOnly = angleOnly;
        pad.pressAndRelease({ 6, 2 });

        EXPECT_FALSE(std::isnan(pad.angle)) << angleOnly;
        EXPECT_FALSE(std::isnan(pad.distance)) << angleOnly;
        EXPECT_EQ(pad.distance, 0.0f) << angleOnly;
    }
}

TEST(OffsetControl, BubbleShowsWholeDegreesFromStraightUp)
{
    struct Case
    {
        float angle;
        int degrees;
    };

    // The angle in degrees plus 90, wrapped into one turn: -3 pi / 4 is -135, which gives -45 and
    // so 315. The last case is about -179.7, giving -89.7 and 270.3. Cutting off the fraction
    // before wrapping would turn it into 271.
    for (auto c : { Case { -pi / 2, 0 }, Case { 0.0f, 90 }, Case { pi / 2, 180 }, Case { pi, 270 },
                    Case { -pi / 4, 45 }, Case { -3 * pi / 4, 315 },
                    Case { -pi, 270 }, Case { -pi + 0.005f, 270 } })
        EXPECT_EQ(SxOffsetControl::degreesFor(c.angle), c.degrees) << c.angle;

    PadOnDesktop pad;
    pad.pad->angleOnly = true;
    pad.pad->showBubble = true;
    pad.pad->bubbleParent = &pad.main;
    widgettest::pressAt(pad.main, { 50, 20 });
    // Straight up from the centre, which reads 0. The later point (10, 50) is straight left and
    // reads 270.
    widgettest::dragTo(pad.main, { 50, 10 });
    ASSERT_NE(pad.pad->getBubble(), nullptr);
    EXPECT_EQ(pad.pad->getBubble()->getText(), "0");
    widgettest::dragTo(pad.main, { 10, 50 });
    EXPECT_EQ(pad.pad->getBubble()->getText(), "270");
    widgettest::releaseAt(pad.main, { 10, 50 });
    EXPECT_EQ(pad.pad->getBubble(), nullptr) << "the bubble goes on release";
}

TEST(OffsetControl, WithoutDistanceOrListenerOnlyTheBoundVariablesAreWritten)
{
    PadOnDesktop pad;
    pad.pad->setDistancePointer(nullptr);
    pad.pad->listener = nullptr;
    // A marker that must come through the press unchanged, since the pad no longer points to this
    // variable.
    pad.distance = 7.0f;
    pad.pressAndRelease({ 50, 90 });

    EXPECT_NEAR(pad.angle, pi / 2, 1e-4f);
    EXPECT_EQ(pad.distance, 7.0f);
    EXPECT_TRUE(pad.owner.controls.empty());
}

TEST(OffsetControl, UpdatePutsTheHandleWhereTheModelSays)
{
    PadOnDesktop pad;
    pad.angle = pi;
    pad.distance = 0.5f;
    // Reads the bound variables back into the handle, the opposite way to a press. Half of the
    // radius to the left is 50 - 0.5 * 45 = 27.5.
    pad.pad->update();

    EXPECT_LT(angleBetween(pad.pad->getAngle(), pi), 1e-4f);
    EXPECT_NEAR(pad.pad->getDistance(), 0.5f, 1e-4f);
    EXPECT_LT(pad.pad->getHandleCentre().getDistanceFrom({ 27.5f, 50.0f }), 1e-3f);
}
