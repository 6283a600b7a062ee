// The grunge styles' textures, edges and papers, with the 50 × 50 thumbnails their pickers show.
// Grunge textures are grey masks (light where the texture's colour goes): stains, specks,
// scratches and cracks, then large blotches and horizontal streaks. Edges are grey frames, white
// inside, with a ragged dark rim where the paper colour takes over. Papers are warm aged sheets
// with stains and a darker rim; washes soft colour fields. The styles pick textures by pack
// position, so the order is fixed. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

namespace
{
    constexpr int textureWidth = 256, textureHeight = 192;
    constexpr int thumbnailSide = 50;

    using generatedNoise::ValueNoise;

    double clamp01(double v) noexcept { return std::clamp(v, 0.0, 1.0); }
    juce::uint8 toByte(double unit) noexcept { return (juce::uint8) std::lround(clamp01(unit) * 255.0); }

    // An image whose pixels are colour(x, y).
    juce::Image drawn(const std::function<juce::Colour(int, int)>& colour)
    {
        juce::Image image(juce::Image::RGB, textureWidth, textureHeight, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < textureHeight; ++y)
            for (int x = 0; x < textureWidth; ++x)
                pixels.setPixelColour(x, y, colour(x, y));
        return image;
    }

    juce::Image grey(const std::function<double(int, int)>& value)
    {
        return drawn([&](int x, int y) {
            const auto g = toByte(value(x, y));
            return juce::Colour(g, g, g);
        });
    }

    // Stains, specks, cracks or scratches, in turn, each number with its own seed and density.
    juce::Image overlay(int number)
    {
        const ValueNoise noise { 0x4f760000u + (uint32_t) number };
        const double density = 0.35 + 0.3 * noise.lattice(number, 1);
        switch (number % 4)
        {
            case 0: // stains
                return grey([&](int x, int y) { return (noise.fractal(x, y, 48.0, 3) - 1.0 + density) * 3.5; });
            case 1: // specks over a faint cloud
                return grey([&](int x, int y) {
                    const double speck = noise.lattice(x, y) > 0.985 - 0.04 * density ? 1.0 : 0.0;
                    return std::max(speck, (noise.fractal(x, y, 32.0, 2) - 0.5) * 0.8);
                });
            case 2: // cracks: the ridges of a fractal field
                return grey([&](int x, int y) {
                    const double ridge = std::abs(noise.fractal(x, y, 40.0, 3) - 0.5);
                    return 1.0 - ridge * (14.0 - 6.0 * density);
                });
            default: break;
        }
        juce::Image image = grey([&](int x, int y) { return (noise.fractal(x, y, 24.0, 2) - 0.55) * 0.6; });
        juce::Graphics g(image);
        const int scratches = 12 + (int) (40.0 * density);
        for (int i = 0; i < scratches; ++i)
        {
            const auto at = [&](int k) { return (float) noise.lattice(i, k); };
            const float x = at(2) * textureWidth, y = at(3) * textureHeight, angle = at(4) * 6.2831853f;
            const float length = 20.0f + at(5) * 120.0f;
            g.setColour(juce::Colours::white.withAlpha(0.4f + 0.6f * at(6)));
            g.drawLine(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length, 0.6f + at(7) * 1.4f);
        }
        return image;
    }

    juce::Image blotch(int number)
    {
        const ValueNoise noise { 0x426c0000u + (uint32_t) number };
        return grey([&](int x, int y) { return (noise.fractal(x, y, 90.0, 3) - 0.52) * 5.0; });
    }

    // Streaks along the rows: noise stretched twelvefold across.
    juce::Image horizontalTexture(int number)
    {
        const ValueNoise noise { 0x68740000u + (uint32_t) number };
        return grey([&](int x, int y) { return (noise.fractal(x / 12.0, y, 8.0, 3) - 0.45) * 2.5; });
    }

    // Distance to the nearest side, and how far along the frame the point lies (for the rim).
    struct FramePosition
    {
        double distance, along;
    };

    FramePosition framePosition(int x, int y)
    {
        const double d[] = { (double) x, (double) (textureWidth - 1 - x), (double) y, (double) (textureHeight - 1 - y) };
        const int side = (int) (std::min_element(d, d + 4) - d);
        return { d[side], (side < 2 ? (double) y : (double) x) + side * 1000.0 };
    }

    // White inside; a grey, mottled frame band (thinner for some numbers) and a ragged dark rim.
    juce::Image border(int number)
    {
        const ValueNoise noise { 0x426f0000u + (uint32_t) number };
        const double rim = 5.0 + (number % 5) * 3.0, band = number % 3 == 0 ? 0.0 : 8.0 + (number % 4) * 4.0;
        return grey([&](int x, int y) {
            const FramePosition p = framePosition(x, y);
            const double ragged = rim * (0.4 + 1.2 * noise.fractal(p.along, 0.0, 14.0, 3));
            if (p.distance < ragged)
                return 0.0;
            if (p.distance < ragged + band)
                return 0.45 + 0.35 * noise.fractal(x, y, 6.0, 2) + 0.2 * (p.distance - ragged) / band;
            return 1.0;
        });
    }

    // A warm sheet, stained and darker towards its rim.
    juce::Image agedPaper(int number)
    {
        const ValueNoise noise { 0x41670000u + (uint32_t) number };
        const double warmth = noise.lattice(number, 9);
        const juce::Colour sheet((juce::uint8) (205 + 30 * warmth), (juce::uint8) (180 + 25 * warmth),
                                 (juce::uint8) (130 + 30 * (1.0 - warmth)));
        return drawn([&](int x, int y) {
            const double dx = (x - textureWidth * 0.5) / (textureWidth * 0.5), dy = (y - textureHeight * 0.5) / (textureHeight * 0.5);
            const double rim = clamp01((dx * dx + dy * dy - 0.5) * 0.6);
            const double stain = clamp01((noise.fractal(x, y, 56.0, 3) - 0.55) * 3.0);
            const double fibre = noise.fractal(x, y, 3.0, 2) - 0.5;
            const double shade = clamp01(1.0 - 0.45 * rim - 0.3 * stain + 0.08 * fibre);
            return sheet.withMultipliedBrightness((float) shade);
        });
    }

    // Two colours flowing into each other.
    juce::Image wash(int number)
    {
        const ValueNoise noise { 0x57610000u + (uint32_t) number };
        const juce::Colour first = juce::Colour::fromHSV((float) noise.lattice(1, number), 0.4f, 0.85f, 1.0f);
        const juce::Colour second = juce::Colour::fromHSV((float) noise.lattice(2, number), 0.5f, 0.7f, 1.0f);
        return drawn([&](int x, int y) { return first.interpolatedWith(second, (float) noise.fractal(x, y, 120.0, 3)); });
    }

    std::string numbered(const char* prefix, int number)
    {
        char name[40];
        std::snprintf(name, sizeof(name), "%s%02d", prefix, number);
        return name;
    }

    // The entry in its pack and its thumbnail in the thumbnail pack, under one name.
    void addWithThumbnail(PackWriter& out, const std::string& pack, const std::string& name, const juce::Image& image)
    {
        const juce::Image thumbnail = image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
        out.add("Scuffora_" + pack, name + ".jpg", encodeJpeg(image, 0.85f));
        out.add("Scuffora_Thumbnail_" + pack, name + ".jpg", encodeJpeg(thumbnail, 0.85f));
    }

    const PackProducer scufforaTextures([](PackWriter& out) {
        for (int i = 1; i <= 95; ++i)
            addWithThumbnail(out, "Overlays", numbered("Overlay_", i), overlay(i));
        for (int i = 1; i <= 10; ++i)
            addWithThumbnail(out, "Overlays", numbered("blotch_", i), blotch(i));
        for (int i = 1; i <= 10; ++i)
            addWithThumbnail(out, "Overlays", numbered("h-texture_", i), horizontalTexture(i));
        for (int i = 0; i <= 42; ++i)
            addWithThumbnail(out, "Borders", numbered("Border_", i), border(i));
        for (int i = 0; i <= 25; ++i)
            addWithThumbnail(out, "Backgrounds", numbered("Aged-Paper", i), agedPaper(i));
        for (int i = 1; i <= 5; ++i)
            addWithThumbnail(out, "Backgrounds", numbered("Wash", i), wash(i));
    });
}
