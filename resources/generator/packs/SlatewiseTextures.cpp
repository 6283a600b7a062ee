// The chalk grains of the chalk items, "chalk-01" … "chalk-12" (the first is the default),
// with the 50 × 50 thumbnails their picker shows, and the two edge masks of the photograph
// item: "edge-round" (white inside a soft oval) and "edge-01b" (white inside a rough square
// frame). A grain is mostly light with dark pits and streaks, as chalk skips over a board's
// grain; the streaks run along a direction that turns from one grain to the next. Fixed seeds
// make every build write the same bytes.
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
    constexpr int grainSide = 512;
    constexpr int thumbnailSide = 50;
    constexpr int grainCount = 12;
    constexpr int edgeSide = 512;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // Wrapped smoothing along one direction (dx, dy), so the tile still repeats.
    std::vector<double> streak(const std::vector<double>& field, int dx, int dy, int length)
    {
        std::vector<double> out(field.size(), 0.0);
        for (int y = 0; y < grainSide; ++y)
            for (int x = 0; x < grainSide; ++x)
            {
                double sum = 0.0;
                for (int k = -length; k <= length; ++k)
                {
                    const int sx = ((x + k * dx) % grainSide + grainSide) % grainSide;
                    const int sy = ((y + k * dy) % grainSide + grainSide) % grainSide;
                    sum += field[(size_t) sy * grainSide + (size_t) sx];
                }
                out[(size_t) y * grainSide + (size_t) x] = sum / (2 * length + 1);
            }
        return out;
    }

    // Wrapped box smoothing of radius r in both directions, so the tile still repeats.
    std::vector<double> blobs(const std::vector<double>& field, int r)
    {
        return streak(streak(field, 1, 0, r), 0, 1, r);
    }

    // The value a share of the field lies above.
    double quantile(std::vector<double> field, double share)
    {
        const auto at = field.begin() + (std::ptrdiff_t) ((double) field.size() * (1.0 - share));
        std::nth_element(field.begin(), at, field.end());
        return *at;
    }

    // The chalk a stroke leaves is near white; where it skips over the board's grain it leaves
    // pits, a few texels across, so they survive the shrinking a preview draws the grain at
    // (a fifth of its size at 1024 pixels): pits of single texels would average into a grey.
    juce::Image chalkGrain(int number)
    {
        std::mt19937 random(0x6368616cu + (uint32_t) number);
        std::vector<double> noise((size_t) grainSide * grainSide), fine((size_t) grainSide * grainSide);
        for (auto& v : noise)
            v = unitDraw(random);
        for (auto& v : fine)
            v = unitDraw(random);
        static const int directions[4][2] = { { 1, 0 }, { 1, 1 }, { 0, 1 }, { 1, -1 } };
        const auto* d = directions[number % 4];
        // Pits: blotches of smoothed noise, denser in the later grains; streaks along the turn.
        const std::vector<double> pits = blobs(blobs(noise, 2 + number % 3), 2);
        const std::vector<double> streaks = streak(blobs(fine, 1), d[0], d[1], 6 + number % 5);
        const double pitShare = 0.16 + 0.012 * number;
        const double pitLevel = quantile(pits, pitShare), rimLevel = quantile(pits, pitShare + 0.08);
        const double streakMean = quantile(streaks, 0.5), streakLow = quantile(streaks, 0.9);

        juce::Image image(juce::Image::RGB, grainSide, grainSide, false);
        for (int y = 0; y < grainSide; ++y)
            for (int x = 0; x < grainSide; ++x)
            {
                const size_t i = (size_t) y * grainSide + (size_t) x;
                // Light chalk, a little darker along the streaks.
                const double along = std::clamp((streakMean - streaks[i]) / std::max(streakMean - streakLow, 1e-6), 0.0, 1.5);
                const double chalk = 252.0 - 34.0 * along;
                // Into a pit over a short rim, its floor mottled.
                const double depth = std::clamp((pits[i] - rimLevel) / std::max(pitLevel - rimLevel, 1e-6), 0.0, 1.0);
                const double floor = 55.0 + 60.0 * fine[i];
                const double v = chalk + (floor - chalk) * depth;
                const auto g = (juce::uint8) std::clamp((int) std::lround(v), 0, 255);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    // White inside, black outside, a soft rim of a few per cent; rough adds a seeded wobble.
    juce::Image edgeMask(bool round)
    {
        std::mt19937 random(round ? 0x65646731u : 0x65646732u);
        std::vector<double> wobble(64);
        for (auto& w : wobble)
            w = unitDraw(random) - 0.5;
        juce::Image image(juce::Image::RGB, edgeSide, edgeSide, false);
        const double half = edgeSide / 2.0;
        for (int y = 0; y < edgeSide; ++y)
            for (int x = 0; x < edgeSide; ++x)
            {
                const double u = (x + 0.5 - half) / half, v = (y + 0.5 - half) / half;
                double distance; // 1 on the frame
                if (round)
                    distance = std::sqrt(u * u + v * v) / 0.92;
                else
                {
                    const double along = (std::abs(u) > std::abs(v) ? v : u) * 0.5 + 0.5;
                    distance = std::max(std::abs(u), std::abs(v)) / (0.9 + 0.03 * wobble[(size_t) (along * 63.0)]);
                }
                const double value = std::clamp((1.0 - distance) / 0.06, 0.0, 1.0);
                const auto g = (juce::uint8) std::lround(255.0 * value);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    std::string grainName(int number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "chalk-%02d.jpg", number);
        return name;
    }

    const PackProducer slatewiseTextures([](PackWriter& out) {
        for (int i = 1; i <= grainCount; ++i)
        {
            const juce::Image image = chalkGrain(i);
            out.add("Slatewise-Textures2", grainName(i), encodeJpeg(image, 0.9f));
            // A crop at the grain's own scale: the whole tile shrunk would read as flat grey.
            out.add("Slatewise-Thumbnail_Textures2", grainName(i),
                    encodeJpeg(image.getClippedImage({ 0, 0, thumbnailSide * 2, thumbnailSide * 2 })
                                   .rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality),
                               0.9f));
        }
        out.add("Slatewise_Edges", "edge-round.png", encodePng(edgeMask(true)));
        out.add("Slatewise_Edges", "edge-01b.png", encodePng(edgeMask(false)));
    });
}
