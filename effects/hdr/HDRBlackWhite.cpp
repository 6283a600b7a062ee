#include "HDRBlackWhite.h"

#include "colour/SxToneAdjust.h"
#include "foundation/SxSystemRandom.h"

const EffectParameterTable<BlackWhiteMix>& BlackWhiteMix::table()
{
    using S = BlackWhiteMix;
    static const EffectParameterTable<S> parameters {
        { "red", &S::red, effectRanges::unit },
        { "green", &S::green, effectRanges::unit },
        { "blue", &S::blue, effectRanges::unit },
    };
    return parameters;
}

void HDRBlackWhite::drawOwnFields()
{
    own.red = 0.6f * systemRandomFloat();
    own.green = systemRandomFloat() * (1.0f - own.red);
    own.blue = 1.0f - own.red - own.green;
}

void HDRBlackWhite::applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                                  SxImageRgbaBytes* unbrushed, const HdrSettings& look)
{
    const BlackWhiteMix mix = ownSnapshot();
    processed.copyPixelsFrom(input);
    channelMixToGray(processed, input, mix.red, mix.green, mix.blue, 1.0f);
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(processed);
    hdr::applyHdrTone(processed, look, 0.8f);
}
