// The comic styles' papers, with the 50 × 50 thumbnails their picker shows: "00_Gray" a mid-grey
// card (it covers only the margin), the others light newsprint in warm and cool hues with a
// fibrous grain, rougher for higher numbers. Fixed seeds make every build write the same bytes.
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
    constexpr int side = 512;
    constexpr int thumbnailSide = 50;

    struct PaperLook
    {
        const char* name;
        int red, green, blue;
        double roughness;
    };

    // In pack order: the first entry is what an unknown name falls back to.
    const PaperLook papers[] = {
        { "00_Gray", 150, 150, 150, 26.0 }, { "01", 246, 240, 226, 10.0 }, { "02", 240, 232, 208, 14.0 },
        { "03", 248, 244, 236, 8.0 },       { "04", 236, 226, 200, 18.0 }, { "05", 232, 236, 240, 12.0 },
        { "06", 244, 228, 212, 16.0 },      { "07", 226, 222, 206, 22.0 }, { "14", 238, 234, 220, 28.0 },
    };

    // Uniform noise smoothed along rows more than along columns: short horizontal fibres.
    std::vector<double> fibres(uint32_t seed)
    {
        std::mt19937 random(seed);
        std::vector<double> noise((size_t) side * side), smooth((size_t) side * side);
        for (auto& v : noise)
            v = (double) random() / 4294967296.0 - 0.5;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                double sum = 0.0;
                for (int d = -3; d <= 3; ++d)
                    sum += noise[(size_t) y * side + (size_t) ((x + d + side) % side)]
                           + 0.5 * noise[(size_t) ((y + 1) % side) * side + (size_t) ((x + d + side) % side)];
                smooth[(size_t) y * side + (size_t) x] = sum / 7.0;
            }
        return smooth;
    }

    juce::uint8 toByte(double v) { return (juce::uint8) std::clamp((int) std::lround(v), 0, 255); }

    juce::Image paper(const PaperLook& look, uint32_t seed)
    {
        const std::vector<double> grain = fibres(seed);
        std::mt19937 speckles(seed ^ 0x5eedu);
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const double fine = (double) speckles() / 4294967296.0 - 0.5;
                const double shift = grain[(size_t) y * side + (size_t) x] * look.roughness * 1.6 + fine * look.roughness * 0.4;
                image.setPixelAt(x, y, juce::Colour(toByte(look.red + shift), toByte(look.green + shift), toByte(look.blue + shift)));
            }
        return image;
    }

    const PackProducer dotsplashTextures([](PackWriter& out) {
        uint32_t seed = 0x446f7400u;
        for (const PaperLook& look : papers)
        {
            const juce::Image image = paper(look, ++seed);
            const std::string name = std::string(look.name) + ".jpg";
            out.add("Dotsplash_Textures", name, encodeJpeg(image, 0.85f));
            out.add("Dotsplash_Thumbnail_Textures", name,
                    encodeJpeg(image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality), 0.85f));
        }
    });
}
