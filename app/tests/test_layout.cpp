// The main component's link opening and crop cutting.
#include "GenericAppComponent.h"
#include "GenericAppComponentLayout.h"
#include "SxMainLookAndFeel.h"

#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

// Checks small pieces of the main component that need no laid-out window. The link test feeds
// strings to isOpenableLink, where surrounding spaces and upper case are tolerated but a bare
// scheme is not. The crop tests give corners as fractions of a 400 × 300 picture, first to
// cropArea for the pixel rectangle and then to cropImage for the pixels themselves. The last test
// follows the tooltip window from its creation to its removal.
TEST(Links, OnlyWebPagesAreOpened)
{
    struct Case { const char* url; bool openable; };
    const Case cases[] = {
        { "https://example.com/news", true },
        { "http://example.com", true },
        { "  HTTPS://Example.com/a?b=c  ", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "mailto:someone@example.com", false },
        { "/usr/bin/xterm", false },
        { "https://", false },
        { "", false },
    };

    for (auto& c : cases)
        EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
}

TEST(Crop, AreasAreCutFromTheClampedRectangle)
{
    struct Case { float x0, y0, x1, y1; juce::Rectangle<int> expected; };
    // Expected rectangles are x, y, width, height: 0.25 to 0.75 of 400 × 300 starts at 100, 75 and
    // spans 200 × 150.
    const Case cases[] = {
        { 0.25f, 0.25f, 0.75f, 0.75f, { 100, 75, 200, 150 } },
        { 0.0f, 0.0f, 1.0f, 1.0f, { 0, 0, 400, 300 } },
        { -0.5f, -1.0f, 1.5f, 2.0f, { 0, 0, 400, 300 } },
    };

    for (auto& c : cases)
    {
        const auto area = cropArea(c.x0, c.y0, c.x1, c.y1, 400, 300);
        ASSERT_TRUE(area.has_value());
        EXPECT_EQ(*area, c.expected);
    }
}

TEST(Crop, EmptyOrInvertedRectanglesAreRefused)
{
    struct Case { float x0, y0, x1, y1; };
    // Clamping comes before the size test: 1.2 to 1.5 becomes 1 to 1, which has no width. The step
    // from 0.5 to 0.501 is only 0.4 of a pixel across.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.5f, 0.9f },
        { 0.75f, 0.25f, 0.25f, 0.75f },
        { 0.25f, 0.75f, 0.75f, 0.25f },
        { 0.5f, 0.5f, 0.501f, 0.501f }, // less than a pixel
        { 1.2f, 0.0f, 1.5f, 1.0f },     // wholly outside
    };

    for (auto& c : cases)
        EXPECT_FALSE(cropArea(c.x0, c.y0, c.x1, c.y1, 400, 300).has_value()) << c.x0 << "," << c.y0;
}

TEST(Crop, TheCutImageHoldsTheChosenRegion)
{
    SxImageRgbaBytes kept(400, 300);
    kept.fill(packed::make(255, 10, 20, 30));
    // The kept columns run from 100 to 299 and the rows from 75 to 224, so one pixel more or less
    // on either side loses a marker.
    kept.setPixel(packed::make(255, 200, 100, 50), 100, 75);   // the new top-left corner
    kept.setPixel(packed::make(255, 1, 2, 3), 299, 224);       // the new bottom-right corner

    const auto cropped = cropImage(&kept, 0.25f, 0.25f, 0.75f, 0.75f);
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->width, 200);
    EXPECT_EQ(cropped->height, 150);
    EXPECT_EQ(cropped->getPixel(0, 0), packed::make(255, 200, 100, 50));
    EXPECT_EQ(cropped->getPixel(199, 149), packed::make(255, 1, 2, 3));

    EXPECT_EQ(cropImage(nullptr, 0.25f, 0.25f, 0.75f, 0.75f), nullptr);
    EXPECT_EQ(cropImage(&kept, 0.75f, 0.25f, 0.25f, 0.75f), nullptr);
}

TEST(Tooltips, OneWindowDrawnByTheMainLookAndFeelUntilHidden)
{
    struct Component : GenericAppComponent
    {
        void registerEffects(LayerManager*) override {}
    } component;

    component.setShowToolTips();
    auto* window = component.getTooltipWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<SxMainLookAndFeel*>(&window->getLookAndFeel()), nullptr);

    // A second call must keep the existing window instead of replacing it.
    component.setShowToolTips();
    EXPECT_EQ(component.getTooltipWindow(), window);

    component.hideToolTips();
    EXPECT_EQ(component.getTooltipWindow(), nullptr);
}
