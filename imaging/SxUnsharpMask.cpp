#include "SxUnsharpMask.h"
#include <algorithm>
#include <vector>
#include "SxGaussianKernel.h"
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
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

    // destination = original + amount · (original − destination), where the destination holds the blur.
    template <typename Image>
    void sharpenAgainstBlur(Image& destination, const Image& original, double amount, int bytesPerPixel)
    {
        const size_t rowBytes = (size_t) original.width * (size_t) bytesPerPixel;
        for (int y = 0; y < original.height; ++y)
        {
            const uint8_t* source = original.getLinePointer(y);
            uint8_t* blurred = destination.getLinePointer(y);
            for (size_t i = 0; i < rowBytes; ++i)
            {
                const int difference = (int) source[i] - (int) blurred[i];
                const int v = (int) ((double) source[i] + amount * difference);
                blurred[i] = (uint8_t) std::clamp(v, 0, 255);
            }
        }
    }

    // Blurs the source into the destination with blur(source, destination), then sharpens.
    template <typename Image, typename Blur>
    void unsharpMask(Image& destination, const Image& source, double amount, int bytesPerPixel, Blur&& blur)
    {
        if (!canFilter(destination, source))
            return;
        SxHeldImage<Image> copy;
        const Image& original = readableSource(source, destination, copy);
        blur(original, destination);
        sharpenAgainstBlur(destination, original, amount, bytesPerPixel);
    }

    float boxRadiusOf(double radius) noexcept { return (float) (radius * 1.75); }
}

void gaussianBlurColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma)
{
    if (!canFilter(destination, source))
        return;
    GaussianLineBlur blur(sigma);
    const int width = source.width, height = source.height;
    std::vector<uint8_t> line((size_t) std::max(width, height) * colourBytes);
    std::vector<uint8_t> scratch(line.size());

    // Row y is read before it is written, so the rows may blur in place.
    for (int y = 0; y < height; ++y)
    {
        readRow(source, y, line.data());
        blur.blurLine(line.data(), scratch.data(), width, colourBytes);
        writeRow(destination, y, scratch.data());
    }
    for (int x = 0; x < width; ++x)
    {
        readColumn(destination, x, line.data());
        blur.blurLine(line.data(), scratch.data(), height, colourBytes);
        writeColumn(destination, x, scratch.data());
    }
}

void gaussianUnsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma,
                              double amount)
{
    unsharpMask(destination, source, amount, colourBytes,
                [sigma](const SxImageRgbaBytes& from, SxImageRgbaBytes& into) { gaussianBlurColor(into, from, sigma); });
}

void unsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    unsharpMask(destination, source, amount, colourBytes, [radius](const SxImageRgbaBytes& from, SxImageRgbaBytes& into) {
        boxBlurColor(from, into, boxRadiusOf(radius));
    });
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
