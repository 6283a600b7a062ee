// The sketch's own pixel steps: the tone-band tables, the outline's working size and trace, and
// the soft-light overlay of the grey structure.
#include "PintoraSketch.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxMedianFilter.h"
#include "imaging/SxOutlines.h"
#include "imaging/SxRadiusFilters.h"

// A tent over the grey levels: 0 at `lo`, rising to 255 at the middle and falling back towards 0
// at `hi`. With shadeVariation 0.2 the band runs from 51 to 153, so level 102 gets 255 and level
// 51 gets 0.
sketch::ToneTable sketch::shadeBandTable(float shadeVariation) noexcept
{
    ToneTable table {};
    const int hi = (int) (std::min(shadeVariation + 0.4f, 1.0f) * 255.0f);
    const int lo = (int) (shadeVariation * 255.0f);
    const float h = (float) (hi - lo) * 0.5f;
    // Above 0.6 the top is held at 255 and the band narrows; at 1.0 both ends meet, and the
    // division by `h` below would be by zero.
    if (h <= 0.0f)
        return table; // an empty band shades nothing
    for (int i = std::max(lo, 0); i < std::min(hi, 256); ++i)
        table[(size_t) i] = (uint8_t) std::clamp((int) ((1.0f - std::fabs((float) (i - lo) - h) / h) * 255.0f), 0, 255);
    return table;
}

// A ramp that falls from 255 at black to nothing at level `n`. Shadows of 1.0 give n = 155: level
// 0 maps to 255, level 154 to 1, and 155 upwards stays 0. With `n` at 0 or below the loop does not
// run, so the division has no zero case.
sketch::ToneTable sketch::darkBandTable(float shadows) noexcept
{
    ToneTable table {};
    const int n = std::min((int) (shadows * 155.0f), 256);
    for (int i = 0; i < n; ++i)
        table[(size_t) i] = (uint8_t) (int) ((1.0f - (float) i / (float) n) * 255.0f);
    return table;
}

void sketch::applyToneTable(SxImageAlphaByte& mask, const ToneTable& table)
{
    sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x)
                row[x] = table[row[x]];
        }
    });
}

sketch::OutlineSize sketch::outlineWorkSize(int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return {};
    // Computed in 64 bits, since height times 1500 overflows an int for extremely tall pictures.
    const int64_t tallSide = (int64_t) height * 1500 / width;
    const int target = tallSide <= 1500 ? 1500 : (int) ((int64_t) width * 1500 / height);
    // 3000 x 2000 gives a target of 1500 and about 1501 x 1000; 2000 x 3000 gives 1000 and about
    // 1001 x 1501. Small pictures are enlarged in the same way.
    const float k = (float) (target + 1) / (float) width;
    return { std::max(1, (int) ((float) width * k)), std::max(1, (int) ((float) height * k)) };
}

// `outline` comes in as the picture and leaves as its blurred edges; `grey` is working space and
// loses its content.
void sketch::traceSketchOutline(SxImageAlphaByte& grey, SxImageAlphaByte& outline, float gain, float detail)
{
    const float b = (float) std::max(outline.width, outline.height) / 1400.0f;
    medianFilterAlpha(outline, grey, (int) ((detail * 9.0f + 3.0f) * b));
    sobelEdgesAlpha(grey, outline);
    const float amplify = gain * 5.0f;
    sx::forEachRowBandOf(outline.height, outline.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* row = outline.getLinePointer(y);
            for (int x = 0; x < outline.width; ++x)
                if (row[x] != 0)
                    row[x] = (uint8_t) std::clamp((int) (amplify * (float) row[x]), 0, 255);
        }
    });
    // The blur reads one image and writes another, so the edges are copied first.
    const SxHeldImage<SxImageAlphaByte> edges(outline.clone());
    blurAlpha(*edges, outline, b * 1.5f);
}

namespace
{
    // Soft light of every base level b under every top level t, with the tuned divisions.
    std::vector<uint8_t> softLightTable()
    {
        using sketch::divideBy255;
        std::vector<uint8_t> table(256 * 256);
        for (int b = 0; b < 256; ++b)
            for (int t = 0; t < 256; ++t)
            {
                const int multiplied = divideBy255(b * t);
                const int screened = 255 - divideBy255((255 - b) * (255 - t));
                // Base 100 under top 200 comes to about 134, while a top near 128 leaves the base
                // nearly unchanged.
                const int soft = divideBy255(screened * b) + divideBy255(multiplied * (255 - b));
                table[(size_t) (b * 256 + t)] = (uint8_t) std::clamp(soft, 0, 255);
            }
        return table;
    }
}

void sketch::softLightComposite(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, const SxRectF* rectangle, float amount)
{
    // Filled once, before the bands start, so they share it without writing.
    static const std::vector<uint8_t> table = softLightTable();
    int left = 0, firstRow = 0, right = base.width, endRow = base.height;
    if (rectangle != nullptr)
    {
        left = std::max(0, (int) rectangle->left);
        firstRow = std::max(0, (int) rectangle->top);
        // The rectangle's far edges count as covered pixels: a right of 9 ends the loop at 10.
        right = std::min(base.width, (int) rectangle->right + 1);
        endRow = std::min(base.height, (int) rectangle->bottom + 1);
    }
    right = std::min({ right, top.width, destination.width });
    endRow = std::min({ endRow, top.height, destination.height });
    if (right <= left || endRow <= firstRow)
        return;

    sx::forEachRowBandOf(endRow - firstRow, right - left, [&](int bandFirst, int bandEnd) {
        for (int y = firstRow + bandFirst; y < firstRow + bandEnd; ++y)
        {
            const uint8_t* b = base.getLinePointer(y) + 4 * left;
            const uint8_t* t = top.getLinePointer(y) + 4 * left;
            uint8_t* out = destination.getLinePointer(y) + 4 * left;
            for (int x = left; x < right; ++x, b += 4, t += 4, out += 4)
            {
                const float weight = (float) t[0] / 255.0f;
                out[0] = b[0];
                for (int c = 1; c < 4; ++c)
                {
                    // The top's alpha weighs the soft light first, then `amount` mixes it in: 100
                    // with soft light 134, half alpha and amount 0.5 goes to 117, then 108.
                    const float v = (float) table[(size_t) (b[c] * 256 + t[c])] * weight + (float) b[c] * (1.0f - weight);
                    out[c] = (uint8_t) std::clamp((int) ((float) b[c] * (1.0f - amount) + v * amount), 0, 255);
                }
            }
        }
    });
}

juce::String sketch::packEntryAt(const char* pack, int position)
{
    const juce::StringArray names = getResourcePackEntryNames(pack, false);
    if (names.isEmpty())
        return {};
    // Positions count from 1: 3 picks names[2], 0 picks the first and a number past the end the
    // last.
    return names[std::clamp(position - 1, 0, names.size() - 1)];
}
