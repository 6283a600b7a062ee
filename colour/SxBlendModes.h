#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The layer blend modes and the pixel blends built on the same arithmetic.
//
// Images are straight-alpha A, R, G, B. The image blends take (destination, base, top
// [, region]); destination and base may be the same image. A region holds inclusive pixel
// bounds; null means the whole base. Every blend visits only pixels that lie inside both the
// destination and the base, and reads top (and mask) pixels outside their image as 0, so a
// caller's size mismatch can never reach outside an image. Nothing here keeps state or
// allocates; any thread may blend as long as no two write the same destination.

// A layer's blend mode, stored as the int property "compositeMode".
enum class CompositeMode : int
{
    normal = 0,
    darken,
    multiply,
    colorBurn,
    lighten,
    screen,
    colorDodge,
    overlay,
    softLight,
    hardLight,
    vividLight,
    linearLight
};

constexpr int compositeModeCount = 12;

// The mode's name as the layer row's mode list shows it ("Normal" … "Linear Light").
const char* getCompositeModeName(CompositeMode mode) noexcept;

// Composites one layer the way the layer stack does: the function of the mode with the
// further arguments each mode takes there (the region goes to Normal, Multiply, Overlay and
// Soft Light; the other modes blend the whole base). A value outside the twelve modes blends
// nothing.
void blendWithCompositeMode(CompositeMode mode, SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                            const SxImageRgbaBytes& top, const SxRectF* region = nullptr);

// The modes (Normal is the plain over rule, compositeImageOver). Except for Lighten, each turns its blend value into a top colour weighted by the
// base alpha (a transparent base keeps the top's own colour) and puts that top over the base
// by the straight-alpha over rule: a transparent top leaves the base as it was.
void blendDarken(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
// Divides the product by 256, so white on white gives 254.
void blendMultiply(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                   const SxRectF* region = nullptr);
// `strength` is accepted for the callers' sake and does not change the result.
void blendColorBurn(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                    float strength = 1.0f);
// Mixes the destination's own pixel towards max(base, top · factor) by the top alpha; no
// compositing, the destination keeps its alpha. Visits every pixel of the destination.
void blendLighten(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                  float factor = 1.0f);
void blendScreen(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
void blendColorDodge(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
// A top of another size than the base is stretched over it (nearest pixel).
void blendOverlay(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                  const SxRectF* region = nullptr);
// blendMultiply(image, image, top) followed by blendOverlay(image, image, top), in one walk over
// the image when the top has its size (the same bytes either way).
void blendMultiplyThenOverlay(SxImageRgbaBytes& image, const SxImageRgbaBytes& top);
void blendSoftLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                    const SxRectF* region = nullptr);
// `strength` is accepted for the callers' sake and does not change the result.
void blendHardLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                    float strength = 1.0f);
// Colour burn by twice the top below mid-grey, colour dodge by twice its excess above.
void blendVividLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
// Burn and dodge of the base by the top, weighted by the top's channel.
void blendLinearLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);

// Direct blends of the effects.

// Screens a solid colour over the source and mixes the destination towards it by the colour's
// alpha (alpha included). Visits every pixel of the source.
void blendScreenColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, PackedColor colour);
// In place: multiplies the destination by the top (divided by 255 to the nearest, so white
// stays white) where the mask is set, by the mask · top alpha · opacity; alpha kept.
void blendMultiplyThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& top, const SxImageAlphaByte& mask,
                              float opacity);
// Overlay values of base and top with alpha mask · top alpha · base alpha, put over the
// destination (no base-alpha weighting).
void blendOverlayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             const SxImageAlphaByte& mask, const SxRectF* region = nullptr);
// The same with a solid colour as the top.
void blendOverlayColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                  const SxImageAlphaByte& mask, PackedColor colour, const SxRectF* region = nullptr);

// Pixel blends: the pixel is updated in place.

// The Overlay of top on base (base deciding), alpha base · top, put over the pixel.
void blendPixelOverlay(PackedColor& pixel, PackedColor base, PackedColor top) noexcept;
// The pixel moves towards the colour dodge of base by top (with the base's alpha) by the top alpha.
void colorDodgePixel(PackedColor& pixel, PackedColor base, PackedColor top) noexcept;
// The pixel moves towards the colour burn of base by top (with the base's alpha) by the top alpha.
void burnPixel(PackedColor& pixel, PackedColor base, PackedColor top) noexcept;

// Further variants on the same arithmetic. Mask blends visit the pixels that lie inside the
// destination and the first mask and read the other masks outside their extent as 0.

// 255 − (255 − a)(255 − b) / 255 on bytes.
void blendScreenAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& a, const SxImageAlphaByte& b);
void blendHardLightAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxImageAlphaByte& top);
// Overlay in the /128 form, the base deciding.
void blendOverlayAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxImageAlphaByte& top,
                       const SxRectF* region = nullptr);
// (a · b) >> 8.
void blendMultiplyAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& a, const SxImageAlphaByte& b);
// In place: the mask moves towards max(a, weight · factor) by the weight.
void blendLightenAlpha(SxImageAlphaByte& mask, const SxImageAlphaByte& a, const SxImageAlphaByte& weight, float factor);

// b + t − 255 (never below 0) with the base alpha, mixed into the destination by the top alpha.
void blendLinearBurn(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
// Colours weighted by their alphas, alpha the union of both, mixed into the destination by it.
void blendAlphaWeighted(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top);
// Soft dodge of b by a with b's alpha, written without compositing; visits every pixel of b.
void blendSoftDodge(SxImageRgbaBytes& destination, const SxImageRgbaBytes& a, const SxImageRgbaBytes& b);
// The source colour-burnt by the mask byte (0 where the mask is 0), the source's alpha, mixed
// into the destination by the amount.
void blendColorBurnThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& mask, float amount, const SxRectF* region = nullptr);
// The base multiplied by a solid colour (by 255, to the nearest), mixed into the destination by
// the colour alpha · mask.
void blendMultiplyColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                   const SxImageAlphaByte& mask, PackedColor colour);
// The source multiplied by a grey mask, alpha kept, mixed with the source by the amount.
void blendMultiplyByGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte& grey,
                         float amount);
// The same, only where the restricting mask is set and weighted by it; null restricts nothing.
void blendMultiplyByGrayMasked(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& grey, const SxImageAlphaByte* restricting, float amount);
// Overlay values (base deciding) at alpha top · base · opacity, put over the destination; a top
// of another size is stretched over the base.
void blendOverlayWithOpacity(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             float opacity, const SxRectF* region = nullptr);
// Linear Light of the base by the top's grey, averaged with the base, then an overlay and a
// screen by that grey; mixed with the base by the amount; the base's alpha.
void blendLinearLightGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                          float amount);
// Overlay values (/128 form, base deciding) at an alpha that grows with the distance of the
// top's grey from the level, put over the destination.
void blendOverlayByGrayDistance(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, float strength, float level);
// min(a, b) mixed with a by the amount; a's alpha.
void blendDarkenMix(SxImageRgbaBytes& destination, const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, float amount);
// Reflect: b² / (255 − t), the base's alpha, written without compositing. Note the order: the
// top comes before the base.
void blendReflect(SxImageRgbaBytes& destination, const SxImageRgbaBytes& top, const SxImageRgbaBytes& base);

// Each channel of the pixel colour-dodged by the value's matching channel; alpha copied.
void colorDodgeByColor(PackedColor& out, PackedColor in, PackedColor value) noexcept;
// Each channel colour-dodged by the value's alpha byte; alpha copied.
void colorDodgeByAlpha(PackedColor& out, PackedColor in, PackedColor value) noexcept;
// The overlay of the pixel (as base) with one grey level, its own alpha, put over the pixel.
void blendPixelOverlayGray(PackedColor& pixel, PackedColor base, int grey) noexcept;
