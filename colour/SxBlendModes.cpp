/*
 * Blends RGBA images and single-byte masks pixel by pixel. A public function picks a channel
 * formula and gives it, inside a lambda, to a shared walk over the base, which stores what the
 * lambda returns in the destination. The composite modes mostly mix the formula's values by the
 * base alpha and then put the result over the base. The later variants mostly start from the
 * destination's own pixel and mix or composite into it, so there the destination's earlier content
 * matters. Float results are cut toward zero and products of two bytes are mostly rounded, so
 * exchanging one for the other shifts results by one.
 */
#include "SxBlendModes.h"
#include <array>
#include <cmath>
#include <cstring>
#include <vector>
#include "SxBlendPixelRows.h"
#include "SxBlendValues.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

using namespace blendmath;
using namespace blendrows;

namespace
{
    using ChannelBlend = int (*)(int, int) noexcept;

    // A per-channel blend value in the pixel form that the blends take (Linear Light needs the
    // whole pixel). The value is a template argument so that it inlines into the pixel loop.
    template <ChannelBlend value>
    ChannelValues perChannel(PackedColor base, PackedColor top) noexcept
    {
        // Alpha takes no part in the formula. The functions that receive these three values deal
        // with it.
        return { value(packed::red(base), packed::red(top)), value(packed::green(base), packed::green(top)),
                 value(packed::blue(base), packed::blue(top)) };
    }

    // A partly transparent top of the blend values over an opaque base, as the mix and the over
    // rule below work it out: the mix keeps the values as they are (its weight is 0) and the
    // over rule's total alpha is 255, so one multiply a channel by the same float 1/255.
    inline PackedColor overOpaqueBase(PackedColor base, uint8_t topAlpha, const ChannelValues& blended) noexcept
    {
        constexpr float reciprocal = (float) (1.0 / 255.0);
        // With a top alpha of 51, a blend value of 201 and a base of 100: (201 * 51 + 100 * 204) /
        // 255 = 120.2, which is stored as 120.
        const int s = topAlpha, k = 255 - s;
        const auto over = [&](int value, int own) {
            return (uint8_t) (int) ((float) ((int) truncToByte((float) value) * s + own * k) * reciprocal);
        };
        return packed::make(255, over(blended[0], packed::red(base)), over(blended[1], packed::green(base)),
                            over(blended[2], packed::blue(base)));
    }

    // The base-alpha mix of the blend values into a new top colour, then that top put over
    // the base. A transparent base keeps the top's own colour, an opaque one takes the pure
    // blend value; a transparent top leaves the base as it was.
    template <typename PixelValues>
    PackedColor blendOverBase(PackedColor base, PackedColor top, const PixelValues& values) noexcept
    {
        // The test for a transparent top comes first, so the blend values are not worked out for
        // pixels that cannot change.
        const int topAlpha = packed::alpha(top);
        if (topAlpha == 0)
            return base;
        const ChannelValues blended = values(base, top);
        // Both opaque: the mix below takes the pure blend values and the over rule writes them.
        if (topAlpha == 255 && packed::alpha(base) == 255)
            return packed::make(255, truncToByte((float) blended[0]), truncToByte((float) blended[1]),
                                truncToByte((float) blended[2]));
        if (packed::alpha(base) == 255)
            return overOpaqueBase(base, (uint8_t) topAlpha, blended);
        // This is the share of the top's own colour. For a base alpha of 102 it is 0.6, so a top
        // of 100 with a blend value of 201 becomes 60 + 80.4, stored as 140.
        const float w = 1.0f - (float) packed::alpha(base) / 255.0f;
        const auto mix = [w](int t, int value) { return truncToByte((float) t * w + (float) value * (1.0f - w)); };
        // The new top keeps the old top's alpha, because the base alpha has already acted on the
        // colour and the over rule below needs the top's real coverage.
        const PackedColor newTop = packed::make((uint8_t) topAlpha, mix(packed::red(top), blended[0]),
                                                mix(packed::green(top), blended[1]), mix(packed::blue(top), blended[2]));
        // The base was passed by value, so this changes the local copy, which is then the result.
        blendPixelOver(base, newTop);
        return base;
    }

    template <typename TopSampler, typename PixelValues>
    void blendModeImages(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const TopSampler& topAt,
                         const SxRectF* region, const PixelValues& values)
    {
        // Sampler and formula are both template arguments, so a mode chooses separately how the
        // top is placed over the base and how the channels combine.
        forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
            return blendOverBase(basePixel, topAt(x, y), values);
        });
    }

    template <ChannelBlend value>
    void blendChannelMode(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                          const SxRectF* region)
    {
        // The top is read at the base's own coordinates without stretching. Overlay does not come
        // through here, since it stretches its top.
        blendModeImages(destination, base, TopAtSamePosition { top }, region,
                        [](PackedColor b, PackedColor t) { return perChannel<value>(b, t); });
    }

    // Normal: the top put over the base by the plain over rule.
    void compositeTopOverBase(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                              const SxRectF* region)
    {
        const TopAtSamePosition topAt { top };
        forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
            // The pixel arrives by value, so compositing into it leaves the base image alone until
            // the walk stores the result.
            blendPixelOver(basePixel, topAt(x, y));
            return basePixel;
        });
    }


}

ChannelValues blendrows::linearLightValues(PackedColor base, PackedColor top) noexcept
{
    // Dodge and burn start from a zero pixel, so they come out scaled by the top alpha.
    PackedColor dodged = 0, burnt = 0;
    // Both helpers mix from the given pixel toward their formula by the top alpha. Any other start
    // than zero would leak into the values.
    colorDodgePixel(dodged, base, top);
    burnPixel(burnt, base, top);
    // The top channel chooses between the two: dark leans to burn, bright to dodge. With a top of
    // 51, a burn of 100 and a dodge of 201 this gives 80 + 40.2, so 120. A mix of two bytes stays
    // in a byte's range.
    const auto value = [](int t, int dodge, int burn) {
        const float f = (float) t / 255.0f;
        return (int) (uint8_t) (int) ((1.0f - f) * (float) burn + (float) dodge * f);
    };
    return { value(packed::red(top), packed::red(dodged), packed::red(burnt)),
             value(packed::green(top), packed::green(dodged), packed::green(burnt)),
             value(packed::blue(top), packed::blue(dodged), packed::blue(burnt)) };
}

const char* getCompositeModeName(CompositeMode mode) noexcept
{
    // The index is the mode's numeric value, so the order here must match the enum. If the count
    // grows without a name added, the last entries are null pointers.
    static constexpr const char* names[compositeModeCount] = { "Normal",      "Darken",     "Multiply",   "Color Burn",
                                                               "Lighten",     "Screen",     "Color Dodge", "Overlay",
                                                               "Soft Light",  "Hard Light", "Vivid Light", "Linear Light" };
    // The value is checked as an int, so a number cast from elsewhere that is no mode gives an
    // empty string instead of a read past the table.
    const int index = (int) mode;
    return index >= 0 && index < compositeModeCount ? names[index] : "";
}

void blendWithCompositeMode(CompositeMode mode, SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                            const SxImageRgbaBytes& top, const SxRectF* region)
{
    // The region reaches only normal, multiply, overlay and soft light. The other functions take
    // no region and walk with a null one, so a caller cannot count on a region to limit them. A
    // value that matches no case leaves the destination as it was.
    switch (mode)
    {
        case CompositeMode::normal: compositeTopOverBase(destination, base, top, region); break;
        case CompositeMode::darken: blendDarken(destination, base, top); break;
        case CompositeMode::multiply: blendMultiply(destination, base, top, region); break;
        case CompositeMode::colorBurn: blendColorBurn(destination, base, top, 1.0f); break;
        case CompositeMode::lighten: blendLighten(destination, base, top, 1.0f); break;
        case CompositeMode::screen: blendScreen(destination, base, top); break;
        case CompositeMode::colorDodge: blendColorDodge(destination, base, top); break;
        case CompositeMode::overlay: blendOverlay(destination, base, top, region); break;
        case CompositeMode::softLight: blendSoftLight(destination, base, top, region); break;
        case CompositeMode::hardLight: blendHardLight(destination, base, top, 1.0f); break;
        case CompositeMode::vividLight: blendVividLight(destination, base, top); break;
        case CompositeMode::linearLight: blendLinearLight(destination, base, top); break;
    }
}

void blendDarken(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    blendChannelMode<blendvalue::darken>(destination, base, top, nullptr);
}

void blendMultiply(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                   const SxRectF* region)
{
    // Unlike overlay, multiply does not stretch the top, which matters as soon as the two images
    // differ in size.
    blendChannelMode<blendvalue::multiply>(destination, base, top, region);
}

void blendColorBurn(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top, float)
{
    blendChannelMode<blendvalue::colorBurn>(destination, base, top, nullptr);
}

void blendScreen(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    blendChannelMode<blendvalue::screen>(destination, base, top, nullptr);
}

void blendColorDodge(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    blendChannelMode<blendvalue::colorDodge>(destination, base, top, nullptr);
}

void blendOverlay(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                  const SxRectF* region)
{
    // The stretch is measured against the whole base and not the region, so a region shows the
    // same part of the top as a full blend would.
    blendModeImages(destination, base, TopStretchedOverBase { top, base.width, base.height }, region,
                    [](PackedColor b, PackedColor t) { return perChannel<blendvalue::overlay>(b, t); });
}

void blendMultiplyThenOverlay(SxImageRgbaBytes& image, const SxImageRgbaBytes& top)
{
    // For unequal sizes, multiply reads the top at the same position and overlay reads it
    // stretched. One pixel of the image then needs two different top pixels, and the single walk
    // below would not do.
    if (top.width != image.width || top.height != image.height)
    {
        // The order matters: overlay must read the multiplied image, which is why both calls work
        // in place.
        blendMultiply(image, image, top);
        blendOverlay(image, image, top);
        return;
    }
    // Both opaque, each blend writes its pure value: the pair of them is one lookup a channel.
    static const std::vector<uint8_t> opaqueValues = [] {
        // One byte for each pair of 256 top and 256 base values. The table is filled during the
        // first call that gets this far, and C++ guarantees that threads arriving together wait
        // for it.
        std::vector<uint8_t> values(65536);
        for (int t = 0; t < 256; ++t)
            for (int b = 0; b < 256; ++b)
            {
                // The product is cut to a byte before overlay uses it, just as it would be if it
                // had been stored in an image between two passes.
                const uint8_t multiplied = truncToByte((float) blendvalue::multiply(b, t));
                // The top is the high byte of the index and the base the low one: top 2 and base 3
                // are at 2 * 256 + 3 = 515. The lookup below must use the same layout.
                values[(size_t) (t << 8 | b)] = truncToByte((float) blendvalue::overlay(multiplied, t));
            }
        return values;
    }();
    const auto opaqueValue = [](int b, int t) { return opaqueValues[(size_t) (t << 8 | b)]; };
    // Of one size, the overlay's stretched top is the top at the same position.
    const TopAtSamePosition topAt { top };
    forEachBasePixel(image, image, nullptr, [&](PackedColor pixel, int x, int y) {
        const PackedColor topPixel = topAt(x, y);
        // The table holds pure blend values, which are right only when neither alpha has a part in
        // the mix, so both pixels must be opaque.
        if (packed::alpha(pixel) == 255 && packed::alpha(topPixel) == 255)
            return packed::make(255, opaqueValue(packed::red(pixel), packed::red(topPixel)),
                                opaqueValue(packed::green(pixel), packed::green(topPixel)),
                                opaqueValue(packed::blue(pixel), packed::blue(topPixel)));
        // The first blend's result, with its new alpha, is the base of the second, as in two
        // passes over the image.
        const PackedColor multiplied = blendOverBase(pixel, topPixel, [](PackedColor b, PackedColor t) {
            return perChannel<blendvalue::multiply>(b, t);
        });
        return blendOverBase(multiplied, topPixel, [](PackedColor b, PackedColor t) {
            return perChannel<blendvalue::overlay>(b, t);
        });
    });
}

void blendSoftLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                    const SxRectF* region)
{
    blendChannelMode<blendvalue::softLight>(destination, base, top, region);
}

void blendHardLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top, float)
{
    blendChannelMode<blendvalue::hardLight>(destination, base, top, nullptr);
}

void blendVividLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    blendChannelMode<blendvalue::vividLight>(destination, base, top, nullptr);
}

void blendLinearLight(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    // Linear Light weighs by the top channel and depends on the top alpha as well, so it passes
    // whole pixels instead of a channel formula.
    blendModeImages(destination, base, TopAtSamePosition { top }, nullptr,
                    [](PackedColor b, PackedColor t) { return linearLightValues(b, t); });
}

void blendLighten(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top, float factor)
{
    // The destination's own pixel is the one mixed (in the layer stack it is the base).
    forEachBasePixel(destination, destination, nullptr, [&](PackedColor own, int x, int y) {
        // A zero top pixel has alpha 0, which makes the weight 0 and leaves the destination's
        // channels as they are.
        const PackedColor topPixel = pixelOrZero(top, x, y);
        const float a = (float) packed::alpha(topPixel) / 255.0f;
        const auto mixByTopAlpha = [a](int d, int m) { return truncToByte((float) d * (1.0f - a) + (float) m * a); };
        // The factor scales the top before the comparison: a top of 200 at factor 0.5 counts as
        // 100 and loses to a base of 120. A factor above 1 can pass 255 here, and the mix limits
        // the outcome to a byte.
        const auto lighten = [&](int d, int b, int t) { return mixByTopAlpha(d, std::max(b, (int) ((float) t * factor))); };
        const PackedColor basePixel = pixelOrZero(base, x, y);
        const int ownAlpha = packed::alpha(own);
        // The alpha is mixed with itself, so neither the base nor the top contributes any alpha.
        return packed::make(mixByTopAlpha(ownAlpha, ownAlpha),
                            lighten(packed::red(own), packed::red(basePixel), packed::red(topPixel)),
                            lighten(packed::green(own), packed::green(basePixel), packed::green(topPixel)),
                            lighten(packed::blue(own), packed::blue(basePixel), packed::blue(topPixel)));
    });
}

void blendScreenColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, PackedColor colour)
{
    const int colourAlpha = packed::alpha(colour);
    const float a = (float) colourAlpha / 255.0f;
    const auto mix = [a](int own, int towards) { return truncToByte((float) own * (1.0f - a) + (float) towards * a); };
    forEachBasePixel(destination, source, nullptr, [&](PackedColor sourcePixel, int x, int y) {
        // The walk hands over the source's pixel, so the destination's own has to be loaded
        // separately before the result replaces it.
        const PackedColor own = loadPixel(destination.getLinePointer(y) + 4 * x);
        // The alpha is given as 0 because only the colour channels of this pixel are read below.
        const PackedColor screened = withChannels(0, colour, sourcePixel, blendvalue::screen);
        // Alpha moves toward the colour's alpha by the same weight as the channels: an own alpha
        // of 100 and a colour alpha of 51 give 80 + 10.2, so 90. A translucent colour can thus
        // lower the alpha.
        return packed::make(mix(packed::alpha(own), colourAlpha), mix(packed::red(own), packed::red(screened)),
                            mix(packed::green(own), packed::green(screened)), mix(packed::blue(own), packed::blue(screened)));
    });
}

void blendMultiplyThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& top, const SxImageAlphaByte& mask,
                              float opacity)
{
    // The destination is also the base of the walk, so the image is multiplied in place.
    forEachBasePixel(destination, destination, nullptr, [&](PackedColor own, int x, int y) {
        const int maskValue = maskAt(mask, x, y);
        if (maskValue == 0)
            return own;
        const PackedColor topPixel = pixelOrZero(top, x, y);
        const int q = mulDiv255(maskValue, packed::alpha(topPixel));
        // At full strength the integer product is used directly, which keeps the float mix from
        // changing it by rounding.
        const bool fullStrength = opacity == 1.0f && q == 255;
        // This is the share the destination keeps. With q at 51 and an opacity of 0.5 it is 0.9,
        // so a channel of 200 under a top of 100 has the product 78 and becomes 180 + 7.8, stored
        // as 187.
        const float v = 1.0f - (float) q / 255.0f * opacity;
        return withChannels(packed::alpha(own), own, topPixel, [&](int d, int t) {
            const int product = std::min(255, mulDiv255(d, t));
            return fullStrength ? product : (int) truncToByte((float) d * v + (float) product * (1.0f - v));
        });
    });
}

void blendOverlayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             const SxImageAlphaByte& mask, const SxRectF* region)
{
    forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
        const PackedColor topPixel = pixelOrZero(top, x, y);
        // Base alpha, top alpha and mask each reduce the coverage: a top of 255, a base of 128 and
        // a mask of 128 give 128 and then 64. A zero in one of them makes the overlay fully
        // transparent.
        const int a = mulDiv255(mulDiv255(packed::alpha(topPixel), packed::alpha(basePixel)), maskAt(mask, x, y));
        // Base and destination may be different images: the base decides the overlay's colour, and
        // the destination is what it is laid on.
        PackedColor own = loadPixel(destination.getLinePointer(y) + 4 * x);
        blendPixelOver(own, withChannels((uint8_t) a, basePixel, topPixel, blendvalue::overlay));
        return own;
    });
}

void blendOverlayColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                  const SxImageAlphaByte& mask, PackedColor colour, const SxRectF* region)
{
    forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
        const int coverage = mulDiv255(packed::alpha(colour), maskAt(mask, x, y));
        // This product is cut, not rounded as the one above it: a coverage of 200 and a base alpha
        // of 200 give 156.86, so 156, where mulDiv255 would give 157.
        const int a = (int) (coverage * packed::alpha(basePixel) / 255.0);
        PackedColor own = loadPixel(destination.getLinePointer(y) + 4 * x);
        blendPixelOver(own, withChannels((uint8_t) a, basePixel, colour, blendvalue::overlay));
        return own;
    });
}

void blendPixelOverlay(PackedColor& pixel, PackedColor base, PackedColor top) noexcept
{
    // The product of the alphas is cut toward zero: 200 and 100 give 78.4, so 78.
    const auto a = (uint8_t) (int) (packed::alpha(base) * packed::alpha(top) / 255.0);
    blendPixelOver(pixel, withChannels(a, base, top, blendvalue::overlay));
}

void colorDodgePixel(PackedColor& pixel, PackedColor base, PackedColor top) noexcept
{
    // The dodged colour carries the base's alpha, while the top alpha only sets how far the pixel
    // moves toward it. The pixel's content on entry therefore counts, and linearLightValues passes
    // zero for that reason.
    lerpPixel(pixel, withChannels(packed::alpha(base), base, top, blendvalue::colorDodge),
              (float) packed::alpha(top) / 255.0f);
}

void burnPixel(PackedColor& pixel, PackedColor base, PackedColor top) noexcept
{
    // This uses a burn formula of its own, not the one behind blendColorBurn, so a change to one
    // does not reach the other.
    lerpPixel(pixel, withChannels(packed::alpha(base), base, top, blendvalue::burnPixelChannel),
              (float) packed::alpha(top) / 255.0f);
}

//==============================================================================
// Further variants.

namespace
{
    template <ChannelBlend value>
    void blendMasks(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxImageAlphaByte& top,
                    const SxRectF* region)
    {
        // A mask has no alpha beside its value, so the formula's result is stored directly with no
        // mixing.
        forEachBaseByte(destination, base, region, [&](int b, int x, int y) { return value(b, maskAt(top, x, y)); });
    }

    // The blended pixel of (base, top) mixed into the destination's own pixel by weight(base, top),
    // a fraction 0 … 1.
    template <typename PixelValue, typename Weight>
    void mixIntoDestination(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                            const SxRectF* region, PixelValue value, Weight weight)
    {
        forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
            const PackedColor topPixel = pixelOrZero(top, x, y);
            PackedColor own = destinationPixel(destination, x, y);
            // The weight also receives the position, so that a caller could look up a mask there.
            // It is worked out from the base and top, not from the destination.
            lerpPixel(own, value(basePixel, topPixel), weight(basePixel, topPixel, x, y));
            return own;
        });
    }

    // Overlay colours (`value`, base deciding) at alpha(base, top) put over the destination.
    template <typename TopSampler, typename Alpha>
    void overlayOverDestination(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const TopSampler& topAt,
                                const SxRectF* region, ChannelBlend value, Alpha alpha)
    {
        forEachBasePixel(destination, base, region, [&](PackedColor basePixel, int x, int y) {
            const PackedColor topPixel = topAt(x, y);
            PackedColor own = destinationPixel(destination, x, y);
            // The alpha function may return a number outside a byte's range, and it is limited
            // here before it becomes the overlay's coverage.
            blendPixelOver(own, withChannels(clampByte(alpha(basePixel, topPixel)), basePixel, topPixel, value));
            return own;
        });
    }

    inline float mixByAmount(int keep, int towards, float amount) noexcept
    {
        // An amount of 0 keeps the first value and 1 gives the second. Nothing is limited here, so
        // both callers pass the result through truncToByte.
        return (float) towards * amount + (float) keep * (1.0f - amount);
    }
}

void blendScreenAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    blendMasks<blendvalue::screen>(destination, a, b, nullptr);
}

void blendHardLightAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxImageAlphaByte& top)
{
    blendMasks<blendvalue::hardLight>(destination, base, top, nullptr);
}

void blendOverlayAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxImageAlphaByte& top,
                       const SxRectF* region)
{
    // This takes the halves form of overlay, whereas the colour version blendOverlay uses a
    // different formula, so the two need not agree for equal bytes.
    blendMasks<blendvalue::overlayByHalves>(destination, base, top, region);
}

void blendMultiplyAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    blendMasks<blendvalue::multiply>(destination, a, b, nullptr);
}

void blendLightenAlpha(SxImageAlphaByte& mask, const SxImageAlphaByte& a, const SxImageAlphaByte& weight, float factor)
{
    // The mask is base and destination at once, so it is lightened in place.
    forEachBaseByte(mask, mask, nullptr, [&](int own, int x, int y) {
        const int w = maskAt(weight, x, y);
        // A factor above 1 would take the target past white; it is held at 255.
        const int target = std::max((int) maskAt(a, x, y), (int) truncToByte((float) w * factor));
        // The weight is turned into 0 to 256 rather than 0 to 255, so that 255 becomes 256 and the
        // shift below returns the target exactly. A weight of 51 becomes 51.
        const int c = (int) ((float) w / 255.0f * 256.0f);
        // Adding 127 rounds to the nearest value with exact halves going down: c = 128, a target
        // of 200 and an own value of 101 average 150.5 and give 150.
        return (c * target + (256 - c) * own + 127) >> 8;
    });
}

void blendLinearBurn(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    // The burnt colour carries the base's alpha, and the top alpha is the weight, so a transparent
    // top leaves the destination's pixel unmixed.
    mixIntoDestination(
        destination, base, top, nullptr,
        [](PackedColor b, PackedColor t) { return withChannels(packed::alpha(b), b, t, blendvalue::linearBurn); },
        [](PackedColor, PackedColor t, int, int) { return (float) packed::alpha(t) / 255.0f; });
}

void blendAlphaWeighted(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top)
{
    // Coverage of the two layers together, in integers: alphas of 100 and 100 give 100 + 155 * 100
    // / 255 = 160. If either one is opaque, the result is 255.
    const auto unionAlpha = [](PackedColor b, PackedColor t) {
        const int bA = packed::alpha(b);
        return bA + (255 - bA) * packed::alpha(t) / 255;
    };
    mixIntoDestination(
        destination, base, top, nullptr,
        [&](PackedColor b, PackedColor t) {
            const int a = unionAlpha(b, t);
            // Both transparent: nothing to weight by, and the mix below takes none of it.
            if (a == 0)
                return (PackedColor) 0;
            // Channels are weighted by their alphas and divided by the joint alpha: two channels
            // of 200 at alpha 100 give 40000 / 160 = 250. With a transparent base the joint alpha
            // equals the top's, so the top's colour comes through unchanged.
            const int bA = packed::alpha(b), tA = packed::alpha(t);
            // Two opaque colours add up; the sum is held at white.
            return withChannels((uint8_t) a, b, t, [&](int bc, int tc) { return std::min(255, (tc * tA + bc * bA) / a); });
        },
        [&](PackedColor b, PackedColor t, int, int) { return (float) unionAlpha(b, t) / 255.0f; });
}

void blendSoftDodge(SxImageRgbaBytes& destination, const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    // The second image is walked and supplies the alpha, and the first is looked up as the
    // formula's base. The destination's own pixel is not read but replaced.
    forEachBasePixel(destination, b, nullptr, [&](PackedColor bPixel, int x, int y) {
        return withChannels(packed::alpha(bPixel), pixelOrZero(a, x, y), bPixel, blendvalue::softDodge);
    });
}

void blendColorBurnThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& mask, float amount, const SxRectF* region)
{
    forEachBasePixel(destination, source, region, [&](PackedColor s, int x, int y) {
        const int m = maskAt(mask, x, y);
        PackedColor own = destinationPixel(destination, x, y);
        // The mask value stands in for the top channel of the burn and is not a weight, so the
        // mixing strength is the amount alone. The top pixel passed as 0 is ignored by the lambda.
        lerpPixel(own, withChannels(packed::alpha(s), s, 0, [m](int v, int) { return blendvalue::colorBurn(v, m); }),
                  amount);
        return own;
    });
}

void blendMultiplyColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                   const SxImageAlphaByte& mask, PackedColor colour)
{
    forEachBasePixel(destination, base, nullptr, [&](PackedColor b, int x, int y) {
        PackedColor own = destinationPixel(destination, x, y);
        // The weight joins the colour's alpha with the mask: 128 and 128 give 64, about a quarter.
        // Where either is zero, the destination's pixel is kept.
        lerpPixel(own, withChannels(packed::alpha(b), colour, b, mulDiv255),
                  (float) mulDiv255(packed::alpha(colour), maskAt(mask, x, y)) / 255.0f);
        return own;
    });
}

void blendMultiplyByGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte& grey,
                         float amount)
{
    // Without a restricting mask each pixel counts as fully allowed, so only the amount sets the
    // strength.
    blendMultiplyByGrayMasked(destination, source, grey, nullptr, amount);
}

void blendMultiplyByGrayMasked(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& grey, const SxImageAlphaByte* restricting, float amount)
{
    forEachBasePixel(destination, source, nullptr, [&](PackedColor s, int x, int y) {
        const int allowed = restricting != nullptr ? maskAt(*restricting, x, y) : 255;
        // Where nothing is allowed, the destination's pixel stays, not the source's. The two
        // differ when the images are different ones.
        if (allowed == 0)
            return destinationPixel(destination, x, y);
        const int g = maskAt(grey, x, y);
        // For a partly allowed pixel the mix starts from the source, so the destination's old
        // colour is lost there, unlike in the zero case above.
        PackedColor result = s;
        const PackedColor product = withChannels(packed::alpha(s), s, 0, [g](int v, int) { return mulDiv255(v, g); });
        const float weight = (float) allowed / 255.0f * amount;
        // At exactly full weight the product is returned as it is, which spares the mix and its
        // rounding.
        if (weight == 1.0f)
            return product;
        lerpPixel(result, product, weight);
        return result;
    });
}

void blendOverlayWithOpacity(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             float opacity, const SxRectF* region)
{
    overlayOverDestination(destination, base, TopStretchedOverBase { top, base.width, base.height }, region,
                           blendvalue::overlay, [opacity](PackedColor b, PackedColor t) {
                               // The value is cut twice, first for the joint alpha and then for
                               // the opacity: alphas of 200 and 200 give 156, and half opacity
                               // makes that 78.
                               const int a = (int) (packed::alpha(t) * packed::alpha(b) / 255.0);
                               return (int) truncToByte((float) a * opacity);
                           });
}

void blendLinearLightGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                          float amount)
{
    forEachBasePixel(destination, base, nullptr, [&](PackedColor b, int x, int y) {
        const PackedColor t = pixelOrZero(top, x, y);
        const int g = greyOf(t);
        // The top is reduced to its grey but keeps its alpha, since linearLightValues scales its
        // result by that alpha.
        const ChannelValues linear = linearLightValues(b, greyPixel(packed::alpha(t), g));
        const int baseChannels[3] = { packed::red(b), packed::green(b), packed::blue(b) };
        uint8_t out[3];
        for (size_t c = 0; c < 3; ++c)
        {
            // The linear value is averaged with the base in integers, so 101 and 200 give 150.
            const int v = (linear[c] + baseChannels[c]) / 2;
            // The averaged value is overlaid with the grey and the result is then screened with
            // the same grey. The order counts, because the two formulas do not commute.
            const int lit = blendvalue::screen(blendvalue::overlayByHalves(v, g), g);
            out[c] = truncToByte(mixByAmount(baseChannels[c], lit, amount));
        }
        // The base's alpha is kept, so the amount changes the colours alone.
        return packed::make(packed::alpha(b), out[0], out[1], out[2]);
    });
}

void blendOverlayByGrayDistance(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, float strength, float level)
{
    overlayOverDestination(destination, base, TopAtSamePosition { top }, nullptr, blendvalue::overlayByHalves,
                           [=](PackedColor b, PackedColor t) {
                               // The level is on the same 0 to 255 scale as the grey. A top whose
                               // grey equals it gets a distance of 0 and leaves the destination
                               // unchanged, while a grey of 200 against a level of 128 gives 72 /
                               // 255.
                               const float distance = std::fabs((float) greyOf(t) - level) / 255.0f;
                               return (int) truncToByte(distance * (float) packed::alpha(t) * (float) packed::alpha(b)
                                                        * strength / 255.0f);
                           });
}

void blendDarkenMix(SxImageRgbaBytes& destination, const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, float amount)
{
    forEachBasePixel(destination, a, nullptr, [&](PackedColor aPixel, int x, int y) {
        // With an amount of 0.5, channels of 200 and 101 give 150.5, so 150. Where the second
        // image is the brighter one, the minimum is the first image's own value and the amount has
        // no effect beyond rounding.
        return withChannels(packed::alpha(aPixel), aPixel, pixelOrZero(b, x, y), [amount](int av, int bv) {
            return (int) truncToByte(mixByAmount(av, std::min(av, bv), amount));
        });
    });
}

void blendReflect(SxImageRgbaBytes& destination, const SxImageRgbaBytes& top, const SxImageRgbaBytes& base)
{
    // The top comes before the base in the parameters, the reverse of most functions here. The
    // base is still the image walked and the one that supplies the alpha.
    forEachBasePixel(destination, base, nullptr, [&](PackedColor b, int x, int y) {
        return withChannels(packed::alpha(b), b, pixelOrZero(top, x, y), blendvalue::reflect);
    });
}

void colorDodgeByColor(PackedColor& out, PackedColor in, PackedColor value) noexcept
{
    // The input is taken by value, so out may refer to the same variable that the caller passes as
    // in.
    out = withChannels(packed::alpha(in), in, value, blendvalue::colorDodge);
}

void colorDodgeByAlpha(PackedColor& out, PackedColor in, PackedColor value) noexcept
{
    const uint8_t a = packed::alpha(value);
    // The alpha is used as a grey level for the dodge, and the colour channels of the value play
    // no part.
    out = withChannels(packed::alpha(in), in, greyPixel(a, a), blendvalue::colorDodge);
}

void blendPixelOverlayGray(PackedColor& pixel, PackedColor base, int grey) noexcept
{
    // The grey is an int so that a caller may pass a computed number, and it is limited here
    // before it is packed into bytes.
    const int g = clampByte(grey);
    // The grey pixel's alpha of 0 does no harm, since the overlay's coverage is the base's alpha
    // given separately. An opaque base therefore replaces the pixel entirely.
    blendPixelOver(pixel, withChannels(packed::alpha(base), base, greyPixel(0, g), blendvalue::overlay));
}
