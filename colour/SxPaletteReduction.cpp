#include "SxPaletteReduction.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <libimagequant.h>
#include <omp.h>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
constexpr double inputGamma = 0.45455;
// The quantizer keeps colours at this gamma internally; palettes from extractPalette and for
// remapToGivenPalette are in that form.
constexpr double internalGammaRatio = 0.5499 / 0.45455;
// Larger images are searched in a drawing of this size, so the search cost stays bounded.
constexpr int fullSizeLimit = 500;
constexpr int workingSide = 250;
constexpr int remapSpeed = 6;

struct LiqDeleter
{
    void operator()(liq_attr* a) const noexcept { liq_attr_destroy(a); }
    void operator()(liq_image* i) const noexcept { liq_image_destroy(i); }
    void operator()(liq_result* r) const noexcept { liq_result_destroy(r); }
};
using LiqAttr = std::unique_ptr<liq_attr, LiqDeleter>;
using LiqImage = std::unique_ptr<liq_image, LiqDeleter>;
using LiqResult = std::unique_ptr<liq_result, LiqDeleter>;

// The settings every wrapper shares: no quality limit, so a palette is always produced.
LiqAttr makeSettings(int maxColours, int speed)
{
    // The quantizer runs its loops on an OpenMP team of its own, whose idle threads spin on
    // the cores the row bands of the same render need (measured: a 1500 × 1000 pop grunge
    // preview 600 ms against 150 ms on one thread). Our renders are already parallel through
    // oneTBB, so the quantizer stays on the calling thread; the setting is the thread's own.
    omp_set_num_threads(1);
    LiqAttr attr(liq_attr_create());
    if (attr == nullptr)
        return attr;
    liq_set_max_colors(attr.get(), std::clamp(maxColours, 2, 256));
    liq_set_speed(attr.get(), std::clamp(speed, 1, 10));
    liq_set_quality(attr.get(), 0, 100);
    liq_set_min_opacity(attr.get(), 255);
    liq_set_last_index_transparent(attr.get(), 0);
    return attr;
}

// Holds an image rotated to the quantizer's R,G,B,A order, with its row pointers, and turns it
// back to A,R,G,B when it goes unless the caller has already written it back.
class RgbaRows
{
public:
    explicit RgbaRows(SxImageRgbaBytes& img) : image(img)
    {
        image.convertArgbToRgba();
        rows.resize((size_t) image.height);
        for (int y = 0; y < image.height; ++y)
            rows[(size_t) y] = image.getLinePointer(y);
    }
    ~RgbaRows()
    {
        if (rotated)
            image.convertRgbaToArgb();
    }
    RgbaRows(const RgbaRows&) = delete;
    RgbaRows& operator=(const RgbaRows&) = delete;

    LiqImage makeQuantizerImage(const liq_attr& attr) const
    {
        return LiqImage(liq_image_create_rgba_rows(&attr, (void* const*) rows.data(), image.width, image.height,
                                                   inputGamma));
    }
    void markWrittenBack() noexcept { rotated = false; }

    SxImageRgbaBytes& image;

private:
    std::vector<uint8_t*> rows;
    bool rotated = true;
};

// The copy the palette is searched in: the whole source drawn at 250 × 250 when `large`,
// otherwise a plain copy.
SxHeldImage<SxImageRgbaBytes> makeWorkingCopy(const SxImageRgbaBytes& source, bool large, int quality)
{
    if (!large)
        return SxHeldImage<SxImageRgbaBytes>(source.clone());

    SxHeldImage<SxImageRgbaBytes> copy(new SxImageRgbaBytes(workingSide, workingSide));
    copy->drawImage(source, SxRectF::ofImage(source.width, source.height),
                    SxRectF::ofImage(workingSide, workingSide), quality);
    return copy;
}

bool isLarge(const SxImageRgbaBytes& image) noexcept
{
    return image.width >= fullSizeLimit || image.height >= fullSizeLimit;
}

PackedColor opaque(uint8_t r, uint8_t g, uint8_t b) noexcept { return packed::make(255, r, g, b); }

uint8_t toInternalLight(uint8_t c) noexcept
{
    return (uint8_t) (255.0 * std::pow(c / 255.0, internalGammaRatio));
}

// The inverse of the truncating toInternalLight: the darkest colour it takes to at least c.
// Rounding the power instead would bring a truncated value back one level low (128 → 110 →
// 127); this way every colour that toInternalLight keeps apart from its neighbours comes back
// exactly, and the few dark ones it merges come back as the darker of them.
uint8_t fromInternalLight(uint8_t c) noexcept
{
    static const std::array<uint8_t, 256> inverse = [] {
        std::array<uint8_t, 256> table {};
        int colour = 0;
        for (int v = 0; v < 256; ++v)
        {
            while (colour < 255 && toInternalLight((uint8_t) colour) < v)
                ++colour;
            table[(size_t) v] = (uint8_t) colour;
        }
        return table;
    }();
    return inverse[c];
}

std::vector<PackedColor> paletteOf(liq_result& result, bool inInternalLight)
{
    const liq_palette* lp = liq_get_palette(&result);
    std::vector<PackedColor> palette;
    if (lp == nullptr)
        return palette;
    palette.reserve(lp->count);
    for (unsigned i = 0; i < lp->count; ++i)
    {
        const liq_color& c = lp->entries[i];
        palette.push_back(inInternalLight ? opaque(toInternalLight(c.r), toInternalLight(c.g), toInternalLight(c.b))
                                          : opaque(c.r, c.g, c.b));
    }
    return palette;
}

LiqResult quantize(liq_attr& attr, liq_image& image)
{
    liq_result* result = nullptr;
    if (liq_image_quantize(&image, &attr, &result) != LIQ_OK)
        return nullptr;
    return LiqResult(result);
}

// Remaps the rotated target through the result: each pixel keeps its alpha and takes the
// colour of its palette entry, the image ending in A,R,G,B again. Returns the palette used;
// on failure the target is only turned back and the palette is empty.
std::vector<PackedColor> remapRows(liq_result& result, liq_image& quantizerImage, RgbaRows& target, bool dither,
                                   SxImageAlphaByte* indexMask)
{
    SxImageRgbaBytes& image = target.image;
    const size_t width = (size_t) image.width;
    std::vector<uint8_t> indices(width * (size_t) image.height);
    std::vector<unsigned char*> indexRows((size_t) image.height);
    for (size_t y = 0; y < indexRows.size(); ++y)
        indexRows[y] = indices.data() + y * width;

    liq_set_dithering_level(&result, dither ? 1.0f : 0.0f);
    liq_set_output_gamma(&result, inputGamma);
    if (liq_write_remapped_image_rows(&result, &quantizerImage, indexRows.data()) != LIQ_OK)
        return {};

    const liq_palette* lp = liq_get_palette(&result);
    if (lp == nullptr || lp->count == 0)
        return {};
    const size_t numPixels = indices.size();
    for (size_t i = 0; i < numPixels; ++i)
    {
        uint8_t* p = image.data + i * 4;
        const liq_color& c = lp->entries[std::min<unsigned>(indices[i], lp->count - 1)];
        p[0] = p[3], p[1] = c.r, p[2] = c.g, p[3] = c.b;
    }
    target.markWrittenBack();

    if (indexMask != nullptr && indexMask->width == image.width && indexMask->height == image.height)
        std::copy(indices.begin(), indices.end(), indexMask->data);

    return paletteOf(result, false);
}

// Palette of the sample, then the target repainted with it.
std::vector<PackedColor> remapFromSample(SxImageRgbaBytes& target, int maxColours, bool dither,
                                         const SxImageRgbaBytes& sample, SxImageAlphaByte* indexMask)
{
    if (target.isEmpty() || sample.isEmpty())
        return {};

    auto sampleCopy = makeWorkingCopy(sample, isLarge(target), ResampleQuality::bilinear);
    LiqAttr attr = makeSettings(maxColours, remapSpeed);
    if (attr == nullptr)
        return {};

    RgbaRows targetRows(target);
    RgbaRows sampleRows(*sampleCopy);
    LiqImage targetImage = targetRows.makeQuantizerImage(*attr);
    LiqImage sampleImage = sampleRows.makeQuantizerImage(*attr);
    if (targetImage == nullptr || sampleImage == nullptr)
        return {};

    LiqResult result = quantize(*attr, *sampleImage);
    if (result == nullptr)
        return {};
    return remapRows(*result, *targetImage, targetRows, dither, indexMask);
}
} // namespace

SxHeldImage<SxImageRgbaBytes> paletteSearchCopy(const SxImageRgbaBytes& image)
{
    return makeWorkingCopy(image, isLarge(image), ResampleQuality::nearest);
}

std::vector<PackedColor> extractPalette(const SxImageRgbaBytes& image, int maxColours, bool sortByBrightness,
                                        int speed)
{
    if (image.isEmpty())
        return {};

    auto copy = paletteSearchCopy(image);
    LiqAttr attr = makeSettings(maxColours, speed);
    if (attr == nullptr)
        return {};

    RgbaRows rows(*copy);
    LiqImage quantizerImage = rows.makeQuantizerImage(*attr);
    if (quantizerImage == nullptr)
        return {};
    LiqResult result = quantize(*attr, *quantizerImage);
    if (result == nullptr)
        return {};

    liq_set_dithering_level(result.get(), 0.0f);
    liq_set_output_gamma(result.get(), inputGamma);
    std::vector<PackedColor> palette = paletteOf(*result, true);
    if (sortByBrightness)
        sortPaletteByBrightness(palette);
    return palette;
}

std::vector<PackedColor> remapToPalette(SxImageRgbaBytes& target, int maxColours, bool dither,
                                        const SxImageRgbaBytes& sample)
{
    return remapFromSample(target, maxColours, dither, sample, nullptr);
}

std::vector<PackedColor> quantizeAndRemapImage(SxImageRgbaBytes& image, int maxColours, bool dither,
                                               SxImageAlphaByte* indexMask)
{
    return remapFromSample(image, maxColours, dither, image, indexMask);
}

void posterizeGrayByPalette(SxImageAlphaByte& mask, int maxColours, bool dither)
{
    if (mask.data == nullptr)
        return;

    SxImageRgbaBytes grey(mask.width, mask.height);
    grey.copyFromAlphaImage(mask);
    quantizeAndRemapImage(grey, maxColours, dither, nullptr);
    mask.copyFromRgbaImage(grey);
}

void remapToGivenPalette(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette, bool dither)
{
    if (image.isEmpty() || palette.empty())
        return;

    const size_t count = std::min<size_t>(palette.size(), 256);
    LiqAttr attr = makeSettings((int) std::max<size_t>(count, 2), remapSpeed);
    if (attr == nullptr)
        return;

    RgbaRows rows(image);
    LiqImage quantizerImage = rows.makeQuantizerImage(*attr);
    if (quantizerImage == nullptr)
        return;

    // The 2.17 interface takes fixed colours as 8-bit values at the image's gamma, so the
    // palette is brought out of the internal light form first; with as many fixed colours as
    // the colour limit, the search adds none of its own. The limit is at least 2, so a single
    // colour is given twice.
    const size_t fixedCount = std::max<size_t>(count, 2);
    for (size_t i = 0; i < fixedCount; ++i)
    {
        const PackedColor c = palette[std::min(i, count - 1)];
        liq_image_add_fixed_color(quantizerImage.get(),
                                  liq_color { fromInternalLight(packed::red(c)), fromInternalLight(packed::green(c)),
                                              fromInternalLight(packed::blue(c)), packed::alpha(c) });
    }

    LiqResult result = quantize(*attr, *quantizerImage);
    if (result != nullptr)
        remapRows(*result, *quantizerImage, rows, dither, nullptr);
}

void sortPaletteByBrightness(std::vector<PackedColor>& palette) noexcept
{
    const auto sum = [](PackedColor c) { return packed::red(c) + packed::green(c) + packed::blue(c); };
    for (size_t i = 0; i + 1 < palette.size(); ++i)
        for (size_t j = i + 1; j < palette.size(); ++j)
            if (sum(palette[j]) < sum(palette[i]))
                std::swap(palette[i], palette[j]);
}
