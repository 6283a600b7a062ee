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

class SxImageAlphaByte;

// The shadows step with an overlay by the pixel's inverted lightness in place of the HSL lift:
// g is that grey, w the regional weight (w ≥ 153 leaves p unchanged).
void shadowOverlayGrayPixel(PackedColor& out, PackedColor p, uint8_t g, uint8_t w, float amount) noexcept;
// That step on every pixel, the weight from the inverted lightness blurred at 17 · scale.
void shadowsOverlayGrayColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float amount);
// Shadows and highlights, then a Linear Light of the mid-tones and a squared multiply of the
// shadows, each through a band mask of the result's grey levels.
void hdrShadowsHighlightsBands(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                               float highlights, float saturation);
// A fixed brightness and contrast curve, taken most where the weight is mid grey and not at
// all at black or white, then by the amount.
void toneCurvePixel(PackedColor& out, PackedColor p, uint8_t w, float amount) noexcept;

// Tone blends through masks. Each visits the pixels inside the destination and the base and
// reads top and mask pixels outside their image as 0.

// The base lifted or lowered by each top channel (more in the dark tones), twice, the second
// result mixed with the first by the amount; the top's alpha, no compositing.
void hdrToneBlend(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                  float amount);
// Linear Light of the top over the base mixed into the destination by the top alpha, then put
// over the base at mask · that alpha.
void linearLightThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                            const SxImageAlphaByte& mask);
// The same with the top's grey, the alpha over the base scaled by the amount.
void linearLightGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount);
// The same taking only the HSL lightness of the Linear Light result.
void lightnessLinearLightThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                     const SxImageRgbaBytes& top, const SxImageAlphaByte& mask);
// burnPixel or colorDodgePixel of the top's grey into the destination, then over the base
// through the mask as above.
void burnGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                         const SxImageAlphaByte& mask);
void dodgeGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                          const SxImageAlphaByte& mask);
// Overlay (/128 form) of the base by the top's weighted grey, over the destination at top · base
// alpha, then mixed back to the base where the mask is low.
void softLightGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                              const SxImageRgbaBytes& top, const SxImageAlphaByte& mask,
                              const SxRectF* region = nullptr);
// ((t · b) >> 8)² >> 8 with the base's alpha, mixed into the destination by mask · top alpha · amount.
void multiplySquaredThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount,
                                const SxRectF* region = nullptr);
// (t · b) >> 8 with the base's alpha, mixed into the destination by mask · top alpha · amount.
void multiplyThroughMaskAmount(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                               const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount,
                               const SxRectF* region = nullptr);
