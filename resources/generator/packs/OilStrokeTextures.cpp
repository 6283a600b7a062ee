// Grey height maps of the oil styles' paint reliefs: bristle streaks of the three brush families
// (straight, flat brush, circular), blotchy gouache and fine realism strokes, four of each. Light
// means raised paint. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    constexpr int side = 256;
    constexpr double twoPi = 6.283185307179586;

    // Raw engine output only: the standard distributions differ between libraries.
    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    // A field of side × side heights, normalised to 0 … 255 when turned into an image.
    struct HeightField
    {
        std::vector<double> values = std::vector<double>((size_t) side * side, 0.0);

        double& at(int x, int y) { return values[(size_t) (((y % side) + side) % side) * side + (size_t) (((x % side) + side) % side)]; }

        juce::Image toImage() const
        {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            const double range = *high > *low ? *high - *low : 1.0;
            juce::Image image(juce::Image::RGB, side, side, false);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    const auto g = (juce::uint8) std::lround((values[(size_t) y * side + (size_t) x] - *low) / range * 255.0);
                    image.setPixelAt(x, y, juce::Colour(g, g, g));
                }
            return image;
        }
    };

    // Dabs of paint laid along short strokes: `direction` gives each stroke's angle from its
    // start point, each bristle across the stroke leaves a ridge of its own height.
    HeightField bristleField(uint32_t seed, int strokes, double length, double width, int bristles,
                             const std::function<double(double x, double y, std::mt19937&)>& direction)
    {
        HeightField field;
        std::mt19937 random(seed);
        for (int s = 0; s < strokes; ++s)
        {
            const double x0 = unitDraw(random) * side, y0 = unitDraw(random) * side;
            const double angle = direction(x0, y0, random);
            const double dx = std::cos(angle), dy = std::sin(angle);
            const double load = 0.5 + 0.5 * unitDraw(random);
            for (int b = 0; b < bristles; ++b)
            {
                const double offset = ((b + 0.5) / bristles - 0.5) * width;
                const double ridge = load * (0.6 + 0.4 * unitDraw(random));
                for (double t = 0.0; t < length; t += 0.5)
                {
                    const double fade = std::sin(t / length * twoPi * 0.5);
                    const int x = (int) std::lround(x0 + dx * t - dy * offset);
                    const int y = (int) std::lround(y0 + dy * t + dx * offset);
                    field.at(x, y) = std::max(field.at(x, y), ridge * fade);
                }
            }
        }
        return field;
    }

    juce::Image bristleStrokes(uint32_t seed, int strokes, double length, double width, int bristles,
                               const std::function<double(double x, double y, std::mt19937&)>& direction)
    {
        return bristleField(seed, strokes, length, width, bristles, direction).toImage();
    }

    // The field averaged over 3 × 3 neighbours, wrapping: ridges that stay smooth when the
    // texture is stretched over a whole picture.
    HeightField softened(HeightField field, int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
        {
            HeightField next;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    double sum = 0.0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += field.at(x + dx, y + dy);
                    next.at(x, y) = sum / 9.0;
                }
            field = next;
        }
        return field;
    }

    // Soft overlapping blobs of thick paint.
    juce::Image gouacheBlots(uint32_t seed)
    {
        HeightField field;
        std::mt19937 random(seed);
        for (int b = 0; b < 220; ++b)
        {
            const double cx = unitDraw(random) * side, cy = unitDraw(random) * side;
            const double radius = 6.0 + 18.0 * unitDraw(random), h = 0.3 + 0.7 * unitDraw(random);
            for (int y = (int) (cy - radius); y <= (int) (cy + radius); ++y)
                for (int x = (int) (cx - radius); x <= (int) (cx + radius); ++x)
                {
                    const double d = std::hypot(x - cx, y - cy) / radius;
                    if (d < 1.0)
                        field.at(x, y) += h * (1.0 - d * d);
                }
        }
        return field.toImage();
    }

    double anyAngle(double, double, std::mt19937& random) { return unitDraw(random) * twoPi; }
    double nearlyLevel(double, double, std::mt19937& random) { return (unitDraw(random) - 0.5) * 0.6; }
    // Strokes curving round the tile's centre.
    double roundTheCentre(double x, double y, std::mt19937& random)
    {
        return std::atan2(y - side * 0.5, x - side * 0.5) + twoPi * 0.25 + (unitDraw(random) - 0.5) * 0.3;
    }

    const PackProducer oilStrokeTextures([](PackWriter& out) {
        const std::string pack = "Oil_Effect_General";
        for (int i = 1; i <= 4; ++i)
        {
            const auto n = std::to_string(i);
            const auto seed = 0x4f696c00u + (uint32_t) i;
            out.add(pack, "Black_Straight" + n + ".png", encodePng(bristleStrokes(seed, 500, 40.0, 9.0, 9, nearlyLevel)));
            out.add(pack, "Black_Flatbrush" + n + ".png", encodePng(bristleStrokes(seed + 16, 260, 30.0, 18.0, 14, anyAngle)));
            out.add(pack, "Black_Circle" + n + ".png", encodePng(bristleStrokes(seed + 32, 420, 28.0, 10.0, 8, roundTheCentre)));
            out.add(pack, "Gouche" + n + ".png", encodePng(gouacheBlots(seed + 48)));
            out.add(pack, "Realism-" + n + ".png", encodePng(bristleStrokes(seed + 64, 1400, 16.0, 4.0, 4, anyAngle)));
            // The portrait styles' finer, softer strokes: a painting smoothed like skin.
            out.add("Visagio_Effect_General", "Realism-" + n + ".png",
                    encodePng(softened(bristleField(seed + 80, 2600, 10.0, 3.0, 3, anyAngle), 2).toImage()));
        }
    });
}
