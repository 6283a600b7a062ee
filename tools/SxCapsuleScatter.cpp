// Soft capsule strokes, one at a time or scattered over a mask.
#include <algorithm>
#include <cmath>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxBevelEdges.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSharedRandom.h"

namespace
{
    float inverseWidth(float width) noexcept { return width < 0.01f ? 100.0f : 1.0f / width; }

    bool finite(const SxCapsule& c) noexcept
    {
        for (float v : { c.x1, c.y1, c.width1, c.opacity1, c.x2, c.y2, c.width2, c.opacity2, c.minWidth })
            if (!std::isfinite(v))
                return false;
        return true;
    }

    // The capsule's coverage 0 … 1 at one point relative to its first end, before the colour's alpha.
    struct CapsuleShape
    {
        explicit CapsuleShape(const SxCapsule& c) : capsule(c)
        {
            const float dx = c.x2 - c.x1, dy = c.y2 - c.y1;
            length = std::sqrt(dx * dx + dy * dy);
            // A capsule without length has no direction: any axis makes its projection 0.
            dot = length < 1.0e-6f;
            wx = dot ? 1.0f : dx / length, wy = dot ? 0.0f : dy / length;
        }

        float coverage(float px, float py) const noexcept
        {
            const SxCapsule& c = capsule;
            const float rx = px - c.x1, ry = py - c.y1;
            // A dot is round: the whole distance is across, none of it along.
            const float q = dot ? 0.0f : rx * wx + ry * wy;
            const float across = dot ? std::sqrt(rx * rx + ry * ry) : std::abs(rx * -wy + ry * wx);
            const float t = dot ? 0.0f : q / length;
            const float r = c.width1 + (c.width2 - c.width1) * t;
            const float s = across / std::max(c.minWidth, r);
            if (!(s < 1.0f))
                return 0.0f;
            float u = c.opacity1 + (c.opacity2 - c.opacity1) * t;
            if (c.minWidth > r)
                u *= r / c.minWidth; // thinner than the least width: fainter, not narrower
            if (!(u > 0.0f))
                return 0.0f;
            const float p = q < 0.0f ? q * inverseWidth(c.width1) : (q > length ? (q - length) * inverseWidth(c.width2) : 0.0f);
            if (p >= 1.0f)
                return 0.0f;
            const float d = std::sqrt(p * p + s * s);
            return d < 1.0f ? (1.0f - d) * u : 0.0f;
        }

        const SxCapsule& capsule;
        float length = 0.0f, wx = 1.0f, wy = 0.0f;
        bool dot = false;
    };

    // The colour of a capsule seeded at (x, y): the given one, or the colour source's pixel there.
    struct CapsuleColours
    {
        CapsuleColours(const SxImageRgbaBytes& target, const SxImageRgbaBytes* source, const SxCapsuleScatterOptions& o)
            : from(o.sampleColour ? source : nullptr), fixed(o.colour)
        {
            if (from != nullptr && !from->isEmpty())
                sx = (float) from->width / (float) target.width, sy = (float) from->height / (float) target.height;
            else
                from = nullptr;
        }

        PackedColor at(int x, int y) const noexcept
        {
            if (from == nullptr)
                return fixed;
            const int px = std::clamp((int) ((float) x * sx), 0, from->width - 1);
            const int py = std::clamp((int) ((float) y * sy), 0, from->height - 1);
            return from->getPixel(px, py);
        }

        const SxImageRgbaBytes* from;
        PackedColor fixed;
        float sx = 1.0f, sy = 1.0f;
    };

    struct SeededCapsule
    {
        SxCapsule capsule;
        PackedColor colour;
    };

    // r(k) of the pixel: seededRandomAt(n + k, 0), drawn from a local generator so bands do not
    // queue on the shared one (the same values: the shared one is reseeded the same way).
    float pixelRandom(int32_t n, int k) noexcept
    {
        juce::Random random(positionSeed(n + k, 0));
        return random.nextFloat();
    }

    // The capsules seeded in rows [first, end), in scan order.
    void seedRows(std::vector<SeededCapsule>& out, const SxImageRgbaBytes& target, const SxImageAlphaByte& mask,
                  const CapsuleColours& colours, const SxCapsuleScatterOptions& o, int first, int end)
    {
        const double density = (1.0 / o.spacing) * (1.0 / o.spacing) / o.scale;
        const float reach = o.length * o.scale;
        const int w = std::min(target.width, mask.width);
        for (int y = first; y < end; ++y)
        {
            const uint8_t* m = mask.getLinePointer(y);
            for (int x = 0; x < w; ++x)
            {
                // Seeded from the position in the image: rows of a wide image never repeat.
                const int32_t n = (int32_t) ((int64_t) y * target.width + x);
                if (m[x] == 0 || !((double) pixelRandom(n, 0) < m[x] * density / 255.0))
                    continue;
                SxCapsule c;
                c.x1 = (float) x + (pixelRandom(n, 1) - 0.5f) * reach;
                c.y1 = (float) y + (pixelRandom(n, 3) - 0.5f) * reach;
                c.x2 = (float) x + (pixelRandom(n, 2) - 0.5f) * reach;
                c.y2 = (float) y + (pixelRandom(n, 4) - 0.5f) * reach;
                c.width1 = c.width2 = o.width;
                c.minWidth = o.scale;
                out.push_back({ c, colours.at(x, y) });
            }
        }
    }
}

void drawCapsuleRows(SxImageRgbaBytes& target, PackedColor colour, const SxCapsule& capsule, int firstRow, int endRow)
{
    if (target.isEmpty() || !finite(capsule))
        return;
    const CapsuleShape shape(capsule);
    const float m = std::max(capsule.minWidth, std::max(capsule.width1, capsule.width2));
    const int left = std::max(0, (int) std::floor(std::min(capsule.x1, capsule.x2) - m));
    const int right = std::min(target.width - 1, (int) std::ceil(std::max(capsule.x1, capsule.x2) + m));
    const int top = std::max(std::max(0, firstRow), (int) std::floor(std::min(capsule.y1, capsule.y2) - m));
    const int bottom = std::min(std::min(target.height, endRow) - 1, (int) std::ceil(std::max(capsule.y1, capsule.y2) + m));
    const uint8_t bytes[4] = { packed::alpha(colour), packed::red(colour), packed::green(colour), packed::blue(colour) };
    for (int y = top; y <= bottom; ++y)
    {
        uint8_t* row = target.getLinePointer(y);
        for (int x = left; x <= right; ++x)
        {
            const float cover = shape.coverage((float) x, (float) y);
            if (cover <= 0.0f)
                continue;
            const int a = (int) (cover * 255.0f);
            blendPixelOverAtAlpha(row + (size_t) x * 4, bytes, (int) ((float) a / 255.0f * (float) bytes[0]));
        }
    }
}

void drawCapsule(SxImageRgbaBytes& target, PackedColor colour, const SxCapsule& capsule)
{
    drawCapsuleRows(target, colour, capsule, 0, target.height);
}

bool scatterCapsules(SxImageRgbaBytes& target, const SxImageRgbaBytes* colourSource, const SxImageAlphaByte& mask,
                     const SxCapsuleScatterOptions& o)
{
    if (!(o.spacing > 0.0f) || !(o.scale > 0.0f) || !std::isfinite(o.length) || !std::isfinite(o.width)
        || target.isEmpty() || mask.isEmpty())
        return false;
    const int h = std::min(target.height, mask.height);
    const int bandRows = sx::rowBandHeight(target.width);
    const int bands = (h + bandRows - 1) / bandRows;
    const CapsuleColours colours(target, colourSource, o);
    // Seed first, then draw: each band of the target draws, in scan order, every capsule that
    // reaches its rows, so overlapping capsules compose in one order on any number of threads.
    std::vector<std::vector<SeededCapsule>> seeded((size_t) bands);
    sx::forEachRowBand(h, bandRows, [&](int first, int end) {
        seedRows(seeded[(size_t) (first / bandRows)], target, mask, colours, o, first, end);
    });
    const int reach = (int) std::ceil(std::abs(o.length * o.scale) * 0.5f + std::max(o.width, o.scale)) + 1;
    sx::forEachRowBand(target.height, bandRows, [&](int first, int end) {
        const int from = std::clamp((first - reach) / bandRows, 0, bands);
        const int to = std::clamp((end - 1 + reach) / bandRows + 1, 0, bands);
        for (int b = from; b < to; ++b)
            for (const auto& c : seeded[(size_t) b])
                drawCapsuleRows(target, c.colour, c.capsule, first, end);
    });
    return true;
}
