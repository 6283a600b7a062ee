/*
 * Turns the photograph grey, tones that grey and then puts the original hue and saturation back,
 * so the toning decides lightness alone. The input must stay untouched throughout, since
 * recolourFrom reads it again at the end.
 */
#include "ContrastedHDR.h"

#include <algorithm>
#include "colour/SxHslPixel.h"
#include "colour/SxToneAdjust.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxShadowsHighlights.h"

void hdr::recolourFrom(SxImageRgbaBytes& toned, const SxImageRgbaBytes& colour)
{
    // With unequal sizes only the shared top left area is recoloured; the rest of toned stays as
    // it was.
    const int width = std::min(toned.width, colour.width), height = std::min(toned.height, colour.height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* out = toned.getLinePointer(y);
            const uint8_t* in = colour.getLinePointer(y);
            for (int x = 0; x < width; ++x, out += 4, in += 4)
            {
                // The conversion works in place, so the read-only colour pixel is converted in a
                // local copy.
                uint8_t source[4] = { in[0], in[1], in[2], in[3] };
                pixelRgbToHsl(source);
                pixelRgbToHsl(out);
                out[1] = source[1]; // hue
                out[3] = source[3]; // saturation
                pixelHslToRgb(out);
            }
        }
    });
}

void ContrastedHDR::applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                                  SxImageRgbaBytes* unbrushed, const HdrSettings& look)
{
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(input);
    processed.copyPixelsFrom(input);
    channelMixToGray(processed, input, 0.25f, 0.5f, 0.25f, 1.0f);
    contrastedHdrColor(processed, processed, 0.85f, 0.0f, 0.7f, 0.825f);
    hdr::applyHdrTone(processed, look, 0.7f);
    hdr::recolourFrom(processed, input);
}
