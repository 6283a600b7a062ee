#include "SxUnsharpMask.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "SxGaussianKernel.h"
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSmartPtr.h"
#include "SxWideLanes.h"
#if defined(__x86_64__) && defined(__GNUC__)
#define CORVELLA_WIDE_SHARPEN 1
#include <immintrin.h>
#else
#define CORVELLA_WIDE_SHARPEN 0
#endif

namespace
{
    constexpr int colourBytes = 4;

    template <typename Image>
    bool canFilter(const Image& destination, const Image& source) noexcept
    {
        return source.width > 0 && source.height > 0 && destination.width == source.width
            && destination.height == source.height;
    }

    uint8_t sharpened(int source, int blurred, double amount) noexcept
    {
        const int v = (int) ((double) source + amount * (source - blurred));
        return (uint8_t) std::clamp(v, 0, 255);
    }

#if CORVELLA_WIDE_SHARPEN
#pragma GCC push_options
#pragma GCC target("avx2")
    // sharpened() for sixteen bytes at a time in double lanes: the same difference, product,
    // sum and truncation; packing with saturation clamps to 0 … 255. Returns where it stopped.
    size_t sharpenWide(const uint8_t* source, const uint8_t* blurred, uint8_t* out, size_t count, double amount) noexcept
    {
        const __m256d times = _mm256_set1_pd(amount);
        size_t i = 0;
        const auto fourBytes = [](const uint8_t* p) {
            int32_t word;
            std::memcpy(&word, p, 4);
            return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(word));
        };
        for (; i + 16 <= count; i += 16)
        {
            __m128i quarters[4];
            for (int k = 0; k < 4; ++k)
            {
                const __m128i s = fourBytes(source + i + 4 * k), b = fourBytes(blurred + i + 4 * k);
                const __m256d pushed = _mm256_mul_pd(times, _mm256_cvtepi32_pd(_mm_sub_epi32(s, b)));
                quarters[k] = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtepi32_pd(s), pushed));
            }
            const __m128i low = _mm_packs_epi32(quarters[0], quarters[1]), high = _mm_packs_epi32(quarters[2], quarters[3]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
        return i;
    }
#pragma GCC pop_options
#endif

    // out = original + amount · (original − blurred), pixel by pixel, so `out` may be either of
    // the others. `then` runs on each colour row as it is sharpened.
    template <typename Image>
    void sharpenAgainstBlur(Image& out, const Image& original, const Image& blurredImage, double amount,
                            int bytesPerPixel, const SxPixelRunStep& then = {})
    {
        const size_t rowBytes = (size_t) original.width * (size_t) bytesPerPixel;
        // From a quarter of a megabyte on, every (source, blurred) pair is looked up in a table
        // of the same expression rather than computed in double precision per byte.
#if CORVELLA_WIDE_SHARPEN
        const bool wide = sx::wideLanesTaken();
#else
        const bool wide = false;
#endif
        std::vector<uint8_t> table;
        if (! wide && rowBytes * (size_t) original.height >= (size_t) 1 << 18)
        {
            table.resize(256 * 256);
            for (int s = 0; s < 256; ++s)
                for (int b = 0; b < 256; ++b)
                    table[(size_t) (s * 256 + b)] = sharpened(s, b, amount);
        }
        sx::forEachRowBandOf(original.height, original.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* source = original.getLinePointer(y);
                const uint8_t* blurred = blurredImage.getLinePointer(y);
                uint8_t* row = out.getLinePointer(y);
                size_t i = 0;
#if CORVELLA_WIDE_SHARPEN
                if (wide)
                    i = sharpenWide(source, blurred, row, rowBytes, amount);
#endif
                if (! table.empty())
                    for (; i < rowBytes; ++i)
                        row[i] = table[(size_t) source[i] * 256 + blurred[i]];
                else
                    for (; i < rowBytes; ++i)
                        row[i] = sharpened(source[i], blurred[i], amount);
                if (then)
                    then(row, (size_t) original.width);
            }
        });
    }

    // Blurs the source into the destination with blur(source, destination), then sharpens. In
    // place, the blur goes to a picture of its own and the sharpening writes over the source,
    // which it reads pixel by pixel: no copy of the source is needed.
    template <typename Image, typename Blur>
    void unsharpMask(Image& destination, const Image& source, double amount, int bytesPerPixel, Blur&& blur,
                     const SxPixelRunStep& then = {})
    {
        if (!canFilter(destination, source))
            return;
        if (&source == &destination)
        {
            const SxHeldImage<Image> blurred(new Image(source.width, source.height));
            blur(source, *blurred);
            sharpenAgainstBlur(destination, source, *blurred, amount, bytesPerPixel, then);
            return;
        }
        blur(source, destination);
        sharpenAgainstBlur(destination, source, destination, amount, bytesPerPixel, then);
    }

    float boxRadiusOf(double radius) noexcept { return (float) (radius * 1.75); }
}

void gaussianBlurColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma)
{
    if (!canFilter(destination, source))
        return;
    const GaussianLineBlur blur(sigma);
    const int width = source.width;
    // Row y is read before it is written, so the rows may blur in place. Each band and block
    // takes its own copy of the blur, which keeps scratch between lines.
    sx::forEachRowBandOf(source.height, width, [&](int first, int end) {
        GaussianLineBlur lineBlur(blur);
        std::vector<uint8_t> line((size_t) width * colourBytes), scratch(line.size());
        for (int y = first; y < end; ++y)
        {
            readRow(source, y, line.data());
            lineBlur.blurLine(line.data(), scratch.data(), width, colourBytes);
            writeRow(destination, y, scratch.data());
        }
    });
    filterColumnsInBlocks(destination, colourBytes, [&] {
        return [lineBlur = blur, scratch = std::vector<uint8_t>((size_t) source.height * colourBytes)](
                   uint8_t* column, int height) mutable {
            lineBlur.blurLine(column, scratch.data(), height, colourBytes);
            std::copy(scratch.begin(), scratch.begin() + (ptrdiff_t) height * colourBytes, column);
        };
    });
}

void gaussianUnsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma,
                              double amount)
{
    unsharpMask(destination, source, amount, colourBytes,
                [sigma](const SxImageRgbaBytes& from, SxImageRgbaBytes& into) { gaussianBlurColor(into, from, sigma); });
}

void unsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount,
                      const SxPixelRunStep& then)
{
    unsharpMask(
        destination, source, amount, colourBytes,
        [radius](const SxImageRgbaBytes& from, SxImageRgbaBytes& into) { boxBlurColor(from, into, boxRadiusOf(radius)); },
        then);
}

void unsharpMaskColorVariant(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                             double amount)
{
    unsharpMaskColor(destination, source, radius, amount);
}

void unsharpMaskAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, double radius, double amount)
{
    unsharpMask(destination, source, amount, 1, [radius](const SxImageAlphaByte& from, SxImageAlphaByte& into) {
        boxBlurAlpha(from, into, boxRadiusOf(radius), nullptr);
    });
}
