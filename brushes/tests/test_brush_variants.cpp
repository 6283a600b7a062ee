#include "RendererTestSupport.h"
#include "SpriteRendererMultiplyBrush.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace
{
    // A one-pixel target painted by one dab of a uniform tip (colour c, alpha a in the atlas),
    // the way the stylized watercolour calls the brush: the target is its own background.
    HeldImage paintOnePixel(uint8_t background, uint8_t c, uint8_t a, float opacity, bool erase)
    {
        SpriteSheet sheet;
        sheet.loadAtlas(filledAtlas(8, 8, a, c, c, c), wholeAtlasDescription(8, 8), 1.0f);
        auto target = filledImage(1, 1, 255, background, background, background);
        std::vector<std::unique_ptr<Sprite>> dabs;
        dabs.push_back(dabAt(sheet, -2.0f, -2.0f, 5.0f, 5.0f, red, 0.0f, opacity));
        SpriteSheetList list;
        list.push_back(&sheet);
        SpriteRendererMultiplyBrush brush(list);
        EXPECT_TRUE(brush.renderSprites(*target, pointersTo(dabs), true, target.get(), true, true, erase));
        return target;
    }
}

TEST_F(SpriteRendererTest, MultiplyBrushDarkensByTheFragmentsColourAndKeepsTheAlphaOpaque)
{
    struct Case
    {
        const char* name;
        uint8_t background, colour, alpha;
        float opacity;
        bool erase;
        int expectedColour, expectedAlpha;
    };
    auto overWhite = [](float c, float a) { return (int) std::lround(255.0f * std::min(1.0f, c + 1.0f - a)); };
    const Case cases[] = {
        { "black, opaque", 255, 0, 255, 1.0f, false, 0, 255 },
        { "black at half alpha", 255, 0, 128, 1.0f, false, overWhite(0.0f, 128 / 255.0f), 255 },
        { "grey at half alpha", 255, 100, 128, 1.0f, false, overWhite(100 / 255.0f, 128 / 255.0f), 255 },
        { "white adds nothing: clamped", 255, 255, 128, 1.0f, false, 255, 255 },
        { "transparent leaves white", 255, 0, 0, 1.0f, false, 255, 255 },
        { "opacity scales the alpha", 255, 0, 255, 0.25f, false, overWhite(0.0f, 0.25f), 255 },
        { "grey times grey", 128, 128, 255, 1.0f, false, (int) std::lround(128.0f * 128.0f / 255.0f), 255 },
        { "erase removes coverage", 255, 0, 255, 0.5f, true, 128, 128 },
    };
    for (const Case& c : cases)
    {
        const auto target = paintOnePixel(c.background, c.colour, c.alpha, c.opacity, c.erase);
        const uint8_t* p = pixelAt(*target, 0, 0);
        EXPECT_NEAR(c.expectedAlpha, p[0], 1) << c.name;
        for (int channel = 1; channel < 4; ++channel)
            EXPECT_NEAR(c.expectedColour, p[channel], 1) << c.name << ", channel " << channel;
    }
}
