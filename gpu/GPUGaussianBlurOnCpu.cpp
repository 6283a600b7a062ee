#include "GPUGaussianBlurOnCpu.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "shaders/BlurShaderSources.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // A linear read at offset + fraction texels from the pixel drawn, weighing weight. The
    // fraction is kept as the texture unit keeps it, in 256ths.
    struct Tap
    {
        int offset;
        int fraction;
        float weight;
    };

    // One direction of one pass: the centre texel, the taps, and what the sum is divided by.
    struct LineKernel
    {
        float centreWeight = 1.0f;
        std::vector<Tap> taps;
        float divisor = 1.0f;
        int reach = 0; // the farthest texel read, for the edge padding
    };

    void addTapPair(LineKernel& kernel, float distance, float weight)
    {
        for (const float d : { distance, -distance })
        {
            const float whole = std::floor(d);
            kernel.taps.push_back({ (int) whole, (int) std::lround((d - whole) * 256.0f), weight });
            kernel.reach = std::max(kernel.reach, (int) std::abs(whole) + 1);
        }
    }

    LineKernel tapKernel(const GPUTapBlurKernel& shape, float size)
    {
        LineKernel kernel;
        kernel.centreWeight = shape.centreWeight;
        kernel.divisor = shape.divisor > 0.0f ? shape.divisor : 1.0f;
        const float scale = shape.scaleApplied ? size : 1.0f;
        for (const float distance : shape.distances)
            addTapPair(kernel, distance * scale, shape.pairWeight);
        return kernel;
    }

    LineKernel boxKernel(float radius)
    {
        const auto weights = boxBlurWeights(radius);
        LineKernel kernel;
        kernel.centreWeight = 0.5f;
        kernel.divisor = weights.divisor;
        for (int i = 0; i < weights.pairs; ++i)
            addTapPair(kernel, 2.0f * (float) i + 1.5f, i == weights.pairs - 1 ? weights.edgeWeight : 1.0f);
        return kernel;
    }

    LineKernel kernelOf(const GPUBlurStage& stage)
    {
        switch (stage.kind)
        {
            case GPUBlurStageKind::fractional: return tapKernel(fractionalBlurKernel(), stage.size);
            case GPUBlurStageKind::eightTap: return tapKernel(eightTapBlurKernel(), stage.size);
            case GPUBlurStageKind::twelveTap: return tapKernel(twelveTapBlurKernel(), stage.size);
            case GPUBlurStageKind::box: break;
        }
        return boxKernel(stage.size);
    }

    // Rounded to nearest, ties to even, as the GPU's conversion to 8 bits does. Adding and
    // taking away 1.5 × 2^23 leaves no bits below the point, so the float unit rounds (strict
    // IEEE arithmetic keeps the compiler from folding it); unlike nearbyint it inlines.
    uint8_t toByte(float value) noexcept
    {
        constexpr float roundingShift = 12582912.0f;
        return (uint8_t) ((std::clamp(value, 0.0f, 255.0f) + roundingShift) - roundingShift);
    }

    // Writes one row of A, R, G, B sums (byte units) as the GPU's fragment would. The plain
    // blur divides every byte alike; the premultiplied one averages the colours by alpha and
    // keeps the drawn pixel's own alpha, giving transparent where every tap is transparent.
    void writeRow(uint8_t* out, const float* sums, const uint8_t* centre, int width, const LineKernel& kernel,
                  bool premultiplied) noexcept
    {
        if (! premultiplied)
        {
            const float inverse = 1.0f / kernel.divisor;
            for (int i = 0; i < width * 4; ++i)
                out[i] = toByte(sums[i] * inverse);
            return;
        }
        for (int x = 0; x < width; ++x)
        {
            const float* s = sums + x * 4;
            const float alpha = (float) centre[x * 4];
            const float perAlpha = s[0] > 0.0f ? alpha / s[0] : 0.0f;
            out[x * 4] = s[0] > 0.0f ? centre[x * 4] : 0;
            for (int c = 1; c < 4; ++c)
                out[x * 4 + c] = toByte(s[c] * perAlpha);
        }
    }

    // sums += weight × the linear read between a and b (a row or a shifted line) at fraction.
    // The read is an 8-bit texel, as llvmpipe's filtering of 8-bit textures gives it: both
    // texels weighed in 256ths, rounded to nearest.
    void addLinearRead(float* sums, const uint8_t* a, const uint8_t* b, int fraction, float weight, int count) noexcept
    {
        const int keep = 256 - fraction;
        for (int i = 0; i < count; ++i)
            sums[i] += weight * (float) ((a[i] * keep + b[i] * fraction + 128) >> 8);
    }

    void setScaled(float* sums, const uint8_t* row, float weight, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            sums[i] = weight * (float) row[i];
    }

    // Down the columns: each destination row from rows of the source around it.
    void blurColumns(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const LineKernel& kernel,
                     bool premultiplied)
    {
        const int width = source.width, height = source.height, count = width * 4;
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            std::vector<float> sums((size_t) count);
            const auto rowAt = [&](int y) { return source.getLinePointer(std::clamp(y, 0, height - 1)); };
            for (int y = firstRow; y < endRow; ++y)
            {
                setScaled(sums.data(), rowAt(y), kernel.centreWeight, count);
                for (const auto& tap : kernel.taps)
                    addLinearRead(sums.data(), rowAt(y + tap.offset), rowAt(y + tap.offset + 1), tap.fraction, tap.weight,
                                  count);
                writeRow(destination.getLinePointer(y), sums.data(), source.getLinePointer(y), width, kernel, premultiplied);
            }
        });
    }

    // Along the rows, each row on its own: the row padded with copies of its end pixels.
    void blurRows(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const LineKernel& kernel,
                  bool premultiplied)
    {
        const int width = source.width, count = width * 4, pad = kernel.reach + 1;
        sx::forEachRowBandOf(source.height, width, [&](int firstRow, int endRow) {
            std::vector<uint8_t> line((size_t) (width + 2 * pad) * 4);
            std::vector<float> sums((size_t) count);
            for (int y = firstRow; y < endRow; ++y)
            {
                const uint8_t* row = source.getLinePointer(y);
                for (int x = -pad; x < width + pad; ++x)
                    std::copy_n(row + std::clamp(x, 0, width - 1) * 4, 4, line.data() + (size_t) (x + pad) * 4);
                const uint8_t* origin = line.data() + (size_t) pad * 4;
                setScaled(sums.data(), origin, kernel.centreWeight, count);
                for (const auto& tap : kernel.taps)
                    addLinearRead(sums.data(), origin + tap.offset * 4, origin + (tap.offset + 1) * 4, tap.fraction,
                                  tap.weight, count);
                writeRow(destination.getLinePointer(y), sums.data(), row, width, kernel, premultiplied);
            }
        });
    }
}

void blurAsPlannedOnCpu(SxImageRgbaBytes& image, const std::vector<GPUBlurStage>& stages, bool premultiplied)
{
    if (image.isEmpty())
        return;
    SxImageRgbaBytes columns(image.width, image.height);
    for (const auto& stage : stages)
    {
        const auto kernel = kernelOf(stage);
        for (int pass = 0; pass < std::max(stage.passCount, 1); ++pass)
        {
            blurColumns(columns, image, kernel, premultiplied);
            blurRows(image, columns, kernel, premultiplied);
        }
    }
}
