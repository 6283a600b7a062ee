// The grunge styles' textures, edges and papers, with the 50 × 50 thumbnails their pickers show.
// Grunge textures are grey masks (light where the texture's colour goes): water stains with
// tide lines, dust and flecks, networks of cracks and tapered scratches, then large blotches and
// horizontal streaks, all with a fine grit. Edges are grey frames, white inside, with a ragged
// dark rim where the paper colour takes over. Papers are warm aged sheets with stains, fibres and
// a darker rim; washes soft colour fields. The styles stretch textures, edges and papers over the
// whole picture, so those are drawn six times finer than their marks are laid out (the washes
// are soft enough as they are). The styles pick textures by pack position, so the order is
// fixed. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "LayoutField.h"
#include "PackWriter.h"
#include "ParallelMake.h"
#include "ValueNoise.h"

namespace
{
    // Marks are laid out on a 256 × 192 sheet; the stretched pictures are drawn six times finer.
    constexpr int textureWidth = 256, textureHeight = 192;
    constexpr int detail = 6;
    constexpr int fineWidth = textureWidth * detail, fineHeight = textureHeight * detail;
    constexpr int thumbnailSide = 50;

    using generatedNoise::ValueNoise;

    double clamp01(double v) noexcept { return std::clamp(v, 0.0, 1.0); }
    juce::uint8 toByte(double unit) noexcept { return (juce::uint8) std::lround(clamp01(unit) * 255.0); }

    // An image whose pixels are colour(x, y), at the layout's size or the fine size.
    juce::Image drawn(const std::function<juce::Colour(int, int)>& colour, int width = textureWidth,
                      int height = textureHeight)
    {
        juce::Image image(juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour(x, y, colour(x, y));
        return image;
    }

    // A fine grey picture of value(x, y), x and y in layout pixels at each fine pixel's centre.
    juce::Image fineGrey(const std::function<double(double, double)>& value)
    {
        return drawn(
            [&](int px, int py) {
                const auto g = toByte(value((px + 0.5) / detail, (py + 0.5) / detail));
                return juce::Colour(g, g, g);
            },
            fineWidth, fineHeight);
    }

    // Fine grit in −0.5 … 0.5: the tooth of a worn surface, a few fine pixels across.
    double grit(const ValueNoise& noise, double x, double y)
    {
        const ValueNoise fine { noise.seed ^ 0x67726974u };
        return 0.65 * (fine.at(x * 2.2, y * 2.2) - 0.5) + 0.35 * (fine.at(x * 0.7, y * 0.7) - 0.5);
    }

    // Water stains: a mottled body and a tide line where each stain dried, stronger in some
    // places than in others.
    juce::Image stains(const ValueNoise& noise, double density)
    {
        const LayoutField wet(textureWidth, textureHeight, [&](double x, double y) {
            return noise.fractal(x, y, 48.0, 3) - 1.0 + density;
        });
        const LayoutField mottle(textureWidth, textureHeight, [&](double x, double y) {
            return 0.75 + 0.5 * (noise.fractal(x + 31.0, y, 6.0, 3) - 0.5);
        });
        const LayoutField tide(textureWidth, textureHeight, [&](double x, double y) {
            return 0.2 + 0.8 * ValueNoise { noise.seed + 9u }.at(x / 20.0, y / 20.0);
        });
        return fineGrey([&](double x, double y) {
            const double w = wet.at(x, y);
            const double body = clamp01(w * 3.5) * mottle.at(x, y);
            const double line = 0.45 * tide.at(x, y) * std::exp(-(w * w) / (0.02 * 0.02));
            return body + line + 0.12 * grit(noise, x, y);
        });
    }

    // A grey picture being painted: values at the fine pixels, turned into an image at the end.
    struct FineCanvas
    {
        explicit FineCanvas(const std::function<double(double, double)>& ground) : values((size_t) fineWidth * fineHeight)
        {
            for (int py = 0; py < fineHeight; ++py)
                for (int px = 0; px < fineWidth; ++px)
                    values[(size_t) py * fineWidth + (size_t) px] = ground((px + 0.5) / detail, (py + 0.5) / detail);
        }

        // A soft disc of light (fine pixels), over what lies there.
        void light(double cx, double cy, double rx, double ry, double strength)
        {
            for (int py = std::max(0, (int) (cy - ry - 1)); py <= std::min(fineHeight - 1, (int) (cy + ry + 1)); ++py)
                for (int px = std::max(0, (int) (cx - rx - 1)); px <= std::min(fineWidth - 1, (int) (cx + rx + 1)); ++px)
                {
                    const double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
                    const double cover = clamp01((1.0 - std::sqrt(dx * dx + dy * dy)) * std::max(rx, 1.0));
                    double& v = values[(size_t) py * fineWidth + (size_t) px];
                    v = std::max(v, strength * cover);
                }
        }

        juce::Image image() const
        {
            return drawn(
                [this](int px, int py) {
                    const auto g = toByte(values[(size_t) py * fineWidth + (size_t) px]);
                    return juce::Colour(g, g, g);
                },
                fineWidth, fineHeight);
        }

        std::vector<double> values;
    };

    // Dust and flecks: many tiny specks and a few larger ones, soft-edged, over a faint cloud.
    juce::Image specks(const ValueNoise& noise, int number, double density)
    {
        const LayoutField cloud(textureWidth, textureHeight, [&](double x, double y) {
            return (noise.fractal(x, y, 32.0, 2) - 0.5) * 0.8;
        });
        FineCanvas canvas([&](double x, double y) { return cloud.at(x, y) + 0.1 * grit(noise, x, y); });
        const int count = 400 + (int) (2600.0 * density);
        for (int i = 0; i < count; ++i)
        {
            const auto at = [&](int k) { return noise.lattice(i, 100 + k + number); };
            const double radius = (0.1 + 1.2 * std::pow(at(2), 6.0)) * detail;
            canvas.light(at(0) * fineWidth, at(1) * fineHeight, radius, radius * (0.6 + 0.6 * at(4)), 0.45 + 0.55 * at(3));
        }
        return canvas.image();
    }

    // The distance to the nearest cell wall of a jittered grid of points (in layout pixels).
    double cellWall(const ValueNoise& noise, double x, double y, double cell)
    {
        const double u = x / cell, v = y / cell;
        const int cu = (int) std::floor(u), cv = (int) std::floor(v);
        double first = 1e9, second = 1e9;
        for (int j = cv - 1; j <= cv + 1; ++j)
            for (int i = cu - 1; i <= cu + 1; ++i)
            {
                const double d = std::hypot(i + noise.lattice(i, j) - u, j + noise.lattice(j + 7919, i) - v);
                if (d < first)
                    second = first, first = d;
                else if (d < second)
                    second = d;
            }
        return (second - first) * cell;
    }

    // Cracks: the walls of two sizes of cells, bent and broken by noise so that they wander and
    // end instead of closing into tiles, crazed finely in places, their width and their presence
    // changing across the sheet.
    juce::Image cracks(const ValueNoise& noise, double density)
    {
        const LayoutField spread(textureWidth, textureHeight, [&](double x, double y) {
            return clamp01((noise.fractal(x, y, 70.0, 2) - 0.6 + density) * 3.0);
        });
        const ValueNoise fineCells { noise.seed + 5u }, bend { noise.seed + 6u }, breaks { noise.seed + 7u };
        return fineGrey([&](double x, double y) {
            const double here = spread.at(x, y);
            if (here <= 0.0)
                return 0.1 * grit(noise, x, y);
            const double bx = x + 6.0 * (bend.fractal(x, y, 10.0, 2) - 0.5), by = y + 6.0 * (bend.fractal(y, x, 10.0, 2) - 0.5);
            const double open = clamp01((breaks.fractal(bx, by, 9.0, 2) - 0.38) * 6.0);
            const double large = cellWall(noise, bx, by, 26.0), small = cellWall(fineCells, bx, by, 7.0);
            const double crazing = clamp01((breaks.at(x / 30.0, y / 30.0) - 0.55) * 4.0);
            const double crack = std::max(clamp01(1.0 - large / (0.25 + 0.35 * here)) * open,
                                          0.6 * crazing * clamp01(1.0 - small / 0.2));
            return crack * here + 0.1 * grit(noise, x, y);
        });
    }

    // Scratches: tapered, slightly bent strokes over a faint mottle.
    juce::Image scratches(const ValueNoise& noise, double density)
    {
        const LayoutField mottle(textureWidth, textureHeight, [&](double x, double y) {
            return (noise.fractal(x, y, 24.0, 2) - 0.55) * 0.6;
        });
        FineCanvas canvas([&](double x, double y) { return mottle.at(x, y) + 0.1 * grit(noise, x, y); });
        const int count = 12 + (int) (40.0 * density);
        for (int i = 0; i < count; ++i)
        {
            const auto at = [&](int k) { return noise.lattice(i, k); };
            const double x = at(2) * fineWidth, y = at(3) * fineHeight, angle = at(4) * 6.283185307179586;
            const double length = (20.0 + at(5) * 120.0) * detail, width = (0.2 + at(7) * 0.6) * detail;
            const double bend = (at(8) - 0.5) * 0.25 * length, strength = 0.4 + 0.6 * at(6);
            // Along a gentle arc, widest in the middle and thinning to nothing at both ends.
            const auto steps = (int) (length / 0.7);
            for (int s = 0; s <= steps; ++s)
            {
                const double t = (double) s / steps, sideways = bend * 4.0 * t * (1.0 - t);
                const double px = x + std::cos(angle) * length * t - std::sin(angle) * sideways;
                const double py = y + std::sin(angle) * length * t + std::cos(angle) * sideways;
                const double r = std::max(0.5 * width * std::sin(3.14159265 * t), 0.35);
                canvas.light(px, py, r, r, strength);
            }
        }
        return canvas.image();
    }

    // Stains, specks, cracks or scratches, in turn, each number with its own seed and density.
    juce::Image overlay(int number)
    {
        const ValueNoise noise { 0x4f760000u + (uint32_t) number };
        const double density = 0.35 + 0.3 * noise.lattice(number, 1);
        switch (number % 4)
        {
            case 0: return stains(noise, density);
            case 1: return specks(noise, number, density);
            case 2: return cracks(noise, density);
            default: return scratches(noise, density);
        }
    }

    // Large blotches whose edges fray at the grit's scale.
    juce::Image blotch(int number)
    {
        const ValueNoise noise { 0x426c0000u + (uint32_t) number };
        const LayoutField body(textureWidth, textureHeight, [&](double x, double y) {
            return noise.fractal(x, y, 90.0, 3) - 0.52;
        });
        return fineGrey([&](double x, double y) { return (body.at(x, y) + 0.05 * grit(noise, x, y)) * 5.0; });
    }

    // Streaks along the rows: noise stretched twelvefold across, with grit.
    juce::Image horizontalTexture(int number)
    {
        const ValueNoise noise { 0x68740000u + (uint32_t) number };
        return fineGrey([&](double x, double y) {
            return (noise.fractal(x / 12.0, y, 8.0, 3) - 0.45) * 2.5 + 0.15 * grit(noise, x, y);
        });
    }

    // Distance to the nearest side, and how far along the frame the point lies (for the rim).
    struct FramePosition
    {
        double distance, along;
    };

    FramePosition framePosition(double x, double y)
    {
        const double d[] = { x, textureWidth - 1 - x, y, textureHeight - 1 - y };
        const int side = (int) (std::min_element(d, d + 4) - d);
        return { d[side], (side < 2 ? y : x) + side * 1000.0 };
    }

    // White inside; a grey, mottled frame band (thinner for some numbers) and a ragged dark rim.
    juce::Image border(int number)
    {
        const ValueNoise noise { 0x426f0000u + (uint32_t) number };
        const double rim = 5.0 + (number % 5) * 3.0, band = number % 3 == 0 ? 0.0 : 8.0 + (number % 4) * 4.0;
        return fineGrey([&](double x, double y) {
            const FramePosition p = framePosition(x, y);
            const double ragged = rim * (0.4 + 1.2 * noise.fractal(p.along, 0.0, 14.0, 3)) + 0.6 * grit(noise, x, y);
            if (p.distance < ragged)
                return 0.0;
            if (p.distance < ragged + band)
                return 0.45 + 0.35 * noise.fractal(x, y, 6.0, 2) + 0.2 * (p.distance - ragged) / band + 0.1 * grit(noise, x, y);
            return 1.0;
        });
    }

    // A warm sheet, stained (tide lines where the stains dried), fibrous and darker towards its rim.
    juce::Image agedPaper(int number)
    {
        const ValueNoise noise { 0x41670000u + (uint32_t) number };
        const double warmth = noise.lattice(number, 9);
        const juce::Colour sheet((juce::uint8) (205 + 30 * warmth), (juce::uint8) (180 + 25 * warmth),
                                 (juce::uint8) (130 + 30 * (1.0 - warmth)));
        const LayoutField large(textureWidth, textureHeight, [&](double x, double y) {
            const double dx = (x - textureWidth * 0.5) / (textureWidth * 0.5), dy = (y - textureHeight * 0.5) / (textureHeight * 0.5);
            const double rim = clamp01((dx * dx + dy * dy - 0.5) * 0.6);
            const double wet = noise.fractal(x, y, 56.0, 3) - 0.55;
            const double stain = clamp01(wet * 3.0) + 0.5 * std::exp(-(wet * wet) / (0.015 * 0.015));
            return 1.0 - 0.45 * rim - 0.3 * stain;
        });
        return drawn(
            [&](int px, int py) {
                const double x = (px + 0.5) / detail, y = (py + 0.5) / detail;
                const double fibre = noise.at(x * 0.9, y * 3.0) - 0.5;
                const double shade = clamp01(large.at(x, y) + 0.06 * fibre + 0.08 * grit(noise, x, y));
                return sheet.withMultipliedBrightness((float) shade);
            },
            fineWidth, fineHeight);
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

    // A family of entries, drawn and encoded side by side, added in order under one name each
    // with their thumbnails.
    void addFamily(PackWriter& out, const std::string& pack, int first, int last, const char* prefix,
                   juce::Image (*make)(int))
    {
        struct Made
        {
            Bytes image, thumbnail;
        };
        const std::vector<Made> made = makeSideBySide<Made>(last - first + 1, [&](int i) {
            const juce::Image image = make(first + i);
            const juce::Image thumbnail = image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
            return Made { encodeJpeg(image, 0.85f), encodeJpeg(thumbnail, 0.85f) };
        });
        for (size_t i = 0; i < made.size(); ++i)
        {
            const std::string name = numbered(prefix, first + (int) i);
            out.add("Scuffora_" + pack, name + ".jpg", made[i].image);
            out.add("Scuffora_Thumbnail_" + pack, name + ".jpg", made[i].thumbnail);
        }
    }

    const PackProducer scufforaTextures([](PackWriter& out) {
        addFamily(out, "Overlays", 1, 95, "Overlay_", overlay);
        addFamily(out, "Overlays", 1, 10, "blotch_", blotch);
        addFamily(out, "Overlays", 1, 10, "h-texture_", horizontalTexture);
        addFamily(out, "Borders", 0, 42, "Border_", border);
        addFamily(out, "Backgrounds", 0, 25, "Aged-Paper", agedPaper);
        addFamily(out, "Backgrounds", 1, 5, "Wash", wash);
    });
}
