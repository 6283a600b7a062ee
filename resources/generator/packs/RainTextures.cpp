// The stored rain of the "Drizzmo" styles and their cloud textures.
//
// "Rain": 150 grey fields "%d-%d-%d-RainImage" (density 0 … 4, length 0 … 5, angle 0 … 4), white
// where rain falls. Drops are scattered over black by density, then smeared both ways along the
// rain's direction, 1.17 + 0.2 k radians (± a small random turn), over (7 l + 15) pixels. They
// are made at 1024 pixels a side and the render scales them to the picture. The smear is a
// running sum along sheared lines, interpolated between columns, so its cost does not grow
// with the streak length and the whole pack builds in a few seconds.
//
// "RainBackground": grey cloud textures, light sky with darker billows (the render multiplies
// the picture by them), "cloud-01" first; "Thumbnail_RainBackground" the same names at 50 × 50.
// Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

namespace
{
    constexpr int rainSide = 1024;
    constexpr int densityCount = 5, lengthCount = 6, angleCount = 5;
    constexpr int cloudSide = 512;
    constexpr int cloudCount = 12;
    constexpr int thumbnailSide = 50;
    // The drops are counted for a 3000-pixel field; this one holds the same density.
    constexpr double areaShare = (double) rainSide * rainSide / (3000.0 * 3000.0);

    using Field = std::vector<float>;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // A soft round drop, its strength and size drawn, laid over the field at least one side from
    // its edges (brightest wins, as white over black).
    void scatterDrop(Field& field, std::mt19937& random)
    {
        const double strength = 1.0 - 0.35 * unitDraw(random);
        const double side = (0.25 * unitDraw(random) + 0.15) * 7.0;
        const int reach = (int) std::ceil(side);
        const double cx = reach + unitDraw(random) * (rainSide - 2 * reach - 1);
        const double cy = reach + unitDraw(random) * (rainSide - 2 * reach - 1);
        const double radius = side * 0.5;
        for (int y = (int) (cy - radius) - 1; y <= (int) (cy + radius) + 1; ++y)
            for (int x = (int) (cx - radius) - 1; x <= (int) (cx + radius) + 1; ++x)
            {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
                float& v = field[(size_t) y * rainSide + (size_t) x];
                v = std::max(v, (float) (cover * strength));
            }
    }

    Field dropField(int density)
    {
        std::mt19937 random(0x5261696eu + (uint32_t) density);
        Field field((size_t) rainSide * rainSide, 0.0f);
        const int drops = (int) std::lround((2250.0 * density + 4500.0) * areaShare);
        for (int i = 0; i < drops; ++i)
            scatterDrop(field, random);
        return field;
    }

    // A centred box of `length` pixels along the direction at `angle` (radians from the x axis,
    // steep: within 0.45 of vertical), outside the field black. The field is sheared so the
    // direction stands upright, summed down each column with a running sum (the cost does not
    // grow with the length) and sheared back, both shears interpolating between the two nearest
    // columns: rounded to whole columns a thin streak would step sideways every few rows and
    // read as a chain of dashes.
    Field smear(const Field& field, double angle, double length)
    {
        const double run = std::cos(angle) / std::sin(angle); // x change per row
        const double rowsPerPixel = std::abs(std::sin(angle));
        const int half = std::max(1, (int) std::lround(0.5 * length * rowsPerPixel));
        const float norm = 1.0f / (float) (2 * half + 1);
        const double lastShift = (rainSide - 1) * run;
        const int lowest = (int) std::floor(std::min(0.0, -lastShift)) - 1;
        const int highest = (int) std::ceil(std::max((double) rainSide, rainSide - lastShift)) + 1;
        const int columns = highest - lowest;
        // A row of the field read at a fractional column.
        const auto read = [&](double x, int y) -> float {
            const int x0 = (int) std::floor(x);
            const float t = (float) (x - x0);
            const auto at = [&](int xi) { return xi < 0 || xi >= rainSide ? 0.0f : field[(size_t) y * rainSide + (size_t) xi]; };
            return at(x0) * (1.0f - t) + at(x0 + 1) * t;
        };
        // Column c of the sheared field holds the line through x = lowest + c at row 0.
        Field sums((size_t) columns * rainSide, 0.0f);
        std::vector<float> line(rainSide);
        for (int c = 0; c < columns; ++c)
        {
            for (int y = 0; y < rainSide; ++y)
                line[(size_t) y] = read(lowest + c + y * run, y);
            float sum = 0.0f;
            for (int y = 0; y < half && y < rainSide; ++y)
                sum += line[(size_t) y];
            for (int y = 0; y < rainSide; ++y)
            {
                if (y + half < rainSide)
                    sum += line[(size_t) (y + half)];
                sums[(size_t) y * columns + (size_t) c] = sum * norm;
                if (y - half >= 0)
                    sum -= line[(size_t) (y - half)];
            }
        }
        Field out(field.size(), 0.0f);
        for (int y = 0; y < rainSide; ++y)
            for (int x = 0; x < rainSide; ++x)
            {
                const double c = x - y * run - lowest;
                const int c0 = std::clamp((int) std::floor(c), 0, columns - 2);
                const float t = (float) std::clamp(c - c0, 0.0, 1.0);
                out[(size_t) y * rainSide + (size_t) x] = sums[(size_t) y * columns + (size_t) c0] * (1.0f - t)
                                                          + sums[(size_t) y * columns + (size_t) c0 + 1] * t;
            }
        return out;
    }

    // The smear spreads a drop thin; a gain brings the streaks back to a visible grey.
    juce::Image toImage(const Field& field, double gain)
    {
        juce::Image image(juce::Image::RGB, rainSide, rainSide, false);
        const juce::Image::BitmapData bits(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < rainSide; ++y)
            for (int x = 0; x < rainSide; ++x)
            {
                const auto g = (juce::uint8) std::clamp((int) std::lround(255.0 * gain * field[(size_t) y * rainSide + (size_t) x]), 0, 255);
                bits.setPixelColour(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    std::string rainName(int density, int length, int angle)
    {
        char name[48];
        std::snprintf(name, sizeof(name), "%d-%d-%d-RainImage.jpg", density, length, angle);
        return name;
    }

    void writeRain(PackWriter& out)
    {
        std::mt19937 turns(0x7475726eu);
        for (int d = 0; d < densityCount; ++d)
        {
            const Field drops = dropField(d);
            for (int l = 0; l < lengthCount; ++l)
                for (int k = 0; k < angleCount; ++k)
                {
                    const double angle = 1.17 + 0.2 * k + 0.15 * (unitDraw(turns) - 0.5);
                    const double length = 7.0 * l + 15.0;
                    // Longer streaks spread thinner; the gain keeps them about as bright.
                    const double gain = 0.35 * std::sqrt(length);
                    out.add("Rain", rainName(d, l, k), encodeJpeg(toImage(smear(drops, angle, length), gain), 0.9f));
                }
        }
    }

    // Seeded fractal value noise: billows a few to a side.
    juce::Image cloud(int number)
    {
        const generatedNoise::ValueNoise noise { 0x436c6f75u + (uint32_t) number };
        const double cell = (double) cloudSide / (2 + number % 4);
        // Mostly light sky; the densest billows darken to about a third.
        const double darkest = 70.0 + 6.0 * (number % 5);
        juce::Image image(juce::Image::RGB, cloudSide, cloudSide, false);
        for (int y = 0; y < cloudSide; ++y)
            for (int x = 0; x < cloudSide; ++x)
            {
                const double n = noise.fractal(x, y, cell, 6);
                const double dense = std::clamp((n - 0.35) / 0.4, 0.0, 1.0);
                const auto g = (juce::uint8) std::lround(255.0 - (255.0 - darkest) * dense);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    void writeClouds(PackWriter& out)
    {
        for (int i = 1; i <= cloudCount; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "cloud-%02d.jpg", i);
            const juce::Image image = cloud(i);
            out.add("RainBackground", name, encodeJpeg(image, 0.9f));
            out.add("Thumbnail_RainBackground", name,
                    encodeJpeg(image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality), 0.9f));
        }
    }

    const PackProducer rainTextures([](PackWriter& out) {
        writeRain(out);
        writeClouds(out);
    });
}
