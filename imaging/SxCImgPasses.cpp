/*
 * Copies byte images and masks into planar CImg buffers, filters them there and writes the result
 * back into the four-byte pixels, whose first byte is alpha. Inside guarded the pixels are
 * rewritten after the CImg calls, so an exception from CImg leaves them as they were. Gradient and
 * watershed passes share magnitudeInPlace; the watersheds then pick seeds with gradientMinimaSeeds
 * and spread them with floodFromSeeds. Colour diffusion takes one tensor field from the grey and
 * runs the mask diffusion with it on R, G and B in turn.
 */
#include "SxCImgPasses.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxCImgBridge.h"
#include "SxCImgSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxLocalContrast.h"

using cimg_library::CImg;
using namespace cimgsupport;

namespace
{
    constexpr int rotationInvariant = 3, sobel = 2;
    constexpr int diffusionWorkingSide = 700;
    constexpr float diffusionStep = 0.3f;

    // Replaces each plane by its own gradient magnitude. The blur has to precede the derivatives,
    // and the power has to precede the normalisation so that the final range is 0 … 1. With gx = 3
    // and gy = 4 a pixel becomes 5, and power 2 makes it 25.
    void magnitudeInPlace(CImg<float>& planes, float preBlur, float power, bool normalise, int scheme)
    {
        if (preBlur > 0.0f)
            planes.blur(preBlur, preBlur, 0.0f);
        const cimg_library::CImgList<float> gradient = planes.get_gradient("xy", scheme);
        planes = (gradient[0].get_sqr() += gradient[1].get_sqr()).sqrt();
        if (power != 1.0f)
            planes.pow(power);
        // The range is taken over all planes together, so the channels of a colour image keep
        // their relative strengths.
        if (normalise)
            planes.normalize(0.0f, 1.0f);
    }

    uint8_t toByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v), 0, 255); }

    // 1 where the magnitude is below the limit and below the four neighbours of the position
    // clamped one pixel inside the border; 0 elsewhere (everywhere on images under 3 × 3).
    CImg<float> gradientMinimaSeeds(const CImg<float>& magnitude, float limit)
    {
        const int w = magnitude.width(), h = magnitude.height();
        CImg<float> seeds(w, h, 1, 1, 0.0f);
        // With a side under 3 the clamps below would get an upper bound smaller than the lower
        // one, which std::clamp does not allow.
        if (w < 3 || h < 3)
            return seeds;
        cimg_forXY(seeds, x, y)
        {
            const float g = magnitude(x, y);
            // At (0, 5) the left neighbour read is (0, 5) itself, so an edge position outside the
            // corners gives no seed. Corner (0, 0) is compared with (0, 1), (2, 1), (1, 0) and (1,
            // 2). The strict comparisons also leave flat areas without seeds.
            const int cx = std::clamp(x, 1, w - 2), cy = std::clamp(y, 1, h - 2);
            if (g < limit && g < magnitude(cx - 1, cy) && g < magnitude(cx + 1, cy) && g < magnitude(cx, cy - 1)
                && g < magnitude(cx, cy + 1))
                seeds(x, y) = 1.0f;
        }
        return seeds;
    }

    // The seeded values flooded over the image in order of rising gradient. CImg 3 always
    // fills the lines between regions; its second argument is the connectivity (4 here).
    template <typename T>
    void floodFromSeeds(CImg<T>& values, const CImg<float>& seeds, const CImg<float>& magnitude, float blur)
    {
        if (blur != 0.0f)
            values.blur(blur, blur, 0.0f);
        // The shared channel refers to the plane's own memory, so the product lands in values.
        // Positions without a seed become 0, which watershed reads as unlabelled and fills.
        cimg_forC(values, c) values.get_shared_channel(c).mul(seeds);
        // High priorities are flooded first, hence the sign: magnitude 0.1 becomes −0.1 and comes
        // before 0.4, which becomes −0.4. Strong edges are reached last.
        values.watershed(-magnitude, false);
    }

    // A field for the mask: tensors at the 700-pixel working size, scaled to the image.
    CImg<float> diffusionFieldOf(const SxImageAlphaByte& mask)
    {
        SxRectF fitted(0.0f, 0.0f, (float) mask.width, (float) mask.height);
        fitted.fitInside(SxRectF(0.0f, 0.0f, (float) diffusionWorkingSide, (float) diffusionWorkingSide));
        const int ww = truncToInt(fitted.right - fitted.left + 1.0f), wh = truncToInt(fitted.bottom - fitted.top + 1.0f);
        CImg<unsigned char> planes;
        alphaToCImg(mask, planes);
        CImg<float> field(planes.get_resize(ww, wh, keep, keep, nearestNeighbour, dirichlet));
        field.diffusion_tensors(0.0f, 1.0f, 1.1f, 1.1f, false);
        // Tensors computed at half the mask's width are doubled here, before they are spread over
        // the full size.
        field *= (float) mask.width / (float) ww;
        field.resize(mask.width, mask.height, keep, keep, nearestNeighbour, dirichlet);
        return field;
    }

    // Sweeps of the explicit scheme over a 16-bit copy, each row by row in place.
    void diffuse(std::vector<uint16_t>& values, int w, int h, const CImg<float>& field, int sweeps)
    {
        // The field may differ in size from the values: 350 columns for 700 pixels give mx = 0.5,
        // and x = 101 reads column 50.
        const float mx = (float) field.width() / (float) w, my = (float) field.height() / (float) h;
        const auto at = [&](int x, int y) { return (float) values[(size_t) y * (size_t) w + (size_t) x]; };
        for (int sweep = 0; sweep < sweeps; ++sweep)
            for (int y = 0; y < h; ++y)
            {
                // Neighbours beyond the border are replaced by the border pixel, so nothing flows
                // in from outside.
                const int yp = std::min(y + 1, h - 1), ym = std::max(y - 1, 0);
                const int fy = std::min((int) ((float) y * my), field.height() - 1);
                for (int x = 0; x < w; ++x)
                {
                    const int xp = std::min(x + 1, w - 1), xm = std::max(x - 1, 0);
                    const int fx = std::min((int) ((float) x * mx), field.width() - 1);
                    const float a = field(fx, fy, 0, 0), b = field(fx, fy, 0, 1), c = field(fx, fy, 0, 2);
                    const float v = at(x, y);
                    // Discrete a·Ixx + 2b·Ixy + c·Iyy. With a = 0.5, b = c = 0, a value of 1000
                    // and horizontal neighbours of 1400 and 1000 the change is 0.5 · 400 = 200,
                    // and the step adds 60.
                    const float change = a * (at(xp, y) + at(xm, y) - 2.0f * v)
                                       + 2.0f * b * (at(xp, yp) + at(xm, ym) - at(xp, ym) - at(xm, yp)) / 4.0f
                                       + c * (at(x, yp) + at(x, ym) - 2.0f * v);
                    // Later pixels of the same sweep already read this new value, so a second
                    // buffer or rows split over threads would change the result. The clamp
                    // precedes the cast because a float outside the range of uint16_t has no
                    // defined conversion.
                    values[(size_t) y * (size_t) w + (size_t) x] =
                        (uint16_t) std::clamp(v + diffusionStep * change, 0.0f, 65535.0f);
                }
            }
    }

    void channelToMask(const SxImageRgbaBytes& image, int channel, SxImageAlphaByte& mask)
    {
        const size_t count = (size_t) image.width * (size_t) image.height;
        const uint8_t* pixel = image.getLinePointer(0);
        for (size_t i = 0; i < count; ++i)
            mask.data[i] = pixel[i * 4 + (size_t) channel];
    }

    void maskToChannel(const SxImageAlphaByte& mask, int channel, SxImageRgbaBytes& image)
    {
        const size_t count = (size_t) image.width * (size_t) image.height;
        uint8_t* pixel = image.getLinePointer(0);
        for (size_t i = 0; i < count; ++i)
            pixel[i * 4 + (size_t) channel] = mask.data[i];
    }
}

//==============================================================================
bool blurColorCImg(SxImageRgbaBytes& image, float sigma)
{
    if (image.isEmpty())
        return true;
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        planes.blur(sigma, neumann);
        cimgToColor(planes, image);
    });
}

bool quantizeColor(SxImageRgbaBytes& image, int levels)
{
    if (levels < 1)
        return false;
    if (image.isEmpty())
        return true;
    return guarded([&] {
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        // With true the levels are spread over the value range found in the planes; otherwise they
        // would stay level numbers from 0.
        planes.quantize((unsigned) levels, true);
        cimgToColor(planes, image);
    });
}

void enhanceLocalContrastPreset(SxImageRgbaBytes& image)
{
    equalizeLocalHistogram(image, image, 0.5f, 1.0f, 3.0f, 0.0f, 0.45f);
}

bool gradientMagnitudeColor(SxImageRgbaBytes& image, float preBlur, float power, bool normalise)
{
    if (image.isEmpty())
        return true;
    return guarded([&] {
        CImg<float> planes;
        colorToCImgFloat(image, planes);
        magnitudeInPlace(planes, preBlur, power, normalise, rotationInvariant);
        const size_t count = (size_t) image.width * (size_t) image.height;
        uint8_t* pixel = image.getLinePointer(0);
        // The planes follow each other, count values each. 85 is 255 / 3, so the mean of the three
        // magnitudes is scaled to a byte: 0.5, 0.25 and 0.25 add up to 1 and give 85.
        const float* p = planes.data();
        for (size_t i = 0; i < count; ++i, pixel += 4)
            pixel[1] = pixel[2] = pixel[3] = toByte((p[i] + p[count + i] + p[2 * count + i]) * 85.0f);
    });
}

bool gradientMagnitudeAlpha(SxImageAlphaByte& mask, float preBlur, float power, bool normalise)
{
    if (mask.isEmpty())
        return true;
    return guarded([&] {
        CImg<float> plane;
        alphaToCImgFloat(mask, plane);
        magnitudeInPlace(plane, preBlur, power, normalise, sobel);
        cimgFloatToAlpha(plane, mask);
    });
}

bool gradientMagnitudeCImg(CImg<float>& planes, float preBlur, float power, bool normalise)
{
    if (planes.is_empty())
        return true;
    return guarded([&] {
        CImg<float> work(planes);
        magnitudeInPlace(work, preBlur, power, normalise, rotationInvariant);
        work.move_to(planes);
    });
}

bool tensorDiffuseAlpha(SxImageAlphaByte& mask, float strength, const CImg<float>* field)
{
    if (mask.isEmpty())
        return true;
    // diffuse reads planes 0, 1 and 2 of the field without a check of its own.
    if (field != nullptr && (field->is_empty() || field->spectrum() < 3))
        return false;
    return guarded([&] {
        CImg<float> ownField;
        if (field == nullptr)
        {
            ownField = diffusionFieldOf(mask);
            // ownField ends with this lambda, so field must not be used after it.
            field = &ownField;
        }
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        std::vector<uint16_t> values(count);
        // A byte goes to the top of its 16-bit step: 100 becomes 25855, and the shift by 8 at the
        // end gives 100 again if nothing changed. 255 becomes 65535, the largest value that fits.
        for (size_t i = 0; i < count; ++i)
            values[i] = (uint16_t) (mask.data[i] * 256 + 255);
        const float s = cimgImageScale(mask.width, mask.height);
        // One sweep runs even at zero or negative strength. Strength 0.5 at scale 1 gives 6 + 1 =
        // 7.
        const int sweeps = std::max(truncToInt(strength * 12.0f * s), 0) + 1;
        diffuse(values, mask.width, mask.height, *field, sweeps);
        for (size_t i = 0; i < count; ++i)
            mask.data[i] = (uint8_t) (values[i] >> 8);
    });
}

bool tensorDiffuseColor(SxImageRgbaBytes& image, float strength)
{
    if (image.isEmpty())
        return true;
    CImg<float> field;
    if (!diffusionTensorsFromAlpha(field, SxImageAlphaByte(image)))
        return false;
    // Each channel is diffused on a copy, so a failure leaves the image as it was.
    SxImageRgbaBytes result(image);
    SxImageAlphaByte channel(image.width, image.height);
    for (int c = 1; c < 4; ++c)
    {
        channelToMask(result, c, channel);
        if (!tensorDiffuseAlpha(channel, strength, &field))
            return false;
        maskToChannel(channel, c, result);
    }
    image.copyPixelsFrom(result);
    return true;
}

bool watershedSegmentAlpha(SxImageAlphaByte& mask, float threshold, float blur)
{
    if (mask.isEmpty())
        return true;
    return guarded([&] {
        CImg<float> values;
        alphaToCImgFloat(mask, values);
        CImg<float> magnitude(values);
        magnitudeInPlace(magnitude, blur, 1.0f, false, rotationInvariant);
        // The plane holds mask / 255, so the threshold is brought to the same scale: 51 becomes
        // 0.2.
        floodFromSeeds(values, gradientMinimaSeeds(magnitude, threshold / 255.0f), magnitude, blur);
        cimgFloatToAlpha(values, mask);
    });
}

bool watershedSegmentColor(SxImageRgbaBytes& image, float threshold, float blur)
{
    if (image.isEmpty())
        return true;
    return guarded([&] {
        // Seeds and flooding order come from the grey alone, so the three colour planes are
        // flooded from the same positions.
        const SxImageAlphaByte grey(image);
        CImg<float> magnitude;
        alphaToCImgFloat(grey, magnitude);
        magnitudeInPlace(magnitude, blur, 1.0f, false, rotationInvariant);
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        floodFromSeeds(planes, gradientMinimaSeeds(magnitude, threshold), magnitude, blur);
        cimgToColor(planes, image);
    });
}

bool resizeColorLanczos(SxImageRgbaBytes& image, int width, int height)
{
    if (width < 0 || height < 0)
        return false;
    return guarded([&] {
        if (width == 0 || height == 0)
        {
            image.resize(0, 0, ResampleQuality::resizeOnly);
            return;
        }
        if (image.isEmpty())
        {
            image.resize(width, height, ResampleQuality::resizeOnly); // transparent, as CImg would give
            return;
        }
        const int w = image.width, h = image.height;
        const size_t count = (size_t) w * (size_t) h;
        // Interleaved bytes become planes: in a 10 × 10 image, channel 2 of pixel 5 moves from
        // byte 22 to 2 · 100 + 5 = 205.
        CImg<unsigned char> planes(w, h, 1, 4);
        const uint8_t* pixel = image.getLinePointer(0);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                planes.data()[(size_t) c * count + i] = pixel[i * 4 + (size_t) c];
        planes.resize(width, height, keep, keep, lanczos, dirichlet);
        // This has to wait until CImg has succeeded, since the old pixels are then held in planes
        // alone.
        image.resize(width, height, ResampleQuality::resizeOnly);
        const size_t newCount = (size_t) width * (size_t) height;
        uint8_t* out = image.getLinePointer(0);
        for (size_t i = 0; i < newCount; ++i)
            for (int c = 0; c < 4; ++c)
                out[i * 4 + (size_t) c] = planes.data()[(size_t) c * newCount + i];
    });
}
