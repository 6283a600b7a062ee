// Each Ondelle style's whole render gives, on all threads, the image it gives on one thread,
// byte for byte: every pass of the chain that runs in bands, and the order they run in, must
// leave nothing to the thread count. The picture spans several uneven bands.
#include "OndelleTestSupport.h"

#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

#include <functional>
#include <memory>

namespace
{
    constexpr int fixtureWidth = 300, fixtureHeight = 611; // bands of 218 rows: 218, 218, 175

    struct StyleCase
    {
        const char* name;
        std::function<Watercolor*()> make;
    };

    // The style as made from one seed, painted at the picture's own size (quicker than the
    // capped working size, and the same passes).
    SxHeldImage<SxImageRgbaBytes> render(const StyleCase& c, SxImageRgbaBytes& input)
    {
        setSystemRandomSeed(11);
        const std::unique_ptr<Watercolor> style(c.make());
        RenderRequest request = OndelleTest::requestFor(input);
        request.presetThumbnail = 1;
        return SxHeldImage<SxImageRgbaBytes>(style->getResult(request)->clone());
    }

    Watercolor* inverseBloomOnPlainPaper()
    {
        auto* style = new Watercolor();
        style->settings.textureStyle = ondelle::plainPaperStyle;
        style->settings.bloomStyle = 1;
        style->settings.overallStrength = 0.6f;
        style->settings.washHueShift = 0.4f;
        return style;
    }
}

using OndelleBandSplit = OndelleTest;

TEST_F(OndelleBandSplit, EveryStyleRendersTheOneThreadImage)
{
    ASSERT_GT(fixtureHeight, 2 * sx::rowBandHeight(fixtureWidth)) << "the fixture must span several bands";
    auto input = makePicture(fixtureWidth, fixtureHeight, true);
    const StyleCase cases[] = {
        { "Watercolor", [] { return new Watercolor(); } },
        { "Watercolor, inverse bloom on plain paper, tinted, part strength", inverseBloomOnPlainPaper },
        { "Two Tone", []() -> Watercolor* { return new TwoTone(); } },
    };
    for (const auto& c : cases)
    {
        const auto split = render(c, *input);
        SxHeldImage<SxImageRgbaBytes> single;
        sx::runWithThreadLimit(1, [&] { single = render(c, *input); });
        EXPECT_TRUE(split->isEqualTo(*single)) << c.name;
        EXPECT_FALSE(split->isEqualTo(*input)) << c.name << " rendered its input unchanged";
    }
}
