// The vintage styles' worn papers and old borders, with the 50 × 50 thumbnails their pickers
// show under the same names and in the same order. A worn paper is an aged sheet, its family
// (named by the entry's prefix) setting its tone, water stains, foxing, fibres, folds or graphite
// smudges and how dark its rim grows. The styles stretch a paper over the whole picture, so it is
// drawn four times finer than its marks are laid out: a full-size picture still shows the
// paper's tooth and fibres, not its texels. An old border is a cream sheet whose alpha is the border's shape: opaque
// over the picture, ragged, rounded or scalloped towards a transparent outside; "0a-none" is
// opaque everywhere, so it cuts nothing. The styles draw random entries by pack position, so
// the order is fixed. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "LayoutField.h"
#include "PackWriter.h"
#include "ParallelMake.h"
#include "ValueNoise.h"

namespace
{
    using generatedNoise::ValueNoise;

    constexpr int textureWidth = 512, textureHeight = 384;
    constexpr int thumbnailSide = 50;

    const char* const overlayNames[] = {
        "grunge-02", "grunge-07", "vintage-01", "vignette-00", "vignette-01", "vignette-02b", "vignette-03b",
        "vignette-04b", "sketch01", "sketch02", "sketch03", "sketch05", "sketch06", "sketch08", "sketch14",
        "sketch15", "paper-01", "paper-02", "paper-02b", "paper-04a", "paper-09a", "Paper03", "overlay-20a",
        "overlay-23b", "overlay-25", "Fold-Paper00", "Fold-Paper01", "Fold-Paper02", "Fold-Paper04",
        "Aged-Paper00", "Aged-Paper01", "Aged-Paper07", "Aged-Paper11", "Aged-Paper13", "Aged-Paper14",
        "Aged-Paper21", "aged-paper-02", "leather-02", "rough-03", "rozev-border-01b", "rozev-border-01d",
        "rozev-border-02", "rozev-border-03", "rozev-border-03a", "rozev-border-04", "rozev-border-04b",
    };
    const char* const borderNames[] = {
        "0a-none", "40-border-v3", "47-border-v3", "48-border-v3", "49-border-v3", "50-border-v3",
        "52c-border-v3", "53-border-v3", "54-border-v3", "58-border-v3", "aged-paper-02", "aged-paper-03",
        "aged-paper-04", "overlay-20a", "overlay-20b", "overlay-21", "rozev-border-01a", "rozev-border-01d",
        "rozev-border-02", "rozev-border-03", "rozev-border-03a", "rozev-border-04", "rozev-border-04b",
    };

    double clamp01(double v) noexcept { return std::clamp(v, 0.0, 1.0); }

    // How a family of worn papers looks: its sheet colour and how much of each mark it carries.
    struct PaperFamily
    {
        const char* prefix;
        juce::uint8 red, green, blue;
        double stains, fibres, rim, folds, strokes, band;
    };

    const PaperFamily families[] = {
        { "grunge", 170, 158, 138, 0.55, 0.20, 0.35, 0.0, 0.0, 0.0 },
        { "vintage", 214, 188, 140, 0.35, 0.10, 0.45, 0.0, 0.0, 0.0 },
        { "vignette", 222, 206, 172, 0.15, 0.06, 0.85, 0.0, 0.0, 0.0 },
        { "sketch", 236, 232, 224, 0.05, 0.08, 0.10, 0.0, 1.0, 0.0 },
        { "paper", 226, 216, 196, 0.15, 0.25, 0.20, 0.0, 0.0, 0.0 },
        { "Paper", 226, 216, 196, 0.15, 0.25, 0.20, 0.0, 0.0, 0.0 },
        { "overlay", 192, 176, 150, 0.45, 0.15, 0.30, 0.0, 0.5, 0.0 },
        { "Fold-Paper", 224, 210, 180, 0.20, 0.10, 0.25, 1.0, 0.0, 0.0 },
        { "Aged-Paper", 210, 182, 132, 0.50, 0.15, 0.50, 0.0, 0.0, 0.0 },
        { "aged-paper", 206, 178, 128, 0.55, 0.15, 0.55, 0.0, 0.0, 0.0 },
        { "leather", 138, 96, 62, 0.40, 0.45, 0.30, 0.0, 0.0, 0.0 },
        { "rough", 198, 188, 168, 0.30, 0.60, 0.20, 0.0, 0.0, 0.0 },
        { "rozev-border", 220, 204, 170, 0.25, 0.10, 0.20, 0.0, 0.0, 1.0 },
    };

    const PaperFamily& familyOf(const std::string& name)
    {
        for (const auto& family : families)
            if (name.rfind(family.prefix, 0) == 0)
                return family;
        return families[0];
    }

    // An image whose pixels are colour(x, y).
    juce::Image drawn(juce::Image::PixelFormat format, const std::function<juce::Colour(int, int)>& colour)
    {
        juce::Image image(format, textureWidth, textureHeight, true);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < textureHeight; ++y)
            for (int x = 0; x < textureWidth; ++x)
                pixels.setPixelColour(x, y, colour(x, y));
        return image;
    }

    // 0 at the centre, 1 at the corners.
    double rimDistance(double x, double y) noexcept
    {
        const double dx = (x - textureWidth * 0.5) / (textureWidth * 0.5), dy = (y - textureHeight * 0.5) / (textureHeight * 0.5);
        return std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0);
    }

    // Distance to the nearest side in pixels, and how far along the frame the point lies.
    struct FramePosition
    {
        double distance, along;
    };

    FramePosition framePosition(double x, double y) noexcept
    {
        const double d[] = { x, textureWidth - 1 - x, y, textureHeight - 1 - y };
        const int side = (int) (std::min_element(d, d + 4) - d);
        return { d[side], (side < 2 ? y : x) + side * 1000.0 };
    }

    // Creases: the signed distance to a few lines across the sheet, light on one side, dark on
    // the other, with the fold's own sharp line where the paper broke.
    double foldShade(const ValueNoise& noise, double x, double y, double pixel) noexcept
    {
        double shade = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double angle = noise.lattice(i, 40) * 3.14159265, offset = (noise.lattice(i, 41) - 0.5) * textureHeight;
            const double d = (x - textureWidth * 0.5) * std::sin(angle) - (y - textureHeight * 0.5) * std::cos(angle) - offset;
            if (std::abs(d) < 6.0)
                shade += d < 0.0 ? -0.12 * (1.0 - std::abs(d) / 6.0) : 0.08 * (1.0 - d / 6.0);
            if (std::abs(d) < 1.5 * pixel)
                shade -= 0.1 * (1.0 - std::abs(d) / (1.5 * pixel));
        }
        return shade;
    }

    constexpr int paperDetail = 4; // a worn paper's pixels to a layout pixel
    constexpr int paperWidth = textureWidth * paperDetail, paperHeight = textureHeight * paperDetail;

    // A foxing spot: a rust-brown speck with a soft halo, in layout pixels.
    struct Spot
    {
        double x, y, radius, strength;
    };

    std::vector<Spot> foxing(const ValueNoise& noise, const PaperFamily& f)
    {
        std::vector<Spot> spots;
        const int count = (int) (60.0 * f.stains);
        for (int i = 0; i < count; ++i)
            spots.push_back({ noise.lattice(i, 70) * textureWidth, noise.lattice(i, 71) * textureHeight,
                              0.4 + 2.2 * std::pow(noise.lattice(i, 72), 3.0), 0.25 + 0.45 * noise.lattice(i, 73) });
        return spots;
    }

    // The large marks at a layout point: the darkened rim and the border band.
    double largeShade(const PaperFamily& f, double x, double y)
    {
        const double rim = clamp01((rimDistance(x, y) - 0.45) * 1.8) * f.rim;
        const double band = f.band > 0.0 ? clamp01(1.0 - framePosition(x, y).distance / 30.0) * 0.35 * f.band : 0.0;
        return 1.0 - 0.6 * rim - band;
    }

    // Water stains, 0 … 1: a faint body, darker towards the edge where the water carried the
    // dirt, and the tide line where it stopped, stronger in some places than in others.
    double waterStain(const ValueNoise& noise, double x, double y)
    {
        const double wet = noise.fractal(x, y, 70.0, 3) - 0.58;
        const double body = clamp01(wet * 8.0) * (0.3 + 0.7 * std::exp(-std::max(wet, 0.0) / 0.04));
        const double line = std::exp(-(wet * wet) / (0.016 * 0.016));
        const double strength = 0.25 + 0.75 * ValueNoise { noise.seed + 9u }.at(x / 28.0, y / 28.0);
        return clamp01(0.5 * body + 0.55 * line * strength);
    }

    // The paper's fine surface at a pixel: its tooth, and fibres lying in slowly turning
    // directions.
    double surface(const ValueNoise& noise, int px, int py)
    {
        const ValueNoise tooth { noise.seed + 1u }, fibres { noise.seed + 2u }, turn { noise.seed + 3u };
        const double t = 0.6 * (tooth.at(px / 1.7, py / 1.7) - 0.5) + 0.4 * (tooth.at(px / 5.0, py / 5.0) - 0.5);
        const double angle = turn.at(px / 900.0, py / 900.0) * 6.283185307179586;
        const double u = px * std::cos(angle) + py * std::sin(angle), v = py * std::cos(angle) - px * std::sin(angle);
        return t + 0.8 * (fibres.at(u / 22.0, v / 2.2) - 0.5);
    }

    // Graphite smudges: long soft smears rubbed across the sheet, 0 … 1.
    double smudge(const ValueNoise& noise, double x, double y)
    {
        const ValueNoise smear { noise.seed + 4u };
        const double angle = noise.lattice(5, 60) * 3.14159265;
        const double u = x * std::cos(angle) + y * std::sin(angle), v = y * std::cos(angle) - x * std::sin(angle);
        return clamp01((smear.fractal(u / 3.0, v, 40.0, 3) - 0.58) * 5.0);
    }

    juce::Image wornPaper(const std::string& name, int number)
    {
        const ValueNoise noise { 0x50617400u + (uint32_t) number * 131u };
        const PaperFamily& f = familyOf(name);
        // The large marks change slowly: laid out once, read between their points.
        const LayoutField large(textureWidth, textureHeight, [&](double x, double y) { return largeShade(f, x, y); });
        const LayoutField stained(textureWidth, textureHeight, [&](double x, double y) {
            return f.stains * waterStain(noise, x, y);
        });
        const LayoutField smudges(textureWidth, textureHeight, [&](double x, double y) {
            return f.strokes > 0.0 ? smudge(noise, x, y) : 0.0;
        });
        constexpr double pixel = 1.0 / paperDetail;
        std::vector<double> rgb((size_t) paperWidth * paperHeight * 3);
        for (int py = 0; py < paperHeight; ++py)
            for (int px = 0; px < paperWidth; ++px)
            {
                const double x = (px + 0.5) * pixel, y = (py + 0.5) * pixel;
                double shade = large.at(x, y) + 0.25 * f.fibres * surface(noise, px, py);
                if (f.folds > 0.0)
                    shade += foldShade(noise, x, y, pixel) * f.folds;
                double* c = rgb.data() + ((size_t) py * paperWidth + (size_t) px) * 3;
                c[0] = f.red * shade, c[1] = f.green * shade, c[2] = f.blue * shade;
                const double grey = 0.2 * f.strokes * smudges.at(x, y), mean = (c[0] + c[1] + c[2]) / 3.0 * 0.8;
                // A stain browns and darkens what lies under it.
                const double stain = 0.6 * stained.at(x, y);
                constexpr double tea[3] = { 0.72, 0.56, 0.38 };
                for (int k = 0; k < 3; ++k)
                {
                    c[k] += (mean - c[k]) * grey;
                    c[k] += (c[k] * tea[k] - c[k]) * stain;
                }
            }
        constexpr double rust[3] = { 128.0, 84.0, 46.0 };
        for (const Spot& spot : foxing(noise, f))
        {
            const double reach = 3.0 * spot.radius * paperDetail;
            const double cx = spot.x * paperDetail, cy = spot.y * paperDetail;
            for (int py = std::max(0, (int) (cy - reach)); py <= std::min(paperHeight - 1, (int) (cy + reach)); ++py)
                for (int px = std::max(0, (int) (cx - reach)); px <= std::min(paperWidth - 1, (int) (cx + reach)); ++px)
                {
                    const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy) / (spot.radius * paperDetail);
                    const double w = spot.strength * std::exp(-d * d);
                    double* c = rgb.data() + ((size_t) py * paperWidth + (size_t) px) * 3;
                    for (int k = 0; k < 3; ++k)
                        c[k] += (rust[k] - c[k]) * w;
                }
        }
        juce::Image image(juce::Image::RGB, paperWidth, paperHeight, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        const auto byte = [](double v) { return (juce::uint8) std::clamp(v, 0.0, 255.0); };
        for (int py = 0; py < paperHeight; ++py)
            for (int px = 0; px < paperWidth; ++px)
            {
                const double* c = rgb.data() + ((size_t) py * paperWidth + (size_t) px) * 3;
                pixels.setPixelColour(px, py, juce::Colour(byte(c[0]), byte(c[1]), byte(c[2])));
            }
        return image;
    }

    // The border's shape: fully inside (1) away from the ragged, rounded or scalloped rim.
    double borderCoverage(const ValueNoise& noise, int number, int x, int y) noexcept
    {
        const FramePosition p = framePosition(x, y);
        const double inset = 6.0 + (number % 4) * 5.0;
        double edge = inset;
        switch (number % 3)
        {
            case 0: edge += 10.0 * noise.fractal(p.along, 0.0, 18.0, 3); break;                     // torn
            case 1: edge += 4.0 * (1.0 + std::sin(p.along * 0.35)) + 3.0 * noise.at(p.along / 6.0, 1.0); break; // deckled
            default: edge += 2.0 * noise.fractal(p.along, 0.0, 6.0, 2); break;                       // clean cut
        }
        // Rounded corners for every other border: the distance to the corner's circle. Inside the
        // rectangle of the circles' centres that distance is no limit (the sides' is): taken as
        // the radius, it cut a border whose rim reached that deep across the whole picture, in
        // stripes where the torn edge ran deeper.
        const double corner = 18.0 + (number % 5) * 6.0;
        if (number % 2 == 0)
        {
            const double cx = std::clamp((double) x, corner, textureWidth - 1 - corner);
            const double cy = std::clamp((double) y, corner, textureHeight - 1 - corner);
            const bool inside = cx == x && cy == y;
            const double fromCorner = inside ? p.distance : corner - std::hypot(x - cx, y - cy);
            return clamp01((std::min(fromCorner, p.distance) - edge) / 2.5);
        }
        return clamp01((p.distance - edge) / 2.5);
    }

    juce::Image oldBorder(int number)
    {
        if (number == 0)
            return drawn(juce::Image::ARGB, [](int, int) { return juce::Colour(128, 128, 128); });
        const ValueNoise noise { 0x4f6c6400u + (uint32_t) number * 97u };
        const double warmth = noise.lattice(number, 3);
        const juce::Colour sheet((juce::uint8) (200 + 30 * warmth), (juce::uint8) (188 + 20 * warmth),
                                 (juce::uint8) (160 - 20 * warmth));
        return drawn(juce::Image::ARGB, [&](int x, int y) {
            const double coverage = borderCoverage(noise, number, x, y);
            const double nearRim = clamp01(1.0 - (framePosition(x, y).distance - 20.0) / 30.0);
            const double shade = 1.0 - 0.3 * nearRim - 0.15 * clamp01((noise.fractal(x, y, 50.0, 2) - 0.5) * 3.0);
            return sheet.withMultipliedBrightness((float) clamp01(shade)).withAlpha((juce::uint8) std::lround(coverage * 255.0));
        });
    }

    juce::Image thumbnailOf(const juce::Image& image)
    {
        return image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    const PackProducer patinaraTextures([](PackWriter& out) {
        // The papers are drawn and encoded side by side and added in their fixed order.
        const std::vector<std::pair<Bytes, Bytes>> papers = makeSideBySide<std::pair<Bytes, Bytes>>(
            (int) std::size(overlayNames), [](int i) {
                const juce::Image paper = wornPaper(overlayNames[i], i);
                return std::make_pair(encodeJpeg(paper, 0.85f), encodeJpeg(thumbnailOf(paper), 0.85f));
            });
        for (size_t i = 0; i < papers.size(); ++i)
        {
            out.add("Vintage_Overlays", std::string(overlayNames[i]) + ".jpg", papers[i].first);
            out.add("Vintage_Thumbnail_Overlays", std::string(overlayNames[i]) + ".jpg", papers[i].second);
        }
        int number = 0;
        for (const char* name : borderNames)
        {
            // PNG: the alpha is the border.
            const juce::Image border = oldBorder(number++);
            out.add("Vintage_OldBorders", std::string(name) + ".png", encodePng(border));
            out.add("Vintage_Thumbnail_OldBorders", std::string(name) + ".png", encodePng(thumbnailOf(border)));
        }
    });
}
