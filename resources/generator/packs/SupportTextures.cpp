// Grey support textures the kernels tile under a picture: the woven canvas of the oil styles, the
// canvas and linen of the portrait styles, the paper fibres of the watercolour washes and the
// newsprint whose fine relief the lit paper frames take. All wrap at their edges so tiles join
// without a seam, and all come from fixed seeds so every build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // A square grey field that wraps at its edges.
    struct GreyTile
    {
        explicit GreyTile(int side) : size(side), values((size_t) side * (size_t) side, 0.0) {}

        double& at(int x, int y)
        {
            const int wx = ((x % size) + size) % size, wy = ((y % size) + size) % size;
            return values[(size_t) wy * (size_t) size + (size_t) wx];
        }

        juce::Image toImage()
        {
            double low = values[0], high = values[0];
            for (double v : values)
            {
                low = std::min(low, v);
                high = std::max(high, v);
            }
            const double range = high > low ? high - low : 1.0;
            juce::Image image(juce::Image::RGB, size, size, false);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const auto grey = (juce::uint8) std::lround((at(x, y) - low) / range * 255.0);
                    image.setPixelAt(x, y, juce::Colour(grey, grey, grey));
                }
            return image;
        }

        int size;
        std::vector<double> values;
    };

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // Over and under threads: each cell of the weave bulges along its own thread direction.
    // Linen is the same weave in finer, more uneven threads.
    juce::Image wovenCanvas(int threadWidth = 8, uint32_t seed = 0x43616e76u, double roughness = 0.15)
    {
        constexpr int size = 256;
        GreyTile tile(size);
        std::mt19937 random(seed);
        std::vector<double> thickness((size_t) (size / threadWidth * 2));
        for (double& t : thickness)
            t = 0.75 + 0.25 * unitDraw(random);

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const int column = x / threadWidth, row = y / threadWidth;
                const bool warpOnTop = ((column + row) & 1) == 0;
                const double along = (warpOnTop ? y % threadWidth : x % threadWidth) + 0.5;
                const double across = (warpOnTop ? x % threadWidth : y % threadWidth) + 0.5;
                const double t = thickness[(size_t) (warpOnTop ? column : size / threadWidth + row)];
                const double bulge = std::sin(across / threadWidth * twoPi * 0.5) * (0.6 + 0.4 * std::sin(along / threadWidth * twoPi * 0.5));
                tile.at(x, y) = bulge * t + roughness * unitDraw(random);
            }
        return tile.toImage();
    }

    // Long, faint strands on an even ground, laid at random angles and wrapped at the edges.
    // Newsprint is the same pulp ground in many more, shorter fibres.
    juce::Image paperFibres(int strands = 1400, int shortest = 20, int lengthRange = 60, uint32_t seed = 0x46696272u)
    {
        constexpr int size = 512;
        GreyTile tile(size);
        std::mt19937 random(seed);
        for (int i = 0; i < strands; ++i)
        {
            double x = unitDraw(random) * size, y = unitDraw(random) * size;
            double angle = unitDraw(random) * twoPi;
            const int length = shortest + (int) (unitDraw(random) * lengthRange);
            const double strength = 0.3 + 0.7 * unitDraw(random);
            for (int s = 0; s < length; ++s)
            {
                tile.at((int) std::floor(x), (int) std::floor(y)) += strength;
                angle += (unitDraw(random) - 0.5) * 0.2; // strands curl a little
                x += std::cos(angle);
                y += std::sin(angle);
            }
        }
        for (double& v : tile.values)
            v += 0.4 * unitDraw(random);
        return tile.toImage();
    }

    const PackProducer supportTextures([](PackWriter& out) {
        out.add("Oil_Effect_General", "Canvas.png", encodePng(wovenCanvas()));
        out.add("Visagio_Effect_General", "Canvas_2.png", encodePng(wovenCanvas(8, 0x43616e32u)));
        out.add("Visagio_Effect_General", "Canvas_3.png", encodePng(wovenCanvas(4, 0x4c696e33u, 0.35)));
        out.add("RozevPintora_Sumivo_General", "Fibers.png", encodePng(paperFibres()));
        out.add("Generic_Shared_Content", "Newsprint_t.png", encodePng(paperFibres(6000, 4, 12, 0x4e657773u)));
    });
}
