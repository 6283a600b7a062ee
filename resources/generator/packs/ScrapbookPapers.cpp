// The new-project wizard's background papers, with the 50 × 50 thumbnails its picker shows:
// twelve square sheets of a colour each, with tooth, fibres and a faint cloud. The first two
// are the white sketch papers the wizard starts with. Fixed seeds make every build write the
// same bytes; the slow noise is drawn on a coarse grid and interpolated, so the twelve large
// sheets cost a fraction of a second.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "DrawnImage.h"
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

using generatedImage::drawn;
using generatedNoise::ValueNoise;

namespace
{
    constexpr int paperSide = 1024;
    constexpr int thumbnailSide = 50;
    constexpr int coarseStep = 8;

    struct Sheet
    {
        juce::Colour colour;
        double tooth;  // fine grain
        double fibres; // short streaks
        double cloud;  // slow mottle
    };

    const Sheet sheets[] = {
        { { 250, 249, 245 }, 0.05, 0.03, 0.03 }, { { 246, 242, 232 }, 0.07, 0.05, 0.04 },
        { { 238, 226, 200 }, 0.06, 0.06, 0.06 }, { { 196, 160, 118 }, 0.08, 0.10, 0.10 },
        { { 242, 206, 210 }, 0.05, 0.05, 0.06 }, { { 204, 222, 240 }, 0.05, 0.05, 0.06 },
        { { 206, 232, 212 }, 0.05, 0.05, 0.06 }, { { 220, 208, 236 }, 0.05, 0.05, 0.06 },
        { { 246, 232, 168 }, 0.05, 0.06, 0.07 }, { { 200, 200, 198 }, 0.07, 0.06, 0.08 },
        { { 246, 208, 178 }, 0.05, 0.06, 0.07 }, { { 196, 210, 172 }, 0.06, 0.07, 0.08 },
    };

    // The slow mottle on a grid one pixel in coarseStep each way (plus one for the far edge).
    std::vector<double> coarseCloud(const ValueNoise& noise)
    {
        const int side = paperSide / coarseStep + 1;
        std::vector<double> grid((size_t) (side * side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                grid[(size_t) (y * side + x)] = noise.fractal(x, y, 180.0 / coarseStep, 3) - 0.5;
        return grid;
    }

    double bilinear(const std::vector<double>& grid, int x, int y)
    {
        const int side = paperSide / coarseStep + 1;
        const int gx = x / coarseStep, gy = y / coarseStep;
        const double fx = (x % coarseStep) / (double) coarseStep, fy = (y % coarseStep) / (double) coarseStep;
        const auto at = [&](int i, int j) { return grid[(size_t) (j * side + i)]; };
        const double top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
        const double bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
        return top + (bottom - top) * fy;
    }

    // Each channel scaled alike: plain arithmetic, where a brightness change would go through
    // HSB for every one of the twelve million pixels.
    juce::Colour shaded(juce::Colour colour, double shade)
    {
        const auto scaled = [shade](juce::uint8 c) { return (juce::uint8) std::lround(std::clamp(c * shade, 0.0, 255.0)); };
        return juce::Colour(scaled(colour.getRed()), scaled(colour.getGreen()), scaled(colour.getBlue()));
    }

    juce::Image paper(int number)
    {
        const Sheet& sheet = sheets[number];
        const ValueNoise noise { 0x53637000u + (uint32_t) number };
        const ValueNoise fibreNoise { 0x46696200u + (uint32_t) number };
        const auto cloud = coarseCloud(noise);
        return drawn(paperSide, paperSide, [&](int x, int y) {
            const double grain = noise.lattice(x, y) - 0.5;
            // Fibres lie mostly along the sheet: stretched noise, sharpened into streaks.
            const double streak = fibreNoise.at(x / 14.0, y / 1.6) - 0.5;
            const double fibre = streak * std::abs(streak) * 4.0;
            const double shade = 1.0 + sheet.tooth * grain + sheet.fibres * fibre + sheet.cloud * bilinear(cloud, x, y);
            return shaded(sheet.colour, shade);
        });
    }

    std::string sketchName(int number)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "sketch%02d", number);
        return name;
    }

    const PackProducer scrapbookPapers([](PackWriter& out) {
        for (int i = 0; i < (int) (sizeof(sheets) / sizeof(sheets[0])); ++i)
        {
            const juce::Image image = paper(i);
            const juce::Image thumbnail = image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
            out.add("ScrapbookPapers", sketchName(i) + ".jpg", encodeJpeg(image, 0.88f));
            out.add("Thumbnail_ScrapbookPapers", sketchName(i) + ".jpg", encodeJpeg(thumbnail, 0.85f));
        }
    });
}
