// The film grains of the styles that pick a darkroom grain from a pack of their own, "Grain-01"
// (finest) … "Grain-09" (coarsest), with the 50 × 50 thumbnails their picker shows: the
// black-and-white styles' and the near-infrared styles', each pack from its own seeds, and the
// vintage styles' "VintageGrain". Each is grey noise around mid grey (127
// changes nothing in the render): fine per-pixel noise over softer clumps that grow with the
// number, as larger silver grains do. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    constexpr int side = 1024;
    constexpr int thumbnailSide = 50;
    constexpr int grainCount = 9;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // Box-blurs a wrapped field in place, rows then columns, so the tile still repeats.
    void wrappedBoxBlur(std::vector<double>& field, int radius)
    {
        if (radius <= 0)
            return;
        std::vector<double> line(side);
        const double norm = 1.0 / (2 * radius + 1);
        for (int pass = 0; pass < 2; ++pass)
            for (int a = 0; a < side; ++a)
            {
                const auto at = [&](int b) -> double& {
                    const int w = ((b % side) + side) % side;
                    return pass == 0 ? field[(size_t) a * side + (size_t) w] : field[(size_t) w * side + (size_t) a];
                };
                double sum = 0.0;
                for (int b = -radius; b <= radius; ++b)
                    sum += at(b);
                for (int b = 0; b < side; ++b)
                {
                    line[(size_t) b] = sum * norm;
                    sum += at(b + radius + 1) - at(b - radius);
                }
                for (int b = 0; b < side; ++b)
                    at(b) = line[(size_t) b];
            }
    }

    juce::Image grain(uint32_t seed, int number)
    {
        std::mt19937 random(seed + (uint32_t) number);
        std::vector<double> fine((size_t) side * side), clumps((size_t) side * side);
        for (auto& v : fine)
            v = unitDraw(random) - 0.5;
        for (auto& v : clumps)
            v = unitDraw(random) - 0.5;
        wrappedBoxBlur(clumps, (number + 1) / 2);

        // Mixed, then brought to mean 127 and a spread that reads as grain without hiding the picture.
        const double clumpWeight = 0.15 + 0.08 * number;
        std::vector<double> values((size_t) side * side);
        double sum = 0.0, squares = 0.0;
        for (size_t i = 0; i < values.size(); ++i)
        {
            values[i] = fine[i] * (1.0 - clumpWeight) + clumps[i] * clumpWeight * std::sqrt(2.0 * ((number + 1) / 2) + 1.0);
            sum += values[i];
            squares += values[i] * values[i];
        }
        const double mean = sum / (double) values.size();
        const double spread = std::sqrt(std::max(1e-12, squares / (double) values.size() - mean * mean));
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const double v = 127.0 + (values[(size_t) y * side + (size_t) x] - mean) / spread * 32.0;
                const auto g = (juce::uint8) std::clamp((int) std::lround(v), 0, 255);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    std::string grainName(int number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Grain-%02d.jpg", number);
        return name;
    }

    // A pack of grains and the pack of its thumbnails, in the same order.
    struct GrainPacks
    {
        const char* grains;
        const char* thumbnails;
        uint32_t seed;
    };

    void writeGrains(PackWriter& out, const GrainPacks& packs)
    {
        for (int i = 1; i <= grainCount; ++i)
        {
            const juce::Image image = grain(packs.seed, i);
            out.add(packs.grains, grainName(i), encodeJpeg(image, 0.92f));
            // The thumbnail shows the grain at its own scale: a crop, not the whole tile shrunk to grey.
            out.add(packs.thumbnails, grainName(i),
                    encodeJpeg(image.getClippedImage({ 0, 0, thumbnailSide * 2, thumbnailSide * 2 })
                                   .rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality),
                               0.92f));
        }
    }

    const PackProducer starkmonoGrains([](PackWriter& out) {
        writeGrains(out, { "Starkmono_Grains", "Starkmono_Thumbnail_Grains", 0x4772616eu });
    });
    const PackProducer farglowGrains([](PackWriter& out) {
        writeGrains(out, { "Farglow_Grains", "Farglow_Thumbnail_Grains", 0x46617267u });
    });
    // The vintage styles' one grain, a fine one (the picture is enlarged or reduced to it).
    const PackProducer patinaraGrain([](PackWriter& out) {
        out.add("PatinaraSupport", "VintageGrain.jpg", encodeJpeg(grain(0x50617467u, 2), 0.92f));
    });
}
