// The row of captioned image buttons.
#include "SxTiledButtons.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

TEST(TiledButtons, ButtonsAreHalfTheirPicturesSideBySideAndCentredOnRequest)
{
    for (bool centred : { false, true })
    {
        SxComponent parent;
        parent.setSize(500, 60);
        auto* row = new SxTiledButtons(centred);
        parent.addAndMakeVisible(row);
        row->setBounds(0, 0, 500, 60);

        const auto picture = widgettest::solidPicture(200, 80, juce::Colours::orange);
        for (auto* caption : { "One", "Two", "Three" })
            row->addButton(picture, picture, picture, caption);
        row->layoutButtons();

        auto* container = row->getContainer();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getWidth(), 300);
        EXPECT_EQ(container->getX(), centred ? 100 : 0);

        for (int i = 0; i < 3; ++i)
        {
            auto* button = row->getButtons()[i];
            EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(i * 100, 0, 100, 40));
            EXPECT_EQ(button->getParentComponent(), container);
            EXPECT_EQ(button->getName(), juce::String(i));
        }

        // Laying out again replaces the container but keeps the buttons.
        row->layoutButtons();
        EXPECT_EQ(row->getButtons()[2]->getParentComponent(), row->getContainer());
    }
}

TEST(TiledButtons, ACaptionLongerThanItsButtonIsDrawnWhollyInsideIt)
{
    SxComponent parent;
    parent.setSize(300, 60);
    auto* row = new SxTiledButtons(false);
    parent.addAndMakeVisible(row);
    row->setBounds(0, 0, 300, 60);
    const auto picture = widgettest::solidPicture(200, 80, juce::Colour(60, 60, 60));
    row->addButton(picture, picture, picture, "Captured Moments of the Summer");
    row->layoutButtons();

    auto* button = row->getButtons()[0];
    const auto shot = button->createComponentSnapshot(button->getLocalBounds(), true, 1.0f);
    int left = shot.getWidth(), right = -1;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (shot.getPixelAt(x, y).getBrightness() > 0.6f)
            {
                left = juce::jmin(left, x);
                right = juce::jmax(right, x);
            }
    ASSERT_GE(right, 0) << "the caption is drawn";
    EXPECT_GT(left, 0) << "its start is not cut by the button's edge";
    EXPECT_LT(right, shot.getWidth() - 1) << "nor its end";
    EXPECT_GT(right - left, shot.getWidth() / 2) << "it is squeezed, not dropped";
}
