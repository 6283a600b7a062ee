// The stylized watercolour's papers, borders and brush atlas. A paper is a warm, slightly
// blotched sheet with fibres; a border is white with a dark, brushed frame ("0a-none" is flat
// white, so it inks nothing); each comes as a 50 × 50 thumbnail in the same order. The atlas
// holds eight soft wash strokes side by side, opaque, their grey the pigment (white none),
// with its cell list as a plist. Fixed seeds make every build write the same bytes.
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
    constexpr int paperWidth = 800, paperHeight = 600;
    constexpr int thumbnailSide = 50;
    constexpr int cellWidth = 256, cellHeight = 128, cellsAcross = 4, cellsDown = 2;
    constexpr double twoPi = 6.283185307179586;

    double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }

    juce::uint8 toByte(double v) { return (juce::uint8) std::clamp((int) std::lround(v), 0, 255); }

    struct PaperLook
    {
        const char* name;
        juce::uint8 red, green, blue;
    };

    const PaperLook paperLooks[] = {
        { "Pintora-01", 250, 248, 242 },    { "Aged-Paper13", 244, 236, 218 }, { "Aged-Paper15", 240, 230, 205 },
        { "Aged-Paper16", 236, 228, 212 },  { "Aged-Paper21", 238, 222, 196 }, { "Aged-Paper22", 232, 226, 214 },
        { "Aged-Paper28", 242, 232, 210 },  { "Aged-Paper31", 228, 216, 190 }, { "Aged-Paper32", 246, 240, 226 },
        { "Aged-Paper33", 236, 220, 190 },  { "Aged-Paper35", 230, 222, 204 }, { "Aged-Paper37", 248, 240, 222 },
    };

    // A smooth random field in 0 … 1: a few sines across the sheet.
    struct Blotches
    {
        double fx[5], fy[5], phase[5];

        explicit Blotches(std::mt19937& random)
        {
            for (int i = 0; i < 5; ++i)
            {
                fx[i] = 1.0 + 5.0 * unitDraw(random);
                fy[i] = 1.0 + 5.0 * unitDraw(random);
                phase[i] = twoPi * unitDraw(random);
            }
        }

        double at(double tx, double ty) const
        {
            double sum = 0.0;
            for (int i = 0; i < 5; ++i)
                sum += std::sin(tx * twoPi * fx[i] + phase[i]) * std::cos(ty * twoPi * fy[i] + phase[i] * 0.5);
            return 0.5 + sum / 10.0;
        }
    };

    juce::Image paper(const PaperLook& look, uint32_t seed)
    {
        std::mt19937 random(seed);
        const Blotches blotches(random);
        juce::Image image(juce::Image::RGB, paperWidth, paperHeight, false);
        for (int y = 0; y < paperHeight; ++y)
            for (int x = 0; x < paperWidth; ++x)
            {
                // Stains darken by up to a tenth, grain by a few levels.
                const double shade = 1.0 - 0.1 * blotches.at((double) x / paperWidth, (double) y / paperHeight)
                                     - 0.03 * unitDraw(random);
                image.setPixelAt(x, y, juce::Colour(toByte(look.red * shade), toByte(look.green * shade),
                                                    toByte(look.blue * shade)));
            }
        return image;
    }

    // White, with a dark frame whose inner edge wanders; margin is a share of the shorter side.
    juce::Image border(double margin, double raggedness, uint32_t seed)
    {
        std::mt19937 random(seed);
        const Blotches wander(random);
        juce::Image image(juce::Image::RGB, paperWidth, paperHeight, false);
        const double m = margin * paperHeight;
        for (int y = 0; y < paperHeight; ++y)
            for (int x = 0; x < paperWidth; ++x)
            {
                const double tx = (double) x / paperWidth, ty = (double) y / paperHeight;
                const double d = std::min({ (double) x, (double) (paperWidth - 1 - x), (double) y,
                                            (double) (paperHeight - 1 - y) })
                                 - m - raggedness * m * (wander.at(tx, ty) - 0.5);
                const auto g = toByte(d * 40.0 + 128.0);
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    juce::Image flatWhite()
    {
        juce::Image image(juce::Image::RGB, paperWidth, paperHeight, false);
        image.clear(image.getBounds(), juce::Colours::white);
        return image;
    }

    juce::Image thumbnail(const juce::Image& image)
    {
        return image.rescaled(thumbnailSide, thumbnailSide, juce::Graphics::highResamplingQuality);
    }

    // One wash stroke in the cell at (left, top), twice as long as wide and opaque: the grey
    // alone says how much the stroke darkens (white leaves the paper as it is), so a soft rim
    // needs no translucent texels. The dab grid is spaced by a stroke's width, so these long
    // strokes, turned every way, overlap into a wash without gaps; a light pigment, pooling a
    // little at the rim, lets the overlaps build the tone.
    void paintDab(juce::Image& atlas, int left, int top, std::mt19937& random)
    {
        double weight[4], phase[4];
        for (int i = 0; i < 4; ++i)
        {
            weight[i] = 0.015 + 0.035 * unitDraw(random);
            phase[i] = twoPi * unitDraw(random);
        }
        const double density = 0.34 + 0.1 * unitDraw(random);
        const double halfWidth = cellWidth * 0.5, halfHeight = cellHeight * 0.5;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
            {
                const double dx = (x + 0.5 - halfWidth) / halfWidth, dy = (y + 0.5 - halfHeight) / halfHeight;
                const double angle = std::atan2(dy, dx);
                double rim = 0.93;
                for (int i = 0; i < 4; ++i)
                    rim += weight[i] * std::sin(angle * (i + 2) + phase[i]);
                const double inside = rim - std::sqrt(dx * dx + dy * dy); // > 0 within the wash
                const double wash = std::clamp(inside / 0.25, 0.0, 1.0);
                const double pooled = 1.0 + 0.3 * std::clamp(1.0 - inside / 0.15, 0.0, 1.0);
                const double grain = 0.94 + 0.12 * unitDraw(random);
                const double pigment = density * wash * wash * (3.0 - 2.0 * wash) * pooled * grain;
                const auto g = toByte(255.0 * (1.0 - pigment));
                atlas.setPixelAt(left + x, top + y, juce::Colour(g, g, g));
            }
    }

    juce::String atlasCells()
    {
        juce::XmlElement plist("plist");
        auto* dict = plist.createNewChildElement("dict");
        const auto add = [dict](const juce::String& key, const juce::String& value) {
            dict->createNewChildElement("key")->addTextElement(key);
            dict->createNewChildElement("string")->addTextElement(value);
        };
        add("count", juce::String(cellsAcross * cellsDown));
        for (int i = 0; i < cellsAcross * cellsDown; ++i)
        {
            const juce::String n(i + 1);
            add(n + "_name", "wash-" + n);
            add(n + "_strokeWidthScale", "1");
            add(n + "_x", juce::String((i % cellsAcross) * cellWidth));
            add(n + "_y", juce::String((i / cellsAcross) * cellHeight));
            add(n + "_width", juce::String(cellWidth));
            add(n + "_height", juce::String(cellHeight));
        }
        return plist.toString(juce::XmlElement::TextFormat().singleLine());
    }

    juce::Image brushAtlas(uint32_t seed)
    {
        std::mt19937 random(seed);
        juce::Image atlas(juce::Image::ARGB, cellWidth * cellsAcross, cellHeight * cellsDown, true);
        for (int i = 0; i < cellsAcross * cellsDown; ++i)
            paintDab(atlas, (i % cellsAcross) * cellWidth, (i / cellsAcross) * cellHeight, random);
        return atlas;
    }

    void addWithThumbnail(PackWriter& out, const char* pack, const char* thumbnails, const std::string& name,
                          const juce::Image& image)
    {
        out.add(pack, name + ".jpg", encodeJpeg(image, 0.9f));
        out.add(thumbnails, name + ".jpg", encodeJpeg(thumbnail(image), 0.85f));
    }

    const PackProducer sumivoPacks([](PackWriter& out) {
        uint32_t seed = 0x53756d30u;
        for (const PaperLook& look : paperLooks)
            addWithThumbnail(out, "Sumivo_Backgrounds", "Thumbnail_Sumivo_Backgrounds", look.name, paper(look, seed++));

        addWithThumbnail(out, "Sumivo_Borders", "Sumivo_Thumbnail_Borders", "0a-none", flatWhite());
        const double frames[][2] = { { 0.05, 0.6 }, { 0.08, 1.0 }, { 0.03, 0.4 }, { 0.11, 1.4 } };
        for (int i = 0; i < 4; ++i)
            addWithThumbnail(out, "Sumivo_Borders", "Sumivo_Thumbnail_Borders", "border-0" + std::to_string(i + 1),
                             border(frames[i][0], frames[i][1], seed++));

        out.add("Sumivo_Brush_Atlas", "Sumivo_Brush_Atlas.png", encodePng(brushAtlas(seed++)));
        const juce::String cells = atlasCells();
        out.add("Sumivo_Brush_Atlas", "Sumivo_Color_Brush_Atlas.plist",
                Bytes(cells.toRawUTF8(), cells.toRawUTF8() + cells.getNumBytesAsUTF8()));
    });
}
