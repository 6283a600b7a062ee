/*
 * Converts pixels and whole images between sRGB bytes and L*a*b*, and moves the lightness of a
 * float Lab image to and from an 8-bit mask. The image functions walk the shared extent through
 * one helper, so destination pixels beyond it stay as they were. Alpha travels beside the colour
 * conversion and never enters it. The float form keeps the fractions that the byte form truncates.
 */
#include "SxLabImages.h"
#include <algorithm>
#include "SxBlendArithmetic.h"
#include "SxColorModels.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxRowBands.h"

namespace
{
    constexpr float lightnessPerByte = 2.55f;
    // a and b are signed, so a neutral colour is stored as 128 and negative values lie below it.
    constexpr float abOffset = 128.0f;

    // Calls visit(x, y) for every pixel of the extent two images share, the rows in bands:
    // each conversion reads and writes only its own position.
    template <typename A, typename B, typename Visit>
    void forSharedExtent(const A& a, const B& b, Visit visit)
    {
        const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
                for (int x = 0; x < width; ++x)
                    visit(x, y);
        });
    }

    LabColor labOfBytes(const uint8_t* pixel) noexcept
    {
        LabColor lab;
        srgbToLab(pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f, lab.l, lab.a, lab.b);
        return lab;
    }

    // Leaves pixel[0] alone, so callers write alpha themselves.
    void writeSrgbFromLab(uint8_t* pixel, float l, float a, float b) noexcept
    {
        float r, g, bl;
        labToSrgb(l, a, b, r, g, bl);
        pixel[1] = blendmath::truncToByte(r * 255.0f);
        pixel[2] = blendmath::truncToByte(g * 255.0f);
        pixel[3] = blendmath::truncToByte(bl * 255.0f);
    }
}

void pixelToLab(PackedColor pixel, LabColor& lab) noexcept
{
    srgbToLab(packed::red(pixel) / 255.0f, packed::green(pixel) / 255.0f, packed::blue(pixel) / 255.0f, lab.l, lab.a,
              lab.b);
}

void convertToLabBytes(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination) noexcept
{
    forSharedExtent(source, destination, [&](int x, int y) {
        const uint8_t* in = source.getLinePointer(y) + x * 4;
        uint8_t* out = destination.getLinePointer(y) + x * 4;
        // The Lab values are complete before the first write to out, so source and destination may
        // be the same image.
        const LabColor lab = labOfBytes(in);
        out[0] = in[0];
        out[1] = blendmath::truncToByte(lab.l * lightnessPerByte);
        out[2] = blendmath::truncToByte(lab.a + abOffset);
        out[3] = blendmath::truncToByte(lab.b + abOffset);
    });
}

void convertLabBytesToRgb(SxImageRgbaBytes& destination, const SxImageRgbaBytes& labSource) noexcept
{
    forSharedExtent(labSource, destination, [&](int x, int y) {
        const uint8_t* in = labSource.getLinePointer(y) + x * 4;
        uint8_t* out = destination.getLinePointer(y) + x * 4;
        // Undoes the byte scaling, less what truncation lost: L 50 is stored as trunc(127.5) = 127
        // and returns as about 49.8; a = -20.5 is stored as 107 and returns as -21.
        const float l = in[1] / lightnessPerByte, a = in[2] - abOffset, b = in[3] - abOffset;
        out[0] = in[0];
        writeSrgbFromLab(out, l, a, b);
    });
}

void convertToLabFloat(const SxImageRgbaBytes& source, SxImageRgbaFloat& destination) noexcept
{
    forSharedExtent(source, destination, [&](int x, int y) {
        const uint8_t* in = source.getLinePointer(y) + x * 4;
        const LabColor lab = labOfBytes(in);
        // The float pixel's members run a, r, g, b, so L lands in r, Lab a in g and Lab b in b;
        // convertLabFloatToRgb and the mask functions rely on this placement.
        destination.getLinePointer(y)[x] = { (float) in[0], lab.l, lab.a, lab.b };
    });
}

void convertLabFloatToRgb(SxImageRgbaBytes& destination, const SxImageRgbaFloat& labSource) noexcept
{
    forSharedExtent(labSource, destination, [&](int x, int y) {
        const SxImageRgbaFloat::Pixel& in = labSource.getLinePointer(y)[x];
        uint8_t* out = destination.getLinePointer(y) + x * 4;
        out[0] = blendmath::truncToByte(in.a);
        writeSrgbFromLab(out, in.r, in.g, in.b);
    });
}

void labLightnessToMask(const SxImageRgbaFloat& lab, SxImageAlphaByte& destination) noexcept
{
    forSharedExtent(lab, destination, [&](int x, int y) {
        destination.getLinePointer(y)[x] = blendmath::truncToByte(lab.getLinePointer(y)[x].r / 100.0f * 255.0f);
    });
}

void maskToLabLightness(SxImageRgbaFloat& lab, const SxImageAlphaByte& source) noexcept
{
    forSharedExtent(lab, source, [&](int x, int y) {
        // Only r is assigned, which lets an edited mask go back without disturbing the colour:
        // byte 127 becomes L of about 49.8.
        lab.getLinePointer(y)[x].r = source.getLinePointer(y)[x] / 255.0f * 100.0f;
    });
}
