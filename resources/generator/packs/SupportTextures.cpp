// Grey support textures the kernels tile under a picture: the woven canvas of the oil styles, the
// canvas and linen of the portrait styles (relief textures, fine enough for a full-size picture),
// the paper fibres of the watercolour washes and the newsprint whose fine relief the lit paper
// frames take. All wrap at their edges so tiles join without a seam, and all come from fixed
// seeds so every build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <future>
#include <random>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ReliefTextures.h"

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

    // Relief textures (ReliefTextures.h), made side by side: the oil painting's canvas, the
    // portrait's canvas and its finer, more uneven linen.
    std::future<Bytes> weave(int threadSpacing, double unevenness, uint32_t seed)
    {
        return std::async(std::launch::async, [=] {
            // Threads about half as deep as the full range: canvas under paint, not a grid.
            return reliefTextures::wovenCanvas({ 2048, (double) threadSpacing, unevenness, seed }).toPng(64, 192);
        });
    }

    const PackProducer supportTextures([](PackWriter& out) {
        auto oilCanvas = weave(12, 1.0, 0x43616e76u), canvas = weave(12, 0.6, 0x43616e32u), linen = weave(9, 1.0, 0x4c696e33u);
        out.add("Oil_Effect_General", "Canvas.png", oilCanvas.get());
        out.add("Visagio_Effect_General", "Canvas_2.png", canvas.get());
        out.add("Visagio_Effect_General", "Canvas_3.png", linen.get());
        out.add("RozevPintora_Sumivo_General", "Fibers.png", encodePng(paperFibres()));
        out.add("Generic_Shared_Content", "Newsprint_t.png", encodePng(paperFibres(6000, 4, 12, 0x4e657773u)));
    });
}
