/*
 * Changes pictures pixel by pixel (shadows, overlay, two-colour tone, wear, edge) and looks up the
 * textures for such steps. A pixel is four bytes, alpha first and then red, green and blue, so the
 * colour loops run over bytes 1 to 3. The picture steps split their rows into bands; a band writes
 * its own rows and shares only read-only data with the others, so no lock is needed and the split
 * cannot change a result. Steps that take two pictures cover the smaller width and height and
 * leave the rest as it was.
 */
#include "GrungeSteps.h"

#include <algorithm>
#include <memory>
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    constexpr PackedColor opaqueBlack = 0x000000ffu; // alpha is the lowest byte in memory order

    // Each shift-and-xor and each odd multiplier can be undone, so two different inputs cannot
    // give the same result. Zero stays zero, which is why noiseAt adds a constant to the row
    // before mixing.
    uint32_t mixBits(uint32_t v) noexcept
    {
        v ^= v >> 16;
        v *= 0x7feb352du;
        v ^= v >> 15;
        v *= 0x846ca68bu;
        v ^= v >> 16;
        return v;
    }

    uint8_t clampToByte(int v) noexcept { return (uint8_t) std::clamp(v, 0, 255); }

    // Where the pixel's grey lies against the threshold: 1 for black, 0 at and above it.
    struct ShadowCurve
    {
        float threshold; // ⌊100 t⌋

        float coverage(int grey) const noexcept
        {
            // Without this exit a black pixel would compute 0 / 0.
            if (threshold == 0.0f)
                return 0.0f;
            // With threshold 50, grey 25 gives 0.5 and grey 50 or lighter gives 0.
            return std::min(std::max(1.0f - (float) grey / threshold, 0.0f), 1.0f);
        }
    };

    // The branch is on the source channel c, not on the grey. For grey 100, c = 64 gives 50, c =
    // 128 gives 102 and c = 255 gives 255. Dividing by 128 with a shift keeps it in whole numbers.
    uint8_t overlayOnGrey(int grey, int c) noexcept
    {
        if (c < 128)
            return (uint8_t) std::min((grey * c) >> 7, 255);
        return (uint8_t) std::max(255 - (((255 - grey) * (255 - c)) >> 7), 0);
    }

    void bleachPixel(uint8_t* d, const uint8_t* s, float amount) noexcept
    {
        // Taken before the loop below overwrites the channels it is computed from.
        const int grey = (int) ((float) (d[1] + d[2] + d[3]) / 3.0f);
        // One value serves all three channels, so an amount of 1 leaves a pure grey pixel and
        // smaller amounts keep part of the colour.
        const int o = (int) ((float) (overlayOnGrey(grey, s[1]) + overlayOnGrey(grey, s[2]) + overlayOnGrey(grey, s[3])) / 3.0f);
        for (int c = 1; c < 4; ++c)
            d[c] = clampToByte((int) ((float) d[c] * (1.0f - amount) + (float) o * amount));
        d[0] = s[0];
    }

    // The picture at alpha m laid over the paper colour, in the rounding the frame always had.
    void edgePixel(uint8_t* p, const uint8_t paper[4], int m) noexcept
    {
        // Besides being quick, this keeps m + t above 0 for the division below: with m = 0 and a
        // paper of alpha 0 both would be 0. The paper's own alpha is copied too.
        if (m == 0)
        {
            std::copy(paper, paper + 4, p);
            return;
        }
        // The colours stay as they are; the picture's former alpha is replaced here as well as in
        // the mixed case.
        if (m == 255)
        {
            p[0] = 255;
            return;
        }
        // t is (255 − m) · paper alpha / 255, rounded without a division. For m = 100 and an
        // opaque paper t is 155, so alpha is 255, and a picture channel of 200 over a paper
        // channel of 50 gives (155 · 50 + 100 · 200) / 255, truncated to 108.
        const int x = (255 - m) * paper[0] + 128;
        const int t = (x + (x >> 8)) >> 8;
        const float f = (float) (1.0 / (double) (m + t));
        p[0] = (uint8_t) (m + t);
        for (int c = 1; c < 4; ++c)
            p[c] = (uint8_t) ((float) (t * paper[c] + m * p[c]) * f);
    }

    template <typename Image>
    scuffora::TextureLookup<Image> lookUp(const char* pack, const juce::String& name,
                                          Image* (*load)(const juce::String&, const juce::String&))
    {
        scuffora::TextureLookup<Image> found { name };
        if (found.name.isNotEmpty())
            found.image = load(pack, found.name);
        // Covers both an empty name and one that failed to load. The name is replaced together
        // with the image, so the two agree; with an empty pack the name ends up empty and the
        // image null.
        if (found.image == nullptr)
        {
            found.name = scuffora::entryAt(pack, 0);
            if (found.name.isNotEmpty())
                found.image = load(pack, found.name);
        }
        return found;
    }
}

float scuffora::noiseAt(uint32_t seed, int x, int y) noexcept
{
    const uint32_t bits = mixBits(seed ^ mixBits((uint32_t) x * 0x9e3779b9u ^ mixBits((uint32_t) y + 0x632be5abu)));
    // The top 24 bits fit a float exactly, so the largest result stays just below 1; converting
    // all 32 bits could round up to 1.
    return (float) (bits >> 8) * (1.0f / 16777216.0f);
}

void scuffora::shadowMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float threshold, uint32_t seed) noexcept
{
    const ShadowCurve curve { (float) (int) (100.0f * threshold) };
    const int width = std::min(image.width, mask.width);
    sx::forEachRowBandOf(std::min(image.height, mask.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* pixel = image.getLinePointer(y);
            uint8_t* out = mask.getLinePointer(y);
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                const int grey = (pixel[1] + pixel[2] + pixel[3]) / 3;
                const float c = curve.coverage(grey);
                // The noise is added before truncation, so it also decides between neighbouring
                // levels: grey 25 at threshold 0.5 gives 191.25 and lands between 189 and 192.
                // Where c is 0, about one pixel in six still gets a mask value of 1.
                const float value = 255.0f * (1.0f - (1.0f - c) * (1.0f - c)) + 3.0f * (noiseAt(seed, x, y) - 0.5f);
                out[x] = clampToByte((int) value);
            }
        }
    });
}

void scuffora::darkenShadows(SxImageRgbaBytes& image, float threshold, uint32_t seed)
{
    SxImageAlphaByte mask(image.width, image.height);
    // The mask is complete before the image is touched, so darkening one pixel cannot affect how
    // another is judged.
    shadowMask(image, mask, threshold, seed);
    compositeColorThroughMask(image, opaqueBlack, mask);
}

void scuffora::bleachOverlay(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float amount) noexcept
{
    const int width = std::min(destination.width, source.width);
    sx::forEachRowBandOf(std::min(destination.height, source.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* d = destination.getLinePointer(y);
            const uint8_t* s = source.getLinePointer(y);
            for (int x = 0; x < width; ++x, d += 4, s += 4)
                bleachPixel(d, s, amount);
        }
    });
}

void scuffora::compositeEdge(SxImageRgbaBytes& image, const SxImageAlphaByte& edge, PackedColor paper,
                             float strength) noexcept
{
    // Same byte order as a pixel in memory, so edgePixel can copy it straight over.
    const uint8_t paperBytes[4] = { packed::alpha(paper), packed::red(paper), packed::green(paper), packed::blue(paper) };
    const int width = std::min(image.width, edge.width);
    sx::forEachRowBandOf(std::min(image.height, edge.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* p = image.getLinePointer(y);
            const uint8_t* e = edge.getLinePointer(y);
            // Strength 0 gives 255 whatever the texture holds, so no paper shows; strength 1 uses
            // the texture byte itself. A byte of 100 at strength 0.5 gives 177.5, truncated to
            // 177.
            for (int x = 0; x < width; ++x, p += 4)
                edgePixel(p, paperBytes, clampToByte((int) ((float) e[x] * strength + (1.0f - strength) * 255.0f)));
        }
    });
}

namespace
{
    // The duotone's tone depends only on red + green + blue: one table of the 766 sums a render.
    struct DuotoneTones
    {
        uint8_t tone[766][3];

        DuotoneTones(PackedColor dark, PackedColor light) noexcept
        {
            const int darkBytes[3] = { packed::red(dark), packed::green(dark), packed::blue(dark) };
            const int lightBytes[3] = { packed::red(light), packed::green(light), packed::blue(light) };
            for (int sum = 0; sum <= 765; ++sum)
            {
                const float l = (float) sum / 765.0f;
                // No whole sum lands on 0.5 (that would be 382.5), so this test and the one below
                // agree: sums up to 382 use the dark colour, from 383 the light one. The tone
                // jumps between the two there instead of blending.
                const int* t = l < 0.5f ? darkBytes : lightBytes;
                for (int c = 0; c < 3; ++c)
                {
                    if (l <= 0.5f)
                        tone[sum][c] = clampToByte((int) ((float) t[c] * 2.0f * l));
                    else
                    {
                        // m falls from nearly 1 just above mid-grey to 0 at sum 765, which gives
                        // pure white.
                        const float m = 1.0f - (l - 0.5f) * 2.0f;
                        tone[sum][c] = clampToByte((int) ((1.0f - m) * 255.0f + (float) t[c] * m));
                    }
                }
            }
        }
    };
}

void scuffora::applyDuotone(SxImageRgbaBytes& image, PackedColor dark, float amount, PackedColor light)
{
    const auto tones = std::make_unique<DuotoneTones>(dark, light);
    const float keep = 1.0f - amount;
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* p = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, p += 4)
            {
                // The sum is at most 765, the table's last row, and is read before the loop
                // changes the channels.
                const uint8_t* t = tones->tone[p[1] + p[2] + p[3]];
                for (int c = 0; c < 3; ++c)
                    p[c + 1] = clampToByte((int) ((float) t[c] * amount + (float) p[c + 1] * keep));
            }
        }
    });
}

void scuffora::wearThrough(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, float amount)
{
    const int width = std::min(image.width, texture.width);
    sx::forEachRowBandOf(std::min(image.height, texture.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* p = image.getLinePointer(y);
            const uint8_t* t = texture.getLinePointer(y);
            for (int x = 0; x < width; ++x, p += 4)
            {
                // Only alpha changes, so the wear shows once the picture is composited over
                // something. Texture 200 at amount 0.5 keeps 155 of 255, which takes an alpha of
                // 128 to 77. Repeated calls multiply, so they can only wear further.
                const int kept = 255 - clampToByte((int) ((float) t[x] * amount));
                p[0] = (uint8_t) (int) ((float) kept / 255.0f * (float) p[0]);
            }
        }
    });
}

int scuffora::randomBelow(int n) { return (int) ((float) n * systemRandomFloat()); }

PackedColor scuffora::randomChannels(PackedColor colour, float scale, float offset)
{
    const auto draw = [&] { return (uint8_t) (int) (scale * systemRandomFloat() + offset); };
    // Separate declarators fix the drawing order; as arguments of one call the order would be
    // unspecified. Scale and offset must keep the result within a byte, as 155 and 50 do.
    const uint8_t r = draw(), g = draw(), b = draw();
    return packed::make(packed::alpha(colour), r, g, b);
}

template <>
scuffora::TextureLookup<SxImageAlphaByte> scuffora::lookUpTexture(const char* pack, const juce::String& name)
{
    // The image type selects the loader. The general template has only a declaration, so another
    // image type needs a specialisation of its own.
    return lookUp<SxImageAlphaByte>(pack, name, &loadResourceAlphaImage);
}

template <>
scuffora::TextureLookup<SxImageRgbaBytes> scuffora::lookUpTexture(const char* pack, const juce::String& name)
{
    return lookUp<SxImageRgbaBytes>(pack, name, &loadResourceImage);
}

juce::String scuffora::entryAt(const char* pack, int index)
{
    const juce::StringArray names = getResourcePackEntryNames(pack, false);
    if (names.isEmpty())
        return {};
    // A negative index falls back to the first entry too.
    return names[index >= 0 && index < names.size() ? index : 0];
}
