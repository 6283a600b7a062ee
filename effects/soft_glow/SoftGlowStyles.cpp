/*
 * Defines eleven looks, each as a static info record plus an applyLook that rewrites the picture
 * in place. The record carries the title, flags, extra parameter keys, fixed and random settings,
 * page rows and strength tooltip; a null entry means the style supplies nothing of its own there.
 * Each applyLook turns the 0 to 1 settings into blur radii and blend amounts, and most radii
 * follow renderRequest.scale. Many looks clone the picture first, because later steps overwrite
 * it. Color_Filter alone keeps state between calls: a palette worked out on first request after
 * the source image is set.
 */
#include "SoftGlowStyles.h"

#include <algorithm>
#include "colour/SxBlendModes.h"
#include "colour/SxPaletteReduction.h"
#include "colour/SxToneAdjust.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxColorMasks.h"
#include "imaging/SxFractionalUnsharp.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxToneMaps.h"
#include "imaging/SxToneTint.h"

namespace
{
    using S = SepiaOverlaySettings;
    // The second argument is a width, not an upper bound: draw(0.2f, 0.8f) runs from 0.2 to 1.0,
    // and draw(0.4f, 0.5f) ends at 0.9.
    float draw(float low, float span) { return low + span * systemRandomFloat(); }
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); }
    const PackedColor defaultSepia = packed::make(255, 170, 130, 0);

    const EffectParameterTable<S> sepiaKeys { { "sepiaColor", &S::sepiaColor } };
    const EffectParameterTable<S> softnessKeys { { "softness", &S::softness, effectRanges::unit } };
    const EffectParameterTable<S> colorFilterKeys {
        { "hueColor", &S::hueColor, effectRanges::unit },
        { "hueVariance", &S::hueVariance, effectRanges::unit },
        { "softness", &S::softness, effectRanges::unit },
        { "sepiaColor", &S::sepiaColor },
    };

    // toneColor accepts arrays of exactly ten, and its multiplier and upper index are written for
    // that length. A table of another size needs changes there as well.
    const PackedColor hdrTintTones[10] = { rgb(174, 155, 25), rgb(215, 86, 86),  rgb(100, 215, 86), rgb(215, 215, 86),
                                           rgb(85, 215, 215), rgb(215, 125, 86), rgb(125, 215, 185), rgb(175, 36, 175),
                                           rgb(215, 155, 86), rgb(35, 215, 125) };
    const PackedColor hardLightTones[10] = { rgb(139, 30, 30),  rgb(139, 99, 30), rgb(139, 119, 30), rgb(127, 139, 28),
                                             rgb(73, 129, 28),  rgb(30, 139, 114), rgb(28, 127, 139), rgb(28, 73, 139),
                                             rgb(83, 28, 139), rgb(139, 28, 91) };
    const PackedColor softLightTones[10] = { rgb(139, 30, 30),  rgb(139, 99, 30), rgb(139, 119, 30), rgb(129, 25, 25),
                                             rgb(129, 89, 25),  rgb(119, 22, 76), rgb(149, 33, 98),  rgb(109, 48, 81),
                                             rgb(129, 40, 40), rgb(139, 28, 91) };

    // Soft_Glow and Soft_Vibrancy share these two. Their pages have no row for glowSpread, so 0.65
    // or a random value from 0.2 to 1.0 is what these functions give it.
    void glowFixed(S& s) { s.strength = 0.75f, s.glowSpread = 0.65f; }
    void glowDraws(S& s, const std::vector<PackedColor>&) { s.strength = draw(0.2f, 0.8f), s.glowSpread = draw(0.2f, 0.8f); }

    // A copy of the picture the look blends with, freed when the look ends.
    SxHeldImage<SxImageRgbaBytes> cloneOf(const SxImageRgbaBytes& image) { return SxHeldImage<SxImageRgbaBytes>(image.clone()); }
    // A picture of the look's size for a blur to write whole.
    SxHeldImage<SxImageRgbaBytes> blankLike(const SxImageRgbaBytes& image)
    {
        // Nothing is copied in, so a blur has to write the picture before any blend reads it.
        return SxHeldImage<SxImageRgbaBytes>(new SxImageRgbaBytes(image.width, image.height));
    }

    // The two "Heavenly" looks: a green-channel grey copy, box-blurred, overlaid on itself.
    void heavenly(SxImageRgbaBytes& look, float scale, float strength, bool sharpen)
    {
        auto grey = cloneOf(look);
        // Strength 0 still gives an amount of 0.6 and strength 1 gives 1.0; 0.5 gives 0.8. The
        // weights 0, 1, 0 take the grey from green alone.
        channelMixToGray(*grey, look, 0.0f, 1.0f, 0.0f, strength * 0.4f + 0.6f);
        // The blur reads the copy and writes over look, so the grey has to be made from look
        // before this point.
        boxBlurColor(*grey, look, 20.0f * scale);
        // Sharpening comes after the blur has read the copy, so it affects only the sharp layer of
        // the overlay and not the blurred one.
        if (sharpen)
            unsharpMaskFractional(*grey, *grey, nullptr, 1.2f, (float) (0.8 * scale));
        blendOverlay(look, *grey, look);
    }
}

PackedColor softglow::toneColor(const PackedColor (&tones)[10]) noexcept
{
    // A draw of 0.37 gives 3.7 and so index 3. The clamp matters for a draw of exactly 1.0, which
    // would give 10, one past the end.
    return tones[std::clamp((int) (10.0f * systemRandomFloat()), 0, 9)];
}

//==============================================================================
const SoftGlowStyleInfo& CM_BLUR_OVERLAY::styleInfo()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. With no rows of its own the style gets the family rows, and the last string
    // becomes the strength tooltip.
    static const SoftGlowStyleInfo info {
        "Heavenly Rozev", nullptr, false, false, nullptr, nullptr, nullptr, nullptr,
        "Renders a dark dreamy black and white effect to the image. Move right to increase effect strength and left to "
        "blend original color with the effect."
    };
    return info;
}

void CM_BLUR_OVERLAY::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    heavenly(look, renderRequest.scale, values.strength, false);
}

const SoftGlowStyleInfo& CM_UM_BLUR_OVERLAY::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Heavenly Detail", nullptr, false, false, nullptr, nullptr, nullptr, nullptr,
        "Renders a soft black and white effect to the image. Move right to increase effect strength and left to blend "
        "original color with the effect."
    };
    return info;
}

void CM_UM_BLUR_OVERLAY::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    // Differs from CM_BLUR_OVERLAY only in the last argument, which sharpens the unblurred layer.
    heavenly(look, renderRequest.scale, values.strength, true);
}

//==============================================================================
const SoftGlowStyleInfo& Color_Filter::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Amorette Colors", nullptr, true, false, &colorFilterKeys,
        [](S& s) {
            // In applyLook these defaults become a hue of 355 degrees (252 / 255 * 360 = 355.76,
            // cut to an integer), a variance of 10 and a grey amount of 0.9375.
            s.strength = 0.2f, s.hueColor = 252.0f / 255.0f, s.hueVariance = 0.25f, s.softness = 0.125f;
            s.sepiaColor = defaultSepia;
        },
        [](S& s, const std::vector<PackedColor>& palette) {
            s.strength = systemRandomFloat();
            s.softness = 0.5f * systemRandomFloat();
            s.hueVariance = draw(0.5f, 0.5f);
            // Gives 0 to 5, to match the six colours getPalette asks for. The palette may hold
            // fewer or none, so the index is checked and a random hue is used instead.
            const size_t index = (size_t) std::min((int) (6.0f * systemRandomFloat()), 5);
            if (index < palette.size())
            {
                int r = packed::red(palette[index]), g = packed::green(palette[index]), b = packed::blue(palette[index]);
                // Converts in place: afterwards r holds the hue in degrees, not red. A hue of 120
                // is stored as 0.333.
                rgbToHsvInt(r, g, b);
                s.hueColor = (float) r / 360.0f;
            }
            else
                s.hueColor = systemRandomFloat();
            const auto channel = [] { return (uint8_t) (int) (55.0f * systemRandomFloat() + 25.0f); };
            // Each channel lies between 25 and 80, which keeps the tone dark. Separate declarators
            // fix the order of the draws as red, green, blue; as call arguments their order would
            // be unspecified.
            const uint8_t red = channel(), green = channel(), blue = channel();
            s.sepiaColor = packed::make(255, red, green, blue);
        },
        softglow::addColorFilterRows
    };
    return info;
}

void Color_Filter::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Sepia_Overlay::setSourceImage(image, flag);
    // The old palette is dropped at once, but the new one is left to getPalette, so setting an
    // image costs only the sample. A null image leaves both empty, and getPalette then returns an
    // empty list.
    palette.clear();
    paletteSample = image != nullptr ? paletteSearchCopy(*image) : nullptr;
}

const std::vector<PackedColor>& Color_Filter::getPalette() const
{
    // The sample doubles as the "not yet extracted" mark. Resetting it makes the work happen once
    // per image, even when the result is empty. The returned reference is to the member, so the
    // next setSourceImage empties what the caller sees.
    if (paletteSample != nullptr)
    {
        palette = extractPalette(*paletteSample, 6, false, 3);
        paletteSample.reset();
    }
    return palette;
}

void Color_Filter::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    // The mask starts at 0, meaning nothing kept, and the hue search marks matching pixels with
    // 255. The untouched copy must be taken before look is greyed and tinted, since the last step
    // brings the kept areas back from it.
    SxImageAlphaByte kept(look.width, look.height);
    kept.fillRect(SxRectF::ofImage(look.width, look.height), 0);
    auto original = cloneOf(look);
    maskHueRange(look, kept, (int) (values.hueColor * 360.0f), (int) (values.hueVariance * 40.0f), 255);
    // Softens the mask edge, so kept colours fade into the toned surroundings instead of ending in
    // a hard line.
    blurAlphaInterpolated(kept, kept, 5.0f * renderRequest.scale);
    // Softness weakens the grey conversion but never below half: 0 gives 1.0, 0.5 gives 0.75 and 1
    // gives 0.5.
    channelMixToGray(look, look, 0.25f, 0.5f, 0.25f, 1.0f - values.softness * 0.5f);
    tintColorByLuminance(look, values.sepiaColor, values.strength * 0.6f);
    compositeImageOverThroughMask(look, *original, kept);
}

//==============================================================================
const SoftGlowStyleInfo& Color_Glow::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Dreamy Rozev", nullptr, true, false, nullptr, nullptr, nullptr, nullptr,
        "Renders a dreamy-like quality to the image. Move slider right to increase effect strength."
    };
    return info;
}

void Color_Glow::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    // The radius is 10.5 at scale 1, and the strength passed on stops at 0.75.
    glowFromHighlightsColor(look, look, packed::make(255, 255, 255, 255), 0.25f, renderRequest.scale * 2.0f * 5.25f,
                            values.strength * 0.75f);
}

//==============================================================================
const SoftGlowStyleInfo& Hard_Glow::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Amorette Scene", nullptr, true, false, &softnessKeys, [](S& s) { s.strength = 0.75f, s.softness = 0.65f; },
        [](S& s, const std::vector<PackedColor>&) { s.strength = draw(0.2f, 0.8f), s.softness = draw(0.2f, 0.8f); },
        softglow::addHardGlowRows
    };
    return info;
}

void Hard_Glow::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    // Despite the blur into look, the copy stays sharp and supplies the colour for the final
    // overlay, because look is turned to grey before that.
    auto sharp = cloneOf(look);
    // With the default softness of 0.65 at scale 1 the radius is 0.65 * 20 + 10 = 23.
    blurColor(*sharp, look, values.softness * 20.0f * renderRequest.scale + 10.0f);
    adjustBrightnessContrast(look, look, 0.0f, values.strength * 0.35f + 0.1f);
    channelMixToGray(look, look, 0.33f, 0.34f, 0.33f, 1.0f);
    blendOverlay(look, look, *sharp);
}

//==============================================================================
const SoftGlowStyleInfo& Hard_Light::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Morning Light", nullptr, false, false, nullptr, nullptr, nullptr, nullptr,
        "Renders a sunlit effect to your image. Move slider right to increase effect strength."
    };
    return info;
}

void Hard_Light::applyLook(SxImageRgbaBytes& look, const RenderRequest&, const S& values)
{
    auto before = cloneOf(look);
    blendOverlay(look, look, *before);
    // The copy's share falls as strength rises: 0.8 at strength 0, 0.4 at 0.5 and none at 1. The
    // overlay therefore shows a little even with the slider at the left.
    look.mixWith(*before, 1.0f - (values.strength * 0.8f + 0.2f));
}

//==============================================================================
namespace
{
    void fixTone(S& s, float strength) { s.strength = strength, s.sepiaColor = defaultSepia; }
    void drawTone(S& s, float low, float span, const PackedColor (&tones)[10])
    {
        // For HDR_Tint the call with 0.05 and 0.5 gives strengths from 0.05 to 0.55; the two warm
        // styles pass 0.4 and 0.5 and reach 0.9.
        s.strength = draw(low, span);
        s.sepiaColor = softglow::toneColor(tones);
    }

    // The picture soft-lit by its own inverted, blurred grey.
    void softLitByInverse(SxImageRgbaBytes& look)
    {
        // look is rewritten by the next call, so the grey has to come from a separate copy of the
        // picture.
        auto before = cloneOf(look);
        softLightWithInvertedBlur(look, *before);
    }
}

const SoftGlowStyleInfo& HDR_Tint::styleInfo()
{
    // The lambdas capture nothing; the tone table is at namespace scope, so they can use it
    // directly.
    static const SoftGlowStyleInfo info { "Captured Moments", nullptr, true, false, &sepiaKeys,
                                          [](S& s) { fixTone(s, 0.35f); },
                                          [](S& s, const std::vector<PackedColor>&) { drawTone(s, 0.05f, 0.5f, hdrTintTones); },
                                          softglow::addTintRows };
    return info;
}

void HDR_Tint::applyLook(SxImageRgbaBytes& look, const RenderRequest&, const S& values)
{
    softLitByInverse(look);
    // The tint goes on after the lighting, so it is not itself lightened or darkened. The default
    // strength of 0.35 gives 0.2075, and 0.05 remains at strength 0.
    tintColorByLuminance(look, values.sepiaColor, values.strength * 0.45f + 0.05f);
}

const SoftGlowStyleInfo& Shadow_Medium_Hardlight::styleInfo()
{
    static const SoftGlowStyleInfo info { "Golden Memories", nullptr, true, false, &sepiaKeys,
                                          [](S& s) { fixTone(s, 0.5f); },
                                          [](S& s, const std::vector<PackedColor>&) { drawTone(s, 0.4f, 0.5f, hardLightTones); },
                                          softglow::addWarmToneRows };
    return info;
}

void Shadow_Medium_Hardlight::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    softLitByInverse(look);
    auto blurred = blankLike(look);
    // The blur is taken from the already soft-lit picture. Its base radius is 10 when fullSize is
    // set and 14 otherwise, each multiplied by the scale.
    blurColor(look, *blurred, (renderRequest.fullSize != 0 ? 10.0f : 14.0f) * renderRequest.scale);
    blendHardLight(look, look, *blurred);
    // Strength 0.5 gives a tint of 0.475; the fixed 0.2 keeps some warmth at strength 0.
    tintColorByLuminance(look, values.sepiaColor, values.strength * 0.55f + 0.2f);
}

const SoftGlowStyleInfo& Shadow_Medium_SoftLight::styleInfo()
{
    static const SoftGlowStyleInfo info { "Warm Glow", nullptr, true, false, &sepiaKeys,
                                          [](S& s) { fixTone(s, 0.5f); },
                                          [](S& s, const std::vector<PackedColor>&) { drawTone(s, 0.4f, 0.5f, softLightTones); },
                                          softglow::addWarmToneRows };
    return info;
}

void Shadow_Medium_SoftLight::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    // Unlike Golden Memories, this look skips the inverse soft light and blends the picture with
    // its own box blur. At the default strength of 0.5 the tint is 0.425.
    auto blurred = blankLike(look);
    boxBlurColor(look, *blurred, 6.0f * renderRequest.scale);
    blendSoftLight(look, look, *blurred);
    tintColorByLuminance(look, values.sepiaColor, values.strength * 0.45f + 0.2f);
}

//==============================================================================
const SoftGlowStyleInfo& Soft_Glow::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Day Dream", "Daydream", false, true, nullptr, glowFixed, glowDraws, nullptr,
        "Enhances softness in light areas and deepens shadows in dark ones for a day lit and dreamy feel."
    };
    return info;
}

void Soft_Glow::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    auto sharp = cloneOf(look);
    // The factor (scale + 2) / 3 makes the radius shrink more slowly than the picture: scale 1
    // gives 1 and scale 0.25 still gives 0.75. The default glowSpread yields 8.25 at scale 1.
    blurColor(*sharp, look, (values.glowSpread * 5.0f + 5.0f) * (renderRequest.scale + 2.0f) / 3.0f);
    adjustBrightnessContrast(look, look, 0.0f, 0.6f);
    // Strength acts only in this step. look is then turned to grey, so the colour in the final
    // overlay comes from the sharp copy.
    blendLighten(look, *sharp, look, values.strength);
    channelMixToGray(look, look, 0.33f, 0.34f, 0.33f, 1.0f);
    blendOverlay(look, *sharp, look);
}

const SoftGlowStyleInfo& Soft_Vibrancy::styleInfo()
{
    static const SoftGlowStyleInfo info {
        "Soft Touch", nullptr, true, true, nullptr, glowFixed, glowDraws, nullptr,
        "Combines softness and a touch of light for a soft feel."
    };
    return info;
}

void Soft_Vibrancy::applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const S& values)
{
    auto sharp = cloneOf(look);
    boxBlurColor(*sharp, look, values.glowSpread * 10.0f * (renderRequest.scale + 2.0f) / 3.0f);
    channelMixToGray(look, look, 0.33f, 0.34f, 0.33f, 1.0f);
    blendSoftLight(look, *sharp, look);
    // Mixes the sharp original back in. The default strength of 0.75 leaves it a share of 0.2, and
    // strength 0 leaves it 0.8.
    look.mixWith(*sharp, 1.0f - (values.strength * 0.8f + 0.2f));
}
