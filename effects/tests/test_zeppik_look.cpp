// What "Zavediz" and "Cartoon" make of a real photograph as a new layer draws them: flat colour
// regions (the texture inside them well below the photograph's) and a dark line along the
// photograph's main edges.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    // Grey levels (R + G + B) / 3 as floats, for the measures below.
    struct Plane
    {
        int width = 0, height = 0;
        std::vector<float> values;

        float at(int x, int y) const
        {
            return values[(size_t) std::clamp(y, 0, height - 1) * (size_t) width + (size_t) std::clamp(x, 0, width - 1)];
        }
    };

    Plane greyOf(const SxImageRgbaBytes& image)
    {
        Plane plane { image.width, image.height, std::vector<float>((size_t) image.width * (size_t) image.height) };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const PackedColor p = image.getPixel(x, y);
                plane.values[(size_t) y * (size_t) image.width + (size_t) x]
                    = (float) (packed::red(p) + packed::green(p) + packed::blue(p)) / 3.0f;
            }
        return plane;
    }

    // Each pixel's rule over the (2r + 1)² box around it.
    template <typename Rule>
    Plane overBoxes(const Plane& in, int r, Rule rule)
    {
        Plane out { in.width, in.height, std::vector<float>(in.values.size()) };
        // One buffer for every box: an allocation per pixel made the test crawl under the
        // address sanitizer.
        std::vector<float> box;
        box.reserve((size_t) (2 * r + 1) * (size_t) (2 * r + 1));
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
            {
                box.clear();
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        box.push_back(in.at(x + dx, y + dy));
                out.values[(size_t) y * (size_t) in.width + (size_t) x] = rule(box);
            }
        return out;
    }

    float variance(const std::vector<float>& box)
    {
        double sum = 0.0, squares = 0.0;
        for (float v : box)
            sum += v, squares += (double) v * v;
        const double mean = sum / (double) box.size();
        return (float) (squares / (double) box.size() - mean * mean);
    }

    float lowest(const std::vector<float>& box) { return *std::min_element(box.begin(), box.end()); }
    float highest(const std::vector<float>& box) { return *std::max_element(box.begin(), box.end()); }
    float mean(const std::vector<float>& box)
    {
        double sum = 0.0;
        for (float v : box)
            sum += v;
        return (float) (sum / (double) box.size());
    }

    // The photograph's main edges: the strongest 4 % of the gradient of its smoothed grey.
    std::vector<bool> mainEdges(const Plane& photo)
    {
        const Plane smooth = overBoxes(overBoxes(photo, 1, mean), 1, mean);
        std::vector<float> gradient(photo.values.size());
        for (int y = 0; y < photo.height; ++y)
            for (int x = 0; x < photo.width; ++x)
                gradient[(size_t) y * (size_t) photo.width + (size_t) x] = std::hypot(
                    smooth.at(x + 1, y) - smooth.at(x - 1, y), smooth.at(x, y + 1) - smooth.at(x, y - 1));
        std::vector<float> sorted = gradient;
        const auto cut = sorted.begin() + (std::ptrdiff_t) (sorted.size() * 96 / 100);
        std::nth_element(sorted.begin(), cut, sorted.end());
        std::vector<bool> edges(gradient.size());
        for (size_t i = 0; i < gradient.size(); ++i)
            edges[i] = gradient[i] > *cut;
        return edges;
    }

    struct Look
    {
        double textureShare; // texture inside regions, over the photograph's
        double outlinedShare; // main-edge pixels with a dark line beside them
    };

    Look lookOf(const SxImageRgbaBytes& photo, const SxImageRgbaBytes& colours, const SxImageRgbaBytes& result)
    {
        const Plane photoGrey = greyOf(photo), colourGrey = greyOf(colours), resultGrey = greyOf(result);
        const std::vector<bool> edges = mainEdges(photoGrey);
        Plane edgePlane { photoGrey.width, photoGrey.height, std::vector<float>(edges.size()) };
        for (size_t i = 0; i < edges.size(); ++i)
            edgePlane.values[i] = edges[i] ? 1.0f : 0.0f;
        const Plane nearEdge = overBoxes(edgePlane, 4, highest);

        // Inside the regions: the texture of the flattened colours against the photograph's.
        const Plane photoTexture = overBoxes(photoGrey, 2, variance), colourTexture = overBoxes(colourGrey, 2, variance);
        double photoSum = 0.0, colourSum = 0.0;
        for (size_t i = 0; i < edges.size(); ++i)
            if (nearEdge.values[i] == 0.0f)
                photoSum += photoTexture.values[i], colourSum += colourTexture.values[i];

        // Along the main edges: the darkest pixel nearby, with the outline and without it.
        const Plane withLine = overBoxes(resultGrey, 2, lowest), withoutLine = overBoxes(colourGrey, 2, lowest);
        int count = 0, outlined = 0;
        for (size_t i = 0; i < edges.size(); ++i)
            if (edges[i])
            {
                ++count;
                outlined += withLine.values[i] <= withoutLine.values[i] - 30.0f ? 1 : 0;
            }
        return { colourSum / std::max(photoSum, 1.0), (double) outlined / std::max(count, 1) };
    }

    struct Case
    {
        const char* photograph;
        const char* className;
        int64_t seed;
    };

    // Photographs with sharp structure (a bokeh has neither texture to flatten nor edges to
    // line). Seeds in a row draw nearly the same first values, the weakest colour smoothing;
    // the last two draw others.
    const Case cases[] = {
        { "nature/Dune.jpg", "Vectorize", 1 },      { "nature/Dune.jpg", "Cartoon", 1 },
        { "nature/TwoWings.jpg", "Vectorize", 2 },  { "nature/TwoWings.jpg", "Cartoon", 2 },
        { "nature/Dune.jpg", "Vectorize", 777777 }, { "nature/TwoWings.jpg", "Cartoon", 424242 },
    };

    class ZeppikLook : public OndelleTest, public ::testing::WithParamInterface<Case>
    {
    };
}

TEST_P(ZeppikLook, NewLayersFlattenThePhotographAndOutlineItsMainEdges)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A measure of the look at a full megapixel: the unoptimised checked build takes most of a
    // minute per case, and the styles' own tests already run these renders under it.
    GTEST_SKIP() << "a look measure, left to the optimised build";
#endif
    const Case& c = GetParam();
    const juce::File file = juce::File("/usr/share/backgrounds/mate").getChildFile(c.photograph);
    if (! file.existsAsFile())
        GTEST_SKIP() << "the mate-backgrounds photographs are not installed";
    SxOpenedImageFile opened = openImageFileForDocument(file);
    ASSERT_TRUE(opened.isOk()) << c.photograph;
    SxImageRgbaBytes& photo = *opened.image;
    photo.resizeToFit(SxRectF { 0.0f, 0.0f, 1023.0f, 1023.0f });

    setSystemRandomSeed(c.seed);
    std::unique_ptr<Layer> made(EffectRegistration::createLayerOfClass(c.className));
    auto& style = dynamic_cast<Vectorize&>(*made);
    style.setSourceImage(&photo, false);
    RenderRequest request = requestFor(photo);
    const SxImageRgbaBytes* result = style.getResult(request);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(style.getColorImage(), nullptr);

    const Look look = lookOf(photo, *style.getColorImage(), *result);
    const auto& s = style.settings;
    const juce::String drawn = juce::String(c.className) + " on " + c.photograph + ", smoothing "
                               + juce::String(s.colorSmoothing) + ", outline " + juce::String(s.outlineStrength)
                               + " mode " + juce::String(s.outlineMode);
    EXPECT_LT(look.textureShare, 0.5) << drawn;
    EXPECT_GT(look.outlinedShare, 0.5) << drawn;
}

INSTANTIATE_TEST_SUITE_P(PhotographsAndSeeds, ZeppikLook, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.className) + "Seed" + std::to_string(info.param.seed);
                         });
