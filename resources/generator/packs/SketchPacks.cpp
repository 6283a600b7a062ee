// The pencil sketch's papers, shading patterns, edges and its two general textures. Papers are
// colour fibre textures in whites, creams, greys and tinted stocks; shading patterns and the
// cross-hatch are grey fields of pencil strokes, light where the pencil shades; edges are grey
// masks, white where the drawing shows, fading out at a sketchy border ("0a-none" is all white
// and masks nothing); the paper grain tiles. Papers, patterns and edges also come as 50 × 50
// thumbnails in the same order. Fixed seeds make every build write the same bytes.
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
    constexpr int pictureWidth = 800, pictureHeight = 600;
    constexpr int thumbnailSide = 50;
    constexpr double pi = 3.141592653589793;

    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    juce::uint8 toByte(double v) { return (juce::uint8) std::clamp((int) std::lround(v), 0, 255); }

    juce::Image thumbnail(const juce::Image& image)
    {
        return image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    // Smooth noise in 0 … 1 on a grid of cells × cells values that wraps, so an image of it tiles.
    class TilingNoise
    {
    public:
        TilingNoise(std::mt19937& random, int cells) : size(cells), values((size_t) (cells * cells))
        {
            for (auto& v : values)
                v = unitDraw(random);
        }

        // u, v in cell units.
        double at(double u, double v) const
        {
            const int x0 = (int) std::floor(u), y0 = (int) std::floor(v);
            const double fx = smooth(u - x0), fy = smooth(v - y0);
            const double top = lerp(cell(x0, y0), cell(x0 + 1, y0), fx);
            const double bottom = lerp(cell(x0, y0 + 1), cell(x0 + 1, y0 + 1), fx);
            return lerp(top, bottom, fy);
        }

    private:
        static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
        static double lerp(double a, double b, double t) { return a + (b - a) * t; }
        double cell(int x, int y) const
        {
            const int wx = ((x % size) + size) % size, wy = ((y % size) + size) % size;
            return values[(size_t) (wy * size + wx)];
        }

        int size;
        std::vector<double> values;
    };

    // Paper fibre in about −1 … 1 at (x, y) of a width × height image: coarse cloudiness, fibres
    // stretched along x, and fine tooth.
    struct PaperTooth
    {
        TilingNoise clouds, fibres, tooth;
        int width, height;

        PaperTooth(std::mt19937& random, int w, int h)
            : clouds(random, 6), fibres(random, 48), tooth(random, 160), width(w), height(h)
        {
        }

        double at(int x, int y) const
        {
            const double u = (double) x / width, v = (double) y / height;
            return 0.9 * (clouds.at(u * 6, v * 6) - 0.5) + 0.7 * (fibres.at(u * 12, v * 48) - 0.5)
                   + 0.8 * (tooth.at(u * 160, v * 160) - 0.5);
        }
    };

    struct PaperLook
    {
        juce::uint8 red, green, blue;
        double roughness; // levels of tooth either way
    };

    // "sketch01" first: the reset paper, plain white drawing stock.
    const PaperLook paperLooks[] = {
        { 250, 249, 245, 10 }, { 246, 242, 230, 12 }, { 240, 234, 216, 14 }, { 236, 236, 236, 12 },
        { 228, 226, 220, 16 }, { 244, 238, 222, 22 }, { 232, 222, 200, 18 }, { 222, 210, 186, 20 },
        { 214, 200, 172, 24 }, { 200, 186, 160, 22 }, { 238, 232, 236, 12 }, { 232, 236, 240, 12 },
        { 226, 232, 226, 14 }, { 240, 228, 214, 16 }, { 246, 236, 210, 26 }, { 210, 210, 206, 18 },
        { 196, 196, 192, 20 }, { 182, 176, 168, 22 }, { 236, 222, 206, 30 }, { 224, 214, 198, 30 },
        { 248, 244, 236, 28 }, { 218, 226, 232, 18 }, { 230, 218, 226, 18 }, { 240, 236, 214, 34 },
        { 206, 192, 170, 34 }, { 190, 172, 146, 28 }, { 244, 240, 232, 40 }, { 228, 228, 224, 40 },
        { 236, 226, 204, 44 }, { 214, 206, 194, 44 }, { 252, 250, 246, 50 },
    };

    juce::Image paper(const PaperLook& look, uint32_t seed)
    {
        std::mt19937 random(seed);
        const PaperTooth tooth(random, pictureWidth, pictureHeight);
        juce::Image image(juce::Image::RGB, pictureWidth, pictureHeight, false);
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x)
            {
                const double d = tooth.at(x, y) * look.roughness;
                pixels.setPixelColour(x, y, juce::Colour(toByte(look.red + d), toByte(look.green + d), toByte(look.blue + d)));
            }
        return image;
    }

    // A field of pencil strokes: short lines at the given angles (degrees) on a grey ground.
    // The render multiplies the pattern into every tone band and the cross-hatch into the dark
    // one: the ground is the pencil's coverage between strokes, light enough that the darkest
    // tones come out nearly solid, with the strokes still standing out in white.
    struct PatternLook
    {
        const char* name;
        double angles[2];
        int angleCount;
        int strokes;         // how many
        double length;       // pixels
        double thickness;    // pixels
        double jitter;       // degrees either way
        juce::uint8 ground;  // grey between the strokes
        bool curved;         // scribbles bend along their length
    };

    const PatternLook patternLooks[] = {
        { "Cross_Small", { 45, -45 }, 2, 5000, 26, 1.6, 6, 190, false },
        { "Cross_Large", { 45, -45 }, 2, 2200, 70, 2.4, 5, 180, false },
        { "Diagonal_Fine", { 40, 0 }, 1, 5500, 34, 1.4, 4, 185, false },
        { "Diagonal_Broad", { 50, 0 }, 1, 2200, 80, 3.2, 4, 175, false },
        { "Horizontal_Fine", { 3, 0 }, 1, 5000, 40, 1.4, 3, 190, false },
        { "Vertical_Fine", { 88, 0 }, 1, 5000, 40, 1.4, 3, 190, false },
        { "Scribble_Small", { 30, 0 }, 1, 3500, 30, 1.6, 60, 185, true },
        { "Scribble_Large", { 30, 0 }, 1, 1400, 90, 2.2, 60, 175, true },
        { "Shade_broad1", { 35, 0 }, 1, 1500, 120, 5.0, 8, 215, false },
        { "Shade_broad2", { 55, 0 }, 1, 1500, 120, 5.0, 8, 215, false },
        { "Shade_broad3", { 20, 70 }, 2, 1200, 110, 5.5, 8, 215, false },
        { "Shade_broad4", { 45, 0 }, 1, 1100, 160, 7.0, 10, 215, false },
        { "Shade_broad5", { 40, 0 }, 1, 1800, 140, 6.0, 12, 215, false },
        { "Cross_Tight", { 30, -60 }, 2, 7000, 22, 1.2, 4, 195, false },
        { "Hatch_Steep", { 70, 0 }, 1, 4000, 50, 1.8, 5, 185, false },
        { "Cross_Loose", { 20, -70 }, 2, 2600, 60, 1.8, 14, 180, true },
    };

    juce::Image strokeField(int width, int height, const PatternLook& look, uint32_t seed)
    {
        std::mt19937 random(seed);
        juce::Image image(juce::Image::RGB, width, height, false);
        juce::Graphics g(image);
        g.fillAll(juce::Colour::greyLevel((float) look.ground / 255.0f));
        const double scale = (double) width / pictureWidth;
        const int strokes = (int) (look.strokes * scale * scale);
        for (int i = 0; i < strokes; ++i)
        {
            const double angle = (look.angles[random() % (unsigned) look.angleCount] + (unitDraw(random) - 0.5) * 2.0 * look.jitter) * pi / 180.0;
            const double length = look.length * scale * (0.6 + 0.8 * unitDraw(random));
            const double x = unitDraw(random) * width, y = unitDraw(random) * height;
            const double dx = std::cos(angle) * length * 0.5, dy = -std::sin(angle) * length * 0.5;
            const float level = (float) (0.75 + 0.25 * unitDraw(random));
            g.setColour(juce::Colours::white.withAlpha(level));
            juce::Path stroke;
            stroke.startNewSubPath((float) (x - dx), (float) (y - dy));
            if (look.curved)
            {
                const double bend = (unitDraw(random) - 0.5) * length * 0.6;
                stroke.quadraticTo((float) (x - dy / length * bend * 2.0), (float) (y + dx / length * bend * 2.0),
                                   (float) (x + dx), (float) (y + dy));
            }
            else
                stroke.lineTo((float) (x + dx), (float) (y + dy));
            g.strokePath(stroke, juce::PathStrokeType((float) (look.thickness * scale * (0.7 + 0.6 * unitDraw(random))),
                                                      juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        return image;
    }

    // An edge mask: white inside, black outside a border that wanders and is broken by pencil
    // strokes running along it.
    juce::Image edgeMask(double margin, double softness, double raggedness, uint32_t seed)
    {
        std::mt19937 random(seed);
        const TilingNoise wander(random, 12), strokes(random, 90);
        juce::Image image(juce::Image::RGB, pictureWidth, pictureHeight, false);
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        const double m = margin * pictureHeight, soft = softness * pictureHeight;
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x)
            {
                const double u = (double) x / pictureWidth, v = (double) y / pictureHeight;
                const double inside = std::min({ (double) x, (double) (pictureWidth - 1 - x), (double) y, (double) (pictureHeight - 1 - y) });
                const double shift = (wander.at(u * 12, v * 12) - 0.5) * raggedness * m
                                     + (strokes.at(u * 90 + v * 20, v * 90 - u * 20) - 0.5) * soft * 1.5;
                const double t = (inside - m + shift) / soft;
                const auto g = toByte(std::clamp(t, 0.0, 1.0) * 255.0);
                pixels.setPixelColour(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    struct EdgeLook
    {
        const char* name;
        double margin, softness, raggedness;
    };

    const EdgeLook edgeLooks[] = {
        { "Pintora-01", 0.06, 0.12, 0.8 }, { "Pintora-02", 0.04, 0.08, 1.2 }, { "Pintora-03", 0.09, 0.16, 0.6 },
        { "Pintora-04", 0.03, 0.20, 1.0 }, { "Pintora-05", 0.12, 0.10, 0.5 }, { "Pintora-06", 0.07, 0.05, 1.4 },
        { "Pintora-07", 0.02, 0.26, 0.9 }, { "Pintora-08", 0.10, 0.22, 1.1 },
    };

    // The grain the pencil outline catches: light paper with fine dark pits, tiling.
    juce::Image paperGrain(uint32_t seed)
    {
        constexpr int side = 256;
        std::mt19937 random(seed);
        const PaperTooth tooth(random, side, side);
        juce::Image image(juce::Image::RGB, side, side, false);
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const auto g = toByte(225.0 + tooth.at(x, y) * 40.0);
                pixels.setPixelColour(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    const PackProducer sketchPacks([](PackWriter& out) {
        uint32_t seed = 0x536b7430u;
        for (int i = 0; i < (int) std::size(paperLooks); ++i)
        {
            const juce::Image image = paper(paperLooks[i], seed++);
            const std::string name = "sketch" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + ".jpg";
            out.add("Sketch_SketchPapers", name, encodeJpeg(image, 0.88f));
            out.add("Sketch_Thumbnail_SketchPapers", name, encodeJpeg(thumbnail(image), 0.85f));
        }
        for (const PatternLook& look : patternLooks)
        {
            const juce::Image image = strokeField(pictureWidth, pictureHeight, look, seed++);
            const std::string name = std::string(look.name) + ".jpg";
            out.add("Sketch_Strokes", name, encodeJpeg(image, 0.9f));
            out.add("Sketch_Thumbnail_Strokes", name, encodeJpeg(thumbnail(image), 0.85f));
        }
        juce::Image white(juce::Image::RGB, thumbnailSide, thumbnailSide, false);
        white.clear(white.getBounds(), juce::Colours::white);
        out.add("Sketch_SketchEdges", "0a-none.png", encodePng(white));
        out.add("Sketch_Thumbnail_SketchEdges", "0a-none.png", encodePng(white));
        for (const EdgeLook& look : edgeLooks)
        {
            const juce::Image image = edgeMask(look.margin, look.softness, look.raggedness, seed++);
            const std::string name = std::string(look.name) + ".jpg";
            out.add("Sketch_SketchEdges", name, encodeJpeg(image, 0.9f));
            out.add("Sketch_Thumbnail_SketchEdges", name, encodeJpeg(thumbnail(image), 0.85f));
        }
        const PatternLook crossHatch { "cross-hatch", { 45, -45 }, 2, 12000, 40, 1.6, 5, 160, false };
        out.add("RozevPintora_Sketch_General", "cross-hatch.jpg",
                encodeJpeg(strokeField(1024, 768, crossHatch, seed++), 0.9f));
        out.add("RozevPintora_Sketch_General", "SketchPaper.png", encodePng(paperGrain(seed++)));
    });
}
