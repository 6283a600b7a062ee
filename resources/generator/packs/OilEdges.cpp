// The oil styles' painted edges and their brush tip. An edge is a grey mask, light where the
// painting shows and dark where the canvas does, with a ragged, brushed border; the styles
// stretch it over the whole picture, so it is drawn three times finer than its border is laid
// out, with finer bristle marks among the broad ones. Each edge also comes as a 50 × 50
// thumbnail in the same order. The tip is a grey bristle pattern, wider
// than high, light where the bristles carry paint. Fixed seeds make every build write the same
// bytes.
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
    constexpr int edgeWidth = 640, edgeHeight = 480; // the layout of the border
    constexpr int edgeDetail = 3;                    // an edge's pixels to a layout pixel
    constexpr int thumbnailSide = 50;
    constexpr double twoPi = 6.283185307179586;

    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    juce::uint8 toByte(double v) { return (juce::uint8) std::clamp((int) std::lround(v), 0, 255); }

    // How the border of one edge looks: its width as a share of the shorter side, how ragged
    // it is and how long its brush marks run.
    struct EdgeLook
    {
        const char* name;
        double margin, raggedness, markLength;
    };

    const EdgeLook edgeLooks[] = {
        { "Pintora-01", 0.10, 0.35, 40.0 }, { "Pintora-02", 0.07, 0.55, 25.0 }, { "Pintora-03", 0.13, 0.25, 60.0 },
        { "Pintora-04", 0.09, 0.75, 18.0 }, { "VE01a", 0.06, 0.40, 80.0 },      { "VE02a", 0.11, 0.60, 35.0 },
        { "VE03a", 0.08, 0.30, 50.0 },      { "VE04a", 0.12, 0.50, 28.0 },
    };

    // A sum of a few sines along the border: the painted line wanders in and out.
    struct Wobble
    {
        std::vector<double> frequency, phase, weight;

        Wobble(std::mt19937& random, int terms)
        {
            for (int i = 0; i < terms; ++i)
            {
                frequency.push_back(1.0 + 14.0 * unitDraw(random));
                phase.push_back(unitDraw(random) * twoPi);
                weight.push_back(0.3 + 0.7 * unitDraw(random));
            }
        }

        // In −1 … 1 for t in 0 … 1.
        double at(double t) const
        {
            double sum = 0.0, total = 0.0;
            for (size_t i = 0; i < frequency.size(); ++i)
            {
                sum += weight[i] * std::sin(t * twoPi * frequency[i] + phase[i]);
                total += weight[i];
            }
            return sum / total;
        }
    };

    // A value per layout row or column, read between them.
    double between(const std::vector<double>& values, double at) noexcept
    {
        const auto last = (double) values.size() - 1.0;
        const double t = std::clamp(at, 0.0, last);
        const auto i = std::min((size_t) t, values.size() - 2);
        return values[i] + (values[i + 1] - values[i]) * (t - (double) i);
    }

    juce::Image edgeMask(const EdgeLook& look, uint32_t seed)
    {
        std::mt19937 random(seed);
        const Wobble sides[] = { Wobble(random, 6), Wobble(random, 6), Wobble(random, 6), Wobble(random, 6) };
        const double margin = look.margin * edgeHeight, ragged = look.raggedness * margin;
        // Broad brush marks a layout pixel apart, and the bristles' fine ones a pixel apart.
        std::vector<double> rowStreak((size_t) edgeHeight), columnStreak((size_t) edgeWidth);
        for (auto& s : rowStreak)
            s = unitDraw(random);
        for (auto& s : columnStreak)
            s = unitDraw(random);
        std::vector<double> fine((size_t) (edgeWidth + edgeHeight) * edgeDetail);
        for (auto& s : fine)
            s = unitDraw(random);

        const int width = edgeWidth * edgeDetail, height = edgeHeight * edgeDetail;
        juce::Image image(juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
            {
                const double x = (px + 0.5) / edgeDetail - 0.5, y = (py + 0.5) / edgeDetail - 0.5;
                const double tx = x / edgeWidth, ty = y / edgeHeight;
                // Distance inside each side's wandering border; the nearest side decides.
                const double d = std::min({ x - margin - ragged * sides[0].at(ty), edgeWidth - 1 - x - margin - ragged * sides[1].at(ty),
                                            y - margin - ragged * sides[2].at(tx), edgeHeight - 1 - y - margin - ragged * sides[3].at(tx) });
                // Brush marks run along the border: along the rows near the left and right
                // sides, along the columns near the top and bottom.
                const bool nearSide = std::min(x, edgeWidth - 1 - x) < std::min(y, edgeHeight - 1 - y);
                const double mark = nearSide ? between(rowStreak, y) : between(columnStreak, x);
                const double bristle = fine[nearSide ? (size_t) py : (size_t) height + (size_t) px];
                const double shift = (mark - 0.5) * look.markLength * 0.5 + (bristle - 0.5) * look.markLength * 0.15;
                const auto g = toByte((d + shift) / (margin * 0.35) * 255.0 + 128.0);
                pixels.setPixelColour(px, py, juce::Colour(g, g, g));
            }
        return image;
    }

    juce::Image thumbnail(const juce::Image& image)
    {
        return image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    // A flat brush's print: bristles across its width, each with its own load, thinning to
    // nothing at the tip's ends.
    juce::Image bristleTip(uint32_t seed)
    {
        constexpr int width = 128, height = 64;
        std::mt19937 random(seed);
        std::vector<double> load(width);
        for (int x = 0; x < width; ++x)
            load[(size_t) x] = 0.35 + 0.65 * unitDraw(random);
        for (int pass = 0; pass < 2; ++pass) // neighbouring bristles clump a little
            for (int x = 1; x + 1 < width; ++x)
                load[(size_t) x] = (load[(size_t) x - 1] + 2.0 * load[(size_t) x] + load[(size_t) x + 1]) * 0.25;

        juce::Image image(juce::Image::RGB, width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const double across = std::sin((x + 0.5) / width * twoPi * 0.5);
                const double along = 0.75 + 0.25 * std::sin((y + 0.5) / height * twoPi * 0.5);
                const double dry = unitDraw(random) < 0.08 ? 0.5 : 1.0;
                const auto g = toByte(255.0 * load[(size_t) x] * std::sqrt(across) * along * dry);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    const PackProducer oilEdges([](PackWriter& out) {
        uint32_t seed = 0x45646730u;
        for (const EdgeLook& look : edgeLooks)
        {
            const juce::Image edge = edgeMask(look, seed++);
            out.add("Oil_Edges", std::string(look.name) + ".jpg", encodeJpeg(edge, 0.9f));
            out.add("Oil_Thumbnail_Edges", std::string(look.name) + ".jpg", encodeJpeg(thumbnail(edge), 0.85f));
        }
        out.add("Oil_Effect_General", "OilBrush.png", encodePng(bristleTip(0x4f42u)));
    });
}
