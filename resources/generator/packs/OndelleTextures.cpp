// The watercolour styles' papers, colour washes and blooms, with the 50 × 50 thumbnails their
// pickers show. Papers are light fibrous grey, washes soft fields of two or three colours,
// blooms mid-grey fields with darker and lighter blotches (mid grey changes nothing). Fixed
// seeds make every build write the same bytes.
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
    // Also the period of the noise: TileNoise::at divides pixel coordinates by it, so one image
    // spans each lattice exactly once.
    constexpr int side = 512;
    constexpr int thumbnailSide = 50;
    constexpr int washCount = 40;
    constexpr int bloomCount = 26;

    // Dividing the 32-bit draw by 2^32 gives 0 up to but never reaching 1, so a scaled draw cast
    // to int stays below its scale.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // Smooth value noise that wraps at the tile's edge: a lattice of random values, cosine
    // interpolated; octaves halve in size and weight.
    class TileNoise
    {
    public:
        // Each octave doubles the lattice: 4 cells and 3 octaves give 4, 8 and 16 cells a side.
        // All octaves draw from one engine in turn, so their order fixes the values. At least one
        // cell is needed, since value() takes remainders by it.
        TileNoise(uint32_t seed, int cells, int octaves)
        {
            std::mt19937 random(seed);
            for (int o = 0, n = cells; o < octaves; ++o, n *= 2)
            {
                Lattice lattice { n, std::vector<double>((size_t) n * (size_t) n) };
                for (auto& v : lattice.values)
                    v = unitDraw(random);
                lattices.push_back(std::move(lattice));
            }
        }

        // In 0 … 1.
        double at(double x, double y) const
        {
            double sum = 0.0, weight = 1.0, total = 0.0;
            for (const auto& lattice : lattices)
            {
                sum += weight * lattice.sample(x / side * lattice.cells, y / side * lattice.cells);
                total += weight;
                weight *= 0.5;
            }
            // Dividing by the summed weights keeps the range whatever the octave count: three
            // octaves weigh 1 + 0.5 + 0.25 = 1.75.
            return sum / total;
        }

    private:
        struct Lattice
        {
            int cells;
            std::vector<double> values;

            double value(int x, int y) const
            {
                // The double remainder also maps negative indices into the lattice: with 4 cells,
                // -1 gives 3 and 4 gives 0. That second case joins the right edge to the left.
                return values[(size_t) (((y % cells) + cells) % cells) * (size_t) cells + (size_t) (((x % cells) + cells) % cells)];
            }
            double sample(double x, double y) const
            {
                const int x0 = (int) std::floor(x), y0 = (int) std::floor(y);
                // Cosine easing flattens the slope at the lattice points, so cell borders leave no
                // visible creases: a quarter of the way across weighs about 0.15, halfway 0.5.
                const double fx = (1.0 - std::cos((x - x0) * 3.141592653589793)) * 0.5;
                const double fy = (1.0 - std::cos((y - y0) * 3.141592653589793)) * 0.5;
                const double top = value(x0, y0) * (1.0 - fx) + value(x0 + 1, y0) * fx;
                const double bottom = value(x0, y0 + 1) * (1.0 - fx) + value(x0 + 1, y0 + 1) * fx;
                return top * (1.0 - fy) + bottom * fy;
            }
        };
        std::vector<Lattice> lattices;
    };

    // Clamping comes before the narrowing cast, because a value such as 361 would otherwise wrap
    // round to a dark byte.
    juce::uint8 toByte(double v) { return (juce::uint8) std::clamp((int) std::lround(v), 0, 255); }

    // Light paper with a cloudy tooth and fine fibres; rougher papers for higher numbers.
    juce::Image paper(int number)
    {
        // Cloud cells start 128 pixels wide, tooth cells 8 pixels. Different seed bases keep the
        // two patterns unrelated for the same number.
        const TileNoise cloud(0x50617000u + (uint32_t) number, 4, 3), tooth(0x546f6f00u + (uint32_t) number, 64, 3);
        const double roughness = 10.0 + 6.0 * number;
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // Roughness is the full swing of the tooth: paper 1 moves 8 levels either way,
                // paper 6 moves 23.
                const double v = 226.0 + (cloud.at(x, y) - 0.5) * 18.0 + (tooth.at(x, y) - 0.5) * roughness;
                const auto g = toByte(v);
                // Slightly less green and still less blue tint the grey warm.
                image.setPixelAt(x, y, juce::Colour(g, toByte(v - 2.0), toByte(v - 6.0)));
            }
        return image;
    }

    // Two or three colours flowing into each other.
    juce::Image wash(int number)
    {
        std::mt19937 random(0x57617300u + (uint32_t) number);
        // Gives 2 or 3, so the palette always has a pair to blend.
        const int colours = 2 + (int) (unitDraw(random) * 2.0);
        std::vector<juce::Colour> palette;
        for (int i = 0; i < colours; ++i)
            palette.push_back(juce::Colour::fromHSV((float) unitDraw(random), 0.35f + 0.5f * (float) unitDraw(random),
                                                    0.75f + 0.25f * (float) unitDraw(random), 1.0f));
        const TileNoise flow(0x466c6f00u + (uint32_t) number, 2, 3);
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // Noise gathers around its middle, so it is stretched: about 0.19 and below reach
                // the first colour, 0.81 and above practically the last. The 0.999 cap keeps i + 1
                // inside the palette: with three colours t stops at 1.998, so i is at most 1.
                const double t = std::clamp(flow.at(x, y) * 1.6 - 0.3, 0.0, 0.999) * (colours - 1);
                const int i = (int) t;
                image.setPixelAt(x, y, palette[(size_t) i].interpolatedWith(palette[(size_t) i + 1], (float) (t - i)));
            }
        return image;
    }

    // Mid grey with soft darker and lighter blotches.
    juce::Image bloom(int number)
    {
        // The remainder cycles through 3 to 6 cells, so neighbouring numbers differ in blotch size
        // as well as seed.
        const TileNoise blotches(0x426c6f00u + (uint32_t) number, 3 + number % 4, 4);
        const double contrast = 260.0 + 8.0 * number;
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // Noise of 0.5 lands on 127. At bloom 26 the contrast is 468, so extremes run past
                // both ends and toByte flattens them to black or white.
                const auto g = toByte(127.0 + (blotches.at(x, y) - 0.5) * contrast);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    juce::Image thumbnail(const juce::Image& image)
    {
        return image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    std::string numbered(const char* prefix, int number)
    {
        char name[32];
        // Zero padding keeps names in number order when sorted as text: A02 comes before A10.
        std::snprintf(name, sizeof(name), "%s%02d", prefix, number);
        return name;
    }

    const PackProducer ondelleTextures([](PackWriter& out) {
        for (int i = 1; i <= 6; ++i)
            out.add("Ondelle_Textures", numbered("paper-", i) + ".jpg", encodeJpeg(paper(i), 0.85f));
        for (int i = 1; i <= washCount; ++i)
        {
            const juce::Image image = wash(i);
            out.add("Ondelle_Washes", numbered("A", i) + ".jpg", encodeJpeg(image, 0.85f));
            // Scaled from the drawn image rather than the encoded one, and stored under the same
            // name as the full wash.
            out.add("Ondelle_Thumbnail_Washes", numbered("A", i) + ".jpg", encodeJpeg(thumbnail(image), 0.85f));
        }
        for (int i = 1; i <= bloomCount; ++i)
        {
            const juce::Image image = bloom(i);
            out.add("Ondelle_Blooms", numbered("bloom-", i) + ".jpg", encodeJpeg(image, 0.85f));
            out.add("Ondelle_Thumbnail_Blooms", numbered("bloom-", i) + ".jpg", encodeJpeg(thumbnail(image), 0.85f));
        }
    });
}
