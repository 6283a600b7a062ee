// The snow style's textures, with the 50 × 50 thumbnails its two picker rows show. Snowfall
// textures are white flakes on black (black adds no snow), from a light fall to a heavy one;
// "4-1" is the fourth fall blown sideways. Cloud textures are white (no cloud) with darker
// drifts of fractal noise, since a dark value lightens the picture towards white. The style
// picks textures by pack position, so the order is fixed. Fixed seeds make every build write
// the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

namespace
{
    constexpr int snowSide = 1024;
    constexpr int cloudWidth = 512, cloudHeight = 384;
    constexpr int thumbnailSide = 50;

    using generatedNoise::ValueNoise;

    struct Snowfall
    {
        const char* name;
        int level;   // 1 light … 12 heavy
        bool windy;  // flakes drawn as slanted streaks
    };

    const Snowfall snowfalls[] = {
        { "1", 1, false },  { "2", 2, false },   { "3", 3, false },   { "4", 4, false },  { "4-1", 4, true },
        { "5", 5, false },  { "6", 6, false },   { "7", 7, false },   { "8", 8, false },  { "9", 9, false },
        { "10", 10, false }, { "11", 11, false }, { "12", 12, false },
    };

    // Raw engine output only: the standard distributions differ between libraries.
    float unitDraw(std::mt19937& random) { return (float) ((double) random() / 4294967296.0); }

    juce::Image snowfall(const Snowfall& fall, uint32_t seed)
    {
        juce::Image image(juce::Image::RGB, snowSide, snowSide, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        std::mt19937 random(seed);
        const int flakes = 250 + 220 * fall.level;
        for (int i = 0; i < flakes; ++i)
        {
            const float x = unitDraw(random) * snowSide, y = unitDraw(random) * snowSide;
            // Most flakes are far and small; a few near ones are large and soft.
            const float nearness = std::pow(unitDraw(random), 3.0f);
            const float radius = 0.8f + nearness * (2.0f + 0.45f * (float) fall.level);
            const float brightness = 0.55f + 0.45f * unitDraw(random);
            const juce::Colour white = juce::Colours::white.withAlpha(brightness);
            if (fall.windy)
            {
                g.setColour(white);
                g.drawLine(x, y, x + 5.0f * radius, y + 2.0f * radius, radius);
                continue;
            }
            g.setGradientFill(juce::ColourGradient(white, x, y, white.withAlpha(0.0f), x + radius * 1.6f, y, true));
            g.fillEllipse(x - radius * 1.6f, y - radius * 1.6f, radius * 3.2f, radius * 3.2f);
        }
        return image;
    }

    juce::Image clouds(int number)
    {
        const ValueNoise noise { 0x4d697374u + (uint32_t) number };
        const double cover = 0.42 + 0.04 * number;
        const double cell = 90.0 + 25.0 * (number % 3);
        juce::Image image(juce::Image::RGB, cloudWidth, cloudHeight, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < cloudHeight; ++y)
            for (int x = 0; x < cloudWidth; ++x)
            {
                const double density = std::clamp((noise.fractal(x, y, cell, 5) - 1.0 + cover) * 2.6, 0.0, 1.0);
                const auto v = (juce::uint8) std::lround(255.0 * (1.0 - 0.85 * density));
                pixels.setPixelColour(x, y, juce::Colour(v, v, v));
            }
        return image;
    }

    // A corner of the texture at about the size it shows on a picture, not the whole of it shrunk.
    juce::Image thumbnail(const juce::Image& image, int cropSide)
    {
        return image.getClippedImage({ 0, 0, cropSide, cropSide })
            .rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    const PackProducer flurrowTextures([](PackWriter& out) {
        uint32_t seed = 0x536e6f77u;
        for (const Snowfall& fall : snowfalls)
        {
            const juce::Image image = snowfall(fall, seed++);
            const std::string entry = std::string(fall.name) + ".jpg";
            out.add("SnowContent", entry, encodeJpeg(image, 0.9f));
            out.add("Thumbnail_Snow", entry, encodeJpeg(thumbnail(image, 256), 0.9f));
        }
        for (int i = 1; i <= 6; ++i)
        {
            const juce::Image image = clouds(i);
            char name[16];
            std::snprintf(name, sizeof(name), "cloud-%02d.jpg", i);
            out.add("Mist", name, encodeJpeg(image, 0.9f));
            out.add("Thumbnail_Mist", name, encodeJpeg(thumbnail(image, cloudHeight), 0.9f));
        }
    });
}
