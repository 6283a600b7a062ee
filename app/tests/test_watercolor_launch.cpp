// The program's first style, the watercolour, at work in the program started on its own.
#include "LaunchTestSupport.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/tests/ImageFileFixtures.h"

#include <gtest/gtest.h>

using namespace launchtest;

namespace
{
    constexpr int startTimeoutMs = 60000;

    // How far apart two pictures of one size are, as the mean absolute channel difference.
    double meanDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        double sum = 0.0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
            {
                const PackedColor p = a.getPixel(x, y), q = b.getPixel(x, y);
                sum += std::abs(packed::red(p) - packed::red(q)) + std::abs(packed::green(p) - packed::green(q))
                       + std::abs(packed::blue(p) - packed::blue(q));
            }
        return sum / (3.0 * a.width * a.height);
    }
}

TEST(WatercolorLaunch, ABatchLinePaintsThePhotographAsAWatercolour)
{
    const VirtualScreen screen(1600, 1000);
    ASSERT_TRUE(screen.isReady());
    const TemporaryFolder home;
    const auto input = home.getFolder().getChildFile("in.jpg");
    const auto output = home.getFolder().getChildFile("out.png");
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(input.getFullPathName().toStdString(), 320, 240, [](int x, int y) {
        const bool disc = (x - 160) * (x - 160) + (y - 120) * (y - 120) < 60 * 60;
        return ImageFileFixtures::Rgb { (uint8_t) (x * 255 / 320), (uint8_t) (y * 255 / 240), (uint8_t) (disc ? 30 : 200) };
    }));

    const auto launch = launchIn(corvellaProgram(), { "-r", input.getFullPathName() + "," + output.getFullPathName() },
                                 home.getFolder(), screen.getDisplayName());
    const auto exit = runToEnd(launch, startTimeoutMs);
    ASSERT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;

    const auto source = openImageFileForDocument(input);
    const auto painted = openImageFileForDocument(output);
    ASSERT_TRUE(source.isOk());
    ASSERT_TRUE(painted.isOk()) << painted.message;
    ASSERT_EQ(painted.image->width, 320);
    ASSERT_EQ(painted.image->height, 240);
    // Paint areas, paper and wash change every part of the picture, not just a few pixels.
    EXPECT_GT(meanDifference(*source.image, *painted.image), 4.0);
}
