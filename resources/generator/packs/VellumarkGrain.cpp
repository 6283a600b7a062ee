// The pencil grain of the vellum paper: the tooth of a lightly textured drawing paper, which
// pencil catches on its raised ridges. Value noise in three octaves with a faint horizontal
// laid-line rhythm, wrapped at its edges so the tile repeats without a seam. A fixed seed makes
// every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    constexpr int side = 512;
    constexpr double twoPi = 6.283185307179586;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

    // Smooth value noise on a lattice of `cells` × `cells` that wraps at the tile's edge.
    class WrappedNoise
    {
    public:
        WrappedNoise(int latticeCells, std::mt19937& random) : cells(latticeCells), lattice((size_t) latticeCells * (size_t) latticeCells)
        {
            for (double& v : lattice)
                v = unitDraw(random);
        }

        double at(int x, int y) const
        {
            const double fx = (double) x * cells / side, fy = (double) y * cells / side;
            const int x0 = (int) fx, y0 = (int) fy;
            const double sx = smooth(fx - x0), sy = smooth(fy - y0);
            const double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
            const double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
            return top + (bottom - top) * sy;
        }

    private:
        double corner(int x, int y) const { return lattice[(size_t) (y % cells) * (size_t) cells + (size_t) (x % cells)]; }

        int cells;
        std::vector<double> lattice;
    };

    juce::Image vellumGrain(uint32_t seed)
    {
        std::mt19937 random(seed);
        const WrappedNoise coarse(16, random), medium(64, random), fine(256, random);
        const double linePhase = unitDraw(random) * twoPi;

        std::vector<double> values((size_t) side * side);
        for (int y = 0; y < side; ++y)
        {
            // Laid lines: 32 faint ridges over the tile, so the rhythm also wraps.
            const double laid = 0.06 * std::sin((double) y / side * 32.0 * twoPi + linePhase);
            for (int x = 0; x < side; ++x)
            {
                const double tooth = 0.2 * coarse.at(x, y) + 0.35 * medium.at(x, y) + 0.45 * fine.at(x, y);
                values[(size_t) y * side + (size_t) x] = tooth + laid + 0.08 * (unitDraw(random) - 0.5);
            }
        }

        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        const double range = *high > *low ? *high - *low : 1.0;
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // A gamma below 1 keeps most of the paper bright, with the valleys darker.
                const double v = std::pow((values[(size_t) y * side + (size_t) x] - *low) / range, 0.7);
                const auto grey = (juce::uint8) std::lround(v * 255.0);
                image.setPixelAt(x, y, juce::Colour(grey, grey, grey));
            }
        return image;
    }

    const PackProducer vellumarkGrain([](PackWriter& out) {
        out.add("General_Vellumark_Content", "GrainF_t.png", encodePng(vellumGrain(0x56656c6du)));
    });
}
