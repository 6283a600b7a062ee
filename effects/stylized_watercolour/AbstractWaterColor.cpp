/*
 * Paints the photo's saturated colours in the shape of the dabs, then lays them over the paper
 * through the area mask. The result image plays two parts: first it is the source of the colours,
 * then it is overwritten by the background. The masks, dabs, paper and ink come from the base
 * class's helpers.
 */
#include "AbstractWaterColor.h"

#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxPaperSupport.h"
#include "imaging/SxRadiusFilters.h"

namespace
{
    // Where the dabs darkened the white layer, steepened: the share of colour each pixel takes.
    SxImageAlphaByte dabCoverage(const SxImageRgbaBytes& paint)
    {
        SxImageAlphaByte coverage(paint);
        // White paper turns to 0 and a dab of grey 55 to 200, so the darker the dab, the more
        // colour it takes.
        coverage.invert();
        adjustBrightnessContrastAlpha(coverage, coverage, 0.0f, 0.75f);
        return coverage;
    }
}

void AbstractWaterColor::renderEffect(RenderRequest& renderRequest)
{
    // Unlike the base, no watercolour lock.
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr || renderRequest.input->isEmpty())
        return;
    const StylizedWatercolorSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    const float scale = renderRequest.scale;
    loadBackgroundAndBorder(look);

    work.copyPixelsFrom(input);
    SoftenedTones tones(input, scale);
    SxImageAlphaByte mask(work.width, work.height);
    renderAreaMask(mask, look, renderRequest, tones);
    // The mask arrives already blurred by the wet edge; this adds 2 pixels at wet edge 0 and 16 at
    // 1, times the scale.
    gaussianBlurAlphaInPlace(mask, (look.mWetEdge * 14.0f + 2.0f) * scale);
    applyFibersTexture(mask, sumivo::generalPack, look.mStrength + 0.5f);

    SxImageRgbaBytes& paint = paintDabLayer(work.width, work.height, look, scale, renderRequest.fullSize == 0);
    {
        // Taken before the fill below, which wipes the dabs from the layer it is made of.
        const SxImageAlphaByte coverage = dabCoverage(paint);
        paint.fill(packed::make(255, 255, 255, 255));
        for (int pass = 0; pass < 3; ++pass)
            adjustSaturationColor(work, work, look.saturation * 0.8f + 0.2f);
        blendMultiplyThroughMask(paint, work, coverage, 1.0f);
    }
    // Has to follow the blend above, as it replaces the colours that the blend reads.
    paintBackground(work, input, look);

    blendMultiplyThroughMask(work, paint, mask, 1.0f);
    const size_t bytes = (size_t) mask.width * (size_t) mask.height;
    // Halving turns 255 into 127, so the second coat of the same paint is about half as strong.
    for (size_t i = 0; i < bytes; ++i)
        mask.data[i] = (uint8_t) (mask.data[i] / 2);
    blendMultiplyThroughMask(work, paint, mask, 1.0f);
    inkAndMix(work, input, look, renderRequest, tones);
}
