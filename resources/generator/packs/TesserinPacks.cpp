// The cubist styles' papers, with the thumbnails their picker shows, and their grey shapes.
// Papers: plain whites, a black, a mid grey that the paper tint colours, a grey wood and
// twenty-six sketch papers of their own white and tooth; "0_None" is transparent. Shapes are
// grey images whose white is the shape: the raised key's outline, top face and side shading,
// the 3-D shapes with their shaded faces, and the flat shapes of the packed and overlapping
// styles. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include "DrawnImage.h"
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

using generatedImage::clamp01;
using generatedImage::drawn;
using generatedNoise::ValueNoise;

namespace
{
    constexpr int paperWidth = 640, paperHeight = 480, thumbnailSide = 50, shapeSide = 256;

    // A sheet of one colour with a faint tooth, so the paper reads as paper.
    juce::Image plainSheet(juce::Colour sheet, uint32_t seed, double tooth)
    {
        const ValueNoise noise { seed };
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            return sheet.withMultipliedBrightness((float) clamp01(1.0 + tooth * (noise.fractal(x, y, 3.0, 2) - 0.5)));
        });
    }

    juce::Image greyWood()
    {
        const ValueNoise noise { 0x54576f64u };
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double bend = 8.0 * noise.fractal(x, y, 200.0, 3);
            const double ring = 0.5 + 0.5 * std::sin(x * 0.08 + bend);
            const double fibre = noise.fractal(x, y / 12.0, 4.0, 2) - 0.5;
            const auto v = (juce::uint8) std::lround(255.0 * clamp01(0.66 - 0.1 * ring * ring - 0.08 * fibre));
            return juce::Colour(v, v, (juce::uint8) std::min(255, v + 6));
        });
    }

    juce::Image sketchSheet(int number)
    {
        const ValueNoise noise { 0x54530000u + (uint32_t) number };
        const double warmth = noise.lattice(number, 2), coolness = noise.lattice(number, 9);
        const juce::Colour sheet((juce::uint8) (232 + 20 * warmth), (juce::uint8) (228 + 18 * warmth),
                                 (juce::uint8) (214 + 34 * coolness));
        const double tooth = 0.05 + 0.08 * noise.lattice(number, 4);
        return drawn(paperWidth, paperHeight, [&](int x, int y) {
            const double grain = noise.fractal(x, y, 3.0, 2) - 0.5, cloud = noise.fractal(x, y, 150.0, 3) - 0.5;
            return sheet.withMultipliedBrightness((float) clamp01(0.98 + tooth * grain + 0.06 * cloud));
        });
    }

    void addPaper(PackWriter& out, const std::string& name, const juce::Image& image, bool transparent = false)
    {
        const juce::Image thumbnail = image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
        if (transparent)
        {
            out.add("Tesserin_Backgrounds", name + ".png", encodePng(image));
            out.add("Tesserin_Thumbnail_Backgrounds", name + ".png", encodePng(thumbnail));
            return;
        }
        out.add("Tesserin_Backgrounds", name + ".jpg", encodeJpeg(image, 0.88f));
        out.add("Tesserin_Thumbnail_Backgrounds", name + ".jpg", encodeJpeg(thumbnail, 0.85f));
    }

    //==========================================================================
    // A grey shape: black ground, the painter draws in white and greys.
    juce::Image shape(const std::function<void(juce::Graphics&, float side)>& paint)
    {
        juce::Image image(juce::Image::RGB, shapeSide, shapeSide, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        paint(g, (float) shapeSide);
        return image;
    }

    juce::Colour grey(int v) { return juce::Colour((juce::uint8) v, (juce::uint8) v, (juce::uint8) v); }

    // The key's faces: the outline is a rounded square; the top face sits inside it, a little
    // up and left as if lit from there; the sides are lit by the nearest edge's direction.
    constexpr float keyInset = 4.0f, keyCorner = 26.0f;

    juce::Image keyOutline()
    {
        return shape([](juce::Graphics& g, float side) {
            g.setColour(juce::Colours::white);
            g.fillRoundedRectangle(keyInset, keyInset, side - 2 * keyInset, side - 2 * keyInset, keyCorner);
        });
    }

    juce::Image keyTop()
    {
        return shape([](juce::Graphics& g, float side) {
            g.setColour(juce::Colours::white);
            g.fillRoundedRectangle(side * 0.1f, side * 0.08f, side * 0.78f, side * 0.78f, keyCorner * 0.8f);
        });
    }

    juce::Image keyShade()
    {
        return drawn(shapeSide, shapeSide, [](int x, int y) {
            const double dx = x - shapeSide * 0.48, dy = y - shapeSide * 0.45;
            // Upper sides face the light, lower ones turn away; the grey falls off towards the rim.
            const double facing = -(dx + 1.4 * dy) / std::max(1.0, std::hypot(dx, dy));
            const double rim = std::max(std::abs(dx), std::abs(dy)) / (shapeSide * 0.5);
            return grey((int) std::lround(255.0 * clamp01(0.5 + 0.35 * facing - 0.12 * rim)));
        });
    }

    juce::Path polygon(float cx, float cy, float radius, int corners, float turn)
    {
        juce::Path path;
        for (int i = 0; i < corners; ++i)
        {
            const float a = turn + juce::MathConstants<float>::twoPi * (float) i / (float) corners;
            const float x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
            if (i == 0)
                path.startNewSubPath(x, y);
            else
                path.lineTo(x, y);
        }
        path.closeSubPath();
        return path;
    }

    // The three visible faces of a solid of the outline, each its own grey, or the outline alone.
    juce::Image solid(const juce::Path& outline, bool faces)
    {
        return shape([&](juce::Graphics& g, float side) {
            if (! faces)
            {
                g.setColour(juce::Colours::white);
                g.fillPath(outline);
                return;
            }
            const juce::Rectangle<float> box = outline.getBounds();
            const juce::Point<float> centre = box.getCentre();
            const int shades[] = { 235, 165, 95 };
            for (int face = 0; face < 3; ++face)
            {
                juce::Path part;
                const float a0 = -juce::MathConstants<float>::halfPi + juce::MathConstants<float>::twoPi * (float) face / 3.0f;
                part.startNewSubPath(centre);
                for (int k = 0; k <= 8; ++k)
                {
                    const float a = a0 + juce::MathConstants<float>::twoPi / 3.0f * (float) k / 8.0f;
                    part.lineTo(centre.x + side * std::cos(a), centre.y + side * std::sin(a));
                }
                part.closeSubPath();
                g.saveState();
                g.reduceClipRegion(outline);
                g.setColour(grey(shades[face]));
                g.fillPath(part);
                g.restoreState();
            }
        });
    }

    juce::Image flat(const std::function<void(juce::Graphics&, float)>& paint)
    {
        return shape([&](juce::Graphics& g, float side) {
            g.setColour(juce::Colours::white);
            paint(g, side);
        });
    }

    void addShapes(PackWriter& out)
    {
        const auto add = [&](const std::string& name, const juce::Image& image) {
            out.add("Tesserin_Shapes", name + ".png", encodePng(image));
        };
        const float c = shapeSide * 0.5f, r = shapeSide * 0.47f;
        add("Keyshape_Mask5", keyOutline());
        add("Keyshape-top_Mask5", keyTop());
        add("Keyshape_Shade5", keyShade());
        const juce::Path hexagon = polygon(c, c, r, 6, -juce::MathConstants<float>::halfPi);
        add("cube", solid(hexagon, false));
        add("cube-shade", solid(hexagon, true));
        juce::Path square;
        square.addRectangle(shapeSide * 0.06f, shapeSide * 0.06f, shapeSide * 0.88f, shapeSide * 0.88f);
        add("Square3d-Mask", solid(square, false));
        add("Square3d", solid(square, true));
        const juce::Path triangle = polygon(c, c * 1.12f, r, 3, -juce::MathConstants<float>::halfPi);
        add("Triangle3d-Mask", solid(triangle, false));
        add("Triangle3d", solid(triangle, true));
        const juce::Path diamond = polygon(c, c, r, 4, -juce::MathConstants<float>::halfPi);
        add("Diamond3d-Mask", solid(diamond, false));
        add("Diamond3d", solid(diamond, true));
        // The tiles of the overlapping-shapes and photo-grid styles fill their boxes: the layouts
        // space them by the box (the honeycomb by a flat-topped hexagon's width), so a shape
        // drawn smaller would open gaps the drop shadow fills as dark slabs.
        add("circle", flat([](juce::Graphics& g, float side) { g.fillEllipse(0.0f, 0.0f, side, side); }));
        add("square-rounded", flat([](juce::Graphics& g, float side) {
            g.fillRoundedRectangle(0.0f, 0.0f, side, side, side * 0.18f);
        }));
        add("square", flat([](juce::Graphics& g, float side) { g.fillRect(0.0f, 0.0f, side, side); }));
        add("triangle", flat([=](juce::Graphics& g, float) { g.fillPath(triangle); }));
        // Flat-topped across the whole box: neighbours of the honeycomb share their edges.
        add("hexagon", flat([](juce::Graphics& g, float side) {
            juce::Path flatTopped;
            flatTopped.startNewSubPath(0.0f, side * 0.5f);
            for (const auto& [u, v] : { std::pair { 0.25f, 0.0f }, { 0.75f, 0.0f }, { 1.0f, 0.5f }, { 0.75f, 1.0f }, { 0.25f, 1.0f } })
                flatTopped.lineTo(side * u, side * v);
            flatTopped.closeSubPath();
            g.fillPath(flatTopped);
        }));
        add("sun", flat([=](juce::Graphics& g, float) {
            juce::Path rays;
            for (int i = 0; i < 24; ++i)
            {
                const float a = juce::MathConstants<float>::twoPi * (float) i / 24.0f;
                const float reach = i % 2 == 0 ? r : r * 0.72f;
                const float x = c + reach * std::cos(a), y = c + reach * std::sin(a);
                i == 0 ? rays.startNewSubPath(x, y) : rays.lineTo(x, y);
            }
            rays.closeSubPath();
            g.fillPath(rays);
        }));
        add("random shape", flat([=](juce::Graphics& g, float) {
            const ValueNoise noise { 0x52736870u };
            juce::Path blob;
            for (int i = 0; i < 40; ++i)
            {
                const float a = juce::MathConstants<float>::twoPi * (float) i / 40.0f;
                const float reach = r * (float) (0.6 + 0.4 * noise.fractal(i * 9.0, 3.0, 30.0, 2));
                const float x = c + reach * std::cos(a), y = c + reach * std::sin(a);
                i == 0 ? blob.startNewSubPath(x, y) : blob.lineTo(x, y);
            }
            blob.closeSubPath();
            g.fillPath(blob);
        }));
        add("flower", flat([=](juce::Graphics& g, float) {
            for (int i = 0; i < 6; ++i)
            {
                const float a = juce::MathConstants<float>::twoPi * (float) i / 6.0f;
                const float px = c + r * 0.5f * std::cos(a), py = c + r * 0.5f * std::sin(a);
                g.fillEllipse(px - r * 0.45f, py - r * 0.45f, r * 0.9f, r * 0.9f);
            }
        }));
        add("puff ball", flat([=](juce::Graphics& g, float) {
            for (int i = 0; i < 10; ++i)
            {
                const float a = juce::MathConstants<float>::twoPi * (float) i / 10.0f;
                const float px = c + r * 0.68f * std::cos(a), py = c + r * 0.68f * std::sin(a);
                g.fillEllipse(px - r * 0.3f, py - r * 0.3f, r * 0.6f, r * 0.6f);
            }
            g.fillEllipse(c - r * 0.7f, c - r * 0.7f, r * 1.4f, r * 1.4f);
        }));
        add("bullseye2", flat([=](juce::Graphics& g, float) {
            for (int ring = 0; ring < 4; ++ring)
            {
                const float outer = r * (1.0f - 0.25f * (float) ring);
                g.setColour(ring % 2 == 0 ? juce::Colours::white : juce::Colours::black);
                g.fillEllipse(c - outer, c - outer, 2 * outer, 2 * outer);
            }
        }));
    }

    const PackProducer tesserinPacks([](PackWriter& out) {
        addPaper(out, "0_White", plainSheet(juce::Colour(250, 250, 248), 0x54300001u, 0.02));
        addPaper(out, "0_None", juce::Image(juce::Image::ARGB, paperWidth / 4, paperHeight / 4, true), true);
        addPaper(out, "1_White", plainSheet(juce::Colour(244, 242, 236), 0x54310001u, 0.05));
        addPaper(out, "1_Black", plainSheet(juce::Colour(22, 22, 24), 0x54310002u, 0.25));
        addPaper(out, "2_Gray", plainSheet(juce::Colour(128, 128, 128), 0x54320001u, 0.06));
        addPaper(out, "wood-grey", greyWood());
        for (int i = 1; i <= 26; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "sketch_%02d", i);
            addPaper(out, name, sketchSheet(i));
        }
        addShapes(out);
    });
}
