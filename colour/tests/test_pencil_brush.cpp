/*
 * Compares the pencil brush's tip with the plain brush's, pixel by pixel, at scale 1 and angle 0.
 * The two differ in how an untextured tip fades towards its rim, and agree within a level once a
 * texture is set.
 */
#include <gtest/gtest.h>
#include "SxBrush.h"
#include "SxPencilBrush.h"

namespace
{
    // The returned image belongs to the brush, so the brush must outlive the reference.
    template <typename Brush>
    const SxImageAlphaByte& builtTip(Brush& brush, float size)
    {
        brush.size = size;
        brush.softness = 1.0f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
        return brush.getBrushImage(1.0f, 0.0f);
    }
}

TEST(PencilBrush, EdgeFallsOffAsFourthPowerWhereThePlainBrushSmoothsteps)
{
    SxPencilBrush pencil;
    SxBrush plain;
    const SxImageAlphaByte& pencilTip = builtTip(pencil, 20.0f);
    const SxImageAlphaByte& plainTip = builtTip(plain, 20.0f);

    // Centre (10, 10), radius 10: pixel (15, 10) lies halfway to the rim.
    EXPECT_EQ(pencilTip.getLinePointer(10)[15], 15);
    // Halfway, the pencil gives 0.5⁴ · 255 = 15.9, cut to 15, and the smoothstep gives 0.5 · 255 =
    // 127.5, cut to 127.
    EXPECT_EQ(plainTip.getLinePointer(10)[15], 127);
    EXPECT_EQ(pencilTip.getLinePointer(10)[10], 255);
    EXPECT_EQ(pencilTip.getLinePointer(10)[0], 0);
}

TEST(PencilBrush, TipSizes)
{
    struct Case
    {
        float size;
        int side;
    };
    // Sides round up, 7.2 to 8, and do not fall below one pixel even at size 0.
    for (const Case c : { Case { 0.5f, 1 }, Case { 0.0f, 1 }, Case { 7.2f, 8 }, Case { 12.0f, 12 } })
    {
        SxPencilBrush pencil;
        const SxImageAlphaByte& tip = builtTip(pencil, c.size);
        EXPECT_EQ(tip.width, c.side) << c.size;
        EXPECT_EQ(tip.height, c.side) << c.size;
    }
}

TEST(PencilBrush, TexturedTipFadesLikeThePlainBrush)
{
    auto* texture = new SxImageAlphaByte(4, 4);
    for (int i = 0; i < 16; ++i)
        texture->data[i] = 200;

    SxPencilBrush pencil;
    SxBrush plain;
    pencil.setTipTexture(texture);
    plain.setTipTexture(texture);
    // Released only after both brushes have been given the texture; they still use it when their
    // tips are built below.
    texture->release();

    const SxImageAlphaByte& a = builtTip(pencil, 20.0f);
    const SxImageAlphaByte& b = builtTip(plain, 20.0f);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int i = 0; i < a.width * a.height; ++i)
        ASSERT_NEAR(a.data[i], b.data[i], 1) << i;
    EXPECT_EQ(a.getLinePointer(10)[10], 200);
}
