// The oil and portrait paintings on what shows their textures and their faults: a flat wall at
// 100 %, where a stretched or repeating relief shows as a grid, and a face, whose eyes a
// painting must keep at preview size and at full size.
#include "OndelleTestSupport.h"
#include "PaintedFaceSupport.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxSystemRandom.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    const char* const paintingStyles[] = { "RozevPintoraOil", "OilRealism", "ColorfulPortrait" };

    // Under the sanitizers, which look for memory faults rather than looks, one look and a
    // smaller full size keep each test within its time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool underSanitizer = true;
#else
    constexpr bool underSanitizer = false;
#endif

    // A painted wall: a warm off-white, lit a little unevenly, with a camera's faint noise.
    SxHeldImage<SxImageRgbaBytes> flatWall(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> wall(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const double light = 1.0 - 0.1 * y / height + 0.03 * std::sin(x / 700.0);
                const double n = 2.0 * paintedFace::noiseAt(x, y);
                wall->setPixel(packed::make(255, (uint8_t) (200 * light + n), (uint8_t) (186 * light + n),
                                            (uint8_t) (160 * light + n)),
                               x, y);
            }
        return wall;
    }

    // The style's seeded look rendered as the window renders it: a preview of the work image,
    // then (for a full size) the full picture between the full-size brackets.
    SxHeldImage<SxImageRgbaBytes> render(const char* className, int64_t seed, SxImageRgbaBytes& work,
                                         SxImageRgbaBytes* full)
    {
        setSystemRandomSeed(seed);
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        style->setSourceImage(&work, false);
        RenderRequest preview = OndelleTest::requestFor(work);
        const SxImageRgbaBytes* result = style->getResult(preview);
        if (full != nullptr && result != nullptr)
        {
            RenderRequest request = OndelleTest::requestFor(*full);
            request.fullSize = 1;
            style->beginFullSizeRender(&work, full);
            style->setNeedsRender(true);
            result = style->getResult(request);
            style->endFullSizeRender(&work, full);
        }
        return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : nullptr);
    }

    void keepArtefact(const SxImageRgbaBytes& image, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("painting-textures");
        folder.createDirectory();
        SxImageWriter::saveImageFile(image, folder.getChildFile(name + ".png"), {});
    }

    // The strongest repeat in a crop's fine texture: its luma minus a 17-pixel box mean, the
    // autocorrelation of that (normalised to 1 at no shift), and among its local maxima 4 to 200
    // pixels from the centre the one that stands highest above the mean of its own distance. A
    // grid or a tiled texture stands out at its period; paint and grain fall off smoothly.
    struct Repeat
    {
        double prominence = 0.0;
        int dx = 0, dy = 0;
    };

    cv::Mat highPassLuma(const SxImageRgbaBytes& image, int side)
    {
        cv::Mat luma(side, side, CV_64F);
        const int left = (image.width - side) / 2, top = (image.height - side) / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                luma.at<double>(y, x) = paintedFace::lumaAt(image, left + x, top + y);
        cv::Mat mean;
        cv::blur(luma, mean, cv::Size(17, 17), cv::Point(-1, -1), cv::BORDER_REFLECT);
        cv::Mat fine = luma - mean;
        return fine - cv::mean(fine)[0];
    }

    Repeat strongestRepeat(const SxImageRgbaBytes& image, int side = 512)
    {
        cv::Mat spectrum, autocorrelation;
        cv::dft(highPassLuma(image, side), spectrum, cv::DFT_COMPLEX_OUTPUT);
        cv::mulSpectrums(spectrum, spectrum, spectrum, 0, true);
        cv::dft(spectrum, autocorrelation, cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT);
        const double zero = autocorrelation.at<double>(0, 0);
        const auto at = [&](int dx, int dy) {
            return autocorrelation.at<double>((dy + side) % side, (dx + side) % side) / zero;
        };
        constexpr int reach = 200;
        std::vector<double> ringSum(reach + 2, 0.0), ringCount(reach + 2, 0.0);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (const auto r = (int) std::lround(std::hypot(dx, dy)); r <= reach)
                {
                    ringSum[(size_t) r] += at(dx, dy);
                    ringCount[(size_t) r] += 1.0;
                }
        Repeat best;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const auto r = (int) std::lround(std::hypot(dx, dy));
                if (r < 4 || r > reach)
                    continue;
                const double v = at(dx, dy);
                bool isPeak = true;
                for (int j = -1; j <= 1 && isPeak; ++j)
                    for (int i = -1; i <= 1; ++i)
                        isPeak = isPeak && at(dx + i, dy + j) <= v;
                const double prominence = v - ringSum[(size_t) r] / ringCount[(size_t) r];
                if (isPeak && prominence > best.prominence)
                    best = { prominence, dx, dy };
            }
        return best;
    }

    class PaintingTextures : public OndelleTest, public ::testing::WithParamInterface<const char*>
    {
    };

    class PaintingWalls : public OndelleTest, public ::testing::WithParamInterface<std::tuple<std::string, int>>
    {
    };
}

// A stretched height map shows its texels as a grid of facets, a tiled one its seam at each
// repeat: both stand out in the autocorrelation. The wall is painted at full size, as saved,
// in each of three looks (a test each, so that each stays well within its time).
TEST_P(PaintingWalls, AFlatWallShowsNoGridOrRepeatAtFullSize)
{
    const char* style = std::get<0>(GetParam()).c_str();
    const int seed = std::get<1>(GetParam());
    if (underSanitizer && seed > 1)
        GTEST_SKIP() << "one look under the sanitizers";
    const auto work = flatWall(1024, 768), full = flatWall(2048, 1536);
    const Repeat plain = strongestRepeat(*full);
    const auto painted = render(style, seed, *work, full.get());
    ASSERT_NE(painted, nullptr);
    const Repeat repeat = strongestRepeat(*painted);
    keepArtefact(*painted, juce::String(style) + "-wall-" + juce::String(seed));
    EXPECT_LT(repeat.prominence, 0.15) << style << ", look " << seed << ": a repeat at (" << repeat.dx << ", "
                                       << repeat.dy << ") stands " << repeat.prominence
                                       << " above its surroundings (the wall itself: " << plain.prominence << ")";
}

// The eyes stay darker than the skin round them and two apart, as much as in the photograph
// within a margin, at the preview's size and at four times it.
TEST_P(PaintingTextures, AFaceKeepsItsEyesAtPreviewAndFullSize)
{
    const SxHeldImage<SxImageRgbaBytes> work(paintedFace::draw(768, 768));
    struct Size
    {
        const char* name;
        int side;
    };
    for (const Size& size : { Size { "preview", 768 }, Size { "full size", underSanitizer ? 1536 : 3072 } })
    {
        const SxHeldImage<SxImageRgbaBytes> full(size.side == work->width ? nullptr
                                                                          : paintedFace::draw(size.side, size.side));
        const SxImageRgbaBytes& photo = full != nullptr ? *full : *work;
        const auto painted = render(GetParam(), 1, *work, full.get());
        ASSERT_NE(painted, nullptr);
        keepArtefact(*painted, juce::String(GetParam()) + "-face-" + juce::String(size.side));
        const paintedFace::Face face = paintedFace::layout(photo.width, photo.height);
        for (const auto& eye : { face.left, face.right })
        {
            const double before = paintedFace::eyeContrast(photo, eye), after = paintedFace::eyeContrast(*painted, eye);
            EXPECT_GT(after, 0.7 * before) << GetParam() << " at " << size.name << ": the eye at x " << eye.x
                                           << " fades from " << before << " to " << after << " levels";
        }
        const double apart = paintedFace::eyeSeparation(photo, face);
        EXPECT_GT(paintedFace::eyeSeparation(*painted, face), 0.7 * apart)
            << GetParam() << " at " << size.name << ": the eyes run together";
    }
}

INSTANTIATE_TEST_SUITE_P(OilAndPortrait, PaintingTextures, ::testing::ValuesIn(paintingStyles),
                         [](const auto& param) { return std::string(param.param); });
INSTANTIATE_TEST_SUITE_P(OilAndPortrait, PaintingWalls,
                         ::testing::Combine(::testing::ValuesIn(std::vector<std::string>(std::begin(paintingStyles), std::end(paintingStyles))),
                                            ::testing::Values(1, 2, 3)),
                         [](const auto& param) {
                             return std::get<0>(param.param) + "Look" + std::to_string(std::get<1>(param.param));
                         });
