/*
 * Blends a grey texture into an RGBA picture, as snow or as clouds, with a weight that is full at
 * the top row and fades to nothing further down. Each blend looks its colours up in a 256 by 256
 * table indexed by texture value and channel, and a shared row loop works out the weight and skips
 * rows without any. Two further functions first bring a texture to the picture's size, one by
 * cropping to its proportions and one by stretching.
 */
#include "SnowBlends.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include "foundation/SxRowBands.h"

namespace
{
    using ToneTable = std::array<std::array<uint8_t, 256>, 256>; // [texture value][channel]

    // x / 255 to the nearest integer, without a division.
    constexpr int div255(int x) noexcept { return (x + 128 + ((x + 128) >> 8)) >> 8; }

    // The snowfall's channel: screened twice with the texture value, then darkened by it a little.
    const ToneTable& snowTones()
    {
        // Built once on first use; C++ makes that initialization thread-safe, and the table is
        // just read afterwards.
        static const ToneTable table = [] {
            ToneTable t {};
            for (int v = 0; v < 256; ++v)
                for (int c = 0; c < 256; ++c)
                {
                    const auto screen = [v](int x) { return 255 - div255((255 - x) * (255 - v)); };
                    const int twice = screen(screen(c));
                    // For v = 128 and c = 0, the two screens give 128 and then 192, and the tone
                    // is 153.6 + 19.2, cut to 172. Where the texture is 0 the screens change
                    // nothing, yet the channel still drops to 80 percent: 200 becomes 160.
                    const int tone = (int) (0.8f * (float) twice + 0.2f * (float) ((twice * v) >> 8));
                    t[(size_t) v][(size_t) c] = (uint8_t) std::clamp(tone, 0, 255);
                }
            return t;
        }();
        return table;
    }

    // The channel lifted towards white by the cloud's darkness (255 − v).
    const ToneTable& cloudLifts()
    {
        // A texture value of 255 leaves the channel as it is and 0 makes it white; v = 128 lifts
        // 100 to 177.
        static const ToneTable table = [] {
            ToneTable t {};
            for (int v = 0; v < 256; ++v)
                for (int c = 0; c < 256; ++c)
                    t[(size_t) v][(size_t) c] = (uint8_t) (int) (255.0f - (float) v * (float) (255 - c) / 255.0f);
            return t;
        }();
        return table;
    }

    // Straight-alpha over of the colour at alpha a onto the pixel (A, R, G, B in memory), with
    // exact integer quotients.
    inline void layOver(uint8_t* pixel, const int (&colour)[3], int a) noexcept
    {
        if (a <= 0)
            return;
        if (a >= 255)
        {
            pixel[0] = 255;
            for (int c = 0; c < 3; ++c)
                pixel[c + 1] = (uint8_t) colour[c];
            return;
        }
        // The old pixel keeps the part of its alpha that the new colour does not cover. An opaque
        // pixel stays opaque: a = 128 leaves 127, total 255. As a is above 0 here, the division
        // below cannot be by zero.
        const int under = div255((255 - a) * pixel[0]);
        const int total = a + under;
        pixel[0] = (uint8_t) total;
        for (int c = 0; c < 3; ++c)
            pixel[c + 1] = (uint8_t) ((pixel[c + 1] * under + colour[c] * a) / total);
    }

    // Calls row(pixels, texture row, weight) for every row with a weight above 0.
    template <typename Row>
    void forEachFadingRow(SxImageRgbaBytes& picture, const SxImageAlphaByte& texture, float strength, float reach,
                          Row&& row)
    {
        // Rows and columns beyond the smaller of the two images are left alone, so neither is read
        // past its edge.
        const int width = std::min(picture.width, texture.width);
        const int height = std::min(picture.height, texture.height);
        // Written as a negated test so that a NaN strength also stops here.
        if (width <= 0 || height <= 0 || ! (strength > 0.0f))
            return;
        sx::forEachRowBandOf(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                // The fade is measured on the picture's height, so a shorter texture does not pull
                // it up.
                const float weight = strength * snow::rowWeight(y, picture.height, reach);
                if (weight > 0.0f)
                    row(picture.getLinePointer(y), texture.getLinePointer(y), width, weight);
            }
        });
    }
}

float snow::rowWeight(int row, int height, float reach) noexcept
{
    // With height 1000 and reach 0.5 the fade ends at row 500, and row 250 weighs 0.5. A reach
    // above 1 ends below the picture, so the last row still has some weight.
    const float end = (float) height * reach;
    if (! (end > 0.0f))
        return 0.0f;
    return 1.0f - std::clamp((float) row / end, 0.0f, 1.0f);
}

void snow::blendSnowTexture(SxImageRgbaBytes& picture, const SxImageAlphaByte& texture, float strength, float reach)
{
    const ToneTable& tones = snowTones();
    forEachFadingRow(picture, texture, strength, reach, [&tones](uint8_t* pixel, const uint8_t* v, int width, float k) {
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            const auto& tone = tones[v[x]];
            // All three tones are read before layOver changes the pixel.
            const int colour[3] = { tone[pixel[1]], tone[pixel[2]], tone[pixel[3]] };
            // The weight acts through alpha: k = 0.5 on an opaque pixel gives 127, and a fully
            // transparent pixel stays untouched.
            layOver(pixel, colour, (int) (k * (float) pixel[0]));
        }
    });
}

void snow::blendCloudTexture(SxImageRgbaBytes& picture, const SxImageAlphaByte& texture, float strength, float reach)
{
    const ToneTable& lifts = cloudLifts();
    forEachFadingRow(picture, texture, strength, reach, [&lifts](uint8_t* pixel, const uint8_t* v, int width, float m) {
        const float keep = 1.0f - m;
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            const auto& lift = lifts[v[x]];
            int colour[3];
            for (int c = 0; c < 3; ++c)
            {
                const int channel = pixel[c + 1];
                // Here the weight mixes the colour instead of the alpha: channel 100 with lift 177
                // and m = 0.5 gives 138. An opaque pixel then takes the mixed colour outright.
                colour[c] = std::clamp((int) ((float) lift[(size_t) channel] * m + (float) channel * keep), 0, 255);
            }
            layOver(pixel, colour, pixel[0]);
        }
    });
}

SxHeldImage<SxImageAlphaByte> snow::fitSnowfall(const SxImageAlphaByte& texture, int width, int height)
{
    if (texture.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    const float textureWidth = (float) texture.width, textureHeight = (float) texture.height;
    // The proportions of the picture from the texture's corner; a texture narrower than that
    // (not square) gives what it has rather than bytes from beyond its edge.
    SxRectF source = width < height
                         ? SxRectF(0.0f, 0.0f, (float) width / (float) height * textureHeight - 1.0f, textureHeight - 1.0f)
                         : SxRectF(0.0f, 0.0f, textureWidth - 1.0f, (float) height / (float) width * textureWidth - 1.0f);
    // A 1000 by 1000 texture for a 600 by 800 picture gives right = 749 and bottom = 999; if the
    // texture is just 500 wide, right is cut to 499.
    source.right = std::clamp(source.right, 0.0f, textureWidth - 1.0f);
    source.bottom = std::clamp(source.bottom, 0.0f, textureHeight - 1.0f);
    SxRectF destination = SxRectF::ofImage(width, height);
    SxHeldImage<SxImageAlphaByte> fitted(new SxImageAlphaByte(width, height));
    fitted->drawImage(texture, source, destination, 1);
    return fitted;
}

// Uses the whole texture whatever its proportions, unlike fitSnowfall. The caller owns the result,
// which is null for an empty texture or size.
SxHeldImage<SxImageAlphaByte> snow::stretchTexture(const SxImageAlphaByte& texture, int width, int height)
{
    if (texture.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    SxRectF source = SxRectF::ofImage(texture.width, texture.height);
    SxRectF destination = SxRectF::ofImage(width, height);
    SxHeldImage<SxImageAlphaByte> stretched(new SxImageAlphaByte(width, height));
    stretched->drawImage(texture, source, destination, 1);
    return stretched;
}
