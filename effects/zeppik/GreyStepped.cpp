/*
 * Greys and smooths the picture in the base's two render halves, then screens one colour over the
 * merged result. Edits go to tint under settingsLock; the base's takeSnapshot has it copied to
 * renderTint, which finishColors reads. Randomizing, saving and loading handle tint here and leave
 * the other settings to Vectorize, and tintPicker is valid only from createControls to deactivate.
 */
#include "GreyStepped.h"

#include "ZeppikControls.h"
#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxBilateralGrid.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxRadiusFilters.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

const EffectParameterTable<GreySteppedSettings>& GreySteppedSettings::table()
{
    using S = GreySteppedSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "threshold", &S::threshold, unit },
        { "monoColor", &S::monoColor },
        { "numberShades", &S::numberShades, unit },
    };
    return parameters;
}

// Needed although the base constructor resets too: virtual calls made there cannot reach this
// class, while from here the reset ends in GreyStepped::randomize, which draws tint.
GreyStepped::GreyStepped() { resetToDefaults(); }

void GreyStepped::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        const auto red = (uint8_t) (systemRandomFloat() * 75.0f);
        const auto green = (uint8_t) (systemRandomFloat() * 75.0f);
        const auto blue = (uint8_t) (systemRandomFloat() * 75.0f);
        // Dark, with each channel at most 75, and opaque: an alpha of 0 would make finishColors
        // skip the tint.
        tint.monoColor = packed::make(255, red, green, blue);
        tint.threshold = systemRandomFloat() * 0.55f + 0.15f;
        tint.numberShades = systemRandomFloat() * 0.8f + 0.2f;
    }
    // Comes last because it ends in updateControls, by which time tint must be drawn.
    Vectorize::randomize();
}

void GreyStepped::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Vectorize::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    GreySteppedSettings::table().save(tint, set);
}

void GreyStepped::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        GreySteppedSettings::table().load(tint, set);
    }
    // The base's load updates the controls, so tint has to be loaded before it.
    Vectorize::loadProperties(set, options);
}

void GreyStepped::simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                                 const SxImageRgbaBytes& source, const VectorizeSettings& look)
{
    const float s = renderRequest.scale;
    blurColor(source, destination, s * 0.375f);
    channelMixToGray(destination, destination, 0.35f, 0.33f, 0.32f, 1.0f);
    // A colorSmoothing of 0.5 gives e = 0.54375: a distance of 6.525 at scale 1, a range of 4.5675
    // and 4 passes.
    const float e = (look.colorSmoothing * 0.55f + 0.45f) * 0.75f;
    // The grey has equal channels: one plane is filtered for the three.
    bilateralFilterGreyColor(destination, e * 12.0f * s, e * 8.4f,
                             (float) zeppik::bilateralGrid(destination.width, destination.height),
                             smoothingPasses(look.colorSmoothing));
}

// The tint goes over the flat colours, so the brushed-away outline shows the tinted grey too.
void GreyStepped::finishColors(SxImageRgbaBytes& colors, const RenderRequest& renderRequest)
{
    // The initial monoColor of 0 has alpha 0 and leaves the picture grey.
    if (packed::alpha(renderTint.monoColor) == 0)
        return;
    blendScreenColor(colors, colors, renderTint.monoColor);
    colors.multiplyAlphaByImage(*renderRequest.input);
}

void GreyStepped::createControls()
{
    Vectorize::createControls();
    auto& tab = zeppik::firstTab(controlComponents);

    tintPicker = new SxLabelColorPicker("monoColorPicker", "Toon Shade", &tint.monoColor, true, false);
    tintPicker->setSize(tab.getWidth(), 35);
    tintPicker->listener = this;
    tintPicker->getPicker().setTooltip("Change the mood or add depth to your image by adding a color tone.");
    tab.addFullWidthControl(tintPicker, true);

    // The image-colour outline is not offered here.
    if (outlineModeRow != nullptr)
        zeppik::fillSegments(*outlineModeRow, zeppik::outlineModeSegments(2));
    // Vibrancy keeps working (drawn and saved) without its row.
    if (vibrancyRow != nullptr)
    {
        // Taken out of the tab before it is deleted, and set to null so that code testing the
        // pointer does not reach a freed row.
        tab.removeControl(vibrancyRow);
        delete vibrancyRow;
        vibrancyRow = nullptr;
    }
    tab.relayout();
    updateControls();
}

void GreyStepped::deactivate()
{
    Vectorize::deactivate(); // the panel goes, and the picker with it
    tintPicker = nullptr;
}
