// The woodblock styles' papers and edges, with the 50 × 50 thumbnails their pickers show.
// Papers are colour sheets the print is multiplied onto: a light wood board, sketch papers of
// fine fibre in several whites, and textured sheets (mottled colour papers, a graph paper, woven
// canvases). Edges are grey masks, white where the print lies, falling to black across a ragged,
// brushed border. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include "DrawnImage.h"
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

using generatedImage::clamp01;
using generatedImage::drawn;
using generatedNoise::ValueNoise;

namespace
{
    constexpr int paperWidth = 640, paperHeight = 480;
    constexpr int edgeWidth = 400, edgeHeight = 300;
    constexpr int thumbnailSide = 50;

    juce::Colour shaded(juce::Colour sheet, double shade) { return sheet.withMultipliedBrightness((float) clamp01(shade)); }

    // A light board: rings bent by slow noise, fine fibre across them.
    juce::Image woodBoard(uint32_t seed)
    {
        const ValueNoise noise { seed };
        const juce::Colour board(226, 200, 162);
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double bend = 9.0 * noise.fractal(x, y, 220.0, 3);
            const double ring = 0.5 + 0.5 * std::sin(y * 0.09 + bend);
            const double fibre = noise.fractal(x / 14.0, y, 4.0, 2) - 0.5;
            return shaded(board, 1.0 - 0.13 * ring * ring - 0.1 * fibre);
        });
    }

    // A sketch paper: a white of its own with fibre and a faint cloud.
    juce::Image sketchPaper(int number)
    {
        const ValueNoise noise { 0x536b0000u + (uint32_t) number };
        const double warmth = noise.lattice(number, 3), coolness = noise.lattice(number, 5);
        const juce::Colour sheet((juce::uint8) (236 + 16 * warmth), (juce::uint8) (232 + 14 * warmth),
                                 (juce::uint8) (220 + 30 * coolness));
        const double tooth = 0.05 + 0.07 * noise.lattice(number, 7);
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double grain = noise.fractal(x, y, 3.0, 2) - 0.5;
            const double cloud = noise.fractal(x, y, 160.0, 3) - 0.5;
            return shaded(sheet, 1.0 - 0.02 + tooth * grain + 0.06 * cloud);
        });
    }

    // A coloured sheet, mottled.
    juce::Image mottledPaper(int number, juce::Colour sheet)
    {
        const ValueNoise noise { 0x54780000u + (uint32_t) number };
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double mottle = noise.fractal(x, y, 60.0, 4) - 0.5;
            const double fibre = noise.fractal(x, y, 2.5, 2) - 0.5;
            return shaded(sheet, 0.97 + 0.22 * mottle + 0.1 * fibre);
        });
    }

    // Squared paper: light blue lines every 16 pixels, stronger every fifth.
    juce::Image graphPaper()
    {
        const ValueNoise noise { 0x47720000u };
        const juce::Colour sheet(246, 246, 240), line(150, 190, 220);
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const bool major = x % 80 == 0 || y % 80 == 0, minor = x % 16 == 0 || y % 16 == 0;
            const juce::Colour base = major ? line : minor ? sheet.interpolatedWith(line, 0.55f) : sheet;
            return shaded(base, 0.98 + 0.05 * (noise.fractal(x, y, 3.0, 2) - 0.5));
        });
    }

    // A woven canvas: threads across and along, each its own shade.
    juce::Image canvas(int number, juce::Colour sheet)
    {
        const ValueNoise noise { 0x43760000u + (uint32_t) number };
        const int pitch = 4 + number % 3;
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double across = std::sin(x * juce::MathConstants<double>::twoPi / pitch);
            const double along = std::sin(y * juce::MathConstants<double>::twoPi / pitch);
            const double thread = ((x / pitch + y / pitch) % 2 == 0 ? across : along) * 0.5 + 0.5;
            const double slub = noise.fractal(x / 6.0, y, 6.0, 2) - 0.5;
            return shaded(sheet, 0.9 + 0.1 * thread + 0.08 * slub);
        });
    }

    // White inside, falling to black across a border that a brushed (Pintora) or a torn
    // (the others) ragged line bounds; `inset` is how far in, in parts of the shorter side.
    juce::Image edgeMask(uint32_t seed, bool brushed, double inset)
    {
        const ValueNoise noise { seed };
        const double margin = inset * std::min(edgeWidth, edgeHeight);
        return drawn(edgeWidth, edgeHeight, [&](int x, int y) {
            const double d[] = { (double) x, (double) (edgeWidth - 1 - x), (double) y, (double) (edgeHeight - 1 - y) };
            const int side = (int) (std::min_element(d, d + 4) - d);
            const double along = (side < 2 ? (double) y : (double) x) + side * 997.0;
            // Brush strokes run along the border in long streaks; a tear is rough at every scale.
            const double ragged = brushed ? margin * (0.5 + 1.0 * noise.fractal(along, d[side] * 0.15, 40.0, 3))
                                                + margin * 0.3 * (noise.fractal(x, y, 5.0, 2) - 0.5)
                                          : margin * (0.6 + 0.8 * noise.fractal(along, 0.0, 9.0, 4));
            const double softness = brushed ? margin * 0.25 : margin * 0.08;
            const double g = clamp01((d[side] - ragged) / std::max(1.0, softness));
            const auto v = (juce::uint8) std::lround(g * 255.0);
            return juce::Colour(v, v, v);
        });
    }

    void addWithThumbnail(PackWriter& out, const std::string& pack, const std::string& name, const juce::Image& image)
    {
        const juce::Image thumbnail = image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
        out.add("Kirepo_" + pack, name + ".jpg", encodeJpeg(image, 0.88f));
        out.add("Kirepo_Thumbnail_" + pack, name + ".jpg", encodeJpeg(thumbnail, 0.85f));
    }

    std::string numbered(const char* prefix, int number)
    {
        char name[40];
        std::snprintf(name, sizeof(name), "%s%02d", prefix, number);
        return name;
    }

    const PackProducer kirepoPapers([](PackWriter& out) {
        addWithThumbnail(out, "Backgrounds", "01-Wood1", woodBoard(0x576f0001u));
        for (int i : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 19 })
            addWithThumbnail(out, "Backgrounds", numbered("sketch_", i), sketchPaper(i));
        addWithThumbnail(out, "Backgrounds", "Texture_02", mottledPaper(2, juce::Colour(214, 186, 140)));
        addWithThumbnail(out, "Backgrounds", "Texture_06", mottledPaper(6, juce::Colour(196, 168, 128)));
        addWithThumbnail(out, "Backgrounds", "Texture_16", canvas(16, juce::Colour(232, 226, 212)));
        addWithThumbnail(out, "Backgrounds", "Texture_22", mottledPaper(22, juce::Colour(228, 214, 186)));
        addWithThumbnail(out, "Backgrounds", "Texture_28", mottledPaper(28, juce::Colour(238, 230, 208)));
        addWithThumbnail(out, "Backgrounds", "Texture_31", graphPaper());
        addWithThumbnail(out, "Backgrounds", "Texture_32", mottledPaper(32, juce::Colour(222, 230, 214)));
        addWithThumbnail(out, "Backgrounds", "Texture_34", canvas(34, juce::Colour(240, 236, 226)));

        struct Edge { const char* name; bool brushed; double inset; };
        const Edge edges[] = {
            { "Pintora-01", true, 0.08 }, { "Pintora-04", true, 0.12 }, { "Pintora-06", true, 0.06 },
            { "Pintora-07", true, 0.1 },  { "Pintora-08a", true, 0.14 }, { "Pintora-09", true, 0.09 },
            { "VE03", false, 0.06 },      { "VE03a", false, 0.1 },       { "VE04", false, 0.05 },
            { "VE04a", false, 0.09 },     { "VE05a", false, 0.12 },      { "VE06", false, 0.07 },
            { "VE07", false, 0.11 },
        };
        uint32_t seed = 0x45640000u;
        for (const auto& e : edges)
            addWithThumbnail(out, "Edges", e.name, edgeMask(++seed, e.brushed, e.inset));
    });
}
