// The grains and colour washes of the HDR styles, with the 50 × 50 thumbnails their pickers
// show. Grains are grey noise around mid grey (127 adds nothing), from fine to clumped; the
// first wash, "0a-none", is flat mid grey (overlay leaves the picture as it is), the others
// soft two- and three-colour gradients. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    constexpr int grainSide = 512;
    constexpr int washSide = 256;
    constexpr int thumbnailSide = 50;
    constexpr int grainCount = 12;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // Fine noise plus coarser clumps from a small lattice, bilinearly spread, that grow with the number.
    juce::Image grain(int number)
    {
        std::mt19937 random(0x4c756d69u + (uint32_t) number);
        const int cell = 1 + number / 2;
        const int lattice = grainSide / cell + 2;
        std::vector<double> coarse((size_t) lattice * (size_t) lattice);
        for (auto& v : coarse)
            v = unitDraw(random) - 0.5;
        const double clumpWeight = 0.1 + 0.06 * number;
        juce::Image image(juce::Image::RGB, grainSide, grainSide, false);
        for (int y = 0; y < grainSide; ++y)
            for (int x = 0; x < grainSide; ++x)
            {
                const double fx = (double) x / cell, fy = (double) y / cell;
                const int ix = (int) fx, iy = (int) fy;
                const double tx = fx - ix, ty = fy - iy;
                const auto at = [&](int a, int b) { return coarse[(size_t) b * (size_t) lattice + (size_t) a]; };
                const double clump = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty)
                                     + (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
                const double v = 127.0 + 70.0 * ((unitDraw(random) - 0.5) * (1.0 - clumpWeight) + clump * clumpWeight * 1.6);
                const auto g = (juce::uint8) std::clamp((int) std::lround(v), 0, 255);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    struct WashLook
    {
        const char* name;
        juce::uint32 from, to, corner;
    };

    const WashLook washLooks[] = {
        { "0a-none", 0xff7f7f7fu, 0xff7f7f7fu, 0xff7f7f7fu },
        { "Amber Dusk", 0xffd08a3au, 0xff4a3060u, 0xff905040u },
        { "Blue Hour", 0xff3060b0u, 0xff80a0d0u, 0xff203050u },
        { "Copper", 0xffb06030u, 0xffe0a070u, 0xff603020u },
        { "Forest", 0xff306040u, 0xffa0c080u, 0xff204020u },
        { "Lavender", 0xff9080c0u, 0xffd0c0e0u, 0xff604080u },
        { "Morning", 0xfff0d090u, 0xff90c0e0u, 0xffe0a080u },
        { "Rose", 0xffd07080u, 0xfff0c0c0u, 0xff803040u },
        { "Sea Glass", 0xff60b0a0u, 0xffc0e0d0u, 0xff306060u },
        { "Sepia", 0xffa07850u, 0xffe0c8a0u, 0xff604830u },
        { "Teal Orange", 0xff208080u, 0xfff09040u, 0xff305060u },
        { "Warm Glow", 0xfff0b060u, 0xfff0e0b0u, 0xffc06030u },
    };

    juce::Image wash(const WashLook& look)
    {
        juce::Image image(juce::Image::RGB, washSide, washSide, true);
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient(juce::Colour(look.from), 0.0f, 0.0f, juce::Colour(look.to),
                                               (float) washSide, (float) washSide, false));
        g.fillAll();
        g.setGradientFill(juce::ColourGradient(juce::Colour(look.corner).withAlpha(0.6f), (float) washSide, 0.0f,
                                               juce::Colour(look.corner).withAlpha(0.0f), washSide * 0.3f,
                                               washSide * 0.7f, true));
        g.fillAll();
        return image;
    }

    std::string grainName(int number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Grain-%02d.jpg", number);
        return name;
    }

    juce::Image thumbnail(const juce::Image& image, int cropSide)
    {
        return image.getClippedImage({ 0, 0, cropSide, cropSide })
            .rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    const PackProducer lumistepTextures([](PackWriter& out) {
        for (int i = 1; i <= grainCount; ++i)
        {
            const juce::Image image = grain(i);
            out.add("Lumistep_Grains", grainName(i), encodeJpeg(image, 0.92f));
            // A crop shows the grain at its own scale, not the whole tile shrunk to grey.
            out.add("Thumbnail_Lumistep_Grains", grainName(i), encodeJpeg(thumbnail(image, thumbnailSide * 2), 0.92f));
        }
        for (const WashLook& look : washLooks)
        {
            const juce::Image image = wash(look);
            out.add("Lumistep_Colors", std::string(look.name) + ".png", encodePng(image));
            out.add("Thumbnail_Lumistep_Colors", std::string(look.name) + ".png", encodePng(thumbnail(image, washSide)));
        }
    });
}
