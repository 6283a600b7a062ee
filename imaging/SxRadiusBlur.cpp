// Blurs by any radius, built on the box blurs: fractional radii mix the two neighbouring
// whole radii, large radii take two box passes of half the radius.
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxSourceCopy.h"

namespace
{
    void boxBlur(const SxImageRgbaBytes& s, SxImageRgbaBytes& d, float radius) { boxBlurColor(s, d, radius); }
    void boxBlur(const SxImageAlphaByte& s, SxImageAlphaByte& d, float radius) { boxBlurAlpha(s, d, radius); }
    void mixTowards(SxImageRgbaBytes& image, const SxImageRgbaBytes& other, float amount) { image.mixWith(other, amount); }
    void mixTowards(SxImageAlphaByte& image, const SxImageAlphaByte& other, float amount) { image.mixWith(other, amount); }

    // A box blur of radius below 1 is the plain copy of the shared extent.
    template <typename Image>
    void copyInto(const Image& source, Image& destination) { boxBlur(source, destination, 0.0f); }

    bool isWhole(float radius) noexcept { return radius == std::ceil(radius); }

    // destination = blur(int(radius)) mixed towards blur(ceil(radius)) by the fraction. The upper
    // radius is blurred first, while the source is untouched, into an image it wholly writes;
    // the lower one may then blur the source in place (radius 0 there leaves it as it is), so
    // the source is never copied.
    template <typename Image, typename Blur>
    void mixWholeRadii(const Image& source, Image& destination, float radius, Blur blur)
    {
        const float fraction = 1.0f - (std::ceil(radius) - radius);
        SxHeldImage<Image> upper(new Image(source.width, source.height));
        blur(source, *upper, std::ceil(radius));
        blur(source, destination, std::floor(radius));
        mixTowards(destination, *upper, fraction);
    }

    // `through`, when given, may take the first of two passes: of the source's size and
    // neither image.
    template <typename Image>
    void radiusBlur(const Image& source, Image& destination, float radius, Image* through = nullptr)
    {
        if (!(radius > 0.0f))
            return copyInto(source, destination);
        if (radius < 3.0f)
        {
            if (isWhole(radius))
                return boxBlur(source, destination, radius);
            return mixWholeRadii(source, destination, radius,
                                 [](const Image& s, Image& d, float r) { boxBlur(s, d, r); });
        }
        // The first pass goes to an image of its own, so the second reads it without a copy; with
        // sizes that differ the second reads the destination's pixels the first did not write.
        if (source.width == destination.width && source.height == destination.height)
        {
            SxHeldImage<Image> own;
            const bool fits = through != nullptr && through != &source && through != &destination
                           && through->width == source.width && through->height == source.height;
            if (! fits)
                own.reset(new Image(source.width, source.height));
            Image& firstPass = fits ? *through : *own;
            boxBlur(source, firstPass, radius * 0.5f);
            boxBlur(firstPass, destination, radius * 0.5f);
            return;
        }
        boxBlur(source, destination, radius * 0.5f);
        const SxHeldImage<Image> firstPass(destination.clone());
        boxBlur(*firstPass, destination, radius * 0.5f);
    }

    // Whether two whole radii of 3 or more blur alike: each takes two box passes of half the
    // radius, whose windows the box blur rounds to int(half + 0.5).
    bool sameBoxPasses(float lower, float upper) noexcept
    {
        return lower >= 3.0f && (int) (lower * 0.5f + 0.5f) == (int) (upper * 0.5f + 0.5f);
    }

    // A mask mixed with itself keeps its bytes, so where the two radii blur alike one blur does.
    bool mixesToOneBlur(const SxImageAlphaByte&, float radius) noexcept
    {
        return sameBoxPasses(std::floor(radius), std::ceil(radius));
    }
    bool mixesToOneBlur(const SxImageRgbaBytes&, float) noexcept { return false; }

    template <typename Image>
    void interpolatedBlur(const Image& source, Image& destination, float radius)
    {
        if (!(radius > 0.0f))
            return copyInto(source, destination);
        if (isWhole(radius) || mixesToOneBlur(source, radius))
            return radiusBlur(source, destination, std::ceil(radius));
        mixWholeRadii(source, destination, radius, [](const Image& s, Image& d, float r) { radiusBlur(s, d, r); });
    }
}

void blurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    radiusBlur(source, destination, radius);
}

void blurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius, SxImageRgbaBytes& through)
{
    radiusBlur(source, destination, radius, &through);
}

void blurColorInterpolated(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    interpolatedBlur(source, destination, radius);
}

void blurAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius)
{
    radiusBlur(source, destination, radius);
}

void blurAlphaInterpolated(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius)
{
    interpolatedBlur(source, destination, radius);
}
