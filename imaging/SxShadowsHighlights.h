#pragma once
#include <cstdint>
#include "SxImageTypes.h"

class SxImageRgbaBytes;

// Shadows and highlights: dark regions are lifted and bright ones tempered through blurred
// lightness masks, so that the change follows regions rather than single pixels. Radii scale
// with the document scale max(width, height) / 1024. Destination and source must have the
// same size (nothing happens otherwise) and may be the same image.

// One pixel of the highlights step: the HSL lightness of p is pulled down by the mask byte m,
// weighted by how bright p is and by how far the regional weight w lies above mid grey.
void highlightPixel(PackedColor& out, PackedColor p, uint8_t m, uint8_t w, float amount, float saturation) noexcept;
// One pixel of the shadows step: the HSL lightness of p is lifted by the mask byte m where the
// regional weight w is dark (w ≥ 153 leaves p unchanged); at most half the change is taken.
void shadowPixel(PackedColor& out, PackedColor p, uint8_t m, uint8_t w, float amount, float saturation) noexcept;

// The pass itself on the source as given.
void shadowsHighlightsPass(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                           float highlights, float saturation);
// The pass on a copy of the source whose mid-tones are first lifted slightly by levels.
void shadowsHighlightsColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                            float highlights, float saturation);
// The contrasted HDR look: partly grey, shadows and highlights, then a wide unsharp mask
// composited where the grey level lies from 25 up (with a soft edge below).
void contrastedHdrColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                        float highlights, float sharpenAmount, float greyAmount);
// Only the highlights step, at full amount.
void highlightsOnlyColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float saturation);
