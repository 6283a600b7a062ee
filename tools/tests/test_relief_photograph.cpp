// The relief and the border shadow on a real photograph, as the oil and vintage styles use them;
// both results are kept as test artefacts for a look by eye.
#include <gtest/gtest.h>
#include <cmath>
#include "SxDropShadows.h"
#include "SxImageAlphaByte.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxReliefLighting.h"

namespace
{
    // Loads the photograph both tests work on, scaled to fit a fixed square. A failed open is
    // recorded here but does not end the test, so each caller must check the result for null
    // before using it. The image is a member of a local, which a plain return would copy; hence
    // the explicit move.
    SxHeldImage<SxImageRgbaBytes> photograph()
    {
        SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
        EXPECT_TRUE(opened.isOk()) << opened.message;
        if (opened.isOk())
            opened.image->resizeToFit(SxRectF(0.0f, 0.0f, 1199.0f, 1199.0f));
        return std::move(opened.image);
    }

    // A plain-weave canvas: in a checker of thread crossings the warp (vertical threads) or the
    // weft (horizontal ones) lies on top, each thread rounded across its width.
    SxImageAlphaByte canvasWeave(int size, int thread)
    {
        SxImageAlphaByte canvas(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Whole threads are counted in both directions and an even sum puts the warp on
                // top. With threads 6 wide, x = 7, y = 0 gives 1 + 0, so the weft shows there and
                // the profile runs along y.
                const bool warpOnTop = ((x / thread) + (y / thread)) % 2 == 0;
                const int across = warpOnTop ? x % thread : y % thread;
                // The half samples each pixel at its centre, so the profile is symmetric: for 6
                // pixels it is 0.26, 0.71, 0.97, 0.97, 0.71, 0.26. The height below peaks at 60 +
                // 150 + 20 = 230, which fits a byte.
                const double round = std::sin(M_PI * (across + 0.5) / thread);
                canvas.getLinePointer(y)[x] = (uint8_t) (60.0 + 150.0 * round + (warpOnTop ? 20.0 : 0.0));
            }
        return canvas;
    }

    void keep(const SxImageRgbaBytes& image, const char* name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("relief");
        folder.createDirectory();
        EXPECT_TRUE(SxImageWriter::saveImageFile(image, folder.getChildFile(name), {}).ok) << name;
    }

    int brightness(PackedColor c) { return packed::red(c) + packed::green(c) + packed::blue(c); }
}

TEST(ReliefOnPhotograph, CanvasReliefChangesOnlyColour)
{
    const auto photo = photograph();
    ASSERT_NE(photo, nullptr);
    // Works on a copy, as the untouched photograph is the reference for the comparison below.
    SxImageRgbaBytes image(*photo);
    // The weave repeats every two threads, 12 pixels, and 96 is a multiple of that, so opposite
    // edges of the canvas match.
    applyReliefLighting(image, canvasWeave(96, 6), nullptr, 1.0f, -45.0f, 55.0f, 10.0f, 0.0f, 0.0f, nullptr);
    keep(image, "canvas-relief.png");

    int changed = 0;
    double lightening = 0.0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const PackedColor was = photo->getPixel(x, y), now = image.getPixel(x, y);
            ASSERT_EQ(packed::alpha(now), packed::alpha(was));
            changed += now != was ? 1 : 0;
            lightening += brightness(now) - brightness(was);
        }
    const double pixels = (double) image.width * image.height;
    EXPECT_GT(changed, pixels * 0.5) << "the weave shows over most of the picture";
    // Brightness adds three channels, so the limit is a mean shift of 40 levels per channel;
    // lighter and darker pixels cancel out in the sum.
    EXPECT_LT(std::abs(lightening / pixels), 3.0 * 40.0) << "the relief shades, it does not wash out";
}

TEST(ReliefOnPhotograph, BorderShadowOverTheBackground)
{
    const auto photo = photograph();
    ASSERT_NE(photo, nullptr);
    const int w = photo->width, h = photo->height;
    // Lengths are given for a longer side of 1024 and scaled. At 1200 pixels the factor is 1.17,
    // the inset 56 and the shadow moves about 10 pixels each way.
    const float documentScale = (float) std::max(w, h) / 1024.0f;
    const PackedColor background = packed::make(255, 236, 228, 210);

    // The border: the picture inset in a frame of the background colour, shadowed toward the
    // lower right at half the shadow distance, opacity = amount 0.6 × 200.
    const int inset = (int) (48.0f * documentScale);
    const SxRectF picture((float) inset, (float) inset, (float) (w - 1 - inset), (float) (h - 1 - inset));
    SxImageAlphaByte shape(w, h);
    shape.fillRect(picture, 255);
    SxImageRgbaBytes page(w, h);
    page.fill(background);
    const float distance = 24.0f * documentScale, angle = (float) (M_PI / 4.0);
    drawDropShadow(page, shape, packed::make(120, 0, 0, 0), 14.0f * documentScale, 0.5f * distance * std::cos(angle),
                   0.5f * distance * std::sin(angle), nullptr);
    // The photograph goes on after the shadow and hides the part that falls inside the frame.
    for (int y = inset; y < h - inset; ++y)
        for (int x = inset; x < w - inset; ++x)
            page.setPixel(photo->getPixel(x, y), x, y);
    keep(page, "border-shadow.png");

    // Probes a few pixels outside the picture's lower and right edges, on the sides the shadow
    // moves toward; the later check at (2, 2) is on the opposite side.
    const int below = h - inset + (int) (4.0f * documentScale), right = w - inset + (int) (4.0f * documentScale);
    EXPECT_LT(brightness(page.getPixel(w / 2, below)), brightness(background)) << "shadow below";
    EXPECT_LT(brightness(page.getPixel(right, h / 2)), brightness(background)) << "shadow to the right";
    EXPECT_EQ(page.getPixel(2, 2), background) << "the far corner of the frame stays clean";
    EXPECT_EQ(page.getPixel(w / 2, h / 2), photo->getPixel(w / 2, h / 2));
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(packed::alpha(page.getPixel(w - 1, y)), 255);
}
