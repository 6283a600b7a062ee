/*
 * Converts an image from sRGB to Lab bytes in place, on the CPU or through a tiled GPU filter, as
 * the renderer policy decides. The CPU road looks up linear light in a table, goes through XYZ and
 * handles the rows in bands.
 */
#include "GPURgbToLab.h"
#include "GPUImageColorConversion.h"
#include "GPURendererPolicy.h"
#include "GPUTiledPassRunner.h"
#include <algorithm>
#include <array>
#include <cmath>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxUtilities.h"

namespace
{
    // sRGB byte to linear light, once for all 256 values.
    const std::array<float, 256>& linearTable()
    {
        static const std::array<float, 256> table = [] {
            std::array<float, 256> t {};
            for (int c = 0; c < 256; ++c)
            {
                const double v = c / 255.0;
                // Bytes 0 to 10 take the straight part of the sRGB curve (10 / 255 = 0.0392),
                // bytes from 11 the power part.
                t[(size_t) c] = (float) (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
            }
            return t;
        }();
        return table;
    }

    float labCurve(float t) noexcept
    {
        // The branches meet at about 0.2069, so there is no visible step; 0 gives 16 / 116, which
        // makes the lightness of black 0.
        return t > 0.008856f ? std::cbrt(t) : (903.3f * t + 16.0f) / 116.0f;
    }

    // Rounded, where the GPU and colour/SxLabImages truncate: within one level of both, and
    // the superpixel bins of existing renders stay as they were.
    uint8_t toByte(float v) noexcept
    {
        return (uint8_t) std::clamp((int) std::lround(v), 0, 255);
    }

    void convertPixel(uint8_t* pixel, const std::array<float, 256>& linear) noexcept
    {
        // All three channels are read before any is overwritten; the alpha in byte 0 stays.
        const float r = linear[pixel[1]], g = linear[pixel[2]], b = linear[pixel[3]];
        const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.950456f;
        const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
        const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.088754f;
        const float fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
        // Lightness 0 to 100 is stretched to 0 to 255, and the two signed axes are centred on 128:
        // white becomes 255, 128, 128 and black 0, 128, 128.
        pixel[1] = toByte((116.0f * fy - 16.0f) * 2.55f);
        pixel[2] = toByte(500.0f * (fx - fy) + 128.0f);
        pixel[3] = toByte(200.0f * (fy - fz) + 128.0f);
    }
}

void cpuRgbToLab(SxImageRgbaBytes& image)
{
    if (image.isEmpty())
        return;
    const auto& linear = linearTable();
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
                convertPixel(pixel, linear);
        }
    });
}

bool gpuRgbToLab(SxImageRgbaBytes& image, int tileLimit)
{
    // This road needs no context and ignores the tile limit. It returns true even for an empty
    // image, where the GPU road returns false.
    if (preferCpuForPass(GPUPass::rgbToLab))
    {
        cpuRgbToLab(image);
        return true;
    }
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    // A limit of 0 or less asks for the default, which depends on the number of processors.
    if (tileLimit <= 0)
        tileLimit = getCpuCount() < 2 ? singleProcessorLabTileLimit : labTileLimit;
    GPUImageRGBToLabColorConversion filter;
    filter.initializeOutputTextureIfNeeded();
    // Each pixel alone: no overlap.
    const bool converted = runFilterChainInTiles(image, filter, filter, 0.0f, tileLimit);
    filter.cleanup();
    return converted;
}
