// Grey height maps of the oil styles' paint reliefs, four of each: bristle strokes of the three
// brush families (straight, softly curving flat brush, circular), blotchy gouache, and the fine,
// soft realism strokes of the portrait styles. The bristle and realism maps are relief textures
// (ReliefTextures.h): tiles that wrap, fine enough for a full-size picture. The gouache blots are
// soft enough to be stretched and stay as the textured oil style was tuned on them. Light means
// raised paint. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ReliefTextures.h"

namespace
{
    using namespace reliefTextures;

    constexpr double twoPi = 6.283185307179586;
    constexpr int reliefSide = 2048;

    // How one family lays its strokes, sizes in texels.
    struct StrokeFamily
    {
        double length, lengthRange, width, widthRange;
        int bristles, bristleRange;
        double curvature, curvatureRange; // signed at random; 0 is straight
        double coverage;                  // how many times the strokes cover the tile
        std::function<double(std::mt19937&)> angle;
        bool lengthFollowsCurve = false;  // circular strokes: a part of a turn
        int softening = 0;                // box passes of radius 2 after painting
        int low = 104, high = 152;        // the grey levels of the shallowest and highest paint
    };

    double anyAngle(std::mt19937& random) { return unitDraw(random) * twoPi; }
    double nearlyLevel(std::mt19937& random) { return (unitDraw(random) - 0.5) * 0.6; }

    Stroke drawStroke(const StrokeFamily& f, std::mt19937& random)
    {
        Stroke s {};
        s.x = unitDraw(random) * reliefSide;
        s.y = unitDraw(random) * reliefSide;
        s.angle = f.angle(random);
        const double bend = f.curvature + f.curvatureRange * unitDraw(random);
        s.curvature = unitDraw(random) < 0.5 ? -bend : bend;
        s.width = f.width + f.widthRange * unitDraw(random);
        s.bristles = f.bristles + (int) (f.bristleRange * unitDraw(random));
        s.length = f.length + f.lengthRange * unitDraw(random);
        if (f.lengthFollowsCurve)
            s.length = std::min(s.length / std::abs(s.curvature), 2.8 / std::abs(s.curvature));
        s.load = 0.85 + 0.15 * unitDraw(random);
        return s;
    }

    Bytes strokeField(const StrokeFamily& family, uint32_t seed)
    {
        // A ground of thin paint that the strokes cover.
        WrappedField field(reliefSide, reliefSide, 0.55);
        std::mt19937 random(seed);
        const double meanLength = family.lengthFollowsCurve
                                      ? (family.length + 0.5 * family.lengthRange) / (family.curvature + 0.5 * family.curvatureRange)
                                      : family.length + 0.5 * family.lengthRange;
        const double meanWidth = family.width + 0.5 * family.widthRange;
        const auto strokes = (int) (family.coverage * reliefSide * reliefSide / (meanLength * meanWidth));
        for (int i = 0; i < strokes; ++i)
            paintStroke(field, drawStroke(family, random), random);
        field.boxBlur(2, family.softening);
        return field.toPng(family.low, family.high);
    }

    // A flat brush about an oil stroke wide, laid level; the same curving softly at any angle;
    // a round brush turning in circles; and the portrait's short strokes of a fine brush.
    const StrokeFamily straight { 140, 140, 26, 14, 10, 6, 0.0, 0.001, 3.0, nearlyLevel };
    const StrokeFamily flatBrush { 110, 120, 30, 16, 12, 7, 0.003, 0.006, 3.0, anyAngle };
    const StrokeFamily circle { 1.6, 1.0, 22, 10, 8, 5, 0.012, 0.012, 3.0, anyAngle, true };
    const StrokeFamily realism { 30, 40, 12, 6, 4, 3, 0.0, 0.01, 3.0, anyAngle, false, 2 };

    // Soft overlapping blobs of thick paint.
    juce::Image gouacheBlots(uint32_t seed)
    {
        constexpr int side = 256;
        std::vector<double> field((size_t) side * side, 0.0);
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
                        field[(size_t) (((y % side) + side) % side) * side + (size_t) (((x % side) + side) % side)] +=
                            h * (1.0 - d * d);
                }
        }
        const auto [low, high] = std::minmax_element(field.begin(), field.end());
        const double range = *high > *low ? *high - *low : 1.0;
        juce::Image image(juce::Image::RGB, side, side, false);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const auto g = (juce::uint8) std::lround((field[(size_t) y * side + (size_t) x] - *low) / range * 255.0);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    const PackProducer oilStrokeTextures([](PackWriter& out) {
        // The large maps are made side by side; they are added in a fixed order.
        struct Made
        {
            std::string name;
            std::future<Bytes> bytes;
        };
        std::vector<Made> bristles, realisms;
        for (int i = 1; i <= 4; ++i)
        {
            const auto n = std::to_string(i);
            const auto seed = 0x4f696c00u + (uint32_t) i;
            const auto make = [](const StrokeFamily& family, uint32_t s) {
                return std::async(std::launch::async, [&family, s] { return strokeField(family, s); });
            };
            bristles.push_back({ "Black_Straight" + n + ".png", make(straight, seed) });
            bristles.push_back({ "Black_Flatbrush" + n + ".png", make(flatBrush, seed + 16) });
            bristles.push_back({ "Black_Circle" + n + ".png", make(circle, seed + 32) });
            realisms.push_back({ "Realism-" + n + ".png", make(realism, seed + 80) });
        }
        const std::string pack = "Oil_Effect_General";
        for (int i = 0; i < 4; ++i)
        {
            for (int k = 0; k < 3; ++k)
            {
                Made& made = bristles[(size_t) (i * 3 + k)];
                out.add(pack, made.name, made.bytes.get());
            }
            out.add(pack, "Gouche" + std::to_string(i + 1) + ".png", encodePng(gouacheBlots(0x4f696c00u + (uint32_t) i + 1 + 48)));
            // The oil and portrait styles share the fine strokes.
            const Bytes fine = realisms[(size_t) i].bytes.get();
            out.add(pack, realisms[(size_t) i].name, fine);
            out.add("Visagio_Effect_General", realisms[(size_t) i].name, fine);
        }
    });
}
