/*
 * Builds alpha masks from colours or noise and recolours images with a repeated soft light. The
 * selection masks cover the area common to image and mask and test each pixel by hue, channel
 * difference or Lab distance. maskHueRange and the two Lab functions write just the pixels that
 * match, so several calls can add up in one mask, while colorDistanceMask and hueDistanceMask
 * first fill the whole mask with 255 − value. Pixels are four bytes with alpha first.
 */
#include "SxColorMasks.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include "SxBlendValues.h"
#include "SxColorConversionsInt.h"
#include "SxColorModels.h"
#include "SxFractalNoise.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxPaletteMapping.h"
#include "SxRowBands.h"

namespace
{
    // Three soft lights in a row give the stronger look the grunge styles are tuned for.
    uint8_t softLightThrice(int base, int blend) noexcept
    {
        const int once = blendvalue::softLight(base, blend);
        const int twice = blendvalue::softLight(once, blend);
        return (uint8_t) blendvalue::softLight(twice, blend);
    }

    // The colour faded toward mid-grey by the weight e (0 … 255).
    void overlayColour(PackedColor colour, int e, int out[3]) noexcept
    {
        const int rgb[3] = { packed::red(colour), packed::green(colour), packed::blue(colour) };
        // The two ends are exact and skip the float arithmetic: weight 0 is plain mid-grey, 255
        // the colour itself.
        if (e == 0 || e == 255)
        {
            for (int c = 0; c < 3; ++c)
                out[c] = e == 0 ? 128 : rgb[c];
            return;
        }
        const int k = (((65153 - 255 * e) >> 8) - 255 * e + 65153) >> 8; // close to 255 − e
        const float factor = (float) (1.0 / (double) (e + k));
        // A weighted mean of the channel and 128, truncated. Channel 200 with e = 128 has k = 127
        // and gives (25600 + 16256) / 255 = 164.
        for (int c = 0; c < 3; ++c)
            out[c] = (int) ((float) (rgb[c] * e + 128 * k) * factor);
    }

    // softLightThrice for every base and blend byte, blend major: three blends a channel become
    // one look-up. Built once for the process, safely from any thread.
    const uint8_t* softLightThriceTable()
    {
        static const std::vector<uint8_t> table = [] {
            std::vector<uint8_t> t(256 * 256);
            for (int blend = 0; blend < 256; ++blend)
                for (int base = 0; base < 256; ++base)
                    t[(size_t) (blend * 256 + base)] = softLightThrice(base, blend);
            return t;
        }();
        // The vector is static and const, so the pointer stays valid after the return and can be
        // read from several threads at once.
        return table.data();
    }

    // Smoothstep (3 − 2t)t².
    float smoothRise(float t) noexcept { return (3.0f - 2.0f * t) * t * t; }

    // The arguments are copies, so the conversion overwrites nothing of the caller's; the hue
    // comes back in r. Greys give 0.
    int hueOf(int r, int g, int b) noexcept
    {
        rgbToHsvInt(r, g, b);
        return r;
    }

    // Shortest way round the circle for hues in 0 … 360. 350 against 10 has d = 340 and |360 − d|
    // = 20; the other way round d = −340 and |d + 360| = 20. Both wrapped terms are needed because
    // d keeps its sign.
    int circularHueDistance(int h, int listed) noexcept
    {
        const int d = h - listed;
        return std::min({ std::abs(d), std::abs(360 - d), std::abs(d + 360) });
    }

    struct Lab
    {
        float l, a, b;
    };

    // Bytes are scaled to 0 … 1 before the conversion. Palette colours and image pixels both pass
    // through here, so their Lab values are comparable.
    Lab labOf(uint8_t r, uint8_t g, uint8_t b) noexcept
    {
        float x, y, z;
        srgbToXyz((float) r / 255.0f, (float) g / 255.0f, (float) b / 255.0f, x, y, z);
        Lab lab {};
        xyzToLab(x, y, z, lab.l, lab.a, lab.b);
        return lab;
    }

    std::vector<Lab> labsOf(const std::vector<PackedColor>& colours)
    {
        std::vector<Lab> labs;
        labs.reserve(colours.size());
        for (PackedColor c : colours)
            labs.push_back(labOf(packed::red(c), packed::green(c), packed::blue(c)));
        return labs;
    }

    // The distance is Euclidean and the comparison strict: an empty list or a radius of 0 matches
    // nothing, not even an equal colour.
    bool withinLabRadius(const Lab& p, const std::vector<Lab>& labs, float radius) noexcept
    {
        for (const Lab& q : labs)
        {
            const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
            if (std::sqrt(dl * dl + da * da + db * db) < radius)
                return true;
        }
        return false;
    }

    // The same wrapped comparison against a single hue. 355 against 5 has d = 350, and |d − 360| =
    // 10 lies within a tolerance of 15. Tolerance 0 accepts nothing.
    bool hueWithin(int h, int hue, int tolerance) noexcept
    {
        const int d = h - hue;
        return std::abs(d) < tolerance || std::abs(d - 360) < tolerance || std::abs(d + 360) < tolerance;
    }

    // Whether rgbToHsvInt gives a saturation over 50, round(255 · (max − min) / max) > 50, in
    // integers: no channels give exactly 50.5. Most of a photo is greyer than that, and its hue,
    // two divisions in double, is then not needed.
    bool saturationOver50(int r, int g, int b) noexcept
    {
        const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
        // Rounding to more than 50 means 255 · (max − min) / max > 50.5, and doubling both sides
        // removes the fraction. For max = 200 a spread of 39 fails with 19890 against 20200, while
        // 40 passes with 20400. Black compares 0 with 0 and fails.
        return 510 * (mx - mn) > 101 * mx;
    }
}

void softLightColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& mask, PackedColor colour) noexcept
{
    const int width = std::min({ source.width, destination.width, mask.width });
    const int height = std::min({ source.height, destination.height, mask.height });
    const int colourAlpha = packed::alpha(colour);
    // The mask has 256 values, so the faded colour has at most 256 shades: each one's row of
    // the soft-light table is looked up once.
    const uint8_t* const table = softLightThriceTable();
    const uint8_t* shades[256][3];
    for (int v = 0; v < 256; ++v)
    {
        int o[3];
        // The weight is the mask byte times the colour's alpha, over 256: mask 128 at alpha 255
        // gives 127. A mask byte or an alpha of 0 gives mid-grey, which still passes through the
        // soft light.
        overlayColour(colour, (v * colourAlpha) >> 8, o);
        // The table is blend major, so this points at the 256 base values for one faded channel,
        // and the pixel loop indexes it with the source byte.
        for (int c = 0; c < 3; ++c)
            shades[v][c] = table + o[c] * 256;
    }
    // Each pixel reads only its own position, so the rows run in bands.
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* s = source.getLinePointer(y);
            const uint8_t* m = mask.getLinePointer(y);
            uint8_t* d = destination.getLinePointer(y);
            for (int x = 0; x < width; ++x, s += 4, d += 4)
            {
                // The shades are complete before the bands start and are then just read. Each
                // channel is read before the same position is written, so destination may be the
                // source itself.
                const uint8_t* const* shade = shades[m[x]];
                d[0] = s[0];
                for (int c = 0; c < 3; ++c)
                    d[c + 1] = shade[c][s[c + 1]];
            }
        }
    });
}

void softLightImages(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& blend) noexcept
{
    const int width = std::min({ base.width, blend.width, destination.width });
    const int height = std::min({ base.height, blend.height, destination.height });
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* b = base.getLinePointer(y);
        const uint8_t* t = blend.getLinePointer(y);
        uint8_t* d = destination.getLinePointer(y);
        for (int x = 0; x < width; ++x, b += 4, t += 4, d += 4)
        {
            // Both inputs are read at a position before it is written, so destination may be
            // either of them. The alpha comes from blend, not from base.
            for (int c = 1; c < 4; ++c)
                d[c] = softLightThrice(b[c], t[c]);
            d[0] = t[0];
        }
    }
}

void maskHueRange(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, int hue, int tolerance, uint8_t value) noexcept
{
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* p = image.getLinePointer(y);
            uint8_t* m = mask.getLinePointer(y);
            for (int x = 0; x < width; ++x, p += 4)
            {
                // This cheap test comes first so that weakly coloured pixels skip the hue
                // conversion. They keep the value the mask already had.
                if (! saturationOver50(p[1], p[2], p[3]))
                    continue;
                int h = p[1], s = p[2], v = p[3];
                rgbToHsvInt(h, s, v);
                if (hueWithin(h, hue, tolerance))
                    m[x] = value;
            }
        }
    });
}

void colorDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, PackedColor colour, int tolerance,
                       uint8_t value) noexcept
{
    if (mask.isEmpty())
        return;
    // With value 255 the background is 0, and with value 0 it is 255, which gives the inverted
    // mask. Mask areas beyond the image keep this background.
    std::fill(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, (uint8_t) (255 - value));
    const int cr = packed::red(colour), cg = packed::green(colour), cb = packed::blue(colour);
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* p = image.getLinePointer(y);
        uint8_t* m = mask.getLinePointer(y);
        // The largest of the three channel differences decides, so the accepted colours form a
        // cube around the given one. Tolerance 10 accepts differences up to 9 in each channel.
        for (int x = 0; x < width; ++x, p += 4)
            if (std::max({ std::abs(p[1] - cr), std::abs(p[2] - cg), std::abs(p[3] - cb) }) < tolerance)
                m[x] = value;
    }
}

float lumaOfPacked(PackedColor colour) noexcept
{
    // The mean is an integer division with equal weights: (10, 20, 40) gives 70 / 3 = 23, and the
    // result is 23 / 255 = 0.09.
    const int grey = (packed::red(colour) + packed::green(colour) + packed::blue(colour)) / 3;
    return (float) grey / 255.0f;
}

// Weight 0 at both limits and 1 in the middle of the band, with a smoothstep on either side. For
// 0.2 … 0.6, half is 0.2; a luma of 0.3 gives t = 0.5 and weight 0.5, and 0.4 gives 1.
float bandWeight(PackedColor colour, float low, float high) noexcept
{
    const float d = lumaOfPacked(colour);
    // Whatever gets past this line has low < d < high, so half is above 0 in the divisions below.
    // A band with low ≥ high gives 0 throughout.
    if (d <= low || d >= high)
        return 0.0f;
    const float half = (high - low) * 0.5f;
    if (d - low <= half)
        return smoothRise((d - low) / half);
    return 1.0f - smoothRise((d - low - half) / half);
}

float highlightWeight(PackedColor colour, float threshold, float width) noexcept
{
    const float luma = lumaOfPacked(colour);
    if (luma >= threshold)
        return 1.0f;
    // With width 0 the two tests cover every luma, so the division below is not reached. With
    // threshold 0.8 and width 0.2 a luma of 0.7 gives t = 0.5 and weight 0.5.
    if (luma <= threshold - width)
        return 0.0f;
    return 1.0f - smoothRise((threshold - luma) / width);
}

void hueDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                     int tolerance, int lumaBound, uint8_t value) noexcept
{
    if (mask.isEmpty())
        return;
    std::fill(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, (uint8_t) (255 - value));
    // The listed hues are converted once, ahead of the pixel loop. An empty list leaves the
    // background everywhere.
    std::vector<int> hues;
    for (PackedColor c : colours)
        hues.push_back(hueOf(packed::red(c), packed::green(c), packed::blue(c)));
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    for (int y = 0; y < height; ++y)
    {
        const auto* pixel = reinterpret_cast<const PackedColor*>(image.getLinePointer(y));
        uint8_t* m = mask.getLinePointer(y);
        for (int x = 0; x < width; ++x)
        {
            if (!(lumaOfPacked(pixel[x]) < (float) lumaBound))
                continue;
            const int h = hueOf(packed::red(pixel[x]), packed::green(pixel[x]), packed::blue(pixel[x]));
            for (int listed : hues)
                if (circularHueDistance(h, listed) < tolerance)
                {
                    m[x] = value;
                    // One match is enough, as a further one would write the same value.
                    break;
                }
        }
    }
}

void labDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                     float radius) noexcept
{
    // The palette is converted once; each pixel then costs one conversion and at most one distance
    // per listed colour.
    const auto labs = labsOf(colours);
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* p = image.getLinePointer(y);
        uint8_t* m = mask.getLinePointer(y);
        for (int x = 0; x < width; ++x, p += 4)
            if (withinLabRadius(labOf(p[1], p[2], p[3]), labs, radius))
                m[x] = 255;
    }
}

void labDistanceMaskFromLab(const SxImageRgbaFloat& lab, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                            float radius) noexcept
{
    if (lab.data == nullptr)
        return;
    const auto labs = labsOf(colours);
    const int width = std::min(lab.width, mask.width), height = std::min(lab.height, mask.height);
    for (int y = 0; y < height; ++y)
    {
        const SxImageRgbaFloat::Pixel* p = lab.data + (size_t) y * (size_t) lab.width;
        uint8_t* m = mask.getLinePointer(y);
        // The float pixel's r, g and b hold L, a and b here and must be on the scale labOf
        // produces, since they are compared with its results directly.
        for (int x = 0; x < width; ++x)
            if (withinLabRadius({ p[x].r, p[x].g, p[x].b }, labs, radius))
                m[x] = 255;
    }
}

void drawSwatchGrid(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours) noexcept
{
    constexpr int perColumn = 11;
    // Twenty cells fit across the width. An image narrower than 20 pixels has cell 0 and is left
    // as it is.
    const int cell = image.width / 20;
    if (cell <= 0)
        return;
    // The list fills one column of 11 before the next begins. At width 400 a cell is 20 pixels,
    // and entry 13 has 13 / 11 = 1 and 13 % 11 = 2, which gives the offsets 20 and 40.
    for (size_t k = 0; k < colours.size(); ++k)
        fillSwatchCell(image, (int) (k / perColumn) * cell, (int) (k % perColumn) * cell, cell, cell, colours[k]);
}

void fractalNoiseMask(SxImageAlphaByte& mask, int seed, float wavelength, float period, int octaves,
                      float wavelengthScale) noexcept
{
    // The noise is set up completely before the bands start, because they all sample this one
    // object.
    FractalNoise noise;
    noise.init(seed);
    noise.setWavelength(wavelength * wavelengthScale);
    noise.setPeriod(period);
    noise.setOctaveCount(octaves);
    // The noise is a function of the position, so the bands join without a seam.
    sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x)
                row[x] = (uint8_t) std::clamp((int) (noise.sample((float) x, (float) y) * 255.0f), 0, 255);
        }
    });
}

void noiseCutMask(const SxImageAlphaByte& guide, SxImageAlphaByte& target, float scale, int seed, float amount) noexcept
{
    // Guide and target are addressed with the same coordinates, so their sizes must agree; the
    // scale is a divisor below.
    if (guide.isEmpty() || guide.width != target.width || guide.height != target.height || !(scale != 0.0f))
        return;
    FractalNoise noise;
    noise.init(seed);
    const int width = guide.width, height = guide.height;
    const auto cutFrom = [&](int x, int y, int dx, int dy) {
        // The cut length is half the scaled noise: noise 0.5 with amount 40 gives 20 and a cut of
        // 10 pixels. Negative noise gives length 0 and no cut.
        const float h = noise.sample((float) x / scale, (float) y / scale) * amount;
        const int length = std::max(0, (int) (h / 2.0f));
        // The cut starts on the entry pixel itself and runs on in the sweep direction. It ends at
        // its length or at the image border, whatever the guide holds on the way.
        for (int i = 0; i < length && x >= 0 && y >= 0 && x < width && y < height; ++i, x += dx, y += dy)
            target.getLinePointer(y)[x] = 0;
    };
    // One sweep from (x0, y0) by (dx, dy) over `steps` pixels, for every line across it.
    const auto sweep = [&](int lines, int steps, auto start, int dx, int dy) {
        for (int line = 0; line < lines; ++line)
        {
            auto [x, y] = start(line);
            bool previousFull = true; // an area at the very edge has no entry
            for (int i = 0; i < steps; ++i, x += dx, y += dy)
            {
                const bool full = guide.getLinePointer(y)[x] == 255;
                // An entry is a step from below 255 to 255. In the row 0, 0, 255, 255, 0, 255 the
                // sweep from the left cuts at positions 2 and 5, and the sweep from the right at
                // position 3 only.
                if (full && !previousFull)
                    cutFrom(x, y, dx, dy);
                previousFull = full;
            }
        }
    };
    // Four sweeps cut into the areas from the left, right, top and bottom. Entries are found in
    // the guide while the zeros go to the target, so with two separate images no sweep is affected
    // by the cuts of an earlier one.
    sweep(height, width, [&](int y) { return std::pair<int, int>(0, y); }, 1, 0);
    sweep(height, width, [&](int y) { return std::pair<int, int>(width - 1, y); }, -1, 0);
    sweep(width, height, [&](int x) { return std::pair<int, int>(x, 0); }, 0, 1);
    sweep(width, height, [&](int x) { return std::pair<int, int>(x, height - 1); }, 0, -1);
}
