#include "SxUnsharpMask.h"
#include <algorithm>
#include <vector>
#include "SxGaussianKernel.h"
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"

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

    // destination = original + amount · (original − destination), where the destination holds the blur.
    // `then` runs on each colour row as it is sharpened.
    template <typename Image>
    void sharpenAgainstBlur(Image& destination, const Image& original, double amount, int bytesPerPixel,
                            const SxPixelRunStep& then = {})
    {
        const size_t rowBytes = (size_t) original.width * (size_t) bytesPerPixel;
        // From a quarter of a megabyte on, every (source, blurred) pair is looked up in a table
        // of the same expression rather than computed in double precision per byte.
        std::vector<uint8_t> table;
        if (rowBytes * (size_t) original.height >= (size_t) 1 << 18)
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
                uint8_t* blurred = destination.getLinePointer(y);
                if (! table.empty())
                    for (size_t i = 0; i < rowBytes; ++i)
                        blurred[i] = table[(size_t) source[i] * 256 + blurred[i]];
                else
                    for (size_t i = 0; i < rowBytes; ++i)
                        blurred[i] = sharpened(source[i], blurred[i], amount);
                if (then)
                    then(blurred, (size_t) original.width);
            }
        });
    }

    // Blurs the source into the destination with blur(source, destination), then sharpens.
    template <typename Image, typename Blur>
    void unsharpMask(Image& destination, const Image& source, double amount, int bytesPerPixel, Blur&& blur,
                     const SxPixelRunStep& then = {})
    {
        if (!canFilter(destination, source))
            return;
        SxHeldImage<Image> copy;
        const Image& original = readableSource(source, destination, copy);
        blur(original, destination);
        sharpenAgainstBlur(destination, original, amount, bytesPerPixel, then);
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
