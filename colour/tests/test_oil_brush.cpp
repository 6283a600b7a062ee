// The oil brush's stamp: built on demand, resampled once per scale from the whole tip, and read
// turned by the stroke angle.
#include <gtest/gtest.h>
#include <cmath>
#include "SxOilBrush.h"

namespace
{
    constexpr float degrees30 = 0.5235988f;

    // A 40-pixel hard tip whose texture is dark but for a bright spot `offset` pixels right of
    // the centre: where the spot lands shows which way the stamp turns.
    void makeSpotBrush(SxOilBrush& brush, int offset)
    {
        // The brush keeps its own reference to the texture.
        const SxHeldImage<SxImageAlphaByte> texture(new SxImageAlphaByte(40, 40));
        for (int y = 17; y <= 23; ++y)
            for (int x = 20 + offset - 3; x <= 20 + offset + 3; ++x)
                texture->getLinePointer(y)[x] = 255;
        brush.size = 40.0f, brush.softness = 0.0f, brush.opacity = 1.0f;
        brush.setTipTexture(texture.get());
        brush.updateBrushImage();
    }
}

TEST(SxOilBrush, TurnsTheStampAsTheStrokeAngleSays)
{
    // At +30° a spot 12 pixels right of the centre is read at (12 cos 30°, −12 sin 30°) from
    // it: up and to the right on the image, not down.
    SxOilBrush brush;
    makeSpotBrush(brush, 12);
    const SxImageAlphaByte& stamp = brush.getBrushImage(1.0f, degrees30);
    const float cx = (float) stamp.width * 0.5f, cy = (float) stamp.height * 0.5f;
    const float dx = 12.0f * std::cos(degrees30), dy = 12.0f * std::sin(degrees30);

    EXPECT_GT(brush.sampleBrushImage(cx + dx, cy - dy), 200);
    EXPECT_EQ(brush.sampleBrushImage(cx + dx, cy + dy), 0);
    // Unturned, the spot stays where the texture has it.
    brush.getBrushImage(1.0f, 0.0f);
    EXPECT_GT(brush.sampleBrushImage(cx + 12.0f, cy), 200);
}

TEST(SxOilBrush, ReadsNothingOutsideTheTurnedStamp)
{
    SxOilBrush brush;
    makeSpotBrush(brush, 0);
    brush.getBrushImage(1.0f, degrees30);
    for (const auto& [x, y] : { std::pair { -1.0f, 20.0f }, { 20.0f, -30.0f }, { 60.0f, 20.0f }, { 20.0f, 45.0f } })
        EXPECT_EQ(brush.sampleBrushImage(x, y), 0) << x << ", " << y;
}

TEST(SxOilBrush, BuildsItsTipOnDemandAndResamplesItOncePerScale)
{
    // A 100 × 50 texture gives a 20 × 10 tip; the stamp at half scale is 10 × 5 and is the same
    // image at every angle, until another scale replaces it.
    SxImageAlphaByte texture(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            texture.getLinePointer(y)[x] = 255;
    SxOilBrush brush;
    brush.size = 20.0f, brush.softness = 0.0f, brush.opacity = 1.0f;
    brush.setTipTexture(&texture);

    const SxImageAlphaByte* half = &brush.getBrushImage(0.5f, 0.0f);
    EXPECT_EQ(half->width, 10);
    EXPECT_EQ(half->height, 5);
    EXPECT_EQ(&brush.getBrushImage(0.5f, 1.0f), half);
    const SxImageAlphaByte& full = brush.getBrushImage(1.0f, 0.0f);
    EXPECT_EQ(full.width, 20);
    EXPECT_EQ(full.height, 10);
    EXPECT_EQ(brush.getBrushImage(0.01f, 0.0f).width, 1);
}

TEST(SxOilBrush, StampAtScaleOneIsTheTip)
{
    // Resampling the whole tip onto a stamp of its own size changes no byte.
    SxOilBrush brush;
    makeSpotBrush(brush, 5);
    SxBrush& plain = brush;
    const SxImageAlphaByte& stamp = brush.getBrushImage(1.0f, 0.0f);
    const SxImageAlphaByte& tip = plain.SxBrush::getBrushImage(1.0f, 0.0f);
    ASSERT_EQ(stamp.width, tip.width);
    ASSERT_EQ(stamp.height, tip.height);
    for (int y = 0; y < tip.height; ++y)
        for (int x = 0; x < tip.width; ++x)
            ASSERT_EQ(stamp.getLinePointer(y)[x], tip.getLinePointer(y)[x]) << x << ", " << y;
}
