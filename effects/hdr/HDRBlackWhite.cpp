/*
 * Mixes the photograph down to grey with three adjustable weights and then applies the shared HDR
 * tone. The weights are drawn, or rebalanced after a slider move, as a set that sums to 1, and a
 * tone step reads them as one snapshot.
 */
#include "HDRBlackWhite.h"

#include "colour/SxToneAdjust.h"
#include "effects/GreyMixWeights.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxSpecialSliders.h"

namespace
{
    constexpr const char* rgbRowName = "BlackAndWhitecolorStrengthSliders";
}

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
    // Each draw takes its share of what is left, and blue gets the remainder: two draws of 0.5
    // give red 0.3, green 0.5 × 0.7 = 0.35 and blue 0.35.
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
    // The copy has to sit between the mix and the toning; earlier it would hold colour, later the
    // toned result.
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(processed);
    hdr::applyHdrTone(processed, look, 0.8f);
}

void HDRBlackWhite::addLeadingRows(SxMainTabComponent& tab)
{
    SingleHDR::addLeadingRows(tab);
    rgbRow = new SxRGBSlider(rgbRowName, nullptr, "RGB", false);
    rgbRow->setRedValuePointer(&own.red);
    rgbRow->setGreenValuePointer(&own.green);
    rgbRow->setBlueValuePointer(&own.blue);
    rgbRow->addLayerListener(this);
    tab.addFullWidthControl(rgbRow, false);
}

void HDRBlackWhite::controlChanged(juce::Component* control)
{
    struct Weight { juce::String name; float BlackWhiteMix::*changed, BlackWhiteMix::*a, BlackWhiteMix::*b; };
    using M = BlackWhiteMix;
    // The row names its red slider after itself, the others after it with their colour.
    const Weight weights[] = {
        { rgbRowName, &M::red, &M::green, &M::blue },
        { juce::String(rgbRowName) + "Green", &M::green, &M::red, &M::blue },
        { juce::String(rgbRowName) + "Blue", &M::blue, &M::red, &M::green },
    };
    if (control != nullptr)
        for (const auto& weight : weights)
            if (control->getName() == weight.name)
            {
                // The lock covers the whole rebalancing, so a snapshot can't catch one weight
                // moved and the other two not yet adjusted.
                const juce::ScopedLock lock(settingsLock);
                greyMix::rebalanceWeights(own.*weight.changed, own.*weight.a, own.*weight.b);
            }
    // Called after the rebalancing because the base saves the undo state and requests the render,
    // and both need the final weights.
    SingleHDR::controlChanged(control);
}
